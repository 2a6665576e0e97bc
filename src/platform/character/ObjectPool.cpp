/*
 * Reuses disabled objects instead of building new ones, with one list of entries per template
 * name. take first looks for a free entry and only then instantiates. Pooled, added to each object
 * made, marks it free when it is disabled and can delay its reuse.
 */
#include "platform/character/ObjectPool.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace dw::character {

void Pooled::onDisable() {
    free_ = true;
    // The later time wins, so a hold outlasts the disabling: held at 10 for 2 seconds and disabled
    // at 11, the object is reusable at 12.
    reusableAt_ = std::max(reusableAt_, engine().time());
}

void Pooled::holdFor(double seconds) { reusableAt_ = std::max(reusableAt_, engine().time() + std::max(seconds, 0.0)); }

void Pooled::reflect(engine::Reflection& r) {
    r.field("templateName", &templateName);
    r.field("free", &free_);
}

// Finds the scene's pool or creates it on first use, passing over one whose object is already
// destroyed.
ObjectPool& ObjectPool::of(engine::Scene& scene) {
    auto pools = scene.componentsOfType<ObjectPool>();
    for (ObjectPool* pool : pools)
        if (!pool->object().isDestroyed()) return *pool;
    engine::Object& holder = scene.createObject("Pool");
    auto& pool = holder.addComponent<ObjectPool>();
    scene.wakeNewObjects();
    return pool;
}

engine::Object* ObjectPool::take(std::string_view templateName, engine::Vec3 position) {
    auto it = entries_.find(templateName);
    if (it == entries_.end()) it = entries_.emplace(std::string(templateName), std::vector<Entry>{}).first;
    if (engine::Object* object = reuse(it->second, position)) return object;
    return makeNew(templateName, it->second, position);
}

engine::Object* ObjectPool::reuse(std::vector<Entry>& entries, engine::Vec3 position) {
    // The tiny margin lets an object through when rounding puts its release time just past the
    // present.
    const double now = engine().time() + 1e-9;
    for (Entry& entry : entries) {
        engine::Object* object = entry.alive();
        if (!object || object->isDestroyed() || object->activeSelf()) continue;
        if (!entry.pooled->free_ || entry.pooled->reusableAt_ > now) continue;
        // Disabling only ever sets this flag, so it is cleared here. The position is set before
        // activation, so the object enters play in its new place.
        entry.pooled->free_ = false;
        object->setPosition(position);
        object->setActive(true);
        ++reused_;
        return object;
    }
    return nullptr;
}

engine::Object* ObjectPool::makeNew(std::string_view templateName, std::vector<Entry>& entries, engine::Vec3 position) {
    engine::Object* object = scene().instantiate(templateName, &this->object());
    // A failed instantiation leaves no entry behind, and take passes the null on to its caller.
    if (!object) return nullptr;
    auto& pooled = object->addComponent<Pooled>();
    pooled.templateName = std::string(templateName);
    object->setName(pooled.templateName + std::to_string(entries.size() + 1));
    object->setPosition(position);
    entries.push_back({object->weak_from_this(), object, &pooled});
    ++made_;
    return object;
}

int ObjectPool::inPlay(std::string_view templateName) const {
    auto it = entries_.find(templateName);
    if (it == entries_.end()) return 0;
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(), [](const Entry& e) {
        engine::Object* object = e.alive();
        return object && object->activeInHierarchy();
    }));
}

int ObjectPool::made(std::string_view templateName) const {
    auto it = entries_.find(templateName);
    return it == entries_.end() ? 0 : static_cast<int>(it->second.size());
}

void ObjectPool::recallAll(std::string_view templateName) {
    auto it = entries_.find(templateName);
    if (it == entries_.end()) return;
    // Entries stay listed; disabling an active object lets Pooled mark it free for the next take.
    for (Entry& entry : it->second)
        if (auto object = entry.object.lock()) object->setActive(false);
}

void ObjectPool::reflect(engine::Reflection& r) {
    r.field("made", &made_);
    r.field("reused", &reused_);
}

}  // namespace dw::character

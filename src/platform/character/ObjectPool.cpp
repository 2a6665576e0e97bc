#include "platform/character/ObjectPool.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace dw::character {

void Pooled::onDisable() {
    free_ = true;
    reusableAt_ = std::max(reusableAt_, engine().time());
    if (freeList_) freeList_->insert(entry_);
}

void Pooled::holdFor(double seconds) { reusableAt_ = std::max(reusableAt_, engine().time() + std::max(seconds, 0.0)); }

void Pooled::reflect(engine::Reflection& r) {
    r.field("templateName", &templateName);
    r.field("free", &free_);
}

ObjectPool& ObjectPool::of(engine::Scene& scene) {
    auto pools = scene.componentsOfType<ObjectPool>();
    for (ObjectPool* pool : pools)
        if (!pool->object().isDestroyed()) return *pool;
    engine::Object& holder = scene.createObject("Pool");
    auto& pool = holder.addComponent<ObjectPool>();
    scene.wakeNewObjects();
    return pool;
}

ObjectPool::Kind& ObjectPool::kindOf(std::string_view templateName) {
    auto it = kinds_.find(templateName);
    if (it == kinds_.end()) it = kinds_.emplace(std::string(templateName), Kind{}).first;
    return it->second;
}

engine::Object* ObjectPool::take(std::string_view templateName, engine::Vec3 position) {
    Kind& kind = kindOf(templateName);
    if (engine::Object* object = reuse(kind, position)) return object;
    return makeNew(templateName, kind, position);
}

// The first free entry by place that may be taken, as a look at every entry in turn would find it.
engine::Object* ObjectPool::reuse(Kind& kind, engine::Vec3 position) {
    const double now = engine().time() + 1e-9;
    for (auto place = kind.free.begin(); place != kind.free.end();) {
        Entry& entry = kind.entries[*place];
        engine::Object* object = entry.alive();
        if (!object || object->isDestroyed() || !entry.pooled->free_) {  // gone for good, or taken
            place = kind.free.erase(place);
            continue;
        }
        if (object->activeSelf() || entry.pooled->reusableAt_ > now) {
            ++place;
            continue;
        }
        kind.free.erase(place);
        entry.pooled->free_ = false;
        object->setPosition(position);
        object->setActive(true);
        ++reused_;
        return object;
    }
    return nullptr;
}

engine::Object* ObjectPool::makeNew(std::string_view templateName, Kind& kind, engine::Vec3 position) {
    engine::Object* object = scene().instantiate(templateName, &this->object());
    if (!object) return nullptr;
    auto& pooled = object->addComponent<Pooled>();
    pooled.templateName = std::string(templateName);
    pooled.freeList_ = &kind.free;
    pooled.entry_ = kind.entries.size();
    object->setName(pooled.templateName + std::to_string(kind.entries.size() + 1));
    object->setPosition(position);
    object->tallyWhileActive(kind.inPlay);
    kind.entries.push_back({object->weak_from_this(), object, &pooled});
    ++made_;
    return object;
}

int ObjectPool::inPlay(std::string_view templateName) const {
    auto it = kinds_.find(templateName);
    return it == kinds_.end() ? 0 : *it->second.inPlay;
}

std::shared_ptr<const int> ObjectPool::tallyOf(std::string_view templateName) { return kindOf(templateName).inPlay; }

int ObjectPool::made(std::string_view templateName) const {
    auto it = kinds_.find(templateName);
    return it == kinds_.end() ? 0 : static_cast<int>(it->second.entries.size());
}

void ObjectPool::recallAll(std::string_view templateName) {
    auto it = kinds_.find(templateName);
    if (it == kinds_.end()) return;
    for (Entry& entry : it->second.entries)
        if (auto object = entry.object.lock()) object->setActive(false);
}

void ObjectPool::reflect(engine::Reflection& r) {
    r.field("made", &made_);
    r.field("reused", &reused_);
}

}  // namespace dw::character

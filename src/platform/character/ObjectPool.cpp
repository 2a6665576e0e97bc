#include "platform/character/ObjectPool.h"

#include <algorithm>
#include <bit>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace dw::character {

void FreePlaces::insert(std::size_t place) {
    const std::size_t word = place / 64;
    if (word >= words_.size()) words_.resize(word + 1);
    words_[word] |= std::uint64_t{1} << (place % 64);
}

void FreePlaces::erase(std::size_t place) {
    const std::size_t word = place / 64;
    if (word < words_.size()) words_[word] &= ~(std::uint64_t{1} << (place % 64));
}

std::size_t FreePlaces::firstFrom(std::size_t from) const {
    std::size_t word = from / 64;
    if (word >= words_.size()) return kNone;
    std::uint64_t bits = words_[word] & (~std::uint64_t{0} << (from % 64));
    while (!bits) {
        if (++word == words_.size()) return kNone;
        bits = words_[word];
    }
    return word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
}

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

ObjectPool::Kind& ObjectPool::kindOf(std::string_view templateName) {
    if (lastKind_ && templateName == lastName_) return *lastKind_;
    auto it = kinds_.find(templateName);
    if (it == kinds_.end()) it = kinds_.emplace(std::string(templateName), Kind{}).first;
    lastName_ = it->first;  // the map's nodes stay where they are
    lastKind_ = &it->second;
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
    for (std::size_t place = kind.free.firstFrom(0); place != FreePlaces::kNone; place = kind.free.firstFrom(place + 1)) {
        Entry& entry = kind.entries[place];
        engine::Object* object = entry.alive();
        if (!object || object->isDestroyed() || !entry.pooled->free_) {  // gone for good, or taken
            kind.free.erase(place);
            continue;
        }
        if (object->activeSelf() || entry.pooled->reusableAt_ > now) continue;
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

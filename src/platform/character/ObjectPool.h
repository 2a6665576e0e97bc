#pragma once
// Re-use of objects made from templates (projectiles, enemies) instead of creating and
// destroying them: an object taken from the pool is enabled where it is wanted; an object
// leaves play by being disabled, and from then on it is free to be taken again (after a
// hold, for an enemy whose remains stay a moment). Pooled objects are children of the
// pool's object and live until the scene is torn down, so nothing leaks and nothing is
// created in steady play.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace dw::character {

class ObjectPool;

/// Places in a list marked free, a bit each: marking one and finding the first allocate nothing.
class FreePlaces {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    void insert(std::size_t place);
    void erase(std::size_t place);
    /// The first place marked free at or after `from`; kNone when there is none.
    std::size_t firstFrom(std::size_t from) const;

private:
    std::vector<std::uint64_t> words_;
};

/// Marks an object as the pool's: it becomes free when it is disabled.
class Pooled : public engine::Component {
    DW_COMPONENT(Pooled)
public:
    std::string templateName;
    /// Keeps the object out of the pool for `seconds` of game time after it left play.
    void holdFor(double seconds);
    bool isFree() const { return free_; }
    double reusableAt() const { return reusableAt_; }

    void onDisable() override;
    void reflect(engine::Reflection& r) override;

private:
    friend class ObjectPool;
    bool free_ = false;
    double reusableAt_ = 0;           ///< game time
    FreePlaces* freeList_ = nullptr;  ///< its pool's list of the free entries of its template
    std::size_t entry_ = 0;           ///< its place in that list's entries
};

class ObjectPool : public engine::Component {
    DW_COMPONENT(ObjectPool)
public:
    /// The scene's pool; one is made (an object named "Pool") when the scene has none.
    static ObjectPool& of(engine::Scene& scene);

    /// An object of `templateName`, active at world `position`: a free one re-used, or a
    /// new one. Null when no such template exists.
    engine::Object* take(std::string_view templateName, engine::Vec3 position);
    /// Objects of the template now in play.
    int inPlay(std::string_view templateName) const;
    /// The same count kept up as objects come and go, for a reader that asks every frame
    /// (good for the pool's life, for a template taken yet or not).
    std::shared_ptr<const int> tallyOf(std::string_view templateName);
    /// Objects of the template ever made (in play or waiting).
    int made(std::string_view templateName) const;
    /// Takes every object of the template out of play (disables it).
    void recallAll(std::string_view templateName);

    void reflect(engine::Reflection& r) override;

private:
    struct Entry {
        engine::ObjectRef object;
        engine::Object* held;  ///< the object itself, good while `object` has not expired
        Pooled* pooled;
        engine::Object* alive() const { return object.expired() ? nullptr : held; }
    };
    /// The objects of one template, in the order they were made, and what is known of them
    /// as they come and go, so neither a take nor a count looks at every one.
    struct Kind {
        std::vector<Entry> entries;
        FreePlaces free;                                         ///< the entries marked free, by place
        std::shared_ptr<int> inPlay = std::make_shared<int>(0);  ///< the objects active in the hierarchy
    };
    Kind& kindOf(std::string_view templateName);
    engine::Object* reuse(Kind& kind, engine::Vec3 position);
    engine::Object* makeNew(std::string_view templateName, Kind& kind, engine::Vec3 position);

    /// Looked up by name several times a frame (the waves count theirs): hashed, and by a view.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, Kind, NameHash, std::equal_to<>> kinds_;
    /// The kind looked up last, and its name in the map: the projectiles of a shot are taken in a row.
    std::string_view lastName_;
    Kind* lastKind_ = nullptr;
    std::int32_t made_ = 0;
    std::int32_t reused_ = 0;
};

}  // namespace dw::character

#pragma once
// Re-use of objects made from templates (projectiles, enemies) instead of creating and
// destroying them: an object taken from the pool is enabled where it is wanted; an object
// leaves play by being disabled, and from then on it is free to be taken again (after a
// hold, for an enemy whose remains stay a moment). Pooled objects are children of the
// pool's object and live until the scene is torn down, so nothing leaks and nothing is
// created in steady play.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace dw::character {

class ObjectPool;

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
    double reusableAt_ = 0;  ///< game time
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
    engine::Object* reuse(std::vector<Entry>& entries, engine::Vec3 position);
    engine::Object* makeNew(std::string_view templateName, std::vector<Entry>& entries, engine::Vec3 position);

    /// Looked up by name several times a frame (the waves count theirs): hashed, and by a view.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, std::vector<Entry>, NameHash, std::equal_to<>> entries_;
    std::int32_t made_ = 0;
    std::int32_t reused_ = 0;
};

}  // namespace dw::character

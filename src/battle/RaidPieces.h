#pragma once
// The behaviours of a raid's pieces: the player's units, the base's dice and the wall.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace dw {

class BattleResources;

/// On every unit of the player's raid army: when the unit goes out of play, its object is
/// removed 2 seconds later and the raid's defeat test is started.
class DestroyArmy : public engine::Component {
    DW_COMPONENT(DestroyArmy)
public:
    static constexpr double kRemovalSeconds = 2;

    BattleResources* battleResources = nullptr;  ///< found when the unit starts

    void start() override;
    void onDisable() override;
    void reflect(engine::Reflection& r) override;

private:
    engine::ObjectRef controller_;  ///< the object that carries battleResources
};

/// On every die a raid base can place: a die going out of play, destroyed in the fight or
/// removed with the scene, counts as gone and pays the player 10 battle energy.
class DestroyDice : public engine::Component {
    DW_COMPONENT(DestroyDice)
public:
    void onDisable() override;
};

/// The raid's wall: a body walking into it on the enemy or the army layer (13 or 10) is
/// killed; other bodies pass unharmed.
class WallRaid : public engine::Component {
    DW_COMPONENT(WallRaid)
public:
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace dw

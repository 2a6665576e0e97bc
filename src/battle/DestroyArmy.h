#pragma once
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

}  // namespace dw

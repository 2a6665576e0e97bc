#pragma once
// The player's battle energy in a battle: 25 when the scene starts (read from the store,
// which the game never writes), one more every second of game time, so it stops growing
// once a result window has stopped the game.
#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

namespace engine {
class Text;
}

class PvpBattle : public engine::Component, public PvpBattleState {
    DW_COMPONENT(PvpBattle)
public:
    engine::Text* energyBattleText = nullptr;

    /// Shows the energy, then mends a negative value (shown at the next call).
    void RefreshResources();

    void start() override;
    void reflect(engine::Reflection& r) override;

private:
    engine::Sequence AddEnergy();
};

/// Shows `value` on `text`, then mends a negative value to 0: the battle energy's refresh in
/// both fight scenes.
void refreshBattleEnergy(GuardedInt& value, engine::Text* text);

}  // namespace dw

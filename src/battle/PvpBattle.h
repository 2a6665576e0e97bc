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

class PvpBattle : public engine::Component {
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

/// A fight scene starts with the game running: the countdown restarts it a frame before the
/// fight loads, and a pop-up of the main scene (a level that ended in that frame) may have
/// stopped it again; a fight stopped from the start could never end.
void startWithTheGameRunning(engine::Engine& engine);

}  // namespace dw

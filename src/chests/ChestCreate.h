#pragma once
// The chest scene's director: one second of real time after the scene starts (whatever the
// time scale was) it shows the chest whose number the granting event left in
// `LevelManager.chest`: 1 lucky, 2 silver, 3 epic, 4 magic. A number that names no chest
// shows no chest and grants nothing, but offers the continue button, so the player is
// never stuck. A chest kept in the save from before a quit opens after the cards it had
// already shown. The claim button (and the continue button) go back through the loader scene
// to the main scene; the cards granted their contents as they were shown.
#include <string>

#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

class ChestCreate : public engine::Component {
    DW_COMPONENT(ChestCreate)
public:
    static constexpr double kShowChestSeconds = 1.0;  ///< real seconds from the scene's start to the chest

    engine::Object* chest1 = nullptr;
    engine::Object* chest2 = nullptr;
    engine::Object* chest3 = nullptr;
    engine::Object* chest4 = nullptr;
    engine::Object* continueButton = nullptr;  ///< the way back when no chest is shown
    std::string assetProblem;                  ///< why the chest content is the built-in copy; empty when it is not

    void start() override;
    /// Leaves for the loader scene, which loads the main scene; a second press changes nothing.
    void MainScene();
    void reflect(engine::Reflection& r) override;

private:
    engine::Sequence Wait();
    bool leaving_ = false;
};

}  // namespace dw

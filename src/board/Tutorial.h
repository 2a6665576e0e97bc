#pragma once
// The first-run guidance over the board: three overlays that teach buying, merging and the
// upgrade screens, one after the other. The stage is saved as each step ends, so a
// restart resumes where the player left off and a finished tutorial never shows again.
// Step 1 stops the game; its overlay's Continue ends the step and lets the game run
// (StartPlaying), since ending the step itself leaves the time scale as it is.
#include <cstdint>

#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

class Tutorial : public engine::Component {
    DW_COMPONENT(Tutorial)
public:
    static constexpr std::int32_t kFinished = 4;

    engine::Object* step1 = nullptr;  ///< buying
    engine::Object* step2 = nullptr;  ///< merging
    engine::Object* step3 = nullptr;  ///< the upgrade screens

    void StepsOff();
    void Step1end();
    void Step2end();
    void Step3end();
    void SaveTutorial();
    /// Step 1's Continue: ends the step and resumes the game it stopped.
    void StartPlaying();

    void awake() override;
    void start() override;
    void reflect(engine::Reflection& r) override;
};

}  // namespace dw

#pragma once
// The first-run guidance over the board: three overlays that teach buying, merging and the
// upgrade screens, each shown when its lesson is at hand. Step 1 greets a new game; step 2
// waits until two equal dice stand on the board; step 3 until the first upgrade can be
// bought. Each overlay lies over the board and takes its presses and keys, so the game
// stands still while one is open and runs again when the player ends the step. A new
// game's first level waits for the first die (WaitsForFirstDie), so no enemy walks before
// the player has bought one. The stage is saved as each step ends, so a restart resumes
// where the player left off and a finished tutorial never shows again.
#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

namespace engine {
class Widget;
}
class GameController;
class Slot;

class Tutorial : public engine::Component {
    DW_COMPONENT(Tutorial)
public:
    static constexpr std::int32_t kFinished = 4;

    engine::Object* step1 = nullptr;  ///< buying
    engine::Object* step2 = nullptr;  ///< merging
    engine::Object* step3 = nullptr;  ///< the upgrade screens
    GameController* board = nullptr;
    /// Step 2's pointers, set over the two equal dice as the step shows.
    std::array<engine::Widget*, 2> mergePointers{};
    float cellSize = 0;  ///< the side of a board cell in world units; the pointers stand above one
    /// True when some tower or army upgrade can be bought now; unset: never.
    std::function<bool()> upgradeAffordable;

    void StepsOff();
    void Step1end();
    void Step2end();
    void Step3end();
    void SaveTutorial();
    /// Step 1's button: ends the step and resumes the game it stopped.
    void StartPlaying();

    /// Two equal dice that can still merge stand on the board: step 2's lesson.
    bool MergeAtHand() const;
    /// A step is showing, or due with its lesson at hand: other guidance waits for it.
    bool StepWaiting() const;
    /// A new game's first level, before the first die: its waves do not begin yet.
    bool WaitsForFirstDie() const;

    void awake() override;
    void start() override;
    void update() override;
    void reflect(engine::Reflection& r) override;

private:
    std::int32_t& stage();
    std::int32_t stage() const;
    bool LessonAtHand(std::int32_t step) const;
    /// Two cells holding equal dice that can still merge, the lowest level first; none: nulls.
    std::pair<Slot*, Slot*> EqualPair() const;
    void PointAtEqualPair();
    /// Shows a step's overlay over the board and stops the game beneath it.
    void Show(engine::Object* step);
    /// Hides the overlays and lets the game run again, unless another pop-up still holds it.
    void EndStep(std::int32_t next);
};

}  // namespace dw

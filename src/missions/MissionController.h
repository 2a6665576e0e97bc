#pragma once
// The six progress counters of the current mission cycle. Gameplay adds to them directly;
// the counters are loaded when the main scene's controller is created and saved on pause,
// resume, quit and when the scene is left.
#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

namespace store {
class GuardedPrefs;
}

class MissionController : public engine::Component {
    DW_COMPONENT(MissionController)
public:
    static void LoadProgress(MissionControllerState& progress, store::GuardedPrefs& store);
    static void SaveProgress(MissionControllerState& progress, store::GuardedPrefs& store);
    static void NullAllProgress(MissionControllerState& progress, store::GuardedPrefs& store);

    void awake() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    void onDestroy() override;
    void reflect(engine::Reflection& r) override;
};

}  // namespace dw

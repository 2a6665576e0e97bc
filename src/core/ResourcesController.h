#pragma once
// Gold and gems while the main scene runs: loaded when the scene starts, shown in five
// counters refreshed every 2 seconds of real time, saved on request, on pause, on quit, and
// when the scene is left (so nothing earned since the last save is lost on a scene change).
#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

namespace engine {
class Text;
}
class IncomeOffline;

class ResourcesController : public engine::Component, public ResourcesControllerState {
    DW_COMPONENT(ResourcesController)
public:
    engine::Text* goldText = nullptr;
    engine::Text* goldShopText = nullptr;
    engine::Text* gemText = nullptr;
    engine::Text* gemUpgradeText = nullptr;
    engine::Text* gemShopText = nullptr;
    engine::Component* incomeOffline = nullptr;  ///< the scene's offline-income component, when it has one

    void Load();
    void Save();
    void RefreshResources();
    void RefreshRes();

    void start() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    void onDestroy() override;
    void reflect(engine::Reflection& r) override;

private:
    engine::Sequence RefreshLoop();
    void saveIfLoaded();
    bool loaded_ = false;  ///< the balances in memory came from this scene's Load
};

}  // namespace dw

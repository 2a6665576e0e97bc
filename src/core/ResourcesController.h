#pragma once
// Gold and gems while the main scene runs: loaded when the scene starts, shown in five
// counters refreshed every 2 seconds of real time, saved on request, on pause, on quit, and
// when the scene is left (so nothing earned since the last save is lost on a scene change).
#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

namespace engine {
class Text;
class AudioSource;
}  // namespace engine
class IncomeOffline;

class ResourcesController : public engine::Component {
    DW_COMPONENT(ResourcesController)
public:
    engine::Text* goldText = nullptr;
    engine::Text* goldShopText = nullptr;
    engine::Text* gemText = nullptr;
    engine::Text* gemUpgradeText = nullptr;
    engine::Text* gemShopText = nullptr;
    IncomeOffline* incomeOffline = nullptr;     ///< the scene's offline-income component, when it has one
    engine::AudioSource* soundError = nullptr;  ///< a claim with nothing on offer

    /// The message that makes the balances saved at once ("Save").
    static constexpr std::string_view kSaveMessage = "Save";

    void Load();
    void Save();
    void RefreshResources();
    void RefreshRes();

    // The income pop-up's claims: income × 1 gold and 1 gem, or × 3 and 3 gems.
    void ClaimIncome();
    void ClaimIncomeX3();
    /// Pays the offered income `multiple` times over in gold and `multiple` gems, closes the
    /// pop-up and resumes the game; with no income on offer it pays nothing (error sound) and
    /// returns false. The rewarded video's claim pays 2.
    bool PayIncome(std::int32_t multiple);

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

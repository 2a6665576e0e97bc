#pragma once
// The six missions of the mission cycle, one per progress counter: a target and a reward
// looked up at the mission level, a row on the mission panel with its title, progress bar
// and go button, and a claim that pays once per cycle. The level rises with mission
// experience, one point per daily reset (MissionStars), at most one level per check.
#include <array>
#include <cstdint>
#include <string>

#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

namespace content {
class XPComponent;
}
namespace engine {
class AudioSource;
class Slider;
class Text;
}  // namespace engine
class MissionStars;
class ResourcesController;
class PopUpOpen;

class MissionManager : public engine::Component {
    DW_COMPONENT(MissionManager)
public:
    static constexpr int kMissions = 6;

    /// What a claim pays.
    enum class Pays {
        Gems,
        Energy,
        SilverChest,
        Gold,
        EpicChest
    };

    /// One mission's row and numbers. Mission n (1 to 6) is missions[n - 1].
    struct Mission {
        store::GuardedInt reward{0};          ///< gemMission1, goldMission2, chestMission3, gemMission4, goldMission5, chestMission6
        store::GuardedInt target{0};          ///< targetMission1 … targetMission6
        store::GuardedBool completed{false};  ///< mission1 … mission6: claimed in this cycle
        engine::Text* rewardText = nullptr;
        engine::Text* title = nullptr;
        engine::Slider* bar = nullptr;         ///< 0 to 1; full only once the target is reached
        engine::Text* progressText = nullptr;  ///< the counter against the target: "12/720"
        engine::Object* goButton = nullptr;    ///< shown while the target is not reached
        engine::Object* row = nullptr;         ///< hidden once claimed
    };

    store::GuardedInt missionLevel{1};
    store::GuardedInt missionXP{0};
    std::array<Mission, kMissions> missions;
    content::XPComponent* XPComponent = nullptr;
    ResourcesController* resourcesController = nullptr;
    engine::AudioSource* soundError = nullptr;  ///< a claim that is not offered
    PopUpOpen* panelOpener = nullptr;           ///< opens and closes the mission panel

    void RefreshXP();
    void CheckLevel();
    void AddXp();
    void RefreshMissions();
    void RefreshBoolMissions();
    void NullAllMissions();
    /// The claim of mission n (1 to 6); pays only while its go button is hidden and the
    /// mission is open this cycle.
    void MissionCompleted(int n);
    /// Redraws the rows and opens the panel.
    void Open();
    /// A go button: closes the panel, back to play.
    void Go();

    /// The counter mission n (1 to 6) follows.
    store::GuardedInt& counterOf(int n);
    static Pays paysOf(int n);
    /// The chest number a claim of mission n grants; 0 when it pays no chest.
    static int chestOf(int n);
    /// Where a bar stops while its target is not reached, so it never looks full too early.
    static constexpr float kAlmostFull = 0.95f;

    void awake() override;
    void start() override;
    void reflect(engine::Reflection& r) override;

private:
    MissionStars* stars() const;
    bool claimable(const Mission& mission) const;
    void pay(int n, Mission& mission);
    std::string titleOf(int n) const;
};

}  // namespace dw

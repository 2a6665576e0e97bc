#pragma once
// The battle hub of the main scene: the player's energy and record of won and lost fights,
// and the way into the two fight scenes. Entering costs 10 energy and needs the game's web
// server to answer one request; then a loading panel counts down and loads the scene.
// Energy has no cap and does not refill with time; other parts of the game grant it.
//
// A press of an entry button is ignored while a connection test is pending or a fight is
// being entered, so two quick presses cannot both pass the balance test and both pay.
#include <optional>
#include <string>

#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace dw {

namespace engine {
class Text;
}

class PvPManager : public engine::Component {
    DW_COMPONENT(PvPManager)
public:
    static constexpr std::int32_t kEntryCost = 10;
    static constexpr std::int32_t kEnergyGift = 100;

    engine::Text* energyText = nullptr;
    engine::Text* energyTopText = nullptr;  ///< the top bar's energy, beside gold and gems
    engine::Text* winningText = nullptr;
    engine::Text* losingText = nullptr;
    engine::Text* winPercentText = nullptr;
    engine::Object* loadingBattle = nullptr;  ///< carries a LoadingBattle
    engine::Object* loadingRaid = nullptr;    ///< carries a LoadingTimer
    engine::Object* errorNetwork = nullptr;
    engine::Object* notEnergy = nullptr;

    void RefreshText();
    void BattleLoading();
    void RaidLoading();
    /// The energy gift: one use of the top-up's allowance a mission cycle.
    void Energy100();
    /// The hub's top-up: the gift, offered only while energy is short of an entry.
    void EnergyTopUp();
    void OpenNotEnergy();
    void CloseNotEnergy();
    void CloseErrorNetwork();

    bool testPending() const { return testPending_; }

    void start() override;
    /// The labels follow the energy and the record every frame: a gift, a daily prize or an
    /// entry shows at once, while the hub is open too.
    void update() override;
    void reflect(engine::Reflection& r) override;

private:
    void Enter(engine::Object* loadingPanel);
    engine::Sequence CheckInternet(engine::Object* loadingPanel);
    bool entering() const;
    bool testPending_ = false;
    /// The figures the labels were last written from, and the words they were given: the
    /// words are made again only when a figure changed.
    struct Shown {
        std::int32_t energy, winning, losing, winPercent;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    std::optional<Shown> shown_;
    std::string energyWords_, winningWords_, losingWords_, winPercentWords_;
};

}  // namespace dw

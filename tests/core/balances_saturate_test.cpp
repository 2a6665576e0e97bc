// Every addition to what a player holds stops at the largest 32-bit number: a balance, a
// counter or a record near the top is topped up to it, never wrapped to a negative that the
// next refresh would repair to 0 (which once lost a whole balance).
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "battle/FightPlay.h"
#include "core/IncomeOffline.h"
#include "platform/engine/Object.h"
#include "support/Harness.h"

namespace dw::test {
namespace {

constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
const std::string kTopText = std::to_string(kTop);

struct Addition {
    const char* name;
    const char* held;    ///< the selector of the value held
    std::int32_t start;  ///< what is held before the addition
    std::function<void(Harness&)> add;
    const char* stored;  ///< its stored key, when the addition writes it at once
    friend void PrintTo(const Addition& a, std::ostream* os) { *os << a.name; }
};

void claimMission(Harness& h, int n) {
    h.run("set MissionController.currentValue" + std::to_string(n) +
          " 2000000000\ncall MissionManager.RefreshMissions\ncall MissionManager.Mission" + std::to_string(n) + "Completed");
}

void claimIncomeX3(Harness& h) {
    auto& offline = h.component<IncomeOffline>();
    h.run("set IncomeOffline.income 1000\nset IncomeOffline.incomeOffered true");
    if (offline.popUpIncome) offline.popUpIncome->setActive(true);
    h.run("call ResourcesController.ClaimIncomeX3");
}

void claimDailyPrize(Harness& h) {
    h.run("set IncomeOffline.realTime 2020-07-13-10-00-00\nset IncomeOffline.errorRT false\n"
          "call RewardDaily.Open\ncall DailyPrizePanel.Claim");
}

void claimInFight(Harness& h, const std::string& claim) {
    enterScene(h, "Battle");
    h.run("set timescale 0\ncall AdsRaid." + claim);
}

class Saturates : public ::testing::TestWithParam<Addition> {};

TEST_P(Saturates, AtTheLargestNumberAndKeepsItThroughTheNextRefresh) {
    const Addition& a = GetParam();
    Harness h;
    h.run(std::string("set ") + a.held + " " + std::to_string(a.start));
    a.add(h);
    if (a.stored) {
        EXPECT_EQ(h.read(std::string("store:") + a.stored), kTopText);
    }
    if (h.read("scene") != "MainScene") return;  // the fight's claims leave for another scene
    EXPECT_EQ(h.read(a.held), kTopText);
    h.wait(2.1);  // the counters' refresh, which repairs a negative balance
    EXPECT_EQ(h.read(a.held), kTopText);
}

INSTANTIATE_TEST_SUITE_P(
    EveryBalance, Saturates,
    ::testing::Values(
        Addition{"GoldOfAMissionReward", "ResourcesController.gold", kTop - 1, [](Harness& h) { claimMission(h, 5); }, "Gold"},
        Addition{"GemsOfAMissionReward", "ResourcesController.gem", kTop - 1, [](Harness& h) { claimMission(h, 1); }, "Gem"},
        Addition{"EnergyOfAMissionReward", "PvPManager.energy", kTop - 1, [](Harness& h) { claimMission(h, 2); }, "Energy"},
        Addition{"GoldOfClaimIncomeX3", "ResourcesController.gold", kTop - 2000, claimIncomeX3, "Gold"},
        Addition{"GemsOfClaimIncomeX3", "ResourcesController.gem", kTop - 1, claimIncomeX3, "Gem"},
        Addition{"EnergyPlus100", "PvPManager.energy", kTop - 50, [](Harness& h) { h.run("call PvPManager.Energy100"); },
                 "Energy"},
        Addition{"EnergyOfTheDailyPrize", "PvPManager.energy", kTop - 1, claimDailyPrize, "Energy"},
        Addition{"DiceBuiltCounter", "MissionController.currentValue3", kTop,
                 [](Harness& h) { h.run("call GameController.PlaceRandomItem"); }, nullptr},
        Addition{"MissionExperience", "MissionManager.missionXP", kTop, [](Harness& h) { h.run("call MissionManager.AddXp"); },
                 nullptr},
        Addition{"FightWins", "store:Winning", kTop, [](Harness& h) { claimInFight(h, "WinClaim"); }, "Winning"},
        Addition{"FightLosses", "store:Losing", kTop, [](Harness& h) { claimInFight(h, "LoseClaim"); }, "Losing"},
        Addition{"GoldOfADefeatReward", "ResourcesController.gold", kTop - 1,
                 [](Harness& h) { claimInFight(h, "LoseRewardX2"); }, "Gold"},
        Addition{"GemsOfAVictory", "ResourcesController.gem", kTop - 1, [](Harness& h) { claimInFight(h, "WinClaimX3"); },
                 "Gem"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace dw::test

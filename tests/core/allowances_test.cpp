// The free treats' allowances: offered while uses are left, greyed with the renewal's time
// when used up, renewed by the mission cycle's reset, kept across a restart, refused by the
// operation itself; and the asset their sizes come from.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "battle/FightPlay.h"
#include "core/Allowances.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

/// A treat: how its window is brought up, its button, its operation and what it pays.
struct Treat {
    const char* name;
    const char* used;  ///< the console field of its count, also its store key after "Allowances."
    int size;          ///< the shipped allowance
    std::function<void(Harness&)> offer;
    const char* button;
    const char* operation;
    const char* paid;  ///< the balance it pays into
    int amount;
    friend void PrintTo(const Treat& t, std::ostream* os) { *os << t.name; }
};

void levelPopUp(Harness& h) { h.run("call LevelManager.OpenPopUpLevelUp\nframes 1"); }
void hubShortOfEnergy(Harness& h) { h.run("set PvPManager.energy 5\ncall PopUpOpen[BattleHubButton].OpenMenu\nframes 1"); }
/// A battle ended with its result window showing.
void battleEnded(Harness& h, const char* window) {
    enterScene(h, "Battle");
    h.run("set timescale 0");
    h.scene().find(window)->setActive(true);
    h.frames(1);
}
void battleWon(Harness& h) { battleEnded(h, "VictoryWindow"); }
void battleLost(Harness& h) { battleEnded(h, "DefeatWindow"); }

const Treat kTreats[] = {
    {"ClaimX5", "claimX5Used", 3, levelPopUp, "LevelClaimX5", "LevelManager.GetRewardLevelX5", "ResourcesController.gold", 500},
    {"EnergyTopUp", "energyTopUpUsed", 1, hubShortOfEnergy, "Energy100Button", "PvPManager.EnergyTopUp", "PvPManager.energy", 100},
    {"WinClaimX3", "winClaimX3Used", 1, battleWon, "WinClaimX3", "AdsRaid.WinClaimX3", "store:Gem", 30},
    {"LoseRewardX2", "loseRewardX2Used", 1, battleLost, "LoseClaimX2", "AdsRaid.LoseRewardX2", "store:Gold", 6000},
};

class Allowances : public ::testing::TestWithParam<Treat> {
protected:
    // The game's own time server, and its first daily reset done: the cycle runs from here.
    Allowances() : h(Harness::withTimeServer()) { h.wait(3); }

    const Treat& treat() const { return GetParam(); }
    std::string used() { return h.read(std::string("Allowances.") + treat().used); }
    std::string stored() { return h.read(std::string("store:") + treat().used); }
    std::string shown() { return h.read(std::string("AllowanceButton[") + treat().button + "].shown"); }
    bool offered() { return h.read(std::string("AllowanceButton[") + treat().button + "].offered") == "true"; }
    long long balance() { return std::stoll(h.read(treat().paid)); }
    void useUp() {
        const std::string n = std::to_string(treat().size);
        h.run(std::string("set Allowances.") + treat().used + " " + n + "\nset store:" + treat().used + " " + n);
    }
    /// Offers the treat and calls its operation; what it paid.
    long long claim() {
        treat().offer(h);
        const long long before = balance();
        h.run(std::string("call ") + treat().operation + "\nframes 1");
        return balance() - before;
    }

    Harness h;
};

TEST_P(Allowances, AreOfferedWithTheUsesLeftAndEachClaimTakesOne) {
    treat().offer(h);
    EXPECT_TRUE(offered());
    EXPECT_NE(shown().find("(" + std::to_string(treat().size) + " left)"), std::string::npos) << shown();
    const long long before = balance();
    h.run(std::string("call ") + treat().operation + "\nframes 1");
    EXPECT_EQ(balance() - before, treat().amount);
    EXPECT_EQ(used(), "1");
    EXPECT_EQ(stored(), "1");
}

TEST_P(Allowances, UsedUpAreGreyedWithTheRenewalTimeAndTheOperationRefuses) {
    useUp();
    h.run("server advance 3725");
    h.wait(2);
    treat().offer(h);
    EXPECT_FALSE(offered());
    // 86400 - 3725 s and the few seconds the cycle had run, rounded up to the minute.
    EXPECT_NE(shown().find("next in 22:58"), std::string::npos) << shown();
    EXPECT_EQ(claim(), 0) << "the operation paid past its allowance";
    EXPECT_EQ(used(), std::to_string(treat().size));
}

TEST_P(Allowances, TheCycleResetRenewsThem) {
    useUp();
    h.run("server advance 86400");
    h.wait(3);
    EXPECT_EQ(used(), "0");
    EXPECT_EQ(stored(), "0");
    EXPECT_EQ(claim(), treat().amount);
}

TEST_P(Allowances, ARestartKeepsTheCount) {
    ASSERT_EQ(claim(), treat().amount);
    h.run("set store:pendingChest 0");  // the victory's chest would open first; it is not what is kept here
    h.restart();
    EXPECT_EQ(used(), "1");
    if (treat().size == 1) {
        EXPECT_EQ(claim(), 0) << "a restart gave the treat again";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTreat, Allowances, ::testing::ValuesIn(kTreats), [](const auto& c) { return std::string(c.param.name); });

// A greyed button does nothing when pressed, as a click on it would.
TEST(AllowanceButton, AGreyedX5ClaimIsNotPressedAndTheLevelWaitsForAnotherClaim) {
    Harness h;
    h.run("set Allowances.claimX5Used 3\ncall LevelManager.OpenPopUpLevelUp\nframes 1");
    std::string printed;
    EXPECT_EQ(h.runExpectingCode("press LevelClaimX5", &printed), 0);
    EXPECT_NE(printed.find("greyed"), std::string::npos) << printed;
    h.run("expect LevelManager.popUp true\nexpect LevelManager.currentLevel 1\nexpect ResourcesController.gold 500");
    h.run("press LevelClaim\nexpect LevelManager.currentLevel 2");
}

// The energy top-up is a help for a player out of energy: with an entry's worth it is held back.
TEST(AllowanceButton, TheEnergyTopUpWaitsUntilEnergyIsShortOfAnEntry) {
    Harness h;
    h.run("call PopUpOpen[BattleHubButton].OpenMenu\nframes 1");
    EXPECT_EQ(h.read("AllowanceButton[Energy100Button].offered"), "false");
    EXPECT_NE(h.read("AllowanceButton[Energy100Button].shown").find("when energy is under 10"), std::string::npos);
    h.run("call PvPManager.EnergyTopUp\nexpect PvPManager.energy 100\nexpect Allowances.energyTopUpUsed 0");
    h.run("set PvPManager.energy 9\nframes 1\nexpect AllowanceButton[Energy100Button].offered true\npress Energy100Button\n"
          "expect PvPManager.energy 109\nexpect Allowances.energyTopUpUsed 1");
    // The gift itself, called by no button now, keeps to the same allowance.
    h.run("set PvPManager.energy 0\ncall PvPManager.Energy100\nexpect PvPManager.energy 0\nexpect store:Energy 109");
}

TEST(AllowanceTime, HoursAndMinutesRoundUpToTheMinute) {
    struct Case {
        std::optional<std::int32_t> seconds;
        const char* shown;
    };
    for (Case c : {Case{0, "00:00"}, Case{1, "00:01"}, Case{60, "00:01"}, Case{61, "00:02"}, Case{3600, "01:00"},
                   Case{86399, "24:00"}, Case{82672, "22:58"}, Case{std::nullopt, "--:--"}})
        EXPECT_EQ(hoursAndMinutes(c.seconds), c.shown) << (c.seconds ? *c.seconds : -1);
}

// The sizes come from the asset; a bad one is refused with the entry at fault named.
TEST(AllowanceSizes, TheAssetIsReadAndABadOneIsRefused) {
    TempDir dir;
    struct Case {
        const char* text;
        const char* fault;  ///< the entry named; empty: read
    };
    for (Case c : {Case{R"({"claimX5": 4, "energyTopUp": 2, "winClaimX3": 0, "loseRewardX2": 1})", ""},
                   Case{R"({"claimX5": 4, "energyTopUp": 2, "winClaimX3": 0})", "loseRewardX2"},
                   Case{R"({"claimX5": -1, "energyTopUp": 2, "winClaimX3": 0, "loseRewardX2": 1})", "claimX5"},
                   Case{R"({"claimX5": 2.5, "energyTopUp": 2, "winClaimX3": 0, "loseRewardX2": 1})", "claimX5"},
                   Case{R"({"claimX5": 3, "energyTopUp": 101, "winClaimX3": 0, "loseRewardX2": 1})", "energyTopUp"},
                   Case{R"([3, 1, 1, 1])", ""}, Case{"{not json", ""}}) {
        SCOPED_TRACE(c.text);
        const auto file = dir.path() / "allowances.json";
        std::ofstream(file) << c.text;
        auto loaded = AllowanceSizes::load(file);
        const bool good = std::string(c.text) == R"({"claimX5": 4, "energyTopUp": 2, "winClaimX3": 0, "loseRewardX2": 1})";
        ASSERT_EQ(std::holds_alternative<AllowanceSizes>(loaded), good);
        if (good) {
            const auto& sizes = std::get<AllowanceSizes>(loaded);
            EXPECT_EQ(sizes.of(Allowance::ClaimX5), 4);
            EXPECT_EQ(sizes.of(Allowance::EnergyTopUp), 2);
            EXPECT_EQ(sizes.of(Allowance::WinClaimX3), 0);
            EXPECT_EQ(sizes.of(Allowance::LoseRewardX2), 1);
        } else if (*c.fault) {
            EXPECT_EQ(std::get<content::LoadProblem>(loaded).table, c.fault);
        }
    }
}

TEST(AllowanceSizes, TheShippedAssetIsSound) {
    auto loaded = AllowanceSizes::load(content::assetsDir() / "allowances.json");
    ASSERT_TRUE(std::holds_alternative<AllowanceSizes>(loaded)) << content::describe(std::get<content::LoadProblem>(loaded));
    for (Allowance allowance : kAllowances) EXPECT_GE(std::get<AllowanceSizes>(loaded).of(allowance), 1) << AllowanceSizes::nameOf(allowance);
}

}  // namespace
}  // namespace dw::test

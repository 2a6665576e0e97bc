// Missions and stars on tables of the test's own: the level rule, targets, bars, go
// buttons and their numbers, the reward pictures, the six claims and the two star chests;
// the countdown tick driven by hand.
#include <gtest/gtest.h>

#include "chests/ChestPlay.h"
#include "missions/MissionManager.h"
#include "missions/MissionStars.h"
#include "platform/content/XPComponent.h"
#include "platform/engine/Widgets.h"
#include "scenes/ChestsScene.h"
#include "support/Harness.h"

namespace dw::test {
namespace {

using Tables = content::LevelTables::Tables;

// Plays missions and star chests in a running game by console lines, then reads fields, widgets
// and `store:` values back. `missionTables` gives short tables that the Missions fixture puts into
// the manager before it resets level and experience and refreshes, so targets and rewards are
// known. A test usually sets a counter, calls RefreshMissions to update bars and go buttons, and
// only then claims. A paid claim adds a star, and enough stars open a star chest, which leads to
// the Chests scene. Stored values matter because they bring the state back after a restart.
Tables missionTables(double firstTarget) {
    Tables t{{"XP", {1, 3, 6, 10}}};
    for (int n = 1; n <= 6; ++n) {
        // Level 1 uses the first number of a list, so `firstTarget` decides the target of all six
        // missions at once.
        t["targetMission" + std::to_string(n)] = {firstTarget, 30, 40, 50};
        // Missions 1 and 4 get gem tables, 3 and 6 chest tables, 2 and 5 gold tables. The claim of
        // mission 2 nevertheless pays its 5 as energy, as EachClaimPaysItsOwnReward shows.
        t[std::string(n == 1 || n == 4 ? "gemMission" : n == 3 || n == 6 ? "chestMission"
                                                                         : "goldMission") +
          std::to_string(n)] = {5, 6, 7, 8};
    }
    return t;
}

// `h` has to stay the first member: the two references are taken from its game, and members are
// initialised in the order they are declared. After `h.restart()` fetch the components again and
// leave these references alone.
struct Missions {
    Harness h;  // no time server: no reset runs
    MissionManager& manager;
    MissionStars& stars;
    explicit Missions(Harness::Options options = {}, double firstTarget = 12.9)
        : h(std::move(options)), manager(h.component<MissionManager>()), stars(h.component<MissionStars>()) {
        // The tables go in before the refresh calls, which work out the level's targets and texts;
        // in the other order the panel would still show the previous tables. The default target of
        // 12.9 has a fraction on purpose, so truncation to 12 can be seen.
        manager.XPComponent->useTables(content::LevelTables::fromTables(missionTables(firstTarget)));
        h.run("set MissionManager.missionLevel 1\nset MissionManager.missionXP 0\ncall MissionManager.RefreshXP\ncall MissionManager.RefreshMissions");
    }
    // 13 passes the default target of 12, but would not do for a fixture built with a larger
    // `firstTarget`. The refresh is needed as well, since it takes away the go button.
    void reach(int n) {
        h.run("set MissionController.currentValue" + std::to_string(n) + " 13\ncall MissionManager.RefreshMissions");
    }
};

TEST(Missions, TheLevelRisesByOneWhenTheThresholdIsReached) {
    struct Case {
        int xp, level;
    };
    // The thresholds are 1, 3, 6 and 10. Experience 9 is past three of them, yet one CheckLevel
    // call raises the level by one only, from 1 to 2; experience 0 is below the first and changes
    // nothing.
    for (Case c : {Case{0, 1}, Case{1, 2}, Case{2, 2}, Case{9, 2}}) {
        Missions m;
        m.h.run("set MissionManager.missionXP " + std::to_string(c.xp) + "\ncall MissionManager.CheckLevel");
        EXPECT_EQ(m.h.read("MissionManager.missionLevel"), std::to_string(c.level)) << "experience " << c.xp;
    }
}

TEST(Missions, TargetsAreTruncatedAndTitledInTheWordsOfTheGame) {
    Missions m;
    EXPECT_EQ(m.h.read("MissionManager.targetMission1"), "12");
    EXPECT_EQ(m.h.read("MissionManager.targetTitle1"), "Destroy 12 enemies");
    EXPECT_EQ(m.h.read("MissionManager.targetTitle2"), "Destroy 12 bosses");
    EXPECT_EQ(m.h.read("MissionManager.targetTitle4"), "Merge 12 dice");
    EXPECT_EQ(m.h.read("MissionManager.targetTitle6"), "Collect 12 gems");
    EXPECT_EQ(m.h.read("MissionManager.gemText1"), "5");
    EXPECT_EQ(m.h.read("store:missionLevel"), "1");
}

TEST(Missions, ATitleTakesTheFormOfItsWordThatReadsAfterTheTarget) {
    struct Case {
        const char* language;
        double target;
        const char* bosses;
        const char* dice;
    };
    // Russian chooses the word's form by how the number ends: 23 goes with 3 and 25 with 5, while
    // 1 takes the singular. English needs only one and many, with the irregular "die" and "dice".
    for (Case c : {Case{"en", 1, "Destroy 1 boss", "Build 1 die"}, Case{"ru", 1, "Уничтожить 1 босса", "Построить 1 кубик"},
                   Case{"ru", 23, "Уничтожить 23 босса", "Построить 23 кубика"},
                   Case{"ru", 25, "Уничтожить 25 боссов", "Построить 25 кубиков"}}) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.target));
        Harness::Options options;
        options.language = c.language;
        // The language must be in the options when the fixture is built, because its constructor
        // already refreshes the titles.
        Missions m(options, c.target);
        EXPECT_EQ(m.h.read("MissionManager.targetTitle2"), c.bosses);
        EXPECT_EQ(m.h.read("MissionManager.targetTitle3"), c.dice);
    }
}

TEST(Missions, AFullBarHidesTheGoButton) {
    Missions m;
    // 6 of 12 gives a bar of 0.5. The 30 set below would give 2.5, but the bar stops at 1.
    m.h.run("set MissionController.currentValue1 6\ncall MissionManager.RefreshMissions");
    EXPECT_EQ(m.h.read("MissionManager.scrollbar1"), "0.5");
    EXPECT_EQ(m.h.read("MissionManager.goButton1"), "true");
    m.h.run("set MissionController.currentValue1 30\ncall MissionManager.RefreshMissions");
    EXPECT_EQ(m.h.read("MissionManager.scrollbar1"), "1");
    EXPECT_EQ(m.h.read("MissionManager.goButton1"), "false");
}

// The bar is full exactly when the go button goes: one short of the target never looks
// full, even where a single-precision quotient would round up to 1.
struct BarCase {
    // Used as the end of the test's name, so keep it unique and to letters, digits or underscores.
    const char* guards;
    double target;
    int counter;
    bool reached;
    const char* progress;
};
class MissionBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(MissionBar, AgreesWithTheGoButtonAndShowsTheNumbers) {
    const BarCase& c = GetParam();
    Missions m({}, c.target);
    m.h.run("set MissionController.currentValue1 " + std::to_string(c.counter) + "\ncall MissionManager.RefreshMissions");
    EXPECT_EQ(m.h.read("MissionManager.progressText1"), c.progress);
    EXPECT_EQ(m.h.read("MissionManager.goButton1"), c.reached ? "false" : "true");
    // A bar that is not yet full is held at `kAlmostFull` or less, so comparing with exactly 1 is
    // sound for the reached rows.
    const float bar = std::stof(m.h.read("MissionManager.scrollbar1"));
    if (c.reached)
        EXPECT_EQ(bar, 1.0f);
    else
        EXPECT_LE(bar, MissionManager::kAlmostFull);
}
// 16777217 is 2 to the power 24, plus 1, the first whole number a float cannot hold. It rounds to
// 16777216, so a float division by it would give exactly 1 with the counter still one short.
INSTANTIATE_TEST_SUITE_P(Rows, MissionBar,
                         ::testing::Values(BarCase{"FarFromIt", 720, 12, false, "12/720"},
                                           BarCase{"OneShort", 720, 719, false, "719/720"},
                                           BarCase{"Reached", 720, 720, true, "720/720"},
                                           BarCase{"Beyond", 720, 900, true, "900/720"},
                                           BarCase{"OneShortPastFloatPrecision", 16777217, 16777216, false, "16777216/16777217"}),
                         [](const auto& c) { return std::string(c.param.guards); });

// Each row and each star chest shows the picture of the very chest it grants.
TEST(Missions, EveryChestOnThePanelShowsTheChestItGrants) {
    struct Case {
        const char* picture;  ///< the object showing it
        int reached;          ///< the mission whose target is reached first; 0: none
        const char* grant;
    };
    // The star chests depend on no mission, so their rows skip `reach` and set the 3 or 6 stars
    // directly.
    for (Case c : {Case{"Mission3RewardPicture", 3, "call MissionManager.Mission3Completed"},
                   Case{"Mission6RewardPicture", 6, "call MissionManager.Mission6Completed"},
                   Case{"StarReward1Chest", 0, "set MissionStars.stars 3\ncall MissionStars.OpenReward1"},
                   Case{"StarReward2Chest", 0, "set MissionStars.stars 6\ncall MissionStars.OpenReward2"}}) {
        SCOPED_TRACE(c.picture);
        Missions m;
        if (c.reached) m.reach(c.reached);
        m.h.run(c.grant);
        const int granted = std::stoi(m.h.read("LevelManager.chest"));
        // The expected picture follows from the chest actually granted, not from a fixed number.
        // It is looked up before another frame runs, as the Chests scene takes over with the next
        // one.
        EXPECT_EQ(m.h.scene().find(c.picture)->getComponent<engine::Image>()->picture, scenes::chestPicture(granted));
    }
}

TEST(Missions, AClaimPaysOnlyWhileReachedAndOpen) {
    Missions m;
    m.h.run("set ResourcesController.gem 100\ncall MissionManager.Mission1Completed");
    EXPECT_EQ(m.h.read("ResourcesController.gem"), "100");  // the go button still shows
    EXPECT_EQ(m.h.read("MissionManager.soundError"), "1");
    m.reach(1);
    // The first call pays 5 gems, 100 to 105, and closes the mission. The second is refused with
    // an error sound, the second one counted, and the gems stay at 105.
    m.h.run("call MissionManager.Mission1Completed\ncall MissionManager.Mission1Completed");
    EXPECT_EQ(m.h.read("ResourcesController.gem"), "105");
    EXPECT_EQ(m.h.read("store:Gem"), "105");
    EXPECT_EQ(m.h.read("MissionStars.stars"), "1");
    EXPECT_EQ(m.h.read("store:MissionStars"), "1");
    EXPECT_EQ(m.h.read("store:MissionCompleted1"), "true");
    EXPECT_EQ(m.h.read("MissionManager.missionObj1"), "false");
    EXPECT_EQ(m.h.read("MissionManager.soundError"), "2");
    m.h.restart();  // a claimed mission stays hidden until the next reset
    EXPECT_EQ(m.h.read("MissionManager.missionObj1"), "false");
}

TEST(Missions, EachClaimPaysItsOwnReward) {
    {
        Missions m;
        m.reach(2);
        // 95 energy and the table's 5 make 100. Gold is set as well, to show that this claim
        // leaves it untouched.
        m.h.run("set PvPManager.energy 95\nset ResourcesController.gold 50\ncall MissionManager.Mission2Completed");
        EXPECT_EQ(m.h.read("PvPManager.energy"), "100");
        EXPECT_EQ(m.h.read("store:Energy"), "100");
        EXPECT_EQ(m.h.read("ResourcesController.gold"), "50");
    }
    {
        Missions m;
        m.reach(5);
        m.h.run("set ResourcesController.gold 50\ncall MissionManager.Mission5Completed");
        EXPECT_EQ(m.h.read("store:Gold"), "55");
    }
    for (auto [n, chest] : {std::pair{3, "2"}, std::pair{6, "3"}}) {
        Missions m;
        m.reach(n);
        // The game is paused first, to show that the claim itself sets the timescale back to 1
        // before the chest scene comes.
        m.h.run("set timescale 0\ncall MissionManager.Mission" + std::to_string(n) + "Completed");
        EXPECT_EQ(m.h.read("LevelManager.chest"), chest);
        EXPECT_EQ(m.h.read("timescale"), "1");
        EXPECT_EQ(m.h.read("store:MissionCompleted" + std::to_string(n)), "true");
        m.h.frames(1);
        EXPECT_EQ(m.h.read("scene"), "Chests");
    }
}

TEST(MissionStarsTest, StarsOpenTheChestsOncePerCycle) {
    Missions m;
    auto pressable = [&](engine::Button* b) { return b->interactable; };
    // Two stars are one short of the first chest, so its button stays grey and calling OpenReward1
    // directly must not leave the main scene either.
    m.h.run("call MissionStars.AddStar\ncall MissionStars.AddStar");
    EXPECT_FALSE(pressable(m.stars.reward1));
    EXPECT_FALSE(pressable(m.stars.reward2));
    m.h.run("call MissionStars.OpenReward1");
    EXPECT_EQ(m.h.read("scene"), "MainScene");
    m.h.run("call MissionStars.AddStar");
    EXPECT_TRUE(pressable(m.stars.reward1));
    EXPECT_EQ(m.h.read("MissionStars.sliderReward"), "3");
    m.h.run("call MissionStars.OpenReward1");
    EXPECT_EQ(m.h.read("store:rewardOpen1"), "true");
    EXPECT_EQ(m.h.read("LevelManager.chest"), "3");
    m.h.frames(1);
    EXPECT_EQ(m.h.read("scene"), "Chests");
    // Opened to its end first: a restart mid-opening would come back to open the rest.
    ASSERT_TRUE(runUntil(m.h, [&] { return m.h.read("EpicChest.buttonClaim") == "true"; }));
    m.h.restart();  // back in the main scene: the first chest stays opened
    // Fetched anew, since `m.stars` was taken before the restart.
    auto& stars = m.h.component<MissionStars>();
    EXPECT_FALSE(stars.reward1->interactable);
    // Opening the first chest did not spend its stars: the 3 kept and 3 more reach the 6 that the
    // second chest asks for.
    m.h.run("call MissionStars.AddStar\ncall MissionStars.AddStar\ncall MissionStars.AddStar");
    EXPECT_FALSE(stars.reward1->interactable);
    EXPECT_TRUE(stars.reward2->interactable);
    m.h.run("call MissionStars.OpenReward2");
    EXPECT_EQ(m.h.read("LevelManager.chest"), "4");
}

struct StarChest {
    const char* open;
    int stars;
    const char* opener;
    const char* chest;
};

// Each star chest's own guard, not only its greyed button: a second press in the cycle,
// after the chest was opened and the main scene came back, grants no second chest.
TEST(MissionStarsTest, EachStarChestOpensOnlyOncePerCycleWhateverIsPressed) {
    for (StarChest c : {StarChest{"OpenReward1", 3, "EpicChest", "3"}, StarChest{"OpenReward2", 6, "MagicChest", "4"}}) {
        SCOPED_TRACE(c.open);
        Missions m;
        const std::string stars = std::to_string(c.stars);
        // The stored count is set along with the live one, so the stars are still there when the
        // main scene comes back. Otherwise the second press could fail for want of stars and prove
        // nothing about the guard.
        m.h.run("set store:MissionStars " + stars + "\nset MissionStars.stars " + stars + "\ncall MissionStars." + c.open + "\nframes 1");
        ASSERT_EQ(m.h.read("scene"), "Chests");
        ASSERT_EQ(m.h.read("LevelManager.chest"), c.chest);
        ASSERT_TRUE(runUntil(m.h, [&] { return m.h.read(std::string(c.opener) + ".buttonClaim") == "true"; }));
        m.h.run("call ChestCreate.MainScene");
        ASSERT_TRUE(m.h.game().runUntilScene("MainScene"));
        m.h.frames(1);
        ASSERT_EQ(m.h.read("MissionStars.stars"), stars);
        // 0 serves as a marker: a second grant would overwrite it with 3 or 4.
        m.h.run("set LevelManager.chest 0\ncall MissionStars." + std::string(c.open) + "\nframes 1");
        EXPECT_EQ(m.h.read("scene"), "MainScene");
        EXPECT_EQ(m.h.read("LevelManager.chest"), "0");
    }
}

TEST(MissionStarsTest, CountdownTexts) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the parts are not padded with zeros.
    EXPECT_EQ(MissionStars::countdownText(3725), "1:2:5");
    EXPECT_EQ(MissionStars::countdownText(0), "0:0:0");
    EXPECT_EQ(MissionStars::countdownText(86399), "23:59:59");
}

TEST(MissionStarsTest, ATickAtZeroShowsItAndResetsAtOnce) {
    Missions m;
    // Start 12:00 and a cool-down of 3600 seconds end at 13:00, so at 11:00 there are 7200 left.
    // At 13:00 nothing is left: the same tick shows 0:0:0, resets the missions, seen in the
    // experience going from 0 to 1, and begins a new countdown of 86400.
    m.h.run(R"(set IncomeOffline.errorRT false
set MissionStars.coolDown 3600
set MissionStars.startTime 2020-07-11-12-00-00
set MissionStars.realTime 2020-07-11-11-00-00
call MissionStars.Timer
expect MissionStars.countDown 7200
expect MissionManager.missionXP 0
set MissionStars.realTime 2020-07-11-13-00-00
call MissionStars.Timer
expect MissionStars.timer 0:0:0
expect MissionManager.missionXP 1
expect MissionStars.countDown 86400)");
}

TEST(MissionStarsTest, NoServerTimeShowsNoInternetInRed) {
    Missions m;
    // The fixture has no time server, so no time arrives while the game runs on. Experience still
    // at 0 shows that the missing time was not taken for a countdown that had run out.
    m.h.wait(1.5);
    EXPECT_EQ(m.h.read("MissionStars.timerText"), "No Internet");
    EXPECT_EQ(m.stars.timerText->color.r, MissionStars::kNoInternetColor.r);
    EXPECT_EQ(m.h.read("MissionManager.missionXP"), "0");
}

}  // namespace
}  // namespace dw::test

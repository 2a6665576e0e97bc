// The play simulator: it plays the campaign through the game's own buttons and pointer,
// the same seed plays the same game, and its report reads back with data in every plot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Game.h"
#include "board/GameController.h"
#include "core/SaveKeys.h"
#include "platform/engine/Object.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Widgets.h"
#include "simulate/RunReport.h"
#include "simulate/SimulatedPlayer.h"
#include "simulate/SimulationRun.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

app::SimulationOptions shortRun(std::string policy, double minutes, std::uint32_t seed = 1) {
    app::SimulationOptions options;
    options.policy = std::move(policy);
    options.minutes = minutes;
    options.seed = seed;
    options.saveInMemory = true;
    return options;
}

/// Every stretch of `text` that lies between `open` and the next `close`, in order.
std::vector<std::string> between(const std::string& text, const std::string& open, const std::string& close) {
    std::vector<std::string> found;
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        std::size_t begin = at + open.size();
        std::size_t end = text.find(close, begin);
        if (end == std::string::npos) break;
        found.push_back(text.substr(begin, end - begin));
        at = end + close.size();
    }
    return found;
}

bool isPositiveCount(const std::string& digits) {
    return !digits.empty() && digits.front() != '0' &&
           std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

/// The run's record without the figures of this machine's speed.
nlohmann::json playedGame(const app::RunRecord& run) {
    nlohmann::json json = app::toJson(run);
    json.erase("wallSeconds");
    json.erase("simulatedSecondsPerWallSecond");
    return json;
}

/// A boss that died used part of its walk and has no health left; one that got through
/// used all of it and kept some.
void expectBossFightsBooked(const app::RunRecord& run) {
    for (const app::BossFight& boss : run.bosses) {
        EXPECT_GE(boss.walkShare, 0);
        EXPECT_LE(boss.walkShare, boss.reachedWall ? 1 : 1 - 1e-9);
        if (boss.reachedWall) EXPECT_GT(boss.healthLeft, 0) << "minute " << boss.minute;
        else EXPECT_EQ(boss.healthLeft, 0) << "minute " << boss.minute;
        EXPECT_LE(boss.healthLeft, 1);
    }
    // The wall clears the field a frame after a boss got through: that boss is not booked
    // again as fallen.
    for (size_t i = 1; i < run.bosses.size(); ++i) {
        const app::BossFight &before = run.bosses[i - 1], &now = run.bosses[i];
        EXPECT_FALSE(before.reachedWall && !now.reachedWall && now.minute - before.minute < 1.0 / 60)
            << "minute " << now.minute;
    }
}

TEST(Simulator, EagerPlayerReachesTheFirstBossAndBooksWhatItEarned) {
    app::RunRecord run = app::simulate(shortRun("eager", 9));
    ASSERT_TRUE(run.milestones.contains("first boss")) << playedGame(run).dump(1);
    ASSERT_FALSE(run.bosses.empty());
    EXPECT_GT(run.finalLevel(), 5);
    EXPECT_NEAR(run.minutesPlayed, 9, 0.01);
    EXPECT_GT(run.ledger.earned["gold"]["kills"], 0);
    EXPECT_GT(run.ledger.earned["gold"]["level rewards"], 0);
    EXPECT_GT(run.ledger.earned["gold"]["boss rewards"], 0);
    EXPECT_GT(run.ledger.spent["gold"]["dice"], 0);
    EXPECT_EQ(run.ledger.earned["gold"]["new game"], 500);
    expectBossFightsBooked(run);
    // Every scene the player passed through on the way, the chest scene after a boss.
    for (const char* scene : {"Loader", "MainScene", "Chests"})
        EXPECT_NE(std::find(run.scenesVisited.begin(), run.scenesVisited.end(), scene), run.scenesVisited.end()) << scene;
    EXPECT_TRUE(run.notes.empty()) << run.notes.front();
}

TEST(Simulator, ABossThatGotThroughIsBookedOnceAtTheWall) {
    app::RunRecord run = app::simulate(shortRun("eager", 41));  // the boss of level 25 gets through at minute 39.9
    ASSERT_TRUE(std::any_of(run.bosses.begin(), run.bosses.end(), [](const app::BossFight& b) { return b.reachedWall; }));
    expectBossFightsBooked(run);
}

TEST(Simulator, TheSameSeedPlaysTheSameGameAndAnotherSeedAnother) {
    nlohmann::json first = playedGame(app::simulate(shortRun("eager", 4, 7)));
    EXPECT_EQ(playedGame(app::simulate(shortRun("eager", 4, 7))), first);
    EXPECT_NE(playedGame(app::simulate(shortRun("eager", 4, 8)))["samples"], first["samples"]);
}

TEST(Simulator, UpgraderSpendsCardsAndGemsOnTheUpgradeScreens) {
    TempDir data;
    {
        app::GameOptions options;
        options.dataDir = data.path();
        app::Game game(options);
        keys::currentDamageCard.write(game.store(), 40);
        keys::currentArmyCard.write(game.store(), 2, 40);
        keys::Gem.write(game.store(), 60);  // less than a chest: the gems go to upgrades only
        game.quit();
    }
    app::SimulationOptions options = shortRun("upgrader", 1);
    options.saveInMemory = false;
    options.dataDir = data.path();
    app::RunRecord run = app::simulate(options);
    EXPECT_GT(run.upgrades["damage"], 0);
    EXPECT_GT(run.upgrades["army 2"], 0);
    EXPECT_GT(run.ledger.spent["gems"]["tower upgrades"], 0);
    EXPECT_GT(run.ledger.spent["cards"]["army upgrades"], 0);
}

// Gems that no upgrade can take, for want of cards, buy a chest in the shop: its cards are
// what the upgrades wait for.
TEST(Simulator, UpgraderBuysAChestWithTheGemsNoUpgradeTakes) {
    TempDir data;
    {
        app::GameOptions options;
        options.dataDir = data.path();
        app::Game game(options);
        keys::Gem.write(game.store(), 100);
        game.quit();
    }
    app::SimulationOptions options = shortRun("upgrader", 1);
    options.saveInMemory = false;
    options.dataDir = data.path();
    app::RunRecord run = app::simulate(options);
    EXPECT_EQ(run.ledger.spent["gems"]["chest shop"], 70);  // one lucky chest; the 30 left buy no second
    long long cards = 0;
    for (const auto& [source, amount] : run.ledger.earned["cards"]) cards += amount;
    EXPECT_GT(cards, 0);
}

TEST(Simulator, IdlePlayerBuysOnlyAtTheStartAndAfterADefeat) {
    app::RunRecord run = app::simulate(shortRun("idle", 20, 3));  // its first defeat comes at minute 19
    ASSERT_FALSE(run.defeats.empty());
    ASSERT_GT(run.ledger.spent["gold"]["dice"], 0);
    expectBossFightsBooked(run);
    // Gold only ever falls where a defeat came just before (the first look buys the first
    // dice); the dice bought and merged after a defeat take a few seconds of drags.
    for (size_t i = 1; i + 1 < run.samples.size(); ++i) {
        const app::Sample &from = run.samples[i], &to = run.samples[i + 1];
        if (to.wallet.gold >= from.wallet.gold) continue;
        bool afterDefeat = std::any_of(run.defeats.begin(), run.defeats.end(), [&](const app::Defeat& d) {
            return d.minute > from.minute - 0.25 && d.minute <= to.minute;
        });
        EXPECT_TRUE(afterDefeat) << "gold spent between minutes " << from.minute << " and " << to.minute;
    }
}

TEST(Simulator, EntersBattlesAndRaidsWithItsEnergyAndBooksChestGrantsAsChests) {
    app::RunRecord run = app::simulate(shortRun("eager", 12));  // a fight every five minutes, a boss chest before ten
    int battles = run.fights["Battle"], raids = run.fights["Raid"];
    EXPECT_GE(battles, 1);
    EXPECT_GE(raids, 1);
    EXPECT_EQ(run.ledger.spent["energy"]["fights"], 10 * (battles + raids));
    EXPECT_EQ(run.fights["Battle won"] + run.fights["Battle lost"], battles);
    for (const char* scene : {"Battle", "Raid", "Chests"})
        EXPECT_NE(std::find(run.scenesVisited.begin(), run.scenesVisited.end(), scene), run.scenesVisited.end()) << scene;
    // The chest's cards come from the chest: never from kills, a reward claim or nowhere known.
    EXPECT_GT(run.ledger.earned["cards"]["chests"], 0);
    EXPECT_EQ(run.ledger.earned["cards"].size(), 1u) << playedGame(run)["earned"].dump();
    for (const auto& [currency, sources] : run.ledger.earned) EXPECT_FALSE(sources.contains("other")) << currency;
    EXPECT_TRUE(run.notes.empty()) << run.notes.front();
}

TEST(SimulatedPlayer, AKeptReadingFollowsItsFieldIntoTheNextSceneAndTheNextGame) {
    const app::Reading maxItem("GameController.maxItem"), gold("ResourcesController.gold"), none("GameController.noSuchField");
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        Harness h;
        app::SimulatedPlayer player(h.game(), 1.0 / 30);
        h.component<GameController>().maxItem = 4 + game;
        EXPECT_EQ(player.number(maxItem), 4 + game);
        EXPECT_EQ(player.number(gold), 500) << "a class-wide value";
        EXPECT_EQ(player.number(none, -1), -1);

        h.engine().loadScene("MainScene");  // the scene made anew: another controller
        h.frames(2);
        h.component<GameController>().maxItem = 7;
        EXPECT_EQ(player.number(maxItem), 7);
        EXPECT_EQ(player.number(maxItem.selector()), 7) << "as the selector given as text reads";
        h.run("set ResourcesController.gold 321");
        EXPECT_EQ(player.number(gold), 321);
    }
}

/// A value on an object of its own, which the test takes away.
class Gauge : public engine::Component {
    DW_COMPONENT(Gauge)
public:
    std::int32_t reading = 0;
    void reflect(engine::Reflection& r) override { r.field("reading", &reading); }
};

TEST(SimulatedPlayer, AKeptReadingOfAnObjectDestroyedReadsTheFallback) {
    const app::Reading gauge("Gauge.reading");
    Harness h;
    app::SimulatedPlayer player(h.game(), 1.0 / 30);
    engine::Object& holder = h.scene().createObject("GaugeHolder");
    holder.addComponent<Gauge>().reading = 42;
    h.frames(1);
    EXPECT_EQ(player.number(gauge, -1), 42);
    EXPECT_EQ(player.number(gauge, -1), 42) << "kept";

    h.scene().destroy(holder);
    h.frames(1);
    EXPECT_EQ(player.number(gauge, -1), -1);
}

TEST(SimulatedPlayer, AKeptBindingFindsItsButtonAfterARestartAndInTheNextGame) {
    const app::Binding buy("GameController.PlaceRandomItem"), nothing("GameController.NoSuchButton");
    auto dice = [](app::SimulatedPlayer& player) {
        auto board = player.board();
        return std::count_if(board.begin(), board.end(), [](const auto& cell) { return cell.has_value(); });
    };
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        Harness h;
        app::SimulatedPlayer player(h.game(), 1.0 / 30);
        const auto before = dice(player);
        EXPECT_TRUE(player.press(buy));
        EXPECT_EQ(dice(player), before + 1);
        EXPECT_FALSE(player.press(nothing));

        h.restart();  // every scene made anew, maybe where the last one stood: other buttons
        const auto restarted = dice(player);
        EXPECT_TRUE(player.press(buy));
        EXPECT_EQ(dice(player), restarted + 1);
        EXPECT_FALSE(player.press(nothing));
    }
}

// The player gathers the scene's buttons again whenever its objects come or go, and keeps
// the lists it has when the scene lists the same buttons as before.
TEST(SimulatedPlayer, AKeptBindingFollowsItsButtonAsObjectsComeAndGo) {
    const std::string buy = "GameController.PlaceRandomItem", moved = "GameController.PlaceRandomItemElsewhere";
    Harness h;
    app::SimulatedPlayer player(h.game(), 1.0 / 30);
    engine::Button* button = nullptr;
    for (engine::Button* candidate : h.scene().componentsOfType<engine::Button>())
        if (candidate->binding == buy) button = candidate;
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(player.canPress(buy));

    h.scene().createObject("NoButtonHere");  // an object comes, the buttons stay
    EXPECT_TRUE(player.canPress(buy));

    button->binding = moved;  // bound anew, then another object comes
    h.scene().createObject("NoButtonHereEither");
    EXPECT_FALSE(player.canPress(buy));
    EXPECT_TRUE(player.canPress(moved)) << "found under the binding it has now";

    h.scene().destroy(button->object());
    h.frames(1);
    EXPECT_FALSE(player.canPress(moved)) << "its object is gone";
}

TEST(Simulator, UnknownPolicyIsRefused) { EXPECT_THROW(app::simulate(shortRun("reckless", 1)), std::invalid_argument); }

TEST(RunReport, ReadsBackWithDataInEveryPlot) {
    std::vector<app::RunRecord> runs{app::simulate(shortRun("eager", 5, 1)), app::simulate(shortRun("saver", 5, 2))};
    nlohmann::json json = nlohmann::json::parse(app::jsonReport(runs));
    ASSERT_EQ(json["runs"].size(), 2u);
    EXPECT_EQ(json["runs"][1]["policy"], "saver");
    EXPECT_FALSE(json["runs"][0]["samples"].empty());

    std::string html = app::htmlReport(runs);
    EXPECT_EQ(html.find("http://"), html.find("http://www.w3.org/2000/svg"));  // nothing fetched: only the SVG namespace
    EXPECT_EQ(html.find("https://"), std::string::npos);
    std::vector<std::string> data = between(html, "<script type=\"application/json\" id=\"runs\">\n", "</script>");
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(data[0]), json);

    int plots = 0;
    for (const std::string& svg : between(html, "<figure class=\"plot\">", "</figure>")) {
        ++plots;
        std::vector<std::string> title = between(svg, "data-title=\"", "\"");
        std::vector<std::string> counts = between(svg, "data-points=\"", "\"");
        bool hasData = std::any_of(counts.begin(), counts.end(), isPositiveCount);
        EXPECT_TRUE(hasData) << "no data in the plot " << (title.empty() ? "(untitled)" : title[0]);
    }
    EXPECT_EQ(plots, 7);
}

}  // namespace
}  // namespace dw::test

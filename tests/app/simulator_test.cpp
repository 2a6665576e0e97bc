// The play simulator: it plays the campaign through the game's own buttons and pointer,
// the same seed plays the same game, and its report reads back with data in every plot.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "Game.h"
#include "RunReport.h"
#include "SimulationRun.h"
#include "core/SaveKeys.h"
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

/// The run's record without the figures of this machine's speed.
nlohmann::json playedGame(const app::RunRecord& run) {
    nlohmann::json json = app::toJson(run);
    json.erase("wallSeconds");
    json.erase("simulatedSecondsPerWallSecond");
    return json;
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
    for (const app::BossFight& boss : run.bosses) {
        EXPECT_GE(boss.walkShare, 0);
        EXPECT_LE(boss.walkShare, 1);
    }
    // Every scene the player passed through on the way, the chest scene after a boss.
    for (const char* scene : {"Loader", "MainScene", "Chests"})
        EXPECT_NE(std::find(run.scenesVisited.begin(), run.scenesVisited.end(), scene), run.scenesVisited.end()) << scene;
    EXPECT_TRUE(run.notes.empty()) << run.notes.front();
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
    app::RunRecord run = app::simulate(shortRun("idle", 10, 2));  // each boss chest takes its seconds to open
    ASSERT_FALSE(run.defeats.empty());
    ASSERT_GT(run.ledger.spent["gold"]["dice"], 0);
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
    std::smatch data;
    ASSERT_TRUE(std::regex_search(html, data, std::regex(R"(<script type="application/json" id="runs">\n([^]*?)</script>)")));
    EXPECT_EQ(nlohmann::json::parse(data[1].str()), json);

    std::regex figure(R"(<figure class="plot">([^]*?)</figure>)");
    int plots = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), figure); it != std::sregex_iterator(); ++it) {
        ++plots;
        std::string svg = (*it)[1].str();
        std::smatch title;
        std::regex_search(svg, title, std::regex(R"re(data-title="([^"]*)")re"));
        std::smatch points;
        bool hasData = std::regex_search(svg, points, std::regex(R"re(data-points="([1-9][0-9]*)")re"));
        EXPECT_TRUE(hasData) << "no data in the plot " << title[1];
    }
    EXPECT_EQ(plots, 7);
}

}  // namespace
}  // namespace dw::test

// Two games in one process: each plays exactly as it would alone, whether they take turns
// frame by frame on one thread or run on two threads at once.
#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <thread>

#include "simulate/RunRecord.h"
#include "simulate/SimulationRun.h"

namespace dw::test {
namespace {

struct Player {
    const char* policy;
    std::uint32_t seed;
};
// Different policies on different seeds, so the two games' purses, levels and upgrades part.
constexpr std::array<Player, 2> kPlayers{{{"eager", 3}, {"upgrader", 8}}};
constexpr double kMinutes = 4;  // about fourteen thousand frames each

app::SimulationOptions optionsOf(const Player& player) {
    app::SimulationOptions options;
    options.policy = player.policy;
    options.seed = player.seed;
    options.minutes = kMinutes;
    options.saveInMemory = true;
    return options;
}

/// What the run did: its samples of gold, gems and level, its upgrades, fights and ledger;
/// all but how long it took on this machine.
nlohmann::json played(const app::RunRecord& run) {
    nlohmann::json record = app::toJson(run);
    record.erase("wallSeconds");
    record.erase("simulatedSecondsPerWallSecond");
    return record;
}

class TwoGames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (size_t i = 0; i < kPlayers.size(); ++i) alone_[i] = played(app::simulate(optionsOf(kPlayers[i])));
    }
    void expectEachAsAlone(const std::array<app::RunRecord, 2>& runs) {
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_NEAR(runs[i].minutesPlayed, kMinutes, 1e-6) << kPlayers[i].policy << " did not play its minutes";
            EXPECT_EQ(played(runs[i]), alone_[i]) << kPlayers[i].policy << " played otherwise beside another game";
        }
    }
    static inline std::array<nlohmann::json, 2> alone_;
};

TEST_F(TwoGames, TheRunsDifferSoAMixUpWouldShow) {
    EXPECT_NE(alone_[0]["samples"], alone_[1]["samples"]);
    EXPECT_GT(alone_[0]["samples"].size(), 10u);
}

TEST_F(TwoGames, TakingTurnsFrameByFrameOnOneThreadEachPlaysAsAlone) {
    app::SimulatedRun first(optionsOf(kPlayers[0])), second(optionsOf(kPlayers[1]));
    bool firstOn = true, secondOn = true;
    while (firstOn || secondOn) {
        if (firstOn) firstOn = first.step();
        if (secondOn) secondOn = second.step();
    }
    expectEachAsAlone({first.finish(), second.finish()});
}

TEST_F(TwoGames, OnTwoThreadsAtOnceEachPlaysAsAlone) {
    std::array<app::RunRecord, 2> runs;
    std::thread other([&runs] { runs[1] = app::simulate(optionsOf(kPlayers[1])); });
    runs[0] = app::simulate(optionsOf(kPlayers[0]));
    other.join();
    expectEachAsAlone(runs);
}

}  // namespace
}  // namespace dw::test

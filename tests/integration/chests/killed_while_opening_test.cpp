// The game is killed (SIGKILL) at random moments after buying a magic chest, most of them
// while the chest opens: every save left behind is one the game passed through whole (the
// payment with the chest kept, or so many cards shown with their grants), and the next
// start opens only the cards still to come, without a second payment.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/GuardedPrefs.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {
namespace fs = std::filesystem;

constexpr int kMagicCards = 6;
constexpr int kFramesOfTheOpening = 800;  // the chest's timetable is about 640 frames

// The stored values a chest's payment and cards change, and the kept chest itself.
const std::vector<std::string> kWatched = {
    "Gold", "Gem", "Energy", "currentDamageCard", "currentSpeedCard", "currentBulletCard", "currentBuilderCard",
    "currentIncomeCard", "currentArmy1Card", "currentArmy2Card", "currentArmy3Card", "currentArmy4Card",
    "pendingChest", "pendingChestCardsShown"};

// The purchase, a frame for it to be written, then the watched values after every frame of
// the opening; then the game plays on until it is killed. A killed run's output is read
// only so far: the pipe fills and holds the game still between two frames, at a frame the
// test chooses at random.
std::string openingScript() {
    std::ostringstream script;
    script << "set ResourcesController.gem 1000\nframes 2\ncall Shop.BuyMagicChest\nframes 1\nprint scene\n";
    for (int frame = 0; frame < kFramesOfTheOpening; ++frame) {
        script << "frames 1\n";
        for (const auto& key : kWatched) script << "print store:" << key << "\n";
        script << "print tag:Card\n";
    }
    script << "frames 100000\n";
    return script.str();
}

std::vector<std::string> game(const fs::path& script, const fs::path& data) {
    return {std::getenv("DICEWALL_BINARY"), "--headless", "--script", script.string(), "--data-dir", data.string(),
            "--seed", "5"};
}

/// The watched values of a save, as the console prints them, one line.
std::string stateOf(const fs::path& data) {
    std::ostringstream report;
    store::SaveFiles save = store::openSave({data, ""}, report);
    std::string state;
    for (const auto& key : kWatched) {
        auto value = save.guarded->peek(key);
        state += "store:" + key + "=" + (value ? std::to_string(std::get<std::int32_t>(*value)) : "missing") + "\n";
    }
    return state;
}

/// Every state the uninterrupted opening passes through, frame by frame, with the number of
/// cards on show in it.
std::map<std::string, int> statesOf(const std::string& output) {
    std::map<std::string, int> states;
    std::istringstream lines(output);
    std::string line, state;
    while (std::getline(lines, line)) {
        if (line.rfind("store:", 0) == 0) state += line + "\n";
        if (line.rfind("tag:Card=", 0) != 0) continue;
        states[state] = std::atoi(line.c_str() + 9);
        state.clear();
    }
    return states;
}

int printedNumber(const std::string& output, const std::string& name) {
    auto at = output.rfind(name + "=");
    return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + name.size() + 1);
}

TEST(KilledWhileOpening, EverySaveIsWholeAndTheNextStartOpensOnlyTheRest) {
    ASSERT_NE(std::getenv("DICEWALL_BINARY"), nullptr);
    TempDir folder;
    const fs::path script = folder.path() / "opening.script";
    std::ofstream(script) << openingScript();
    const fs::path resume = folder.path() / "resume.script";
    std::ofstream(resume) << "frames 900\nprint tag:Card\nprint store:pendingChest\nprint store:Gem\nprint scene\n";

    std::string reference;
    ASSERT_EQ(ChildProcess::run(game(script, folder.path() / "reference"), {}, &reference), 0);
    const std::map<std::string, int> states = statesOf(reference);
    ASSERT_GE(states.size(), static_cast<std::size_t>(kMagicCards + 1)) << reference.substr(0, 400);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Lines read before the kill: the game stands a pipe's worth of frames further on.
    std::uniform_int_distribution<std::size_t> linesRead(0, kWatched.size() * kFramesOfTheOpening * 3 / 4);
    int killsMidOpening = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path data = folder.path() / ("data" + std::to_string(round));
        {
            ChildProcess child(game(script, data));
            ASSERT_TRUE(child.started());
            ASSERT_TRUE(child.waitForLine("scene=Chests", ChildProcess::Seconds(30))) << "the purchase never happened";
            for (std::size_t line = linesRead(random); line > 0; --line) ASSERT_TRUE(child.readLine(ChildProcess::Seconds(30)));
            child.signal(SIGKILL);
            ASSERT_FALSE(child.wait(ChildProcess::Seconds(10))) << "the script ended before the kill";
        }
        const std::string killed = stateOf(data);
        ASSERT_TRUE(states.count(killed)) << "a save the opening never passed through:\n"
                                          << killed;
        const int shown = states.at(killed);  // the cards the killed game had shown and granted
        killsMidOpening += shown < kMagicCards;

        std::string after;
        ASSERT_EQ(ChildProcess::run(game(resume, data), {}, &after), 0);
        EXPECT_EQ(printedNumber(after, "tag:Card"), kMagicCards - shown) << "only the rest, once";
        EXPECT_EQ(printedNumber(after, "store:pendingChest"), 0);
        EXPECT_GE(printedNumber(after, "store:Gem"), printedNumber(killed, "store:Gem")) << "paid once";
    }
    EXPECT_GT(killsMidOpening, 0) << "no kill fell in the opening";
}

}  // namespace
}  // namespace dw::test

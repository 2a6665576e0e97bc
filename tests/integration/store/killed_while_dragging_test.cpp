// The game is killed (SIGKILL) at random moments while the player drags and merges dice:
// after each restart every die is still on the board, none lost and none doubled (the
// dice's total worth, two to the power of each level, never changes by a drag or a merge).
#include "board/GameController.h"
#include "board/Item.h"
#include "board/Slot.h"
#include "core/SaveKeys.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace dw::test {
namespace {
namespace fs = std::filesystem;

constexpr int kCells = 15;

long long worthOfBoard(Harness& h) {
    long long worth = 0;
    for (Slot* slot : h.component<GameController>().slots)
        if (slot->currentItem) worth += 1LL << slot->currentItem->id;
    return worth;
}

// Slow drags between random cells: most frames of the run have a die in hand. A headless
// frame asks no socket and waits for nothing, so it takes microseconds: the drags are many
// enough that the run outlasts the latest kill (150 ms) many times over.
std::string dragScript(const std::vector<engine::Vec3>& cells, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> cell(0, kCells - 1);
    std::ostringstream script;
    script << "frames 2\nprint scene\n";
    auto at = [&](int c) { return std::to_string(cells[c].x) + " " + std::to_string(cells[c].y); };
    for (int drag = 0; drag < 30000; ++drag) {
        const int from = cell(random), to = cell(random);
        script << "pointer down " << at(from) << "\nframes 8\npointer move " << at(to) << "\nframes 8\npointer up "
               << at(to) << "\n";
    }
    return script.str();
}

struct Child {
    pid_t pid = -1;
    int out = -1;  ///< its standard output
};

Child startGame(const fs::path& script, const fs::path& data) {
    const char* binary = std::getenv("DICEWALL_BINARY");
    int pipes[2];
    if (!binary || ::pipe(pipes) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipes[1], STDOUT_FILENO);
        ::close(pipes[0]);
        ::execl(binary, binary, "--headless", "--script", script.c_str(), "--data-dir", data.c_str(), "--seed", "5",
                static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(pipes[1]);
    return {pid, pipes[0]};
}

// Waits for the game's first printed line: it is in the main scene and dragging.
bool waitUntilPlaying(int out) {
    char c = 0;
    while (::read(out, &c, 1) == 1)
        if (c == '\n') return true;
    return false;
}

TEST(KilledWhileDragging, EveryDieIsOnTheBoardAfterEachRestart) {
    ASSERT_NE(std::getenv("DICEWALL_BINARY"), nullptr);
    TempDir folder;
    const fs::path data = folder.path() / "data";
    std::vector<engine::Vec3> cells;
    long long worth = 0;
    {
        Harness h(Harness::onDisk(data));
        const int levels[] = {1, 1, 1, 1, 2, 2, 3, 3, 1, 1, 4, 2};
        for (int cell = 0; cell < static_cast<int>(std::size(levels)); ++cell)
            keys::SaveItemSlot.write(h.store(), cell, levels[cell]);
        h.restart();
        for (Slot* slot : h.component<GameController>().slots) cells.push_back(slot->object().position());
        worth = worthOfBoard(h);
    }
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(kCells));

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(0, 150);
    int killsMidDrag = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path script = folder.path() / "drags.script";
        std::ofstream(script) << dragScript(cells, seed + static_cast<unsigned>(round));
        const Child child = startGame(script, data);
        ASSERT_GT(child.pid, 0);
        const bool playing = waitUntilPlaying(child.out);
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
        ::kill(child.pid, SIGKILL);
        ::close(child.out);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        ASSERT_TRUE(playing);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the script ended before the kill";

        std::ostringstream report;
        {
            store::SaveFiles save = store::openSave({data, ""}, report);
            killsMidDrag += keys::carriedItemId.read(*save.guarded) != keys::kEmptyCell;
        }
        Harness h(Harness::onDisk(data));
        EXPECT_EQ(worthOfBoard(h), worth);
        EXPECT_EQ(keys::carriedItemId.read(h.store()), keys::kEmptyCell);
        EXPECT_EQ(report.str(), "");
    }
    EXPECT_GT(killsMidDrag, 0) << "no kill fell in a drag";
}

}  // namespace
}  // namespace dw::test

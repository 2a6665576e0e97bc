// The game process is killed (SIGKILL) at random moments while it saves: every frame it
// had acknowledged is in the save afterwards, no frame is there in part, and the save
// opens without damage; with commits synced to the disk and with commits left in the
// system's file cache alike, and with frames committed in groups (the simulator's save),
// where a kill loses at most the group under way, never a part of one.
#include "platform/store/GuardedPrefs.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace dw::store {
namespace {
namespace fs = std::filesystem;

const std::array<std::string, 4> counters = {"Gold", "Gem", "CurrentLevel", "Energy"};
constexpr std::uint8_t textSlot = counters.size();  // "ExitTime", written as a counting text
constexpr std::uint8_t damageSlot = 0xff;           // the child found its save damaged

struct Ack {
    std::uint8_t slot = 0;
    std::int32_t value = 0;
};

void send(int pipe, Ack ack) {
    const ssize_t sent = ::write(pipe, &ack, sizeof ack);  // below PIPE_BUF: arrives whole
    if (sent != static_cast<ssize_t>(sizeof ack)) std::_Exit(3);
}

std::int32_t textCount(Prefs& prefs) { return std::atoi(prefs.getString("ExitTime", "0").c_str()); }

struct Saving {
    Durability durability;
    int framesPerCommit;
};

// The child: a game that saves rising values as fast as it can, one frame at a time (the
// same number into every slot), telling the parent each value once the group of frames
// that holds it has been committed.
[[noreturn]] void saveUntilKilled(const fs::path& dir, Saving saving, int pipe) {
    std::ostringstream report;
    SaveFiles files = openSave({dir, "", saving.durability, saving.framesPerCommit}, report);
    if (!report.str().empty()) send(pipe, {damageSlot, 0});
    std::int32_t next = files.guarded->getInt(counters[0], 0) + 1;
    for (int frame = 1; frame <= 20000; ++frame, ++next) {
        for (const auto& counter : counters) files.guarded->setInt(counter, next);
        files.prefs->setString("ExitTime", std::to_string(next));
        files.frame->frameEnded();
        if (frame % saving.framesPerCommit != 0) continue;
        for (std::uint8_t slot = 0; slot <= textSlot; ++slot) send(pipe, {slot, next});
    }
    std::_Exit(0);
}

struct Round {
    std::array<std::optional<std::int32_t>, counters.size() + 1> lastAck;
    bool childSawDamage = false;
    int acks = 0;
};

Round runAndKill(const fs::path& dir, Saving saving, std::chrono::milliseconds delay) {
    int pipes[2];
    EXPECT_EQ(::pipe2(pipes, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipes[0]);
        saveUntilKilled(dir, saving, pipes[1]);
    }
    ::close(pipes[1]);
    std::this_thread::sleep_for(delay);  // the random moment of the kill
    ::kill(child, SIGKILL);
    Round round;
    Ack ack;
    while (::read(pipes[0], &ack, sizeof ack) == static_cast<ssize_t>(sizeof ack)) {
        if (ack.slot == damageSlot) round.childSawDamage = true;
        else round.lastAck.at(ack.slot) = ack.value;
        ++round.acks;
    }
    ::close(pipes[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
    return round;
}

class KilledWhileSaving : public testing::TestWithParam<Saving> {};

TEST_P(KilledWhileSaving, EveryAcknowledgedWriteSurvivesAndTheSaveOpensClean) {
    dw::test::TempDir folder;
    const fs::path dir = folder.path() / "data";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(1, 100);

    // What the save held after the previous round (0: nothing yet).
    std::array<std::int32_t, counters.size() + 1> known{};
    int totalAcks = 0;
    for (int roundNumber = 0; roundNumber < 20; ++roundNumber) {
        const auto delay = std::chrono::milliseconds(killAfterMs(random));
        SCOPED_TRACE("round " + std::to_string(roundNumber) + ", killed after " + std::to_string(delay.count()) + " ms");
        const Round round = runAndKill(dir, GetParam(), delay);
        EXPECT_FALSE(round.childSawDamage);
        totalAcks += round.acks;

        std::ostringstream report;
        SaveFiles files = openSave({dir, "", GetParam().durability}, report);
        EXPECT_EQ(report.str(), "");
        const std::int32_t frame = files.guarded->getInt(counters[0], 0);
        for (std::uint8_t slot = 0; slot <= textSlot; ++slot) {
            const std::int32_t stored = slot == textSlot ? textCount(*files.prefs) : files.guarded->getInt(counters[slot], 0);
            // The acknowledged frame, or the last of the next group, whose commit was under way at the kill.
            const std::int32_t floor = round.lastAck[slot].value_or(known[slot]);
            EXPECT_TRUE(stored == floor || stored == floor + GetParam().framesPerCommit)
                << "slot " << int{slot} << " holds " << stored << ", acknowledged " << floor;
            EXPECT_EQ(stored, frame) << "slot " << int{slot} << ": a frame was written in part";
            known[slot] = stored;
        }
        EXPECT_EQ(files.guarded->tamperedReads(), 0);
    }
    EXPECT_GT(totalAcks, 0) << "no round got as far as a write";
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(SaveDurability, KilledWhileSaving,
                         testing::Values(Saving{Durability::Synced, 1}, Saving{Durability::Cached, 1}, Saving{Durability::Cached, 30}),
                         [](const testing::TestParamInfo<Saving>& run) {
                             return std::string(run.param.durability == Durability::Synced ? "Synced" : "Cached") +
                                    (run.param.framesPerCommit > 1 ? "InGroupsOf" + std::to_string(run.param.framesPerCommit) : "");
                         });

}  // namespace
}  // namespace dw::store

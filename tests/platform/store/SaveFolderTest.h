#pragma once
// A save folder of its own for each test, started and quit as the game does.
#include "platform/store/GuardedPrefs.h"
#include "platform/store/SaveEditing.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace dw::store::test {
namespace fs = std::filesystem;

inline const std::string keyA = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
inline const std::string keyB = "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100";

inline unsigned modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

inline std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class SaveFolder : public ::testing::Test {
protected:
    fs::path dir() const { return folder.path() / "data"; }
    fs::path saveFile() const { return dir() / "save.db"; }
    fs::path keyFile() const { return dir() / "save.key"; }

    /// Opens the save afresh, as a new start of the game does; `report` collects this start's lines.
    void start(const std::string& keyHex = "") {
        files = {};
        report.str("");
        files = openSave({dir(), keyHex}, report);
        ASSERT_TRUE(files.guarded && files.prefs);
    }
    void quit() { files = {}; }

    GuardedPrefs& guarded() { return *files.guarded; }
    Prefs& prefs() { return *files.prefs; }
    /// The files set aside under `name`, without the SQLite companions that went with them.
    std::vector<fs::path> setAside(const std::string& name) const {
        auto found = filesStartingWith(dir(), name + ".damaged-");
        std::erase_if(found, [](const fs::path& file) {
            return file.string().ends_with("-wal") || file.string().ends_with("-shm");
        });
        return found;
    }

    void playSomeGame(const std::string& keyHex = "") {
        start(keyHex);
        guarded().setInt("Gold", 1234);
        guarded().setInt("Gem", 77);
        guarded().setBool("rewardOpen1", true);
        prefs().setString("ExitTime", "2024-05-06-07-08-09");
        quit();
    }

    /// Copies a save file and its log over `to`, leaving `to` no shared-memory index.
    static void copySave(const fs::path& from, const fs::path& to) {
        for (const char* part : {"", "-wal"}) {
            std::error_code ignored;
            fs::remove(to.string() + part, ignored);
            if (fs::exists(from.string() + part)) fs::copy_file(from.string() + part, to.string() + part);
        }
        std::error_code ignored;
        fs::remove(to.string() + "-shm", ignored);
    }
    /// A save with 900 gold copied aside as backup.db, then played on to 40 gold.
    void keepAnEarlierCopy() {
        start();
        guarded().setInt("Gold", 900);
        quit();
        copySave(saveFile(), folder.path() / "backup.db");
        start();
        guarded().setInt("Gold", 40);
        quit();
    }

    dw::test::TempDir folder;
    std::ostringstream report;
    SaveFiles files;
};

}  // namespace dw::store::test

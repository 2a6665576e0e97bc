// The plain texts of the save ("ExitTime", "StartTimeMissions") stay readable as text, each
// vouched for by a sealed twin: a text edited, deleted, added or put back from an older
// copy reads as its default and is reported. A save of the layout before the twins gets
// them at its first start, silently, and keeps every text.
#include "platform/store/Manifest.h"
#include "platform/store/SaveFolderTest.h"
#include "platform/store/SealingKey.h"

#include <fmt/format.h>

#include <functional>

namespace dw::store {
namespace {
using namespace test;

// One row of the tampering table. The test runs `tamper` on the save file between a quit and the
// next start. `oldTwinHex` is the seal ExitTime had after the first run, which the last row alone
// uses.
struct TextCase {
    const char* guards;
    std::function<void(const fs::path& save, const std::string& oldTwinHex)> tamper;
    const char* key;  ///< the text that reads as its default
};

// The save holds ExitTime 2024-05-06-07-08-09 and StartTimeMissions 2024-05-01-00-00-00,
// ExitTime having been 2024-01-01-00-00-00 before.
const TextCase textCases[] = {
    {"a text edited", [](const fs::path& s, const std::string&) {
         editSave(s, "UPDATE texts SET value = '2020-01-01-00-00-00' WHERE key = 'ExitTime'");
     },
     "ExitTime"},
    {"a text deleted", [](const fs::path& s, const std::string&) { editSave(s, "DELETE FROM texts WHERE key = 'StartTimeMissions'"); }, "StartTimeMissions"},
    {"a text added", [](const fs::path& s, const std::string&) {
         editSave(s, "INSERT INTO texts(key, value) VALUES('dailyStart', '2030-01-01-00-00-00')");
     },
     "dailyStart"},
    {"a text and its seal deleted", [](const fs::path& s, const std::string&) {
         // Both rows go, so the two tables agree with each other again; the loss must still be
         // reported.
         editSave(s, "DELETE FROM texts WHERE key = 'ExitTime'; DELETE FROM sealed WHERE key = 'text:ExitTime'");
     },
     "ExitTime"},
    {"a seal deleted", [](const fs::path& s, const std::string&) { editSave(s, "DELETE FROM sealed WHERE key = 'text:ExitTime'"); }, "ExitTime"},
    {"an older text put back with its seal", [](const fs::path& s, const std::string& oldTwinHex) {
         // Value and seal come from the same earlier run and so match each other; only their age
         // gives them away.
         editSave(s, "UPDATE texts SET value = '2024-01-01-00-00-00' WHERE key = 'ExitTime'; UPDATE sealed SET blob = x'" +
                         oldTwinHex + "' WHERE key = 'text:ExitTime'");
     },
     "ExitTime"},
};

TEST_F(SaveFolder, EachTextTamperedWithReadsAsItsDefaultAndIsReported) {
    for (const auto& c : textCases) {
        SCOPED_TRACE(c.guards);
        // Each row starts from an empty folder, so one row's tampering cannot reach the next.
        fs::remove_all(dir());
        start();
        prefs().setString("ExitTime", "2024-01-01-00-00-00");
        quit();
        const std::string oldTwin = querySave(saveFile(), "SELECT hex(blob) FROM sealed WHERE key = 'text:ExitTime'");
        // An empty result would turn the last row into a test of a blank seal instead of an old
        // one.
        ASSERT_FALSE(oldTwin.empty());
        start();
        prefs().setString("ExitTime", "2024-05-06-07-08-09");
        prefs().setString("StartTimeMissions", "2024-05-01-00-00-00");
        quit();

        c.tamper(saveFile(), oldTwin);
        start();
        // All three keys are read in every row, so damage spreading to an untouched text shows
        // too. dailyStart is never written by the game, so it reads "none" either way; in the "a
        // text added" row its tampering shows in reading "none" instead of the 2030 value.
        for (const char* key : {"ExitTime", "StartTimeMissions", "dailyStart"}) {
            // The string_view makes this compare characters; two const char pointers would compare
            // addresses.
            const bool tampered = std::string_view(key) == c.key;
            const std::string kept = std::string_view(key) == "ExitTime"            ? "2024-05-06-07-08-09"
                                     : std::string_view(key) == "StartTimeMissions" ? "2024-05-01-00-00-00"
                                                                                    : "none";
            EXPECT_EQ(prefs().getString(key, "none"), tampered ? "none" : kept) << key;
        }
        // The quotes are part of the pattern, so only the whole key counts, and it must be told
        // exactly once.
        EXPECT_EQ(countOf(report.str(), std::string("\"text:") + c.key + "\""), 1u) << report.str();
        EXPECT_EQ(guarded().tamperedReads(), 1);
        EXPECT_TRUE(setAside("save.db").empty()) << "the rest of the save stays in use";

        prefs().setString(c.key, "2025-01-01-00-00-00");
        start();
        EXPECT_EQ(prefs().getString(c.key, "none"), "2025-01-01-00-00-00") << "the game writing it again mends it";
        EXPECT_EQ(report.str(), "");
    }
}

// What the layout before the twins held: the same save without them, its manifest without them.
void withoutTwins(const fs::path& save, const std::string& keyHex) {
    // The key must be the one the save was sealed with, as the manifest is opened and sealed again
    // with it. A malformed `keyHex` is not handled: the result is dereferenced unchecked.
    const Sealer sealer(*SealingKey::fromHex(keyHex));
    auto manifest = Manifest::open(sealer, [&] {
        const std::string hex = querySave(save, "SELECT hex(value) FROM meta WHERE name = 'manifest'");
        std::vector<unsigned char> bytes;
        // Two hex digits make one byte: "0aff" gives 10 and 255.
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        return bytes;
    }());
    // A failure here leaves this helper only, and the calling test runs on; its count of text
    // seals then stops it.
    ASSERT_TRUE(manifest);
    // The manifest must forget the texts as well, or it would still list seals that the DELETE
    // below removes.
    std::erase_if(manifest->writes, [](const auto& entry) { return entry.first.starts_with("text:"); });
    std::string hex;
    // Padding to two digits keeps the blob literal aligned: 10 becomes "0a", not "a".
    for (unsigned char byte : manifest->seal(sealer)) hex += fmt::format("{:02x}", byte);
    // Version 2 marks the save as the older layout; the test expects the next start to raise it to
    // 3.
    editSave(save, "DELETE FROM sealed WHERE kind = 'text'; UPDATE meta SET value = x'" + hex +
                       "' WHERE name = 'manifest'; PRAGMA user_version = 2;");
}

TEST_F(SaveFolder, ASaveWithoutTextSealsGetsThemAndKeepsItsTexts) {
    playSomeGame(keyA);
    withoutTwins(saveFile(), keyA);
    ASSERT_EQ(querySave(saveFile(), "SELECT count(*) FROM sealed WHERE kind = 'text'"), "0");
    start(keyA);
    EXPECT_EQ(report.str(), "");
    EXPECT_EQ(prefs().getString("ExitTime", ""), "2024-05-06-07-08-09");
    EXPECT_EQ(guarded().getInt("Gold", 500), 1234);
    EXPECT_EQ(guarded().tamperedReads(), 0);
    quit();
    EXPECT_EQ(querySave(saveFile(), "PRAGMA user_version"), "3");
    // The same kind of edit would have passed unnoticed before the upgrade, with no seal to
    // contradict it.
    editSave(saveFile(), "UPDATE texts SET value = '2020-01-01-00-00-00' WHERE key = 'ExitTime'");
    start(keyA);
    EXPECT_EQ(prefs().getString("ExitTime", "none"), "none") << "from then on the text is sealed";
}

}  // namespace
}  // namespace dw::store

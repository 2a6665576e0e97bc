// The player's choices written back to the settings file: what is written reads back, every
// other line and comment stays as the player wrote it, a faulty file is kept whole beside
// the new one, and the file is replaced in one step. The preferences service writes each
// choice as it changes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "PlayerPreferences.h"
#include "Settings.h"
#include "support/SettingsInFolder.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

// Binary mode keeps carriage returns and a byte order mark as they are, so the cases compare exact
// bytes. A file that cannot be opened reads as an empty string.
std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A setting as the file writes it.
std::string valueOf(const app::Settings& s, const std::string& key) {
    if (key == "sound") return app::onOff(s.sound);
    if (key == "full_screen") return app::onOff(s.fullScreen);
    if (key == "language") return s.language.empty() ? "system" : s.language;
    // No case uses this text as a value, so a change with an unknown key fails the comparison.
    return "(not a choice of the player)";
}

struct SavedCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::optional<std::string> before;  ///< none: no file yet
    std::vector<app::SettingChange> changes;
    std::string after;
    bool keptAsBad = false;  ///< the file had faults: the old one is kept as FILE.bad
};

class SavedSettings : public ::testing::TestWithParam<SavedCase> {
protected:
    TempDir dir;
    // Built from dir, which must therefore be declared first. The dicewall folder does not exist
    // until the test writes an old file or saveSettings creates it.
    std::filesystem::path file = dir.path() / "dicewall" / "settings.conf";
};

TEST_P(SavedSettings, ReadBackAndKeepEveryOtherLine) {
    const SavedCase& c = GetParam();
    if (c.before) {
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before saveSettings reads it.
        std::ofstream(file, std::ios::binary) << *c.before;
    }
    std::ostringstream report;
    ASSERT_TRUE(app::saveSettings(file, c.changes, report)) << report.str();
    EXPECT_EQ(contentsOf(file), c.after);

    // Reading starts from fresh defaults, and Used is required even where the old file had faults:
    // those lines are comments by now.
    app::Settings read = app::defaultSettings();
    std::ostringstream readReport;
    EXPECT_EQ(app::readSettingsFile(file, read, readReport), app::SettingsFile::Used) << readReport.str();
    for (const app::SettingChange& change : c.changes) EXPECT_EQ(valueOf(read, change.key), change.value) << change.key;

    const auto bad = std::filesystem::path(file.string() + ".bad");
    EXPECT_EQ(std::filesystem::exists(bad), c.keptAsBad);
    if (c.keptAsBad) {
        EXPECT_EQ(contentsOf(bad), *c.before) << "the faulty file was not kept as it was";
        EXPECT_NE(report.str().find("kept in " + bad.string()), std::string::npos) << report.str();
    } else EXPECT_EQ(report.str(), "");
    // Anything besides the settings file and its .bad copy, such as a leftover temporary file,
    // fails the case.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        EXPECT_TRUE(entry.path() == file || entry.path().string() == file.string() + ".bad") << entry.path() << " was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Files, SavedSettings,
    ::testing::Values(
        SavedCase{"a_new_file_in_a_new_folder", std::nullopt, {{"sound", "off"}}, "sound = off\n"},
        SavedCase{"every_choice_at_once", std::nullopt, {{"sound", "on"}, {"full_screen", "on"}, {"language", "ru"}}, "sound = on\nfull_screen = on\nlanguage = ru\n"},
        SavedCase{"a_key_the_file_lacks_goes_at_its_end", "# mine\nweb_timeout = 3\n\nadverts = none\n", {{"full_screen", "on"}}, "# mine\nweb_timeout = 3\n\nadverts = none\nfull_screen = on\n"},
        SavedCase{"a_key_changes_in_its_place", "# sound below\n  sound =   on  \nlanguage = en\n", {{"sound", "off"}}, "# sound below\nsound = off\nlanguage = en\n"},
        SavedCase{"a_key_written_twice_changes_in_both", "sound = on\nstrict = off\nsound = yes\n", {{"sound", "off"}}, "sound = off\nstrict = off\nsound = off\n"},
        SavedCase{"a_commented_key_stays_a_comment", "# sound = on\n", {{"sound", "off"}}, "# sound = on\nsound = off\n"},
        SavedCase{"windows_line_ends_stay", "# mine\r\nlanguage = en\r\n", {{"language", "system"}}, "# mine\r\nlanguage = system\r\n"},
        SavedCase{"a_byte_order_mark_stays", "\xEF\xBB\xBFlanguage = en\n", {{"language", "ru"}}, "\xEF\xBB\xBFlanguage = ru\n"},
        SavedCase{"a_last_line_without_its_end", "full_screen = on", {{"full_screen", "off"}}, "full_screen = off\n"},
        SavedCase{"faulty_lines_become_comments", "language = fr\nweb_timeout = 3\nwhatever\n", {{"sound", "off"}}, "# not understood: language = fr\nweb_timeout = 3\n# not understood: whatever\nsound = off\n", true},
        SavedCase{"a_faulty_value_of_the_key_written", "sound = maybe\n", {{"sound", "on"}}, "# not understood: sound = maybe\nsound = on\n", true},
        SavedCase{"an_overlong_line", "language = en\ndata_dir = /" + std::string(10000, 'd') + "\n", {{"language", "ru"}}, "language = ru\n# not understood: a line too long to keep here\n", true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SavingSettings, WhatIsNoFileIsLeftAloneAndReported) {
    TempDir dir;
    const auto folder = dir.path() / "settings.conf";
    std::filesystem::create_directories(folder);
    std::ostringstream report;
    EXPECT_FALSE(app::saveSettings(folder, {{"sound", "off"}}, report));
    EXPECT_EQ(report.str(), folder.string() + ": is a directory, not a file; the settings are not saved\n");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(SavingSettings, AFolderThatCannotTakeTheFileIsReportedAndTheOldFileStands) {
    TempDir dir;
    const auto blocked = dir.path() / "not-a-folder";
    // A plain file stands where the parent folder is needed, so that folder can be neither used
    // nor created.
    std::ofstream(blocked) << "a file where the folder should be\n";
    std::ostringstream report;
    EXPECT_FALSE(app::saveSettings(blocked / "settings.conf", {{"sound", "off"}}, report));
    EXPECT_TRUE(report.str().ends_with("; the settings are not saved\n")) << report.str();
    EXPECT_EQ(contentsOf(blocked), "a file where the folder should be\n");
}

TEST(SavingSettings, AnExistingFileKeepsItsPermissionsAndANewOneIsPrivate) {
    TempDir dir;
    const auto mine = dir.path() / "mine.conf", fresh = dir.path() / "fresh.conf";
    // This file gets mode 0640, which differs from the 0600 expected of a new file, so the check
    // below shows that the old mode was carried over.
    std::ofstream(mine) << "sound = on\n";
    ::chmod(mine.c_str(), 0640);
    std::ostringstream report;
    ASSERT_TRUE(app::saveSettings(mine, {{"sound", "off"}}, report));
    ASSERT_TRUE(app::saveSettings(fresh, {{"sound", "off"}}, report));
    struct stat info {};
    ASSERT_EQ(::stat(mine.c_str(), &info), 0);
    // st_mode also holds the file type; the mask leaves the nine permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "a settings file may hold the save's key: it is the player's alone";
}

class Preferences : public ::testing::Test {
protected:
    TempDir dir;
    std::ostringstream report;
    // Initialised from dir, so it must stay below it. The file itself does not exist until a test
    // or a changed choice writes it.
    app::Settings settings = englishSettingsIn(dir.path());
    void writeSettings(const std::string& text) { std::ofstream(settings.file) << text; }
    app::Settings readBack() {
        app::Settings read = app::defaultSettings();
        // ASSERT cannot be used in a function that returns a value, hence EXPECT. Reading writes
        // to the shared report too, so a test that requires it to be empty also covers what was
        // read back.
        EXPECT_EQ(app::readSettingsFile(settings.file, read, report), app::SettingsFile::Used) << report.str();
        return read;
    }
};

TEST_F(Preferences, EachChoiceIsKeptInTheFileAsItChangesAndTheFrontEndHearsIt) {
    writeSettings("# the player's own\nweb_timeout = 3\n");
    app::PlayerPreferences preferences(settings, report);
    std::vector<std::string> heard;
    preferences.soundChanged = [&](bool on) { heard.push_back(std::string("sound ") + app::onOff(on)); };
    preferences.fullScreenChanged = [&](bool on) { heard.push_back(std::string("full screen ") + app::onOff(on)); };

    preferences.setSound(false);
    preferences.setFullScreen(true);
    preferences.setLanguage("ru");
    app::Settings read = readBack();
    EXPECT_FALSE(read.sound);
    EXPECT_TRUE(read.fullScreen);
    EXPECT_EQ(read.language, "ru");
    EXPECT_EQ(read.webTimeout, 3);
    // rfind with position 0 can match only at the start, so this checks that the comment is still
    // the first line.
    EXPECT_EQ(contentsOf(settings.file).rfind("# the player's own\n", 0), 0u);
    EXPECT_EQ(heard, (std::vector<std::string>{"sound off", "full screen on"}));

    // An empty language stands for the system's: the file holds the word system, which reads back
    // as empty.
    preferences.setLanguage("");
    EXPECT_EQ(readBack().language, "") << "the system's language reads back as the system's";
    EXPECT_EQ(report.str(), "");
}

TEST_F(Preferences, NoChangeWritesNothingAndALanguageTheGameLacksIsRefused) {
    app::PlayerPreferences preferences(settings, report);
    // The first three calls repeat the current values (sound on, full screen off, en) and the
    // fourth is refused, so none of them may create the file.
    preferences.setSound(true);
    preferences.setFullScreen(false);
    preferences.setLanguage("en");
    preferences.setLanguage("fr");
    EXPECT_FALSE(std::filesystem::exists(settings.file));
    EXPECT_EQ(preferences.language(), "en");
}

TEST_F(Preferences, WithoutAFileTheChoicesAreKeptInMemoryOnly) {
    // An empty path means no file; it has to be cleared before the service is built from these
    // settings.
    settings.file.clear();
    app::PlayerPreferences preferences(settings, report);
    preferences.setSound(false);
    EXPECT_FALSE(preferences.sound());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace dw::test

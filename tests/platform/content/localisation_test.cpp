// Localisation: the words in English and Russian, the language of the user's locale,
// and a game that still shows words when a language file is missing or broken.
#include "platform/content/Localisation.h"

#include "ContentFiles.h"
#include "platform/engine/Widgets.h"
#include "platform/services/DesktopGameServices.h"
#include "support/Harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace dw::content {
namespace {
using ::testing::HasSubstr;
using testing::ScopedEnv;
using testing::TempFolder;

// A language file giving every word the text prefix + name, leaving out `skip`.
std::string languageFile(const std::string& prefix, std::optional<WordIDs> skip = std::nullopt) {
    // The text starts as a lone brace, so a size above 1 means an entry has already been written.
    // The separator goes in front of each later entry, which keeps the JSON valid even when the
    // skipped word is the first or the last one.
    std::string text = "{";
    for (WordIDs word : allWords()) {
        // An empty optional equals no word, so with the default argument nothing is left out.
        if (word == skip) continue;
        if (text.size() > 1) text += ",\n";
        text += "\"" + std::string{wordName(word)} + "\": \"" + prefix + std::string{wordName(word)} + "\"";
    }
    return text + "}";
}

// Keeps reported messages in the order they arrive, so a test can count them, search them or
// compare them with the list that Localisation keeps itself.
struct Capture {
    std::vector<std::string> messages;
    Localisation::ProblemSink sink() {
        return [this](const std::string& message) { messages.push_back(message); };
    }
};

// Checks the names in both directions, word to name and name to word, against spellings written
// out by hand. The language files use these names as keys, so renaming one here means renaming it
// in those files too.
TEST(WordIDsNames, AreTheSpellingsTheLanguageFilesUse) {
    const std::vector<std::pair<WordIDs, std::string_view>> spelled{
        {WordIDs::Damage, "Damage"},
        {WordIDs::AttackSpeed, "AttackSpeed"},
        {WordIDs::Bulletpershot, "Bulletpershot"},
        {WordIDs::BuilderLevel, "BuilderLevel"},
        {WordIDs::OfflineEarnings, "OfflineEarnings"},
        {WordIDs::Tiger, "Tiger"},
        {WordIDs::Serenity, "Serenity"},
        {WordIDs::Falcon, "Falcon"},
        {WordIDs::Prometheus, "Prometheus"},
        {WordIDs::Destroy, "Destroy"},
        {WordIDs::enemies, "enemies"},
        {WordIDs::bosses, "bosses"},
        {WordIDs::Build, "Build"},
        {WordIDs::dices, "dices"},
        {WordIDs::Merge, "Merge"},
        {WordIDs::Collect, "Collect"},
        {WordIDs::Gold, "Gold"},
        {WordIDs::Gems, "Gems"},
    };
    // A word added to the enum changes wordCount and fails here until its spelling joins the list
    // above.
    ASSERT_EQ(spelled.size(), wordCount);
    for (const auto& [word, name] : spelled) {
        EXPECT_EQ(wordName(word), name);
        EXPECT_EQ(wordFromName(name), word) << name;
    }
    EXPECT_EQ(wordFromName("damage"), std::nullopt) << "names are case-sensitive";
}

class ShippedLanguage : public ::testing::TestWithParam<std::string> {};

// Loads the real language files rather than made-up ones. A word without a text would still show
// its built-in name, so the check for empty texts alone would not notice the gap; the empty
// problem list is what proves the file complete.
TEST_P(ShippedLanguage, HasATextForEveryWord) {
    Capture problems;
    Localisation words{testing::sourceAssets() / "lang", problems.sink()};
    ASSERT_TRUE(words.setLanguage(GetParam()));
    EXPECT_EQ(words.language(), GetParam());
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(problems.messages.empty()) << problems.messages.front();
    for (WordIDs word : allWords()) EXPECT_FALSE(words.text(word).empty()) << wordName(word);
}

// The parameters come from Localisation itself, so a language added there is tested without a
// change here.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, ShippedLanguage, ::testing::ValuesIn(Localisation::languages()));

// One Cyrillic letter anywhere is enough, so a text that mixes Russian with digits, signs or Latin
// letters counts as Russian.
bool hasCyrillic(const std::string& text) {
    // Cyrillic letters are two bytes in UTF-8, led by 0xD0 or 0xD1.
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, the byte 0xD0 reads as -48 and would equal neither constant; the
        // cast brings it back to 208.
        const auto byte = static_cast<unsigned char>(c);
        return byte == 0xD0 || byte == 0xD1;
    });
}

TEST(ShippedLanguages, WriteEveryRussianWordInCyrillic) {
    Localisation words{testing::sourceAssets() / "lang", Capture{}.sink()};
    // A new Localisation is in English, so the language has to be switched before the texts are
    // read.
    words.setLanguage("ru");
    for (WordIDs word : allWords()) EXPECT_TRUE(hasCyrillic(words.text(word))) << wordName(word) << ": " << words.text(word);
}

// Covers the texts looked up by a string name, plain labels as well as counted words, which
// allWords() does not reach.
TEST(ShippedLanguages, GiveEveryLabelARussianTextInCyrillic) {
    Localisation words{testing::sourceAssets() / "lang", Capture{}.sink()};
    // With no names the loop below would check nothing and still pass, so an empty list has to
    // fail first. The same holds for the counted names further down.
    ASSERT_FALSE(words.labelNames().empty());
    words.setLanguage("ru");
    for (const std::string& name : words.labelNames())
        EXPECT_TRUE(hasCyrillic(words.label(name))) << name << ": " << words.label(name);
    ASSERT_FALSE(words.countedNames().empty());
    // The counts 1, 2 and 5 reach the three Russian forms: one, few and many.
    for (const std::string& name : words.countedNames())
        for (std::int64_t count : {1, 2, 5}) EXPECT_TRUE(hasCyrillic(words.withCount(name, count))) << name << " " << count;
}

// Every text the scenes show comes from the word lists: with the game in Russian no screen,
// pop-up or notice of any scene shows an English word, and no scene asks for a word that
// the lists lack.
struct SceneVisit {
    std::string what;
    std::string before;                          ///< run in the main scene first
    std::string scene;                           ///< then loaded; empty: the main scene itself
    std::string script;                          ///< run there, to show the texts set while playing
    std::vector<std::string_view> screens = {};  ///< screens made from their templates there
    bool timeServer = false;                     ///< the game's own time server answers
    std::vector<std::string> filled = {};        ///< texts set while playing, which must show by then
};
// GoogleTest finds this overload by the type's namespace and prints the short name of a failing
// case instead of the raw bytes of the struct.
void PrintTo(const SceneVisit& visit, std::ostream* out) { *out << visit.what; }

class ScenesInRussian : public ::testing::TestWithParam<SceneVisit> {};

// Looks for two ASCII letters side by side, so a single letter, as in "x2", does not count as a
// word. The cast is needed because isalpha is undefined for negative values, which UTF-8 bytes can
// be in a signed char.
bool hasLatinWord(const std::string& text) {
    // Adding to i rather than subtracting from size() matters for an empty text, where size() - 1
    // would wrap round to a huge number.
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (std::isalpha(static_cast<unsigned char>(text[i])) && std::isalpha(static_cast<unsigned char>(text[i + 1]))) return true;
    return false;
}

// The game's own name is a name rather than a word.
bool isAName(const engine::Object& object) { return object.name() == "SponsorBrand"; }

// Plays one visit from start to end: the preparation in the main scene, the change of scene if
// there is one, the script, then the extra screens. Only after that are the texts gathered, so
// whatever the script or the templates put on screen is included.
TEST_P(ScenesInRussian, ShowOnlyWordsOfTheWordLists) {
    test::Harness::Options options = test::Harness::newPlayer();  // the consent and the first-run guidance too
    options.language = "ru";
    if (GetParam().timeServer) options.timeEndpoint = "";
    test::Harness h{options};
    h.run(GetParam().before);
    // An empty scene name means the visit stays in the main scene. Otherwise the load is only
    // requested here, and the game has to run until the new scene is the current one before the
    // script may act on it.
    if (!GetParam().scene.empty()) {
        h.engine().loadScene(GetParam().scene);
        ASSERT_TRUE(h.game().runUntilScene(GetParam().scene));
    }
    h.frames(2);
    h.run(GetParam().script);
    // The screens are created before the texts are collected below, so their texts are checked
    // with the rest of the scene.
    for (std::string_view screen : GetParam().screens) ASSERT_NE(h.scene().instantiate(screen), nullptr) << screen;

    std::vector<std::string> english;
    // A text is reported only if it has a Latin word and no Cyrillic at all. "Gold 5" would be
    // listed, while a Russian sentence containing a Latin abbreviation passes, as does a text of
    // digits only.
    auto check = [&](const engine::Component& widget, const std::string& text) {
        if (hasLatinWord(text) && !hasCyrillic(text) && !isAName(widget.object()))
            english.push_back(widget.object().name() + ": " + text);
    };
    for (const engine::Text* text : h.scene().componentsOfType<engine::Text>()) check(*text, text->text);
    // A button keeps its label in its own field, not in a Text component, so it needs a pass of
    // its own.
    for (const engine::Button* button : h.scene().componentsOfType<engine::Button>()) check(*button, button->label);
    EXPECT_THAT(english, ::testing::IsEmpty()) << "in the scene " << h.scene().name();
    // An empty text passes the English check above, so a text that was never set would go
    // unnoticed. These names prove that the script really brought the texts up.
    for (const std::string& name : GetParam().filled) {
        const engine::Object* object = h.scene().find(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_THAT(object->getComponent<engine::Text>()->text, ::testing::Not(::testing::IsEmpty())) << name;
    }
    // A name missing from the lists is reported when it is asked for, so an empty list shows that
    // the scene asked only for words the lists have.
    EXPECT_THAT(h.game().localisation().problems(), ::testing::IsEmpty());
}

// The field `what` becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores. The first three visits stay in the main scene and reach different texts
// through their scripts; the others load a scene of their own.
INSTANTIATE_TEST_SUITE_P(
    EveryScene, ScenesInRussian,
    // clang-format off
    ::testing::Values(
        // The daily prize's day states, the missions' countdown with no server, the sponsor
        // screen's countdown, the leaderboards and the rating prompt are set as they show.
        SceneVisit{"main", "", "",
                   "frames 120\ncall RewardDaily.Open\ncall GameServicesController.ShowLeaderboard\nads ready\n"
                   "call GDPR.YesButtonPressed\ncall MobileAds.EnergyVideo\nframes 2",
                   {services::kRatingPrompt}, false, {"MissionTimer", "SponsorCountdown", "DailyPrizeDay1State"}},
        SceneVisit{"no_video", "", "", "ads none\ncall GDPR.NoButtonPressed\ncall MobileAds.EnergyVideo\nframes 2"},
        SceneVisit{"server_time", "", "", "frames 300\ncall RewardDaily.Open\ncall MissionManager.Open\nframes 2", {}, true,
                   {"MissionTimer", "DailyPrizeDay1State"}},
        SceneVisit{"battle", "", "Battle", "frames 10", {}, false, {"OpponentName"}},
        SceneVisit{"raid", "", "Raid", "frames 10", {}, false, {"OpponentName"}},
        SceneVisit{"chests", "set LevelManager.chest 4", "Chests", "frames 200"}),
    // clang-format on
    [](const auto& testCase) { return testCase.param.what; });

struct CountedCase {
    const char* language;
    const char* name;
    std::int64_t count;
    const char* text;
};

class CountedWord : public ::testing::TestWithParam<CountedCase> {};

// counted() gives the word alone, without its number, whereas withCount() gives both. The English
// cases also show that choosing the language already in use succeeds.
TEST_P(CountedWord, TakesTheFormThatReadsAfterTheNumber) {
    Localisation words{testing::sourceAssets() / "lang", Capture{}.sink()};
    ASSERT_TRUE(words.setLanguage(GetParam().language));
    EXPECT_EQ(words.counted(GetParam().name, GetParam().count), GetParam().text) << GetParam().count;
    EXPECT_TRUE(words.problems().empty());
}

// Gold has no forms: it reads the same after every number.
INSTANTIATE_TEST_SUITE_P(
    ShippedLists, CountedWord,
    ::testing::Values(CountedCase{"en", "bosses", 1, "boss"}, CountedCase{"en", "bosses", 2, "bosses"},
                      CountedCase{"en", "bosses", 21, "bosses"}, CountedCase{"en", "bosses", 0, "bosses"}, CountedCase{"en", "Cards", 1, "card"},
                      CountedCase{"en", "Cards", 0, "cards"}, CountedCase{"en", "Gold", 1, "gold"},
                      CountedCase{"ru", "bosses", 1, "босса"}, CountedCase{"ru", "bosses", 3, "босса"},
                      CountedCase{"ru", "bosses", 5, "боссов"}, CountedCase{"ru", "bosses", 11, "боссов"},
                      CountedCase{"ru", "bosses", 12, "боссов"}, CountedCase{"ru", "bosses", 21, "босса"},
                      CountedCase{"ru", "dices", 1, "кубик"}, CountedCase{"ru", "dices", 23, "кубика"},
                      CountedCase{"ru", "dices", 111, "кубиков"}, CountedCase{"ru", "dices", 114, "кубиков"},
                      CountedCase{"ru", "Cards", 4, "карты"}, CountedCase{"ru", "Cards", 5, "карт"},
                      CountedCase{"ru", "Cards", 101, "карта"}, CountedCase{"ru", "Gold", 1001, "золота"}));

// The plural rules themselves, for counts that tell the forms apart.
struct FormCase {
    std::int64_t count;
    const char* english;
    const char* russian;
};

class PluralForm : public ::testing::TestWithParam<FormCase> {};

// In Russian the last digit decides, except that 11 to 14 take "many". So 21 is "one" and 22 is
// "few", but 11 and 12 are "many", and 111 and 112 follow their last two digits in the same way.
// English has "one" for 1 and "other" for the rest.
TEST_P(PluralForm, FollowsTheLanguagesRule) {
    EXPECT_EQ(pluralForm("en", GetParam().count), GetParam().english);
    EXPECT_EQ(pluralForm("ru", GetParam().count), GetParam().russian);
}

// The cases sit on both sides of each border: 4 and 5, 14 and 24, 20 and 21. The negative counts
// show that the sign is ignored: -1 takes the form of 1, and -3 that of 3.
INSTANTIATE_TEST_SUITE_P(
    Counts, PluralForm,
    ::testing::Values(FormCase{0, "other", "many"}, FormCase{1, "one", "one"}, FormCase{2, "other", "few"},
                      FormCase{4, "other", "few"}, FormCase{5, "other", "many"}, FormCase{11, "other", "many"},
                      FormCase{12, "other", "many"}, FormCase{14, "other", "many"}, FormCase{20, "other", "many"},
                      FormCase{21, "other", "one"}, FormCase{22, "other", "few"}, FormCase{24, "other", "few"},
                      FormCase{25, "other", "many"}, FormCase{30, "other", "many"}, FormCase{101, "other", "one"},
                      FormCase{111, "other", "many"}, FormCase{112, "other", "many"}, FormCase{-1, "one", "one"},
                      FormCase{-3, "other", "few"}));

// A number and its word as the screens show them, from the shipped word lists.
struct WithCountCase {
    const char* name;
    std::int64_t count;
    const char* english;
    const char* russian;
};

class NumberWithWord : public ::testing::TestWithParam<WithCountCase> {};

// The English text is read first because a new Localisation starts in English; the same object is
// then switched, so the second lookup must not reuse the English form. For 21 bullets that means
// "other" in English but "one" in Russian.
TEST_P(NumberWithWord, ReadsInBothLanguages) {
    Localisation words{testing::sourceAssets() / "lang", Capture{}.sink()};
    EXPECT_EQ(words.withCount(GetParam().name, GetParam().count), GetParam().english);
    ASSERT_TRUE(words.setLanguage("ru"));
    EXPECT_EQ(words.withCount(GetParam().name, GetParam().count), GetParam().russian);
    EXPECT_THAT(words.problems(), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    ShippedLists, NumberWithWord,
    ::testing::Values(WithCountCase{"Bullets", 1, "1 bullet", "1 пуля"}, WithCountCase{"Bullets", 2, "2 bullets", "2 пули"},
                      WithCountCase{"Bullets", 5, "5 bullets", "5 пуль"}, WithCountCase{"Bullets", 11, "11 bullets", "11 пуль"},
                      WithCountCase{"Bullets", 21, "21 bullets", "21 пуля"}, WithCountCase{"Bullets", 0, "0 bullets", "0 пуль"},
                      WithCountCase{"HitPoints", 1, "1 hp", "1 единица"},
                      WithCountCase{"HitPoints", 24, "24 hp", "24 единицы"},
                      WithCountCase{"HitPoints", 120, "120 hp", "120 единиц"},
                      WithCountCase{"DamagePoints", 1, "1 damage", "1 урон"},
                      WithCountCase{"DamagePoints", 14, "14 damage", "14 урона"},
                      WithCountCase{"DamagePoints", 22, "22 damage", "22 урона"}, WithCountCase{"Cards", 3, "3 cards", "3 карты"},
                      WithCountCase{"Cards", 30, "30 cards", "30 карт"}, WithCountCase{"Gems", 1, "1 gem", "1 кристалл"},
                      WithCountCase{"Gold", 7, "7 gold", "7 золота"}));

// GoogleTest builds a new fixture for each test, so a language file written by one test is not
// seen by the next.
class LocalisationTest : public ::testing::Test {
protected:
    TempFolder folder;
    // The tests build their Localisation as a local variable, so it is gone before this member,
    // which its sink writes to, is destroyed.
    Capture problems;
    std::filesystem::path lang() const { return folder.path() / "lang"; }
};

TEST_F(LocalisationTest, StartsInEnglishAndSwitchesTheTextsWithTheLanguage) {
    // The prefix shows which file a text came from: "en:Falcon" can be neither the Russian text
    // nor the built-in name "Falcon".
    folder.write("lang/en.json", languageFile("en:"));
    folder.write("lang/ru.json", languageFile("ru:"));
    Localisation words{lang(), problems.sink()};

    EXPECT_EQ(words.language(), "en");
    EXPECT_EQ(words.text(WordIDs::Falcon), "en:Falcon");
    EXPECT_TRUE(words.setLanguage("ru"));
    EXPECT_EQ(words.language(), "ru");
    EXPECT_EQ(words.text(WordIDs::Falcon), "ru:Falcon");
    EXPECT_EQ(words.text(WordIDs::dices), "ru:dices");
    EXPECT_TRUE(words.setLanguage("en"));
    EXPECT_EQ(words.text(WordIDs::Gems), "en:Gems");
    EXPECT_TRUE(problems.messages.empty());
}

// German is refused although de.json exists and is complete, so the languages are a fixed set and
// not whatever the folder holds. A refused choice leaves the current language as it was.
TEST_F(LocalisationTest, RefusesALanguageItHasNoTextsFor) {
    folder.write("lang/en.json", languageFile("en:"));
    folder.write("lang/de.json", languageFile("de:"));
    Localisation words{lang(), problems.sink()};
    // There is no ru.json here, yet Russian is still accepted: a known language with a missing
    // file falls back word by word.
    words.setLanguage("ru");

    EXPECT_FALSE(words.setLanguage("de"));
    EXPECT_FALSE(words.setLanguage(""));
    EXPECT_FALSE(words.setLanguage("../en"));
    EXPECT_EQ(words.language(), "ru");
}

// A value that is no word has no built-in name to fall back on, so the result is an empty text.
TEST_F(LocalisationTest, GivesNothingForAValueOutsideTheWords) {
    folder.write("lang/en.json", languageFile("en:"));
    Localisation words{lang(), problems.sink()};
    EXPECT_EQ(words.text(static_cast<WordIDs>(wordCount)), "");
}

TEST_F(LocalisationTest, ReadsRussianAsUtf8) {
    folder.write("lang/en.json", languageFile(""));
    folder.write("lang/ru.json", R"({"Tiger": "Тигр", "Gold": "золота"})");
    Localisation words{lang(), problems.sink()};
    words.setLanguage("ru");
    // Four letters of two bytes each, written as escapes so that the expected side does not depend
    // on how the compiler reads this source file.
    EXPECT_EQ(words.text(WordIDs::Tiger), "\xD0\xA2\xD0\xB8\xD0\xB3\xD1\x80");
    EXPECT_EQ(words.text(WordIDs::Gold), "золота");
}

struct BrokenLanguage {
    std::string what;
    std::optional<std::string> russianFile;  // nullopt: no file at all
    std::vector<WordIDs> shownByName;        // words that must fall back to their built-in name
    std::vector<std::string> mentions;       // what a reported problem must say
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BrokenLanguageFile : public LocalisationTest, public ::testing::WithParamInterface<BrokenLanguage> {};

// The English file is complete and prefixed, so the expected "Falcon" differs from "en:Falcon".
// This proves that a word missing in Russian shows its built-in name and not the text of the
// English file.
TEST_P(BrokenLanguageFile, ShowsTheBuiltInEnglishNameAndReportsTheFile) {
    folder.write("lang/en.json", languageFile("en:"));
    if (GetParam().russianFile) folder.write("lang/ru.json", *GetParam().russianFile);
    Localisation words{lang(), problems.sink()};

    // A broken file does not make the choice fail; the language changes and only the texts fall
    // back.
    ASSERT_TRUE(words.setLanguage("ru"));

    for (WordIDs word : GetParam().shownByName) EXPECT_EQ(words.text(word), wordName(word));
    ASSERT_FALSE(problems.messages.empty());
    // The sink and the object's own list must hold the same messages in the same order.
    EXPECT_EQ(problems.messages, words.problems());
    std::string all;  // every message, however many (a printed list stops after 32)
    for (const std::string& message : problems.messages) all += message + "\n";
    EXPECT_THAT(all, HasSubstr((lang() / "ru.json").string()));
    for (const std::string& mention : GetParam().mentions) EXPECT_THAT(all, HasSubstr(mention));
}

// Copies the words into a vector, the type that BrokenLanguage stores.
std::vector<WordIDs> everyWord() {
    const auto words = allWords();
    return {words.begin(), words.end()};
}

INSTANTIATE_TEST_SUITE_P(
    Fallbacks, BrokenLanguageFile,
    ::testing::Values(
        BrokenLanguage{"missing", std::nullopt, everyWord(), {"missing file"}},
        BrokenLanguage{"malformed", "{\"Tiger\": \"Тигр\",\n\"Falcon\" \"Сокол\"}", everyWord(), {"malformed JSON", "line 2"}},
        BrokenLanguage{"bad_utf8", "{\"Tiger\": \"\xD0\"}", everyWord(), {"malformed JSON"}},
        BrokenLanguage{"not_an_object", R"(["Тигр", "Сокол"])", everyWord(), {"one object"}},
        BrokenLanguage{"word_left_out", languageFile("ru:", WordIDs::Prometheus), {WordIDs::Prometheus}, {"'Prometheus' has no text"}},
        BrokenLanguage{"number_for_text", R"({"Damage": 5})", {WordIDs::Damage}, {"'Damage' needs a text"}},
        BrokenLanguage{"empty_text", R"({"Merge": ""})", {WordIDs::Merge}, {"'Merge' needs a text"}},
        BrokenLanguage{"misspelt_word", R"({"Falkon": "Сокол"})", {WordIDs::Falcon}, {"'Falkon' is not a word"}}),
    [](const auto& testCase) { return testCase.param.what; });

// One missing word costs only that word: the others keep their Russian text, and the single
// message shows that nothing else is reported.
TEST_F(LocalisationTest, KeepsTheGoodEntriesOfAFileThatLacksSome) {
    folder.write("lang/en.json", languageFile("en:"));
    folder.write("lang/ru.json", languageFile("ru:", WordIDs::Prometheus));
    Localisation words{lang(), problems.sink()};
    words.setLanguage("ru");
    EXPECT_EQ(words.text(WordIDs::Tiger), "ru:Tiger");
    EXPECT_EQ(problems.messages.size(), 1u);
}

// The missing ru.json is the one problem. Choosing Russian three times must not repeat it, and
// English must still work after each return.
TEST_F(LocalisationTest, ReportsABrokenFileOnceHoweverOftenItsLanguageIsChosen) {
    folder.write("lang/en.json", languageFile("en:"));
    Localisation words{lang(), problems.sink()};
    for (int i = 0; i < 3; ++i) {
        words.setLanguage("ru");
        words.setLanguage("en");
    }
    EXPECT_EQ(problems.messages.size(), 1u);
    EXPECT_EQ(words.text(WordIDs::Gold), "en:Gold");
}

// English has no other file behind it, so its fallback is the built-in name of each word.
TEST_F(LocalisationTest, ABrokenEnglishFileStillShowsEveryWordByName) {
    folder.write("lang/en.json", "{");
    Localisation words{lang(), problems.sink()};
    for (WordIDs word : allWords()) EXPECT_EQ(words.text(word), wordName(word));
    EXPECT_THAT(::testing::PrintToString(problems.messages), HasSubstr("en.json"));
}

TEST_F(LocalisationTest, ALabelOneFileLacksIsReportedOnceAtLoadAndShowsInEnglish) {
    folder.write("lang/en.json", R"({"Buy": "Buy", "Tower": "Tower"})");
    folder.write("lang/ru.json", R"({"Buy": "Купить", "Towr": "Башня"})");
    Localisation words{lang(), problems.sink()};
    std::string all;
    // No language has been chosen yet, so the messages found here show that the Russian file is
    // already checked during construction.
    for (const std::string& message : problems.messages) all += message + "\n";
    EXPECT_THAT(all, HasSubstr("ru.json: word 'Tower' has no text; it shows in English"));
    EXPECT_THAT(all, HasSubstr("ru.json: 'Towr' is not a word of the game"));
    // The later check compares with this number instead of a fixed one, so it does not depend on
    // how many other problems these short files cause.
    const size_t atLoad = problems.messages.size();

    words.setLanguage("ru");
    EXPECT_EQ(words.label("Buy"), "Купить");
    // The name and the English text are both "Tower", so this line alone cannot tell which of the
    // two is shown.
    EXPECT_EQ(words.label("Tower"), "Tower");
    words.setLanguage("en");
    words.setLanguage("ru");
    EXPECT_EQ(problems.messages.size(), atLoad) << "reported again when the language was chosen";
}

// Each language gives a counted word its own forms: English two, Russian three.
TEST_F(LocalisationTest, ACountedWordMissingAFormOfItsLanguageIsReported) {
    folder.write("lang/en.json", R"({"Bullets:one": "{} bullet", "Bullets:few": "{} bullets", "Hits:one": "hit", "Hits:other": "hits"})");
    folder.write("lang/ru.json", R"({"Bullets:one": "{} пуля", "Bullets:many": "{} пуль", "Hits:one": "удар", "Hits:few": "удара",
                                     "Hits:many": "ударов"})");
    Localisation words{lang(), problems.sink()};
    std::string all;
    for (const std::string& message : problems.messages) all += message + "\n";
    EXPECT_THAT(all, HasSubstr("en.json: word 'Bullets' has no text for the count form 'other'"));
    EXPECT_THAT(all, HasSubstr("en.json: 'Bullets:few' is not a count form of this language"));
    EXPECT_THAT(all, HasSubstr("ru.json: word 'Bullets' has no text for the count form 'few'"));
    EXPECT_THAT(all, ::testing::Not(HasSubstr("Hits"))) << "a word with every form of each language is complete";
    // Counting the messages makes sure that nothing beyond the three expected ones is reported
    // about count forms.
    EXPECT_EQ(std::count_if(problems.messages.begin(), problems.messages.end(),
                            [](const std::string& message) { return message.find("count form") != std::string::npos; }),
              3)
        << all;

    words.setLanguage("ru");
    // The text for 3 is "удара", which has no {} in it, so the number is put in front. For 5 the
    // text "{} пуль" has a place, which the number fills, so it does not appear twice.
    EXPECT_EQ(words.withCount("Hits", 3), "3 удара");
    EXPECT_EQ(words.withCount("Bullets", 5), "5 пуль");
    EXPECT_EQ(words.withCount("Bullets", 2), "2 Bullets") << "a missing form shows the name";
}

// Unlike a gap in one file, a name that no file has can be noticed only when it is asked for. The
// first lookup adds one message and the second adds none, although both show the name.
TEST_F(LocalisationTest, ALabelNoFileHasShowsItsNameAndIsReportedOnce) {
    folder.write("lang/en.json", R"({"Buy": "Buy"})");
    folder.write("lang/ru.json", R"({"Buy": "Купить"})");
    Localisation words{lang(), problems.sink()};
    const size_t atLoad = problems.messages.size();
    EXPECT_EQ(words.label("Shop"), "Shop");
    EXPECT_EQ(words.label("Shop"), "Shop");
    ASSERT_EQ(problems.messages.size(), atLoad + 1);
    EXPECT_THAT(problems.messages.back(), HasSubstr("'Shop'"));
}

// The value may be any text, not just a number. Where there is no {} the value is dropped, so
// "Level" stays "Level"; withCount() differs here, as it puts the number in front.
TEST(LabelValue, FillsTheFirstPlaceAndLeavesATextWithoutOne) {
    EXPECT_EQ(withValue("{} bullet", "3"), "3 bullet");
    EXPECT_EQ(withValue("Win {} cards", "Damage"), "Win Damage cards");
    EXPECT_EQ(withValue("Level", "3"), "Level");
}

struct LocaleCase {
    const char* locale;
    const char* language;
};

class LocaleLanguage : public ::testing::TestWithParam<LocaleCase> {};

// The language is what stands before the first "_", "." or "@", and it must be exactly "ru". So
// "ru_UA.UTF-8" is Russian, while "run", which merely starts with the same letters, is not, and
// neither is the shorter "r".
TEST_P(LocaleLanguage, IsRussianOnlyForARussianLocale) {
    EXPECT_EQ(languageFromLocale(GetParam().locale), GetParam().language)
        << (GetParam().locale ? GetParam().locale : "(not set)");
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleLanguage,
                         ::testing::Values(LocaleCase{"ru_RU.UTF-8", "ru"}, LocaleCase{"ru_RU", "ru"}, LocaleCase{"ru", "ru"},
                                           LocaleCase{"ru_UA.UTF-8", "ru"}, LocaleCase{"ru.UTF-8", "ru"},
                                           LocaleCase{"ru_RU@euro", "ru"}, LocaleCase{"en_US.UTF-8", "en"},
                                           LocaleCase{"en_GB", "en"}, LocaleCase{"C", "en"}, LocaleCase{"POSIX", "en"},
                                           LocaleCase{"C.UTF-8", "en"}, LocaleCase{"de_DE.UTF-8", "en"},
                                           LocaleCase{"run", "en"}, LocaleCase{"r", "en"}, LocaleCase{"", "en"},
                                           LocaleCase{nullptr, "en"}));

struct Environment {
    // The empty optional stands for a variable that is not set, which differs from one set to an
    // empty text; the cases use both.
    std::optional<std::string> lcAll, lcMessages, lang;
    const char* language;
};

class SystemLanguage : public ::testing::TestWithParam<Environment> {};

// Each case fixes all three variables, so the locale of the machine running the tests does not
// affect the result.
TEST_P(SystemLanguage, TakesTheFirstSetOfLcAllLcMessagesAndLang) {
    ScopedEnv lcAll{"LC_ALL", GetParam().lcAll};
    ScopedEnv lcMessages{"LC_MESSAGES", GetParam().lcMessages};
    ScopedEnv lang{"LANG", GetParam().lang};
    EXPECT_EQ(systemLanguage(), GetParam().language);
}

// An empty variable is passed over like one that is not set, so two empty ones leave the choice to
// LANG. A variable with a value ends the search even if it names no known language: LC_ALL=C gives
// English although LANG is Russian.
INSTANTIATE_TEST_SUITE_P(
    Environments, SystemLanguage,
    ::testing::Values(Environment{std::nullopt, std::nullopt, std::nullopt, "en"},
                      Environment{std::nullopt, std::nullopt, "ru_RU.UTF-8", "ru"},
                      Environment{"", "", "ru_RU.UTF-8", "ru"},
                      Environment{std::nullopt, "ru_RU.UTF-8", "en_US.UTF-8", "ru"},
                      Environment{"en_US.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", "en"},
                      Environment{"ru_RU.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "ru"},
                      Environment{"C", std::nullopt, "ru_RU.UTF-8", "en"}));

}  // namespace
}  // namespace dw::content

#pragma once
// The texts of the game's words in the player's language, English ("en") or Russian
// ("ru"), read from <language dir>/<code>.json: one object mapping each word's name to its
// UTF-8 text. The words are the WordIDs of the game's rules and the labels of its screens
// ("Buy", "LevelCleared"), which the English file lists. Both files are read when the
// game starts, and a word that one file has and the other lacks is reported then, once.
// A missing or broken file, or an entry without a text, never stops the game: a WordIDs
// word shows its built-in English name, a label its English text (or its name), and the
// problem is reported once, naming the file. Main thread only.
#include "platform/content/Assets.h"
#include "platform/content/WordIDs.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dw::content {

class Localisation {
public:
    using ProblemSink = std::function<void(const std::string&)>;

    /// Texts from `languageDir`, in English to begin with. Problems go to `sink`, or to
    /// standard error when none is given.
    explicit Localisation(std::filesystem::path languageDir = assetsDir() / "lang", ProblemSink sink = {});
    Localisation(const Localisation&) = delete;
    Localisation& operator=(const Localisation&) = delete;
    Localisation(Localisation&&) = default;
    Localisation& operator=(Localisation&&) = default;

    /// The word in the current language (empty for a value outside WordIDs); valid until
    /// the language changes.
    const std::string& text(WordIDs word) const;

    /// The label of a screen in the current language: its English text where the current
    /// language lacks it, its name where English lacks it too (reported once per name).
    const std::string& label(std::string_view name) const;
    /// The names of the labels, as the English file lists them, plural forms apart.
    std::vector<std::string> labelNames() const;
    /// The names that have plural forms ("bosses" for "bosses:one", "bosses:other"), as
    /// the English file lists them.
    std::vector<std::string> countedNames() const;

    /// The word or label `name` as it reads after the number `count` ("1 boss", "5 bosses";
    /// in Russian "1 босса", "3 босса", "5 боссов"): the label "<name>:<form>" for the
    /// count's plural form in the current language (see pluralForm) where the lists give
    /// it, the word's (or label's) own text otherwise.
    std::string counted(std::string_view name, std::int64_t count) const;
    /// The number `count` with the word `name` in the form that reads after it: "2 bullets",
    /// "21 пуля", "5 пуль". A form holding "{}" places the number itself ("{} hp"); any
    /// other reads after the number and a space.
    std::string withCount(std::string_view name, std::int64_t count) const;

    /// Switches to "en" or "ru" and returns true; any other code changes nothing and
    /// returns false.
    bool setLanguage(std::string_view code);
    const std::string& language() const { return language_; }

    /// The language codes the game has texts for.
    static const std::vector<std::string>& languages();

    /// Every problem reported so far, in the order found.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    using Labels = std::map<std::string, std::string, std::less<>>;
    struct Texts {
        std::array<std::string, wordCount> words;
        Labels labels;
        bool readable = false;
    };

    const Texts& textsOf(const std::string& code);
    Texts readTexts(const std::filesystem::path& file);
    void reportLabelsMissingFromOneFile();
    void reportPluralFormsMissing(const std::string& code, const std::string& file);
    void report(const std::string& message) const;

    std::filesystem::path languageDir_;
    mutable ProblemSink sink_;
    std::map<std::string, Texts, std::less<>> loaded_;
    std::string language_;
    const Texts* current_ = nullptr;
    mutable std::vector<std::string> problems_;
    mutable std::vector<std::string> unknownLabels_;  ///< names already reported
};

/// The plural form `count` takes in `language`: English "one" (1) or "other"; Russian "one"
/// (1, 21, 101), "few" (2 to 4, 22 to 24) or "many" (0, 5 to 20, 25 to 30, 111 to 114).
std::string_view pluralForm(std::string_view language, std::int64_t count);
/// The plural forms of `language`, "one" first.
const std::vector<std::string_view>& pluralForms(std::string_view language);

/// `text` with its first "{}" replaced by `value` ("{} bullet" and 3: "3 bullet"); chained
/// calls fill a text's places in order.
std::string withValue(std::string text, std::string_view value);

/// The label `name` in `words`' current language; `name` itself when the game has no words.
std::string labelIn(const Localisation* words, std::string_view name);

/// `count` with the word `name` in `words`' current language (see Localisation::withCount);
/// the number and `name` when the game has no words.
std::string countIn(const Localisation* words, std::string_view name, std::int64_t count);

/// The game's language for a locale setting such as "ru_RU.UTF-8" (Russian: "ru") or
/// "en_GB.UTF-8", "C" and none at all (English: "en").
std::string languageFromLocale(const char* localeEnv);

/// The language of this user's locale: the first set of LC_ALL, LC_MESSAGES and LANG.
std::string systemLanguage();

}  // namespace dw::content

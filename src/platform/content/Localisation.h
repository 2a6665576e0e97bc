#pragma once
// The texts of the game's words in the player's language, English ("en") or Russian
// ("ru"), read from <language dir>/<code>.json: one object mapping each WordIDs name to
// its UTF-8 text. A missing or broken file, or an entry without a text, never stops the
// game: the word shows its built-in English name and the problem is reported once,
// naming the file. Main thread only.
#include "platform/content/Assets.h"
#include "platform/content/WordIDs.h"

#include <array>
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

    /// Switches to "en" or "ru" and returns true; any other code changes nothing and
    /// returns false. A language's file is read the first time it is chosen.
    bool setLanguage(std::string_view code);
    const std::string& language() const { return language_; }

    /// The language codes the game has texts for.
    static const std::vector<std::string>& languages();

    /// Every problem reported so far, in the order found.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    using Texts = std::array<std::string, wordCount>;

    const Texts& textsOf(const std::string& code);
    Texts readTexts(const std::filesystem::path& file);
    void report(const std::string& message);

    std::filesystem::path languageDir_;
    ProblemSink sink_;
    std::map<std::string, Texts, std::less<>> loaded_;
    std::string language_;
    const Texts* current_ = nullptr;
    std::vector<std::string> problems_;
};

/// The game's language for a locale setting such as "ru_RU.UTF-8" (Russian: "ru") or
/// "en_GB.UTF-8", "C" and none at all (English: "en").
std::string languageFromLocale(const char* localeEnv);

/// The language of this user's locale: the first set of LC_ALL, LC_MESSAGES and LANG.
std::string systemLanguage();

}  // namespace dw::content

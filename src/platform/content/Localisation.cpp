#include "platform/content/Localisation.h"

#include "platform/content/JsonDocument.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace dw::content {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view english = "en";
constexpr std::string_view russian = "ru";

std::string inQuotes(std::string_view name) { return "'" + std::string{name} + "'"; }
}  // namespace

Localisation::Localisation(fs::path languageDir, ProblemSink sink)
    : languageDir_(std::move(languageDir)), sink_(std::move(sink)) {
    setLanguage(english);
}

const std::string& Localisation::text(WordIDs word) const {
    static const std::string none;
    return wordIndex(word) < wordCount ? (*current_)[wordIndex(word)] : none;
}

bool Localisation::setLanguage(std::string_view code) {
    const auto& known = languages();
    if (std::find(known.begin(), known.end(), code) == known.end()) return false;
    language_ = std::string{code};
    current_ = &textsOf(language_);
    return true;
}

const std::vector<std::string>& Localisation::languages() {
    static const std::vector<std::string> codes{std::string{english}, std::string{russian}};
    return codes;
}

const Localisation::Texts& Localisation::textsOf(const std::string& code) {
    if (auto found = loaded_.find(code); found != loaded_.end()) return found->second;
    return loaded_.emplace(code, readTexts(languageDir_ / (code + ".json"))).first->second;
}

Localisation::Texts Localisation::readTexts(const fs::path& file) {
    Texts texts;
    for (WordIDs word : allWords()) texts[wordIndex(word)] = std::string{wordName(word)};

    auto document = detail::readJson(file);
    if (auto* problem = std::get_if<LoadProblem>(&document)) {
        report(describe(*problem) + "; words show in English");
        return texts;
    }
    const auto& [root, keys] = std::get<detail::JsonDocument>(document);
    if (!root.is_object()) {
        report(file.string() + ": must hold one object of word texts; words show in English");
        return texts;
    }
    if (auto twice = detail::firstDuplicate(keys)) report(file.string() + ": word " + inQuotes(*twice) + " is given twice; the last is used");

    std::array<bool, wordCount> given{};
    for (const auto& [name, entry] : root.items()) {
        const auto word = wordFromName(name);
        if (!word) {
            report(file.string() + ": " + inQuotes(name) + " is not a word of the game");
            continue;
        }
        if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
            report(file.string() + ": word " + inQuotes(name) + " needs a text, not " + detail::shortJson(entry) +
                   "; it shows as " + inQuotes(name));
            continue;
        }
        texts[wordIndex(*word)] = entry.get<std::string>();
        given[wordIndex(*word)] = true;
    }
    for (WordIDs word : allWords())
        if (!given[wordIndex(word)])
            report(file.string() + ": word " + inQuotes(wordName(word)) + " has no text; it shows as " + inQuotes(wordName(word)));
    return texts;
}

void Localisation::report(const std::string& message) {
    problems_.push_back(message);
    if (sink_)
        sink_(message);
    else
        std::cerr << "dicewall: " << message << '\n';
}

std::string languageFromLocale(const char* localeEnv) {
    if (!localeEnv) return std::string{english};
    const std::string_view locale{localeEnv};
    const bool russianLocale = locale.substr(0, 2) == russian &&
                               (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
    return std::string{russianLocale ? russian : english};
}

std::string systemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return languageFromLocale(value);
    return std::string{english};
}

}  // namespace dw::content

/*
 * Holds the texts of each language and looks them up by WordIDs value or by label name. The
 * constructor reads every language file through readTexts, compares their labels and selects
 * English; from then on current_ points at the chosen language's texts within loaded_. Problems
 * with a file do not stop loading: they go through report, and a name or another language's text
 * stands in for what is missing. The free functions at the end fill a value into a text and pick a
 * language from the system's locale.
 */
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

// English tells one from many; Russian one (1, 21, 101), few (2 to 4, 22 to 24) and many
// (5 to 20, 25 to 30, 111).
std::string_view pluralForm(std::string_view language, std::int64_t count) {
    const std::int64_t units = count % 10, tens = count % 100;
    if (language != russian) return count == 1 ? "one" : "many";
    // 21 passes here, while 111 has units 1 but tens 11 and falls through to many; 12 to 14 are
    // kept out of few in the same way.
    if (units == 1 && tens != 11) return "one";
    if (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) return "few";
    return "many";
}
}  // namespace

// The order matters: the label comparison looks languages up with at(), which throws for one not
// yet loaded, and current_ must be set before a caller looks up a text.
Localisation::Localisation(fs::path languageDir, ProblemSink sink)
    : languageDir_(std::move(languageDir)), sink_(std::move(sink)) {
    for (const std::string& code : languages()) textsOf(code);
    reportLabelsMissingFromOneFile();
    setLanguage(english);
}

const std::string& Localisation::text(WordIDs word) const {
    static const std::string none;
    // A value outside the known words gives an empty string, static so that the returned reference
    // stays valid.
    return wordIndex(word) < wordCount ? current_->words[wordIndex(word)] : none;
}

const std::string& Localisation::label(std::string_view name) const {
    if (auto found = current_->labels.find(name); found != current_->labels.end()) return found->second;
    const Labels& inEnglish = loaded_.at(std::string{english}).labels;
    if (auto found = inEnglish.find(name); found != inEnglish.end()) return found->second;
    // unknownLabels_ owns the string that is returned and also remembers that the name was
    // reported, so a label drawn repeatedly gives one message.
    auto known = std::find(unknownLabels_.begin(), unknownLabels_.end(), name);
    if (known != unknownLabels_.end()) return *known;
    unknownLabels_.emplace_back(name);
    report("no language file has the word " + inQuotes(name) + "; it shows as " + inQuotes(name));
    return unknownLabels_.back();
}

std::string Localisation::counted(std::string_view name, std::int64_t count) const {
    // In Russian, "card" with -3 looks for "card:few". The sign is dropped first because % keeps
    // it, and -3 % 10 would match no form but many.
    const std::string form = std::string{name} + ":" + std::string{pluralForm(language_, count < 0 ? -count : count)};
    if (auto found = current_->labels.find(form); found != current_->labels.end()) return found->second;
    // The plural form is sought in the current language alone; without it the plain word is used,
    // and a name that is no word goes to label.
    if (auto word = wordFromName(name)) return text(*word);
    return label(name);
}

std::vector<std::string> Localisation::labelNames() const {
    std::vector<std::string> names;
    for (const auto& [name, text] : loaded_.at(std::string{english}).labels) names.push_back(name);
    return names;
}

// English lists the labels; every other language is held to that list.
void Localisation::reportLabelsMissingFromOneFile() {
    const Texts& reference = loaded_.at(std::string{english});
    // A file that failed to load has no labels. Comparing with it would add a message for each
    // label to the failure already reported.
    if (!reference.readable) return;
    for (const std::string& code : languages()) {
        const Texts& texts = loaded_.at(code);
        if (&texts == &reference || !texts.readable) continue;
        const std::string file = (languageDir_ / (code + ".json")).string();
        for (const auto& [name, text] : reference.labels)
            if (!texts.labels.contains(name))
                report(file + ": word " + inQuotes(name) + " has no text; it shows in English");
        for (const auto& [name, text] : texts.labels)
            if (!reference.labels.contains(name))
                report(file + ": " + inQuotes(name) + " is not a word of the game (the English file has no such word)");
    }
}

bool Localisation::setLanguage(std::string_view code) {
    const auto& known = languages();
    // An unknown code leaves the current language in place. A known one was loaded by the
    // constructor, so switching reads no file.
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
    // Each word starts out as its own name, so one whose entry is missing or refused still has
    // something to show.
    for (WordIDs word : allWords()) texts.words[wordIndex(word)] = std::string{wordName(word)};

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

    // Set once the file is known to hold an object; entries refused below do not take it back, so
    // the file still joins the label comparison.
    texts.readable = true;
    std::array<bool, wordCount> given{};
    for (const auto& [name, entry] : root.items()) {
        if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
            report(file.string() + ": word " + inQuotes(name) + " needs a text, not " + detail::shortJson(entry) +
                   "; it shows as " + inQuotes(name));
            continue;
        }
        if (const auto word = wordFromName(name)) {
            texts.words[wordIndex(*word)] = entry.get<std::string>();
            given[wordIndex(*word)] = true;
        } else {
            texts.labels[name] = entry.get<std::string>();
        }
    }
    for (WordIDs word : allWords())
        if (!given[wordIndex(word)])
            report(file.string() + ": word " + inQuotes(wordName(word)) + " has no text; it shows as " + inQuotes(wordName(word)));
    return texts;
}

void Localisation::report(const std::string& message) const {
    // The message is kept here whether or not a sink also receives it.
    problems_.push_back(message);
    if (sink_)
        sink_(message);
    else
        std::cerr << "dicewall: " << message << '\n';
}

std::string withValue(std::string text, std::string_view value) {
    // Only the first {} is filled: "Level {}" with "7" gives "Level 7". A text without one comes
    // back unchanged.
    if (auto at = text.find("{}"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

std::string labelIn(const Localisation* words, std::string_view name) {
    return words ? words->label(name) : std::string{name};
}

std::string languageFromLocale(const char* localeEnv) {
    if (!localeEnv) return std::string{english};
    const std::string_view locale{localeEnv};
    // The size is tested before the third character is read. "ru" and "ru_RU.UTF-8" count as
    // Russian, "run" does not.
    const bool russianLocale = locale.substr(0, 2) == russian &&
                               (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
    return std::string{russianLocale ? russian : english};
}

std::string systemLanguage() {
    // The first variable that is set and not empty decides alone: LC_ALL=C gives English even when
    // LANG is ru_RU.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return languageFromLocale(value);
    return std::string{english};
}

}  // namespace dw::content

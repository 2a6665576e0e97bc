/*
 * Keeps the texts of both languages in memory and looks words up in the current one. Construction
 * does the file work: each language file is read into a Texts in loaded_, the files are checked
 * against one another, and English is made current. Lookups then follow current_, a pointer into
 * loaded_ that setLanguage moves. WordIDs words sit in an array by wordIndex and the other names,
 * plural forms included, in a label map. Problems from reading and from lookups both end in
 * report.
 */
#include "platform/content/Localisation.h"

#include "platform/content/JsonDocument.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <set>

namespace dw::content {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view english = "en";
constexpr std::string_view russian = "ru";

std::string inQuotes(std::string_view name) { return "'" + std::string{name} + "'"; }

/// "bosses" and "few" for "bosses:few"; nothing for a name without a form of a language.
std::optional<std::pair<std::string_view, std::string_view>> splitPlural(std::string_view name) {
    // The tail after the last colon may be a form of either language, whichever file the name came
    // from: "bosses:few" in the English file still splits, so it can be reported there. Both views
    // point into the caller's name.
    const auto colon = name.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view form = name.substr(colon + 1);
    for (std::string_view code : {english, russian}) {
        const auto& forms = pluralForms(code);
        if (std::find(forms.begin(), forms.end(), form) != forms.end()) return std::pair{name.substr(0, colon), form};
    }
    return std::nullopt;
}
}  // namespace

Localisation::Localisation(fs::path languageDir, ProblemSink sink)
    : languageDir_(std::move(languageDir)), sink_(std::move(sink)) {
    // Every language has to be in loaded_ before the check, which fetches each with at(), and
    // setLanguage has to run before the first lookup because current_ is null until then.
    for (const std::string& code : languages()) textsOf(code);
    reportLabelsMissingFromOneFile();
    setLanguage(english);
}

const std::string& Localisation::text(WordIDs word) const {
    static const std::string none;
    return wordIndex(word) < wordCount ? current_->words[wordIndex(word)] : none;
}

const std::string& Localisation::label(std::string_view name) const {
    if (auto found = current_->labels.find(name); found != current_->labels.end()) return found->second;
    const Labels& inEnglish = loaded_.at(std::string{english}).labels;
    if (auto found = inEnglish.find(name); found != inEnglish.end()) return found->second;
    auto known = std::find(unknownLabels_.begin(), unknownLabels_.end(), name);
    if (known != unknownLabels_.end()) return *known;
    unknownLabels_.emplace_back(name);
    report("no language file has the word " + inQuotes(name) + "; it shows as " + inQuotes(name));
    return unknownLabels_.back();
}

std::string Localisation::counted(std::string_view name, std::int64_t count) const {
    // For 3 bosses in Russian the key is "bosses:few". If the current language lacks it, the plain
    // word is used: "bosses" is a WordIDs name, so text() answers, while other names go through
    // label() and its English fallback.
    const std::string form = std::string{name} + ":" + std::string{pluralForm(language_, count)};
    if (auto found = current_->labels.find(form); found != current_->labels.end()) return found->second;
    if (auto word = wordFromName(name)) return text(*word);
    return label(name);
}

std::string Localisation::withCount(std::string_view name, std::int64_t count) const {
    const std::string form = counted(name, count);
    if (form.find("{}") != std::string::npos) return withValue(form, std::to_string(count));
    return std::to_string(count) + " " + form;
}

std::vector<std::string> Localisation::labelNames() const {
    std::vector<std::string> names;
    for (const auto& [name, text] : loaded_.at(std::string{english}).labels)
        if (!splitPlural(name)) names.push_back(name);
    return names;
}

std::vector<std::string> Localisation::countedNames() const {
    std::vector<std::string> names;
    // Both languages have the form "one", so picking out that form lists each counted name once
    // rather than once per form.
    for (const auto& [name, text] : loaded_.at(std::string{english}).labels)
        if (auto plural = splitPlural(name); plural && plural->second == "one") names.emplace_back(plural->first);
    return names;
}

// Every name with plural forms in any language has each form of this language, and no other.
void Localisation::reportPluralFormsMissing(const std::string& code, const std::string& file) {
    // The names are gathered from every file, so a word counted in one language only is still
    // asked of the other: "bosses:few" in Russian makes English need "bosses:one" and
    // "bosses:other".
    std::set<std::string, std::less<>> counted;
    for (const auto& [language, texts] : loaded_)
        for (const auto& [name, text] : texts.labels)
            if (auto plural = splitPlural(name)) counted.emplace(plural->first);
    const Labels& labels = loaded_.at(code).labels;
    const auto& forms = pluralForms(code);
    for (const std::string& name : counted)
        for (std::string_view form : forms)
            if (!labels.contains(name + ":" + std::string{form}))
                report(file + ": word " + inQuotes(name) + " has no text for the count form " + inQuotes(form));
    // The reverse check: "bosses:few" in the English file splits as a plural but is not among the
    // English forms, so it is reported.
    for (const auto& [name, text] : labels)
        if (auto plural = splitPlural(name); plural && std::find(forms.begin(), forms.end(), plural->second) == forms.end())
            report(file + ": " + inQuotes(name) + " is not a count form of this language");
}

// English lists the labels; every other language is held to that list.
// Plural forms differ between languages, so they are held to their own rule.
void Localisation::reportLabelsMissingFromOneFile() {
    const Texts& reference = loaded_.at(std::string{english});
    // Without a readable English list, each Russian label would be reported as no word of the
    // game.
    if (!reference.readable) return;
    for (const std::string& code : languages()) {
        const Texts& texts = loaded_.at(code);
        if (!texts.readable) continue;
        const std::string file = (languageDir_ / (code + ".json")).string();
        // This comes before the English file is skipped, because its plural forms need the check
        // too.
        reportPluralFormsMissing(code, file);
        if (&texts == &reference) continue;
        for (const auto& [name, text] : reference.labels)
            if (!splitPlural(name) && !texts.labels.contains(name))
                report(file + ": word " + inQuotes(name) + " has no text; it shows in English");
        for (const auto& [name, text] : texts.labels)
            if (!splitPlural(name) && !reference.labels.contains(name))
                report(file + ": " + inQuotes(name) + " is not a word of the game (the English file has no such word)");
    }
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

// A failed read is stored like a good one, so the file is not tried again. References stay good as
// loaded_ grows, since std::map does not move its elements.
const Localisation::Texts& Localisation::textsOf(const std::string& code) {
    if (auto found = loaded_.find(code); found != loaded_.end()) return found->second;
    return loaded_.emplace(code, readTexts(languageDir_ / (code + ".json"))).first->second;
}

Localisation::Texts Localisation::readTexts(const fs::path& file) {
    Texts texts;
    // Each word starts as its own name, so the early returns below and entries the file lacks
    // still leave something to show.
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

    texts.readable = true;
    // The words are already filled with names, so their contents cannot show what the file gave:
    // "Gold" given as "Gold" looks like the default. This array records it.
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
            // Plural forms land here even for a WordIDs word: "bosses" goes to words, but
            // "bosses:few" is no identifier's name.
            texts.labels[name] = entry.get<std::string>();
        }
    }
    for (WordIDs word : allWords())
        if (!given[wordIndex(word)])
            report(file.string() + ": word " + inQuotes(wordName(word)) + " has no text; it shows as " + inQuotes(wordName(word)));
    return texts;
}

void Localisation::report(const std::string& message) const {
    problems_.push_back(message);
    if (sink_)
        sink_(message);
    else
        std::cerr << "dicewall: " << message << '\n';
}

// English tells one from the rest; Russian one (1, 21, 101), few (2 to 4, 22 to 24) and
// many (0, 5 to 20, 25 to 30, 111 to 114).
std::string_view pluralForm(std::string_view language, std::int64_t count) {
    count = count < 0 ? -count : count;
    const std::int64_t units = count % 10, tens = count % 100;
    if (language != russian) return count == 1 ? "one" : "other";
    // The last digit chooses and the last two can overrule it: 22 has units 2 and tens 22, so
    // "few"; 112 has units 2 but tens 12, so it falls through to "many", as 11 does.
    if (units == 1 && tens != 11) return "one";
    if (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) return "few";
    return "many";
}

const std::vector<std::string_view>& pluralForms(std::string_view language) {
    static const std::vector<std::string_view> englishForms{"one", "other"}, russianForms{"one", "few", "many"};
    return language == russian ? russianForms : englishForms;
}

std::string withValue(std::string text, std::string_view value) {
    // One place is filled per call, so "{} of {}" given 2 and then 5 becomes "2 of {}" and "2 of
    // 5"; a text without a place returns unchanged.
    if (auto at = text.find("{}"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

std::string labelIn(const Localisation* words, std::string_view name) {
    return words ? words->label(name) : std::string{name};
}

std::string countIn(const Localisation* words, std::string_view name, std::int64_t count) {
    return words ? words->withCount(name, count) : std::to_string(count) + " " + std::string{name};
}

std::string languageFromLocale(const char* localeEnv) {
    if (!localeEnv) return std::string{english};
    const std::string_view locale{localeEnv};
    // A bare prefix test would take "rus" for Russian, so the code must end there or meet a
    // separator. The size test comes first, so locale[2] is read only when it exists.
    const bool russianLocale = locale.substr(0, 2) == russian &&
                               (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
    return std::string{russianLocale ? russian : english};
}

std::string systemLanguage() {
    // The first variable with a non-empty value decides, even against Russian: LC_ALL=C with
    // LANG=ru_RU.UTF-8 gives English. An empty one counts as unset.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return languageFromLocale(value);
    return std::string{english};
}

}  // namespace dw::content

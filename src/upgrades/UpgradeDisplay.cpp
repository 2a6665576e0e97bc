/*
 * Turns upgrade numbers into widget contents, and level-table lookups into answers about prices
 * and levels. The text helpers end in showText, which like showProgress, setShown and play skips a
 * missing target. The table helpers accept missing tables: lookUp then gives 0, and hasTable is
 * what tells a real 0 from no data.
 */
#include "upgrades/UpgradeDisplay.h"

#include "platform/content/Localisation.h"
#include "platform/content/XPComponent.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Widgets.h"

namespace dw::upgrades {

void showText(engine::Text* text, std::string value) {
    if (text) text->text = std::move(value);
}

void showNumber(engine::Text* text, std::int32_t value) { showText(text, std::to_string(value)); }

void showCards(engine::Text* text, std::int32_t cards, std::int32_t price) {
    showText(text, std::to_string(cards) + "/" + std::to_string(price));
}

void showProgress(engine::Slider* slider, std::int32_t cards, std::int32_t price) {
    if (!slider) return;
    // Both sides are cast first, as whole-number division would give 0 for 3 of 10 instead of 0.3.
    // Nothing is clamped here: 12 of 10 gives 1.2.
    slider->value = price > 0 ? static_cast<float>(cards) / static_cast<float>(price) : 1.0f;
}

void showExperience(const engine::Engine& engine, engine::Slider* slider, engine::Text* text, std::int32_t experience,
                    std::int32_t needed) {
    showText(text, labelWith(engine, "ExperienceOf", std::to_string(experience) + "/" + std::to_string(needed)));
    showProgress(slider, experience, needed);
}

std::string growthText(const engine::Engine& engine, std::string_view name, bool levelRose, std::int32_t level,
                       std::int32_t experience, std::int32_t needed) {
    // The label is filled in two passes, the name first and the number second. experience and
    // needed are not used when the level rose.
    if (levelRose) return content::withValue(labelWith(engine, "GrewLevel", name), std::to_string(level));
    return content::withValue(labelWith(engine, "GrewExperience", name),
                              std::to_string(experience) + "/" + std::to_string(needed));
}

void setShown(engine::Object* object, bool shown) {
    if (object) object->setActive(shown);
}

void play(engine::AudioSource* sound) {
    if (sound) sound->play();
}

std::string word(const engine::Engine& engine, content::WordIDs id) {
    if (const content::Localisation* words = engine.services().localisation) return words->text(id);
    return std::string{content::wordName(id)};
}

std::string labelWith(const engine::Engine& engine, std::string_view name, std::string_view value) {
    const content::Localisation* words = engine.services().localisation;
    // Without localisation the label is built from its own name: "ValueSeconds" becomes "{}
    // ValueSeconds", which "0.95" fills to "0.95 ValueSeconds".
    return content::withValue(words ? words->label(name) : std::string{"{} "} + std::string{name}, value);
}

std::string withCount(const engine::Engine& engine, std::string_view name, std::int64_t count) {
    return content::countIn(engine.services().localisation, name, count);
}

std::int32_t lookUp(const content::XPComponent* tables, std::string_view table, std::int32_t level) {
    return tables ? tables->GetInt(table, level) : 0;
}

bool hasTable(const content::XPComponent* tables, std::string_view table) {
    return tables && tables->tables().has(table);
}

bool pricesKnown(const content::XPComponent* tables, std::string_view cardTable, std::string_view gemTable) {
    // One table is not enough: the other price would read 0 and count as covered.
    return hasTable(tables, cardTable) && hasTable(tables, gemTable);
}

bool experienceReached(const content::XPComponent* tables, std::int32_t level, std::int32_t experience) {
    // Without thresholds (a broken asset) a lookup would read 0 and level up on every check.
    if (!hasTable(tables, "XP")) return false;
    // The entry is compared untruncated: a threshold of 2.5 is not reached by experience 2,
    // although experienceNeeded gives 2 for it.
    return tables->GetValue("XP", level) <= static_cast<double>(experience);
}

std::int32_t experienceNeeded(const content::XPComponent* tables, std::int32_t level) {
    return hasTable(tables, "XP") ? lookUp(tables, "XP", level) : 0;
}

}  // namespace dw::upgrades

#pragma once
// What the two upgrade screens share: writing numbers, card progress and markers into
// their widgets, playing their sounds, their track names and their table lookups. Every
// widget reference may be missing (a screen laid out without it); the step is then skipped.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/content/WordIDs.h"

namespace dw::engine {
class AudioSource;
class Engine;
class Object;
class Slider;
class Text;
}  // namespace dw::engine
namespace dw::content {
class XPComponent;
}

namespace dw::upgrades {

void showText(engine::Text* text, std::string value);
void showNumber(engine::Text* text, std::int32_t value);
/// Cards held against the price: "3/10".
void showCards(engine::Text* text, std::int32_t cards, std::int32_t price);
/// Card progress: cards divided by the price as real numbers. A price of 0 or less (a
/// broken table) shows the bar full, since such an upgrade needs no cards.
void showProgress(engine::Slider* slider, std::int32_t cards, std::int32_t price);
/// Experience toward the next level: "Experience 3/10" and its bar (full when no threshold is known).
void showExperience(const engine::Engine& engine, engine::Slider* slider, engine::Text* text, std::int32_t experience,
                    std::int32_t needed);
/// The notice of an upgrade, saying what grew: "Tiger: level 2" when the level rose, else
/// "Tiger: experience 3/10".
std::string growthText(const engine::Engine& engine, std::string_view name, bool levelRose, std::int32_t level,
                       std::int32_t experience, std::int32_t needed);
void setShown(engine::Object* object, bool shown);
void play(engine::AudioSource* sound);

/// The word in the player's language; its English name when the game has no localisation.
std::string word(const engine::Engine& engine, content::WordIDs id);
/// A screen label in the player's language with its "{}" filled by `value` ("ValueSeconds", "0.95": "0.95 s").
std::string labelWith(const engine::Engine& engine, std::string_view name, std::string_view value);
/// `count` with the word `name` in the form that reads after it ("Bullets", 2: "2 bullets").
std::string withCount(const engine::Engine& engine, std::string_view name, std::int64_t count);

/// A table's entry at `level`, truncated toward zero; 0 when the track has no tables.
std::int32_t lookUp(const content::XPComponent* tables, std::string_view table, std::int32_t level);
/// True when the component holds the named table.
bool hasTable(const content::XPComponent* tables, std::string_view table);
/// True when both price tables of a track could be read.
bool pricesKnown(const content::XPComponent* tables, std::string_view cardTable, std::string_view gemTable);
/// The experience rule: true when the "XP" threshold of `level` is at most `experience`
/// (compared as real numbers). A track without an "XP" table never levels up.
bool experienceReached(const content::XPComponent* tables, std::int32_t level, std::int32_t experience);
/// The experience that `level` levels up at (its "XP" entry, truncated); 0 without thresholds.
std::int32_t experienceNeeded(const content::XPComponent* tables, std::int32_t level);

}  // namespace dw::upgrades

/*
 * Builds the fights' data from JSON by laying checked values over the defaults that the structs
 * carry. readBattleData loads the file and fromJson hands its sections to small readers, which
 * fetch numbers through numberAt and wholeAt. A missing key keeps its default, while a wrong value
 * throws Bad. That is caught only in readBattleData, which then returns a fresh BattleData, so one
 * wrong entry drops the whole file and not just that entry.
 */
#include "scenes/BattleData.h"

#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/content/Assets.h"
#include "platform/content/JsonDocument.h"

namespace dw::scenes {

namespace {
using nlohmann::json;

/// A problem with one entry: what the report says about it.
struct Bad {
    // Thrown by value and not derived from std::exception, so only a handler for Bad itself
    // catches it; the readers must run inside readBattleData's try block.
    std::string what;
};

/// The number at `key`, or `fallback` when there is none; refused when not finite, or below
/// `least` when there is one.
float numberAt(const json& node, const char* key, float fallback, std::optional<float> least) {
    // Only an absent key falls back. A key written as null is present, is not a number and is
    // refused below.
    if (!node.contains(key)) return fallback;
    const json& v = node.at(key);
    // The type test comes first because get<double>() throws the library's own error on a text,
    // which would lose the message naming the key.
    const bool fits = v.is_number() && std::isfinite(v.get<double>()) && (!least || v.get<double>() >= *least);
    // With a least of 0, a speed of -1 reports "'speed' must be a number of 0 or more"; without a
    // least the message ends after "number".
    if (!fits) throw Bad{std::string("'") + key + "' must be a number" + (least ? " of " + std::to_string(static_cast<int>(*least)) + " or more" : "")};
    return v.get<float>();
}

// Zero passes, which projectileSpeed needs, since 0 marks a melee unit.
float realOf(const json& node, const char* key, float fallback) { return numberAt(node, key, fallback, 0.0f); }
float signedOf(const json& node, const char* key, float fallback) { return numberAt(node, key, fallback, std::nullopt); }

/// The whole number at `key` from `least` up to the largest 32-bit one, or `fallback` when there is none.
std::int32_t wholeAt(const json& node, const char* key, std::int32_t fallback, long long least) {
    if (!node.contains(key)) return fallback;
    const json& v = node.at(key);
    // Compared as long long before narrowing, so 2147483648 is refused instead of wrapping to a
    // negative number. A value written 3.0 is refused too, because the parser stores it as a
    // floating-point number.
    if (!v.is_number_integer() || v.get<long long>() < least || v.get<long long>() > INT32_MAX)
        throw Bad{std::string("'") + key + "' must be a whole number from " + std::to_string(least)};
    return static_cast<std::int32_t>(v.get<long long>());
}

std::int32_t countOf(const json& node, const char* key, std::int32_t fallback) { return wholeAt(node, key, fallback, 1); }
std::int32_t wholeOf(const json& node, const char* key, std::int32_t fallback) { return wholeAt(node, key, fallback, 0); }

// Each helper gets the field's present value as its fallback, so an entry holding only a speed of
// 2 keeps size 0.8, health 100 and the other defaults.
UnitKind unitOf(const json& node) {
    if (!node.is_object()) throw Bad{"every unit must be an object"};
    UnitKind kind;
    if (node.contains("picture")) {
        if (!node["picture"].is_string()) throw Bad{"'picture' must be a name"};
        kind.picture = node["picture"].get<std::string>();
    }
    kind.size = realOf(node, "size", kind.size);
    kind.speed = realOf(node, "speed", kind.speed);
    kind.sight = realOf(node, "sight", kind.sight);
    kind.reach = realOf(node, "reach", kind.reach);
    kind.attackInterval = realOf(node, "attackInterval", kind.attackInterval);
    kind.projectileSpeed = realOf(node, "projectileSpeed", kind.projectileSpeed);
    kind.health = countOf(node, "health", kind.health);
    kind.damage = countOf(node, "damage", kind.damage);
    // No bonus is said by leaving the key out: countOf starts at 1, so a written 0 is refused.
    // With the check below, the result stays within 0 to 4, which countersOf relies on for its
    // index.
    kind.bonusAgainst = countOf(node, "bonusAgainst", 0);
    if (kind.bonusAgainst > 4) throw Bad{"'bonusAgainst' must be an army type from 1 to 4"};
    kind.bonusFactor = realOf(node, "bonusFactor", kind.bonusFactor);
    return kind;
}

// Entry i describes army type i + 1, so the order in the file matters. A bad entry can leave the
// side half filled, which does no harm because the throw makes readBattleData discard the whole
// object.
void readSide(const json& root, const char* key, std::array<UnitKind, 4>& side) {
    if (!root.contains(key)) return;
    const json& list = root[key];
    if (!list.is_array() || list.size() != side.size()) throw Bad{std::string("'") + key + "' must list the four army types"};
    for (size_t i = 0; i < side.size(); ++i) side[i] = unitOf(list[i]);
}

// An empty list is accepted and coordinates may be negative; the number of slots is not checked
// here.
std::vector<engine::Vec2> slotsOf(const json& list) {
    if (!list.is_array()) throw Bad{"'raidSlots' must be a list of [x, y] places"};
    std::vector<engine::Vec2> slots;
    for (const json& place : list) {
        if (!place.is_array() || place.size() != 2 || !place[0].is_number() || !place[1].is_number())
            throw Bad{"every raid slot must be an [x, y] place"};
        slots.push_back({place[0].get<float>(), place[1].get<float>()});
    }
    return slots;
}

std::vector<std::string> namesOf(const json& list) {
    if (!list.is_array() || list.empty()) throw Bad{"every nation needs a list of 'names'"};
    std::vector<std::string> names;
    for (const json& name : list) {
        if (!name.is_string()) throw Bad{"every name must be a text"};
        names.push_back(name.get<std::string>());
    }
    return names;
}

// A language's list names the same people: as many names, in the same order.
void readLocalNames(const json& node, Nation& nation) {
    if (!node.is_object()) throw Bad{"'localNames' must map each language to its names"};
    for (const auto& [language, list] : node.items()) {
        std::vector<std::string> names = namesOf(list);
        // Only the count can be checked. The order is up to whoever edits the file: entry i of
        // each language must be the same person as entry i of the plain names.
        if (names.size() != nation.names.size()) throw Bad{"the '" + language + "' names must be as many as the names"};
        nation.localNames[language] = std::move(names);
    }
}

void readNations(const json& list, std::array<Nation, 7>& nations) {
    if (!list.is_array() || list.size() != nations.size()) throw Bad{"'nations' must list the seven nations"};
    for (size_t i = 0; i < nations.size(); ++i) {
        const json& node = list[i];
        if (!node.is_object() || !node.contains("flag") || !node["flag"].is_string() || !node.contains("names"))
            throw Bad{"every nation needs a 'flag' picture and a list of 'names'"};
        Nation nation{node["flag"].get<std::string>(), namesOf(node["names"]), {}};
        // Runs after the nation has its plain names, because each language's list is measured
        // against their number.
        if (node.contains("localNames")) readLocalNames(node["localNames"], nation);
        nations[i] = std::move(nation);
    }
}

// Slopes and offsets may be negative, the spread and answerPercent may be 0, and the band width
// and the health and damage percentages start at 1.
battle::OpponentStrength strengthOf(const json& node) {
    if (!node.is_object()) throw Bad{"'opponentStrength' must be an object"};
    battle::OpponentStrength s;
    s.levelPerArmyLevel = signedOf(node, "levelPerArmyLevel", s.levelPerArmyLevel);
    s.levelOffset = signedOf(node, "levelOffset", s.levelOffset);
    s.difficultyPerBand = countOf(node, "difficultyPerBand", s.difficultyPerBand);
    s.levelPerBand = signedOf(node, "levelPerBand", s.levelPerBand);
    s.levelSpread = wholeOf(node, "levelSpread", s.levelSpread);
    s.healthPercent = countOf(node, "healthPercent", s.healthPercent);
    s.damagePercent = countOf(node, "damagePercent", s.damagePercent);
    s.answerPercent = wholeOf(node, "answerPercent", s.answerPercent);
    return s;
}

battle::RaidProgress progressOf(const json& node) {
    if (!node.is_object()) throw Bad{"'raidProgress' must be an object"};
    battle::RaidProgress p;
    p.complexityAtStart = signedOf(node, "complexityAtStart", p.complexityAtStart);
    p.complexityPerArmyLevel = signedOf(node, "complexityPerArmyLevel", p.complexityPerArmyLevel);
    p.complexityPerBand = signedOf(node, "complexityPerBand", p.complexityPerBand);
    p.difficultyPerBand = countOf(node, "difficultyPerBand", p.difficultyPerBand);
    p.spread = wholeOf(node, "spread", p.spread);
    return p;
}

BattleData fromJson(const json& root) {
    if (!root.is_object()) throw Bad{"the file must hold one object"};
    BattleData data;
    readSide(root, "player", data.player);
    readSide(root, "opponent", data.opponent);
    data.playerBaseHealth = countOf(root, "playerBaseHealth", data.playerBaseHealth);
    data.opponentBaseHealth = countOf(root, "opponentBaseHealth", data.opponentBaseHealth);
    // Without this key the slot list stays empty; likewise, without 'nations' the seven entries
    // have neither flag nor names.
    if (root.contains("raidSlots")) data.raidSlots = slotsOf(root["raidSlots"]);
    if (root.contains("nations")) readNations(root["nations"], data.nations);
    if (root.contains("opponentStrength")) data.opponentStrength = strengthOf(root["opponentStrength"]);
    if (root.contains("raidProgress")) data.raidProgress = progressOf(root["raidProgress"]);
    return data;
}
}  // namespace

// Turns "whom does this type beat" into "who beats this type". If type 1 has bonusAgainst 3,
// counters[2] becomes 1: the answer to type 3 is type 1. When two types share a target, the higher
// type wins because it is written last. Values of bonusAgainst must lie within 0 to 4, or the
// index leaves the array.
std::array<int, 4> countersOf(const std::array<UnitKind, 4>& side) {
    std::array<int, 4> counters{};
    for (int type = 1; type <= 4; ++type)
        if (int countered = side[static_cast<size_t>(type - 1)].bonusAgainst) counters[static_cast<size_t>(countered - 1)] = type;
    return counters;
}

// The key must match exactly, so "ru-RU" does not find "ru" and gets the plain names. The
// reference points into this nation and lives no longer than the list it refers to.
const std::vector<std::string>& Nation::namesIn(std::string_view language) const {
    auto local = localNames.find(language);
    return local != localNames.end() ? local->second : names;
}

BattleData readBattleData(const std::filesystem::path& file, std::ostream& report) {
    auto read = content::detail::readJson(file);
    if (auto* problem = std::get_if<content::LoadProblem>(&read)) {
        report << "dicewall: " << content::describe(*problem) << ", the fights use their defaults\n";
        return {};
    }
    try {
        return fromJson(std::get<content::detail::JsonDocument>(read).root);
    } catch (const Bad& bad) {
        report << "dicewall: " << file.string() << ": " << bad.what << ", the fights use their defaults\n";
    } catch (const json::exception& e) {
        // Catches what the JSON library itself throws during the conversion, so that it too ends
        // in a report and the defaults.
        report << "dicewall: " << file.string() << ": " << e.what() << ", the fights use their defaults\n";
    }
    // Reached after either handler; nothing read before the throw survives.
    return {};
}

BattleData battleData() { return readBattleData(content::assetsDir() / "battle.json", std::cerr); }

}  // namespace dw::scenes

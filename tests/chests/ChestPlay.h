#pragma once
// Helpers for the chest scene in scenario tests: entering it as a granting event does,
// waiting for the chest to be shown, stepping to a moment of its timetable, and card
// templates of the test's own.
#include <functional>
#include <string>
#include <vector>

#include "chests/CardReward.h"
#include "chests/CardRewardGold.h"
#include "chests/ChestOpener.h"
#include "support/Harness.h"

namespace dw::test {

/// Sets the chest number and loads the chest scene, as a boss claim or a purchase does.
inline void enterChests(Harness& h, int chest) {
    h.run("set LevelManager.chest " + std::to_string(chest));
    h.engine().loadScene("Chests");
    h.frames(1);
}

/// Runs frames until `done`, at most `seconds` of real time.
inline bool runUntil(Harness& h, const std::function<bool()>& done, double seconds = 30) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        if (done()) return true;
        h.frames(1);
    }
    return done();
}

/// Runs frames until game time reaches `gameSeconds`.
inline void runToGameTime(Harness& h, double gameSeconds) {
    while (h.engine().time() < gameSeconds) h.frames(1);
}

inline int cardsShown(Harness& h) { return std::stoi(h.read("tag:Card")); }

inline ChestOpener& opener(Harness& h, int chest) {
    engine::Object* object = h.scene().find("Chest" + std::to_string(chest));
    return *object->getComponent<ChestOpener>();
}

/// Registers a card template "name" that grants `gold` to the stored gold.
inline void registerGoldCard(Harness& h, const std::string& name, int gold) {
    h.engine().registerTemplate(name, [gold](engine::Scene& scene, engine::Object* parent) -> engine::Object& {
        engine::Object& card = scene.createObject("Card", parent);
        card.setTag("Card");
        card.addComponent<CardRewardGold>().amount = gold;
        return card;
    });
}

/// Every slot of chest `chest` draws from `templates` only.
inline void fillSlots(Harness& h, int chest, const std::vector<std::string>& templates) {
    for (auto& slot : opener(h, chest).cards) slot = templates;
}

}  // namespace dw::test

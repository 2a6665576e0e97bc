/*
 * Builds the two board objects the game creates by name, a die and a lighter carried copy without
 * weapons, and hands their builders to the engine. Each builder creates the object under the given
 * parent, adds its components and links the sprite to the logic component, so the sprite has to be
 * added first.
 */
#include "scenes/Templates.h"

#include "board/Item.h"
#include "platform/engine/Widgets.h"
#include "scenes/CampaignTemplates.h"
#include "scenes/MainScene.h"

namespace dw::scenes {

namespace {
engine::Object& buildDie(engine::Scene& scene, engine::Object* parent) {
    engine::Object& die = scene.createObject(kDieTemplate, parent);
    auto& item = die.addComponent<Item>();
    auto& sprite = die.addComponent<engine::SpriteRenderer>();
    sprite.size = {kCellSize * 0.82f, kCellSize * 0.82f};
    sprite.order = 1;
    item.visualRenderer = &sprite;
    addDieWeapons(die, item.weapons);
    return die;
}

engine::Object& buildCarriedDie(engine::Scene& scene, engine::Object* parent) {
    engine::Object& copy = scene.createObject(kCarriedDieTemplate, parent);
    auto& info = copy.addComponent<ItemInfo>();
    auto& sprite = copy.addComponent<engine::SpriteRenderer>();
    // At scale 2 this covers 0.9 of a cell, a little more than the 0.82 of the die itself.
    sprite.size = {kCellSize * 0.45f, kCellSize * 0.45f};  // drawn at scale 2
    sprite.order = 10;
    info.visualRenderer = &sprite;
    return copy;
}
}  // namespace

void registerBoardTemplates(engine::Engine& engine) {
    engine.registerTemplate(kDieTemplate, buildDie);
    engine.registerTemplate(kCarriedDieTemplate, buildCarriedDie);
    registerCampaignTemplates(engine);
}

}  // namespace dw::scenes

// The raid: the base of dice at the top, its wall behind it, the player's units coming on
// at the bottom.
#include "battle/AiSlots.h"
#include "battle/BattleResources.h"
#include "battle/SpawnArmy.h"
#include "battle/WallRaid.h"
#include "platform/engine/Physics.h"
#include "scenes/BattleTemplates.h"
#include "scenes/FightKit.h"
#include "scenes/FightScenes.h"
#include "scenes/RaidDice.h"

namespace dw::scenes {

namespace {
// Used twice: the wall stands at this height and every gun receives it as its wallY, so both move
// together when it changes.
constexpr float kWallY = 6.6f;

void buildWall(Scene& scene) {
    Object& wall = scene.createObject("RaidWall");
    wall.transform().localPosition = {0, kWallY, 0};
    // The collider is wider than the picture: 9.5 against 9.0 leaves 0.25 beyond each end.
    engine::Collider::box(wall, {9.5f, 0.4f}, true);
    auto& sprite = wall.addComponent<engine::SpriteRenderer>();
    sprite.picture = "wall";
    sprite.size = {9.0f, 0.4f};
    wall.addComponent<WallRaid>();
}

// Builds the die of every weapon in every slot up front and leaves them all inactive. Five slots
// would give 200 dice, each with a child object for its gun, so a new slot or weapon adds
// noticeably to the scene. An empty slot list leaves a base without children.
void buildBase(Scene& scene, const BattleData& data) {
    Object& base = scene.createObject("EnemyBase");
    auto& slots = base.addComponent<AiSlots>();
    slots.progress = data.raidProgress;
    int number = 0;
    for (engine::Vec2 at : data.raidSlots) {
        Object& slotObject = scene.createObject("Slot" + std::to_string(number++), &base);
        slotObject.transform().localPosition = {at.x, at.y, 0};
        auto& mark = slotObject.addComponent<engine::SpriteRenderer>();
        mark.picture = "cell";
        mark.size = {1.4f, 1.4f};
        auto& slot = slotObject.addComponent<AiActivation>();
        // Dice are pushed in ascending order with none skipped, so a die's position in
        // slot.weapons equals its weapon number.
        for (int weapon = 0; weapon < kRaidWeapons; ++weapon)
            slot.weapons.push_back(&buildRaidDie(scene, &slotObject, weapon, {0, 0}, kWallY));
        slots.ai.push_back(&slot);
    }
}
}  // namespace

// The two controller components share one object and are wired in stages: SpawnArmy gets its
// resources and spawners before the unit bar is built from it, and the resources get the bar's
// text, windows and sounds as each is made.
void buildRaid(Scene& scene, const BattleData& data) {
    buildArena(scene, "raidfield");
    buildWall(scene);
    buildBase(scene, data);

    Object& controller = scene.createObject(BattleResources::kObjectName);
    auto& resources = controller.addComponent<BattleResources>();
    auto& buttons = controller.addComponent<SpawnArmy>();
    buttons.battleResources = &resources;
    placeSpawners(scene, {&buttons.army1, &buttons.army2, &buttons.army3, &buttons.army4}, FightSide::RaidPlayer,
                  kPlayerSpawnY - 1.0f, "ArmySpawner");

    buildOpponentBar(scene, data);
    resources.energyBattleText = &buildUnitBar(scene, buttons, battle::kRaidCosts);
    ResultWindows windows = buildResultWindows(scene);  // last, so they lie over everything
    resources.winWindow = windows.victory;
    resources.loseWindow = windows.defeat;
    resources.winSound = windows.winSound;
    resources.loseSound = windows.loseSound;
}

}  // namespace dw::scenes

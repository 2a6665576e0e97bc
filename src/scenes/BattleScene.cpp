// The battle: the player's base at the bottom, the opponent's at the top, each side's
// units coming on in front of its base and walking at the other.
#include <memory>

#include "battle/PvpBattle.h"
#include "battle/PvpWinLose.h"
#include "battle/SpawnArmyBattle.h"
#include "battle/SpawnEnemyBattle.h"
#include "platform/character/Health.h"
#include "platform/character/HealthBar.h"
#include "platform/engine/Physics.h"
#include "scenes/BattleTemplates.h"
#include "scenes/FightKit.h"
#include "scenes/FightScenes.h"

namespace dw::scenes {

namespace {
constexpr float kPlayerBaseY = -5.2f;
constexpr float kOpponentBaseY = 5.7f;
constexpr engine::Vec2 kBaseSize{6.5f, 1.2f};

// Leaves the win or lose component to the caller, which needs the returned object for it. The
// layer decides which side's hits are meant for this base.
Object& buildBase(Scene& scene, std::string name, float y, int layer, std::int32_t health, std::string picture,
                  engine::Color bar) {
    Object& base = scene.createObject(std::move(name));
    base.setLayer(layer);
    base.transform().localPosition = {0, y, 0};
    engine::Collider::box(base, kBaseSize);
    auto& sprite = base.addComponent<engine::SpriteRenderer>();
    sprite.picture = std::move(picture);
    sprite.size = kBaseSize;
    base.addComponent<character::Health>().SetHealth(health);
    auto& healthBar = base.addComponent<character::HealthBar>();
    healthBar.size = {kBaseSize.x * 0.8f, 0.18f};
    // The bar goes on the edge that faces the field: 0.6 + 0.2 = 0.8 above the player's base, and
    // 0.8 below the opponent's, whose y is positive.
    healthBar.offset = {0, y > 0 ? -kBaseSize.y * 0.5f - 0.2f : kBaseSize.y * 0.5f + 0.2f};
    healthBar.fill = bar;
    return base;
}

}  // namespace

// The components point at each other directly, so the objects are created first and the links that
// need the result windows are set at the end.
void buildBattle(Scene& scene, const BattleData& data) {
    buildArena(scene, "battlefield");

    Object& playerBase = buildBase(scene, "PlayerBase", kPlayerBaseY, kPlayerSideLayer, data.playerBaseHealth, "basePlayer", {80, 210, 110, 255});
    auto& defeat = playerBase.addComponent<PvpWinLose>();
    Object& opponentBase = buildBase(scene, "OpponentBase", kOpponentBaseY, kOpponentSideLayer, data.opponentBaseHealth, "baseFoe", {230, 70, 70, 255});
    auto& victory = opponentBase.addComponent<PvpWinLose>();

    Object& controller = scene.createObject("BattleController");
    auto& energy = controller.addComponent<PvpBattle>();
    auto& buttons = controller.addComponent<SpawnArmyBattle>();
    buttons.pvpBattle = &energy;
    placeSpawners(scene, {&buttons.army1, &buttons.army2, &buttons.army3, &buttons.army4}, FightSide::Player, kPlayerSpawnY, "ArmySpawner");
    auto& opponent = scene.createObject("Opponent").addComponent<SpawnEnemyBattle>();
    opponent.strength = data.opponentStrength;
    // Built from the opponent's own units, so the entry for a player's type names the opponent's
    // type that has a bonus against it.
    opponent.counters = countersOf(data.opponent);
    placeSpawners(scene, {&opponent.army1, &opponent.army2, &opponent.army3, &opponent.army4}, FightSide::Opponent, kOpponentSpawnY,
                  "FoeSpawner");

    buildOpponentBar(scene, data);
    // The bar needs the spawn buttons already filled in, and gives back the text that the energy
    // component keeps a pointer to.
    energy.energyBattleText = &buildUnitBar(scene, buttons, battle::kBattleCosts);
    ResultWindows windows = buildResultWindows(scene);  // last, so they lie over everything
    // Only the player's base is marked. Each base also knows the other as its rival, and the
    // player's base carries the defeat window and sound, the opponent's the victory ones.
    defeat.playersBase = true;
    defeat.rival = &victory;
    victory.rival = &defeat;
    defeat.winLoseWindow = windows.defeat;
    defeat.winLoseSound = windows.loseSound;
    victory.winLoseWindow = windows.victory;
    victory.winLoseSound = windows.winSound;
}

void registerFightScenes(engine::Engine& engine) {
    // Read once, at registration: both scene builders share this copy however often a scene is
    // built, so a changed file shows only after registering again. The shared pointer keeps the
    // data alive inside the stored functions after this one returns.
    auto data = std::make_shared<const BattleData>(battleData());
    engine.registerScene("Battle", kBattleIndex, [data](Scene& scene) { buildBattle(scene, *data); });
    engine.registerScene("Raid", kRaidIndex, [data](Scene& scene) { buildRaid(scene, *data); });
    // A plain reference is enough here, since the templates copy the unit kinds they need.
    registerBattleTemplates(engine, *data);
}

}  // namespace dw::scenes

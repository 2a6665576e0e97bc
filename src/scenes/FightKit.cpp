/*
 * Assembles the parts that a fight's scene is made of: the ground with its camera and pool, the
 * spawners, the two bars and the result windows. Each function creates its objects in the given
 * scene and hands them back by pointer or reference, or writes them into a component's fields, and
 * the caller connects them to the fight. Buttons reach their operations through text of the form
 * "Component.Operation" and a target object, so that component has to sit on the target. Windows
 * and flags are made hidden and wait to be switched on.
 */
#include "scenes/FightKit.h"

#include <optional>
#include <string>

#include "battle/AdsRaid.h"
#include "battle/AiFlag.h"
#include "battle/UnitButtons.h"
#include "platform/character/Layers.h"
#include "platform/character/ObjectPool.h"
#include "platform/character/UnitSpawner.h"
#include "platform/content/Localisation.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "scenes/BattleTemplates.h"

namespace dw::scenes {

namespace {
constexpr Color kBarColor{16, 20, 34, 230};
constexpr Color kVideoColor{200, 120, 30, 255};
constexpr Color kMoreColor{120, 70, 200, 255};
// In order of army type, read at type - 1; the unit buttons take their captions from here, so the
// order must stay that of the types.
constexpr content::WordIDs kTypeWords[] = {content::WordIDs::Tiger, content::WordIDs::Serenity,
                                           content::WordIDs::Falcon, content::WordIDs::Prometheus};

/// What a claim pays, its amounts filled into the label in order ("+{} gold, +{} gems").
std::string pays(Scene& scene, std::string_view name, std::int32_t first, std::optional<std::int32_t> second = std::nullopt) {
    // Each call fills in one amount, so the order of the calls decides which number lands where:
    // "+{} gold, +{} gems" with 300 and 5 becomes "+300 gold, +{} gems" and then "+300 gold, +5
    // gems".
    std::string text = content::withValue(label(scene, name), std::to_string(first));
    return second ? content::withValue(std::move(text), std::to_string(*second)) : text;
}

/// A claim button with a line of what it pays beneath its label.
engine::Button& claimButton(Scene& scene, Object& window, const std::string& name, Rect rect, std::string label,
                            std::string pays, std::string binding, Object& target, Color color) {
    auto& button = makeButton(scene, &window, name, rect, std::move(label), std::move(binding), &target);
    button.color = color;
    // The line takes the lower part of the button, from 52 to 92 percent of its height: for a
    // button at y 410 and 84 high, from about 454 to 487. As a child of the button it is shown and
    // hidden with it.
    makeText(scene, &button.object(), name + "Pays", {rect.x, rect.y + rect.h * 0.52f, rect.w, rect.h * 0.4f}, std::move(pays), 18);
    return button;
}

// The title and line are placed in canvas coordinates, not relative to the window, and so are the
// claims added later. Moving the window means moving all of their rectangles as well.
Object& buildWindow(Scene& scene, const std::string& name, std::string title, std::string line, Color titleColor) {
    Object& window = makePanel(scene, nullptr, name, {40, 250, 460, 470}, kPopUpColor).object();
    auto& heading = makeText(scene, &window, name + "Title", {40, 276, 460, 60}, std::move(title), 46);
    heading.color = titleColor;
    makeText(scene, &window, name + "Line", {40, 346, 460, 40}, std::move(line), 24);
    window.setActive(false);
    joinPopUps(window);  // left only through its claims
    return window;
}
}  // namespace

void buildArena(Scene& scene, std::string picture) {
    scene.createObject("Main Camera").addComponent<engine::Camera>();
    character::keepProjectilesToTheirTargets(scene.physics());
    scene.createObject("Pool").addComponent<character::ObjectPool>();
    auto& field = scene.createObject("Arena").addComponent<engine::SpriteRenderer>();
    field.picture = std::move(picture);
    // Covers exactly what the camera shows, x -4.5 to 4.5 and y -8 to 8.
    field.size = {9, 16};
    field.order = -1;
}

// `spawners` holds the addresses of the caller's own pointer fields, and each is written through,
// so none may be null. Type 1 goes to the first entry and type 4 to the last.
void placeSpawners(Scene& scene, const std::array<character::UnitSpawner**, 4>& spawners, FightSide side, float y,
                   const std::string& prefix) {
    for (int type = 1; type <= 4; ++type) {
        Object& place = scene.createObject(prefix + std::to_string(type));
        // All four spawners of a side stand at the same point in the middle, x 0.
        place.transform().localPosition = {0, y, 0};
        auto& spawner = place.addComponent<character::UnitSpawner>();
        spawner.unitTemplate = unitTemplate(side, type);
        spawner.spread = 0.45f;
        *spawners[static_cast<size_t>(type - 1)] = &spawner;
    }
}

void buildOpponentBar(Scene& scene, const BattleData& data) {
    Object& bar = makePanel(scene, nullptr, "OpponentBar", {0, 0, 540, 64}, kBarColor).object();
    auto& identity = bar.addComponent<AiFlag>();
    for (int n = 0; n < AiFlag::kNations; ++n) {
        const Nation& nation = data.nations[static_cast<size_t>(n)];
        // The flags lie on top of each other in the same rectangle and all start hidden, so just
        // one should be switched on at a time.
        Object& flag = makeImage(scene, &bar, "Flag" + std::to_string(n), {14, 10, 66, 44}, nation.flag).object();
        flag.setActive(false);
        identity.flags[static_cast<size_t>(n)] = &flag;
    }
    // The position in this list is the nation's index in `data.nations`, and `flags` uses the same
    // index. Reordering one of them alone would pair a flag with another nation's names; a further
    // nation needs an entry here too.
    std::vector<std::string>* lists[] = {&identity.chinaNames, &identity.germanyNames, &identity.rusNames, &identity.ukrNames,
                                         &identity.jpnNames, &identity.korNames, &identity.engNames};
    const content::Localisation* words = scene.engine().services().localisation;
    // Without a localisation service the names are taken for English.
    const std::string language = words ? words->language() : "en";
    for (int n = 0; n < AiFlag::kNations; ++n) *lists[n] = data.nations[static_cast<size_t>(n)].namesIn(language);
    identity.textName = &makeText(scene, &bar, "OpponentName", {92, 12, 330, 40}, "", 28, engine::Text::Align::Left);
    makeText(scene, &bar, "Versus", {420, 12, 106, 40}, label(scene, "Versus"), 30, engine::Text::Align::Right).color = {240, 90, 90, 255};
}

// Fills `buttons.buttons` by type - 1 and prints each price once from `costs`; a later change of a
// price would not reach these labels.
engine::Text& buildUnitBar(Scene& scene, UnitButtons& buttons, const std::array<std::int32_t, 4>& costs) {
    Object& bar = makePanel(scene, nullptr, "UnitBar", {0, 816, 540, 144}, kBarColor).object();
    makeImage(scene, &bar, "EnergyIcon", {206, 822, 34, 34}, "energy");
    auto& energy = makeText(scene, &bar, "EnergyBattleText", {244, 818, 120, 40}, "0", 32, engine::Text::Align::Left);
    for (int type = 1; type <= 4; ++type) {
        std::string name = "UnitButton" + std::to_string(type);
        // Buttons are 125 wide at a step of 131, leaving gaps of 6: they start at 10, 141, 272 and
        // 403, and the last ends at 528 of 540.
        Rect rect{10 + static_cast<float>(type - 1) * 131, 864, 125, 88};
        // The component's own type name goes into the binding, so the same bar serves any kind of
        // UnitButtons that offers SpawnArmy1 to SpawnArmy4.
        auto& button = makeButton(scene, &bar, name, rect, wordOf(scene, kTypeWords[type - 1]),
                                  std::string(buttons.typeName()) + ".SpawnArmy" + std::to_string(type), &buttons.object());
        button.captionGroup = "UnitButtons";  // four names at four sizes look like a fault
        makeImage(scene, &button.object(), name + "EnergyIcon", {rect.x + 34, rect.y + 50, 24, 24}, "energy");
        makeText(scene, &button.object(), name + "Cost", {rect.x + 60, rect.y + 46, 50, 32},
                 std::to_string(costs[static_cast<size_t>(type - 1)]), 24, engine::Text::Align::Left);
        buttons.buttons[static_cast<size_t>(type - 1)] = &button;
    }
    return energy;
}

// The claims' component sits on an object of its own rather than on a window, so it stays active
// while both windows are hidden. The printed rewards are read from AdsRaid's constants, so the
// labels follow when those change.
ResultWindows buildResultWindows(Scene& scene) {
    Object& claims = scene.createObject("Results");
    auto& ads = claims.addComponent<AdsRaid>();
    ResultWindows windows;
    windows.winSound = &makeSound(scene, "win");
    windows.loseSound = &makeSound(scene, "lose");

    Object& victory = buildWindow(scene, "VictoryWindow", label(scene, "Victory"), label(scene, "EnemyBaseFallen"), {255, 214, 70, 255});
    claimButton(scene, victory, "WinClaim", {80, 410, 380, 84}, label(scene, "Claim"), pays(scene, "PaysGemsSilverChest", AdsRaid::kClaimGems),
                "AdsRaid.WinClaim", claims, kClaimColor);
    claimButton(scene, victory, "WinVideo", {80, 506, 380, 84}, label(scene, "WatchVideo"),
                pays(scene, "PaysGemsEpicChest", AdsRaid::kVideoWinGems), "AdsRaid.WinRewardedVideo", claims, kVideoColor);
    // In each window only the third, multiplied claim is put under an allowance; the first two are
    // plain buttons.
    underAllowance(scene,
                   claimButton(scene, victory, "WinClaimX3", {80, 602, 380, 84}, label(scene, "ClaimX3"),
                               pays(scene, "PaysGemsMagicChest", AdsRaid::kTripleGems), "AdsRaid.WinClaimX3", claims, kMoreColor),
                   Allowance::WinClaimX3);
    windows.victory = &victory;

    Object& defeat = buildWindow(scene, "DefeatWindow", label(scene, "Defeat"), label(scene, "ArmyFallen"), {240, 90, 90, 255});
    // This claim pays nothing, so its second line is a fixed label instead of filled-in amounts.
    claimButton(scene, defeat, "LoseClaim", {80, 410, 380, 84}, label(scene, "Continue"), label(scene, "NoReward"), "AdsRaid.LoseClaim",
                claims, kClaimColor);
    claimButton(scene, defeat, "LoseVideo", {80, 506, 380, 84}, label(scene, "WatchVideo"),
                pays(scene, "PaysGoldGems", AdsRaid::kVideoGold, AdsRaid::kVideoGems), "AdsRaid.LoseRewardedVideo", claims, kVideoColor);
    underAllowance(scene,
                   claimButton(scene, defeat, "LoseClaimX2", {80, 602, 380, 84}, label(scene, "ClaimX2"),
                               pays(scene, "PaysGoldGems", AdsRaid::kDoubleGold, AdsRaid::kDoubleGems), "AdsRaid.LoseRewardX2", claims, kMoreColor),
                   Allowance::LoseRewardX2);
    windows.defeat = &defeat;
    // AdsRaid is given the defeat window but not the victory window, which goes to the caller
    // alone.
    ads.defeatWindow = &defeat;

    Object& notAds = makePanel(scene, nullptr, "NotAds", {90, 440, 360, 90}, {60, 20, 24, 245}).object();
    makeText(scene, &notAds, "NotAdsText", {104, 440, 332, 90}, label(scene, "NoVideoNow"), 24);
    notAds.setActive(false);
    joinPopUps(notAds);  // it closes by itself
    ads.notAds = &notAds;
    return windows;
}

}  // namespace dw::scenes

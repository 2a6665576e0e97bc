/*
 * Runs the six missions: their rewards and targets follow from the mission level, their progress
 * from the shared counters. Awake restores level and XP and fills the rewards and targets, and
 * start then paints the rows. A claim passes through MissionCompleted, which checks it, adds a
 * star and pays. Whether a target was reached is carried by the go button: RefreshMissions hides
 * it and claimable reads that, so a refresh must come between reaching a target and claiming it.
 * AddXp opens the next round of claims.
 */
#include "missions/MissionManager.h"

#include <algorithm>

#include "core/ChestGrant.h"
#include "core/PopUpOpen.h"
#include "core/ResourcesController.h"
#include "core/SaveKeys.h"
#include "missions/MissionController.h"
#include "missions/MissionStars.h"
#include "platform/content/Localisation.h"
#include "platform/content/XPComponent.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Widgets.h"

namespace dw {

namespace {

using content::WordIDs;

// One row binds a mission's tables, title words and kind of payment. The payment follows pays, not
// the table's name: mission 2 reads its amount from "goldMission2" but pays energy.
struct MissionRule {
    const char* rewardTable;  ///< also the name of the reward's field
    const char* rewardLabel;
    const char* targetTable;
    WordIDs verb, noun;
    MissionManager::Pays pays;
};

// Mission n is kRules[n - 1]; the tables are named after the fields they fill.
constexpr std::array<MissionRule, MissionManager::kMissions> kRules{{
    {"gemMission1", "gemText1", "targetMission1", WordIDs::Destroy, WordIDs::enemies, MissionManager::Pays::Gems},
    {"goldMission2", "goldText2", "targetMission2", WordIDs::Destroy, WordIDs::bosses, MissionManager::Pays::Energy},
    {"chestMission3", "chestText3", "targetMission3", WordIDs::Build, WordIDs::dices, MissionManager::Pays::SilverChest},
    {"gemMission4", "gemText4", "targetMission4", WordIDs::Merge, WordIDs::dices, MissionManager::Pays::Gems},
    {"goldMission5", "goldText5", "targetMission5", WordIDs::Collect, WordIDs::Gold, MissionManager::Pays::Gold},
    {"chestMission6", "chestText6", "targetMission6", WordIDs::Collect, WordIDs::Gems, MissionManager::Pays::EpicChest},
}};

// Chest numbers passed to grantChest; chestOf keeps 0 for missions that pay no chest.
constexpr int kSilverChest = 2;
constexpr int kEpicChest = 3;

void setShown(engine::Object* object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace

// Returns a reference into the shared state, so a write through it changes the live counter.
// Numbers out of range are clamped: 0 gives counter 1 and 9 gives counter 6.
store::GuardedInt& MissionManager::counterOf(int n) {
    auto& m = gameState(engine()).MissionController;
    const std::array<store::GuardedInt*, kMissions> counters{&m.currentValue1, &m.currentValue2, &m.currentValue3,
                                                             &m.currentValue4, &m.currentValue5, &m.currentValue6};
    return *counters[static_cast<std::size_t>(std::clamp(n, 1, kMissions) - 1)];
}

// Unlike counterOf, this doesn't clamp: n must be 1 to kMissions, or the index leaves the table.
MissionManager::Pays MissionManager::paysOf(int n) { return kRules[static_cast<std::size_t>(n - 1)].pays; }

int MissionManager::chestOf(int n) {
    switch (paysOf(n)) {
        case Pays::SilverChest: return kSilverChest;
        case Pays::EpicChest: return kEpicChest;
        default: return 0;
    }
}

// Looks for the stars component on this same object. The result can be null, in which case a claim
// still pays but adds no star.
MissionStars* MissionManager::stars() const { return object().getComponent<MissionStars>(); }

// Raises the level by at most one per call. XP is compared, not spent, so the thresholds are
// running totals: if level 1 needs 3 and level 2 needs 7, an XP of 3 gives level 2 and the next
// rise comes at 7.
void MissionManager::CheckLevel() {
    if (!XPComponent) return;
    if (XPComponent->GetValue("XP", missionLevel) <= static_cast<double>(missionXP.get())) ++missionLevel;
}

void MissionManager::RefreshXP() {
    // The level is settled first, so the rewards and targets below are read for the new level and
    // not the one just left.
    CheckLevel();
    if (XPComponent)
        for (std::size_t i = 0; i < kRules.size(); ++i) {
            missions[i].reward = XPComponent->GetInt(kRules[i].rewardTable, missionLevel);
            missions[i].target = XPComponent->GetInt(kRules[i].targetTable, missionLevel);
        }
    auto& store = engine().guardedPrefs();
    keys::missionLevel.write(store, missionLevel);
    keys::missionXP.write(store, missionXP);
}

// NullAllMissions must run last: RefreshMissions hides the rows still stored as completed and the
// go buttons of reached targets, and the reset then clears the marks and shows them all again. The
// progress counters aren't touched here; MissionController::NullAllProgress clears those.
void MissionManager::AddXp() {
    ++missionXP;
    RefreshXP();
    RefreshMissions();
    NullAllMissions();
}

// Builds verb, target and noun, in that order, from the target RefreshXP has filled in. With a
// localisation service the noun is chosen to suit the number; without one, the bare word names are
// used.
std::string MissionManager::titleOf(int n) const {
    const MissionRule& rule = kRules[static_cast<std::size_t>(n - 1)];
    const content::Localisation* words = engine().services().localisation;
    const std::int32_t target = missions[static_cast<std::size_t>(n - 1)].target.get();
    const std::string_view noun = content::wordName(rule.noun);
    if (!words) return std::string(content::wordName(rule.verb)) + " " + std::to_string(target) + " " + std::string(noun);
    return words->text(rule.verb) + " " + std::to_string(target) + " " + words->counted(noun, target);
}

void MissionManager::RefreshMissions() {
    RefreshBoolMissions();
    for (int n = 1; n <= kMissions; ++n) {
        Mission& mission = missions[static_cast<std::size_t>(n - 1)];
        if (mission.rewardText) mission.rewardText->text = std::to_string(mission.reward.get());
        if (mission.title) mission.title->text = titleOf(n);
        const std::int32_t counter = counterOf(n).get(), target = mission.target.get();
        if (mission.progressText) mission.progressText->text = std::to_string(counter) + "/" + std::to_string(target);
        // The bar and the go button tell the same: full exactly when the target is reached
        // (a target of 0 or less, a broken table, counts as reached).
        const bool reached = target <= 0 || counter >= target;
        // Example: 30 of 40 gives 0.75. The cap at kAlmostFull matters because float division can
        // round up to 1 short of the target, as with 99999999 of 100000000. A target of 0 or less
        // skips the division.
        const float progress = target > 0 ? static_cast<float>(counter) / static_cast<float>(target) : 1.0f;
        if (mission.bar) mission.bar->value = reached ? 1.0f : std::clamp(progress, 0.0f, kAlmostFull);
        // Works one way only: a hidden go button comes back through NullAllMissions, not through a
        // later refresh.
        if (reached) setShown(mission.goButton, false);
    }
}

void MissionManager::RefreshBoolMissions() {
    auto& store = engine().guardedPrefs();
    for (int n = 1; n <= kMissions; ++n) {
        Mission& mission = missions[static_cast<std::size_t>(n - 1)];
        // The store decides: the mark in memory is overwritten on each refresh, so a change to it
        // must also be written to the store, as pay and NullAllMissions do.
        mission.completed = keys::MissionCompleted.read(store, n);
        if (mission.completed) setShown(mission.row, false);
    }
}

void MissionManager::NullAllMissions() {
    auto& store = engine().guardedPrefs();
    for (int n = 1; n <= kMissions; ++n) {
        Mission& mission = missions[static_cast<std::size_t>(n - 1)];
        mission.completed = false;
        keys::MissionCompleted.write(store, n, false);
        setShown(mission.row, true);
        setShown(mission.goButton, true);
    }
}

bool MissionManager::claimable(const Mission& mission) const {
    // The counter isn't compared with the target again here. A mission without a go button can't
    // be claimed, since nothing records that it was reached.
    const bool reached = mission.goButton ? !mission.goButton->activeSelf() : false;
    return reached && !mission.completed;
}

void MissionManager::MissionCompleted(int n) {
    // This check keeps n - 1 inside the arrays for everything the claim calls next, including
    // paysOf.
    if (n < 1 || n > kMissions) return;
    Mission& mission = missions[static_cast<std::size_t>(n - 1)];
    // An unreached target and a mission already paid are refused alike, with the error sound and
    // no change.
    if (!claimable(mission)) {
        if (soundError) soundError->play();
        return;
    }
    if (MissionStars* s = stars()) s->AddStar();
    pay(n, mission);
}

void MissionManager::pay(int n, Mission& mission) {
    auto& store = engine().guardedPrefs();
    const Pays pays = paysOf(n);
    if (pays == Pays::Gems) gameState(engine()).ResourcesController.gem += mission.reward.get();
    if (pays == Pays::Gold) gameState(engine()).ResourcesController.gold += mission.reward.get();
    if (pays == Pays::Gems || pays == Pays::Gold) {
        // Sent after the balance has changed, because the receiver stores what the shared state
        // holds at that moment.
        if (resourcesController) resourcesController->object().sendMessage(ResourcesController::kSaveMessage);
    }
    if (pays == Pays::Energy) {
        gameState(engine()).PvPManager.energy += mission.reward.get();
        // Energy isn't among the balances ResourcesController saves, so it is written here under
        // its own key.
        keys::Energy.write(store, gameState(engine()).PvPManager.energy);
    }
    // The mission is closed in memory and in the store before any chest is granted, so a repeated
    // claim fails in claimable.
    mission.completed = true;
    keys::MissionCompleted.write(store, n, true);
    setShown(mission.row, false);
    if (const int chest = chestOf(n)) grantChest(engine(), chest);
}

// Refreshing first means the panel appears with current numbers, and missions completed since the
// last refresh become claimable.
void MissionManager::Open() {
    RefreshMissions();
    if (panelOpener) panelOpener->OpenMenu();
}

// Leaves the panel for the board; CloseMenu also sets the game running again.
void MissionManager::Go() {
    if (panelOpener) panelOpener->CloseMenu();
}

void MissionManager::awake() {
    auto& store = engine().guardedPrefs();
    missionLevel = keys::missionLevel.read(store);
    missionXP = keys::missionXP.read(store);
    // Must follow both reads: RefreshXP writes level and XP back, and would otherwise replace the
    // saved values with the fields' initial ones.
    RefreshXP();
}

void MissionManager::start() { RefreshMissions(); }

void MissionManager::reflect(engine::Reflection& r) {
    r.field("missionLevel", &missionLevel);
    r.field("missionXP", &missionXP);
    r.field("soundError", &soundError);
    for (int n = 1; n <= kMissions; ++n) {
        Mission& m = missions[static_cast<std::size_t>(n - 1)];
        const std::string number = std::to_string(n);
        const MissionRule& rule = kRules[static_cast<std::size_t>(n - 1)];
        r.field(rule.rewardTable, &m.reward);
        r.field(rule.rewardLabel, &m.rewardText);
        r.field("targetMission" + number, &m.target);
        r.field("mission" + number, &m.completed);
        r.field("targetTitle" + number, &m.title);
        r.field("scrollbar" + number, &m.bar);
        r.field("progressText" + number, &m.progressText);
        r.field("goButton" + number, &m.goButton);
        r.field("missionObj" + number, &m.row);
        // Captures n by value, so each operation keeps its own mission number after the loop ends:
        // "Mission3Completed" claims mission 3.
        r.operation("Mission" + number + "Completed", [this, n] { MissionCompleted(n); });
    }
    r.operation("RefreshXP", [this] { RefreshXP(); });
    r.operation("CheckLevel", [this] { CheckLevel(); });
    r.operation("AddXp", [this] { AddXp(); });
    r.operation("RefreshMissions", [this] { RefreshMissions(); });
    r.operation("RefreshBoolMissions", [this] { RefreshBoolMissions(); });
    r.operation("NullAllMissions", [this] { NullAllMissions(); });
    r.operation("Open", [this] { Open(); });
    r.operation("Go", [this] { Go(); });
    r.sends(std::string(ResourcesController::kSaveMessage), std::string(ResourcesController::kTypeName));  // a paid reward is saved at once
}

}  // namespace dw

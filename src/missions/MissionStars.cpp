#include "missions/MissionStars.h"

#include <algorithm>

#include "core/Allowances.h"
#include "core/ChestGrant.h"
#include "core/SaveKeys.h"
#include "missions/MissionController.h"
#include "missions/MissionManager.h"
#include "platform/content/Localisation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Widgets.h"

namespace dw {

namespace {

void setPressable(engine::Button* button, bool pressable) {
    if (button) button->interactable = pressable;
}
}  // namespace

MissionManager* MissionStars::missions() const { return object().getComponent<MissionManager>(); }

void MissionStars::AllStars() {
    setPressable(reward1, false);
    setPressable(reward2, false);
}

void MissionStars::RefreshStars() {
    AllStars();
    if (sliderReward) sliderReward->value = static_cast<float>(gameState(engine()).MissionStars.stars.get());
    if (gameState(engine()).MissionStars.stars >= kFirstRewardStars) setPressable(reward1, !rewardOpen1);
    if (gameState(engine()).MissionStars.stars == kSecondRewardStars) setPressable(reward2, !rewardOpen2);
}

void MissionStars::AddStar() {
    ++gameState(engine()).MissionStars.stars;
    keys::MissionStars.write(engine().guardedPrefs(), gameState(engine()).MissionStars.stars);
    RefreshStars();
}

// Each star chest opens once per cycle, and only with its stars: a press that is not
// offered opens nothing.
void MissionStars::OpenReward1() {
    if (gameState(engine()).MissionStars.stars < kFirstRewardStars || rewardOpen1) return;
    rewardOpen1 = true;
    keys::rewardOpen.write(engine().guardedPrefs(), 1, true);
    setPressable(reward1, false);
    grantChest(engine(), kFirstRewardChest);
}

void MissionStars::OpenReward2() {
    if (gameState(engine()).MissionStars.stars != kSecondRewardStars || rewardOpen2) return;
    rewardOpen2 = true;
    keys::rewardOpen.write(engine().guardedPrefs(), 2, true);
    setPressable(reward2, false);
    grantChest(engine(), kSecondRewardChest);
}

// Clears the opened flags for a new cycle but leaves the buttons alone; RefreshStars brings those
// in line.
void MissionStars::CloseAllReward() {
    rewardOpen1 = false;
    rewardOpen2 = false;
    keys::rewardOpen.write(engine().guardedPrefs(), 1, false);
    keys::rewardOpen.write(engine().guardedPrefs(), 2, false);
}

std::string MissionStars::countdownText(std::int32_t seconds) {
    // 3725 seconds gives 1:2:5. Hours wrap at 24, so a full day of 86400 reads 0:0:0.
    const std::int32_t hours = seconds / 3600 % 24, minutes = seconds / 60 % 60, rest = seconds % 60;
    return std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(rest);
}

void MissionStars::showNoInternet() {
    if (!timerText) return;
    timerText->color = kNoInternetColor;
    timerText->text = content::labelIn(engine().services().localisation, "NoInternet");
}

void MissionStars::Timer() {
    if (gameState(engine()).IncomeOffline.errorRT) showNoInternet();
    auto now = web::parseTimeText(realTime);
    if (!now) return;  // not a time: this tick is skipped
    // No start stored, or one that is not a time, is a new game's: its cycle is long over,
    // whatever the server time. A start later than the server time by more than a whole
    // cycle was written by a wrong clock: waiting for it would stop the missions until that
    // day, so a new cycle begins.
    auto start = web::parseTimeText(startTime);
    if (!start || *start - *now > coolDown) {
        dailyReset();
        return;
    }
    if (tsInt <= coolDown) {
        dt = *now - *start;
        const std::int64_t gone = std::clamp<std::int64_t>(dt, INT32_MIN / 2, INT32_MAX / 2);
        tsInt = static_cast<std::int32_t>(gone);
        countDown = static_cast<std::int32_t>(std::clamp<std::int64_t>(coolDown - gone, INT32_MIN / 2, INT32_MAX / 2));
    }
    tsInt = std::clamp(tsInt, 0, coolDown);
    if (countDown >= 0) {
        timer = countdownText(countDown);
        if (timerText) {
            timerText->text = timer;
            timerText->color = kTimerColor;
        }
        if (countDown > 0) return;
    }
    dailyReset();
}

void MissionStars::dailyReset() {
    countDown = kResetCountDown;
    StartTime();
    if (MissionManager* manager = missions()) manager->AddXp();
    auto& store = engine().guardedPrefs();
    auto& state = gameState(engine());
    state.MissionStars.stars = 0;
    keys::MissionStars.write(store, state.MissionStars.stars);
    RefreshStars();
    CloseAllReward();
    MissionController::NullAllProgress(state.MissionController, store);
    if (MissionManager* manager = missions()) manager->RefreshMissions();
    MissionController::SaveProgress(state.MissionController, store);
    state.MobileAds.adsEnergy = 0;
    keys::adsEnergy.write(store, state.MobileAds.adsEnergy);
    renewAllowances(engine());
}

void MissionStars::RealTime() { startSequence(TickLoop()); }

engine::Sequence MissionStars::TickLoop() {
    for (;;) {
        co_await engine::waitRealSeconds(kTickSeconds);
        realTime = gameState(engine()).IncomeOffline.realTime.value_or("");
        if (gameState(engine()).IncomeOffline.errorRT) {
            showNoInternet();
            continue;
        }
        co_await engine::waitRealSeconds(kTimerDelay);
        Timer();
    }
}

// Written in the frame of the reset that calls it, so the reset and its new start reach
// the save together: a restart in between would otherwise reset once more.
void MissionStars::StartTime() {
    if (!gameState(engine()).IncomeOffline.realTime) return;
    startTime = *gameState(engine()).IncomeOffline.realTime;
    keys::StartTimeMissions.write(engine().prefs(), startTime);
}

void MissionStars::awake() { coolDown = engine().services().missionCycleSeconds; }

void MissionStars::start() {
    auto& store = engine().guardedPrefs();
    gameState(engine()).MissionStars.stars = keys::MissionStars.read(store);
    rewardOpen1 = keys::rewardOpen.read(store, 1);
    rewardOpen2 = keys::rewardOpen.read(store, 2);
    startTime = store::TextKey{keys::StartTimeMissions.name, ""}.read(engine().prefs());
    RefreshStars();
}

void MissionStars::onEnable() { RealTime(); }

void MissionStars::reflect(engine::Reflection& r) {
    r.field("rewardOpen1", &rewardOpen1);
    r.field("rewardOpen2", &rewardOpen2);
    r.field("startTime", &startTime);
    r.field("realTime", &realTime);
    r.field("format", &format);
    r.field("coolDown", &coolDown);
    r.field("dt", &dt);
    r.field("tsInt", &tsInt);
    r.field("countDown", &countDown);
    r.field("timer", &timer);
    r.field("timerText", &timerText);
    r.field("sliderReward", &sliderReward);
    r.operation("AddStar", [this] { AddStar(); });
    r.operation("RefreshStars", [this] { RefreshStars(); });
    r.operation("AllStars", [this] { AllStars(); });
    r.operation("OpenReward1", [this] { OpenReward1(); });
    r.operation("OpenReward2", [this] { OpenReward2(); });
    r.operation("CloseAllReward", [this] { CloseAllReward(); });
    r.operation("Timer", [this] { Timer(); });
    r.operation("RealTime", [this] { RealTime(); });
    r.operation("StartTime", [this] { StartTime(); });
}

}  // namespace dw

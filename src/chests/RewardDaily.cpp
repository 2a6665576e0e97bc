/*
 * Feeds claimed daily prizes into the energy balance. Enabling subscribes to the calendar, whose
 * calls bring a day number; the handler looks up that day's prize and adds its amount. The
 * subscription number is kept so that disabling can end the same subscription.
 */
#include "chests/RewardDaily.h"

#include <iostream>

#include "core/SaveKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/DailyPrizes.h"

namespace dw {

void RewardDaily::Open() {
    if (reward) reward->setActive(true);
}

void RewardDaily::OnClaimPrizeDailyRewards(std::int32_t day) {
    services::DailyPrizes* calendar = engine().services().dailyPrizes;
    if (!calendar) return;
    // A day without a prize leaves both the balance and the store as they were.
    auto prize = calendar->prizeOf(day);
    if (!prize) return;
    std::clog << "Daily prize: " << prize->unit << std::endl;
    std::clog << "Daily prize amount: " << prize->amount << std::endl;
    // Memory is raised first and the store then takes the new sum, so both hold the same energy
    // afterwards.
    gameState(engine()).PvPManager.energy += prize->amount;
    keys::Energy.write(engine().guardedPrefs(), gameState(engine()).PvPManager.energy);
}

void RewardDaily::onEnable() {
    if (services::DailyPrizes* calendar = engine().services().dailyPrizes)
        subscription_ = calendar->subscribe([this](std::int32_t day) { OnClaimPrizeDailyRewards(day); });
}

// The calendar may be gone already when the game shuts down; then there is nothing to leave.
void RewardDaily::onDisable() {
    services::DailyPrizes* calendar = engine().services().dailyPrizes;
    if (calendar && subscription_) calendar->unsubscribe(subscription_);
    // Back to 0, which stands for no subscription, so a second disable does not unsubscribe the
    // same number again.
    subscription_ = 0;
}

void RewardDaily::reflect(engine::Reflection& r) {
    r.field("reward", &reward);
    r.operation("Open", [this] { Open(); });
    r.operationInt("OnClaimPrizeDailyRewards", [this](std::int32_t day) { OnClaimPrizeDailyRewards(day); });
}

}  // namespace dw

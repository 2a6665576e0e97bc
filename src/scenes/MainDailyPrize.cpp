// The daily prize of the main scene: a HUD button opens the calendar's panel (seven days,
// the claimed ones, today's and those to come); a claimed prize becomes energy through
// RewardDaily, which sits on an always-active object so it hears every claim.
#include "chests/RewardDaily.h"
#include "core/GameState.h"
#include "core/PopUpOpen.h"
#include "platform/content/Localisation.h"
#include "platform/engine/Engine.h"
#include "platform/services/DailyPrizePanel.h"
#include "platform/services/DailyPrizes.h"
#include "scenes/MainScene.h"
#include "scenes/SceneKit.h"

namespace dw::scenes {

namespace {
// Four cells and three gaps take 4 * 106 + 3 * 10 = 454 pixels, which fits the 500 pixel box.
constexpr float kCellWidth = 106, kCellHeight = 150, kCellGap = 10;

// Lays seven days out as a row of four and a centred row of three. The first row starts at x (540
// - 424 - 30) / 2 = 43, the second at (540 - 318 - 20) / 2 = 101. Index 5 is row 1, column 1, so
// it lands at x 217, y 490.
Rect cellRect(std::size_t index) {
    const std::size_t row = index / 4, column = index % 4;
    const float columns = row == 0 ? 4 : 3;
    const float left = (540 - columns * kCellWidth - (columns - 1) * kCellGap) / 2;
    return {left + static_cast<float>(column) * (kCellWidth + kCellGap), 330 + static_cast<float>(row) * (kCellHeight + kCellGap),
            kCellWidth, kCellHeight};
}
}  // namespace

void buildDailyPrize(Scene& scene, MainSceneParts& parts) {
    Object& holder = scene.createObject("DailyReward");
    auto& reward = holder.addComponent<RewardDaily>();

    Object& panel = makePanel(scene, nullptr, "DailyRewardPanel", {0, 0, 540, 960}, {0, 0, 0, 150}).object();
    makePanel(scene, &panel, "DailyRewardBox", {20, 236, 500, 500}, kPopUpColor);
    makeText(scene, &panel, "DailyRewardTitle", {20, 252, 500, 44}, label(scene, "DailyPrize"), 32);
    panel.addComponent<StopsGameWhileShown>();  // it covers the board
    auto& calendar = panel.addComponent<services::DailyPrizePanel>();
    calendar.claimedText = label(scene, "PrizeClaimed");
    calendar.todayText = label(scene, "PrizeToday");
    calendar.comingText = label(scene, "PrizeLocked");
    // Asked on each call, not once at build time. While the time lookup is in error the calendar
    // gets an empty optional instead of a stale realTime.
    calendar.serverTime = [&offline = gameState(scene.engine()).IncomeOffline] {
        return offline.errorRT ? std::optional<std::string>{} : offline.realTime;
    };
    // Without the prize service the panel is still built, but with no day cells. The loop stops at
    // seven because cellRect has room for no more: index 7 would start at x 449 and end at 555,
    // past the 540 pixel width.
    if (const services::DailyPrizes* prizes = scene.engine().services().dailyPrizes)
        for (std::size_t i = 0; i < prizes->prizes().size() && i < 7; ++i) {
            const Rect r = cellRect(i);
            const std::string name = "DailyPrizeDay" + std::to_string(i + 1);
            auto& cell = makePanel(scene, &panel, name, r);
            makeText(scene, &cell.object(), name + "Title", {r.x, r.y + 6, r.w, 28}, content::withValue(label(scene, "DayNumber"), std::to_string(i + 1)), 22);
            makeImage(scene, &cell.object(), name + "Picture", {r.x + r.w / 2 - 20, r.y + 38, 40, 40}, prizes->prizes()[i].picture);
            makeText(scene, &cell.object(), name + "Amount", {r.x, r.y + 82, r.w, 30}, std::to_string(prizes->prizes()[i].amount), 24);
            auto& state = makeText(scene, &cell.object(), name + "State", {r.x, r.y + 114, r.w, 28}, "", 18);
            // Cells are added in prize order, so days[i] shows prize i, while the names and titles
            // count from 1.
            calendar.days.push_back({&cell, &state});
        }
    calendar.claimButton = &makeButton(scene, &panel, "DailyPrizeClaim", {90, 660, 170, 60}, label(scene, "Claim"), "DailyPrizePanel.Claim", &panel);
    calendar.claimButton->color = kClaimColor;
    joinPopUps(panel, &makeButton(scene, &panel, "DailyPrizeClose", {280, 660, 170, 60}, label(scene, "Close"), "DailyPrizePanel.Close", &panel));
    // Hidden once its contents are in place; the HUD button is what brings it up.
    panel.setActive(false);
    reward.reward = &panel;

    // The button targets the holder rather than the panel, since the panel starts inactive and the
    // component that opens it lives on the holder. Claim and Close go to the panel's own component
    // instead.
    auto& open = makeButton(scene, parts.hud, "DailyRewardButton", {456, 104, 78, 76}, "", "RewardDaily.Open", &holder);
    makeImage(scene, &open.object(), "DailyRewardButtonPicture", {477, 110, 36, 36}, "energy");
    makeText(scene, &open.object(), "DailyRewardButtonCaption", {456, 146, 78, 24}, label(scene, "DailyPrizeButton"), 18);
}

}  // namespace dw::scenes

/*
 * Builds two pop-up panels, the player's own records and a request for a rating, and registers
 * them as templates under the names the services use. Each panel carries a ServicePanel component,
 * and its buttons target that same object with bindings that name the component's operations. Both
 * join the pop-up stack once their closing button exists, so Escape does the same as that button.
 */
#include "scenes/ServiceScreens.h"

#include <string>

#include "core/PopUpOpen.h"
#include "core/SaveKeys.h"
#include "platform/services/DesktopGameServices.h"
#include "platform/services/ServicePanel.h"
#include "scenes/SceneKit.h"

namespace dw::scenes {

namespace {
constexpr Rect kPanel{45, 250, 450, 440};

/// One record of the leaderboards: what it is, and the player's own best.
void recordRow(Scene& scene, Object& screen, int row, const std::string& what, std::int32_t value) {
    // Rows start at 340 and step by 70, so the three in use end at 530. A fourth would end at 600,
    // exactly where the close button begins; a fifth needs a taller panel.
    float y = kPanel.y + 90 + 70.0f * static_cast<float>(row);
    makeText(scene, &screen, "Record" + std::to_string(row), {kPanel.x + 30, y, 280, 50}, what, 26, engine::Text::Align::Left);
    makeText(scene, &screen, "RecordValue" + std::to_string(row), {kPanel.x + 310, y, 110, 50}, std::to_string(value), 30,
             engine::Text::Align::Right)
        .color = {255, 214, 102, 255};
}

engine::Object& buildLeaderboards(Scene& scene, Object* parent) {
    Object& screen = makePanel(scene, parent, std::string(services::kLeaderboardsScreen), kPanel, kPopUpColor).object();
    screen.addComponent<services::ServicePanel>();
    screen.addComponent<StopsGameWhileShown>();  // it covers the board
    makeText(scene, &screen, "LeaderboardsTitle", {kPanel.x, kPanel.y + 20, kPanel.w, 44}, label(scene, "Leaderboards"), 34);
    // The records are read while the panel is built and turned into plain text; nothing here
    // refreshes them afterwards.
    store::GuardedPrefs& save = scene.engine().guardedPrefs();
    recordRow(scene, screen, 0, label(scene, "HighestLevel"), keys::CurrentLevel.read(save));
    recordRow(scene, screen, 1, label(scene, "CampaignDifficulty"), keys::levelDifficulty.read(save));
    recordRow(scene, screen, 2, label(scene, "FightsWon"), keys::Winning.read(save));
    auto& close = makeButton(scene, &screen, "LeaderboardsClose", {kPanel.x + 135, kPanel.y + kPanel.h - 90, 180, 66}, label(scene, "Close"),
                             "ServicePanel.Close", &screen);
    joinPopUps(screen, &close);
    return screen;
}

engine::Object& buildRatingPrompt(Scene& scene, Object* parent) {
    Rect panel{45, 320, 450, 300};
    Object& prompt = makePanel(scene, parent, std::string(services::kRatingPrompt), panel, kPopUpColor).object();
    prompt.addComponent<services::ServicePanel>();
    makeText(scene, &prompt, "RatingTitle", {panel.x, panel.y + 20, panel.w, 44}, label(scene, "EnjoyingTheGame"), 34);
    makeText(scene, &prompt, "RatingAsk", {panel.x, panel.y + 70, panel.w, 36}, label(scene, "TapAStarToRate"), 24);
    for (int stars = 1; stars <= 5; ++stars) {
        // Five stars of 70 pixels at steps of 80 run from x 75 to 465, which leaves 30 pixels at
        // both sides of the panel. The star's number ends the binding, so the third calls
        // "ServicePanel.Rate3"; another star would need an operation to match.
        auto& star = makeButton(scene, &prompt, "RatingStar" + std::to_string(stars),
                                {panel.x + 30 + 80.0f * static_cast<float>(stars - 1), panel.y + 120, 70, 70}, "★",
                                "ServicePanel.Rate" + std::to_string(stars), &prompt);
        star.color = {200, 150, 40, 255};
    }
    auto& later = makeButton(scene, &prompt, "RatingLater", {panel.x + 135, panel.y + 210, 180, 66}, label(scene, "NotNow"),
                             "ServicePanel.Close", &prompt);
    later.color = {90, 90, 110, 255};
    joinPopUps(prompt, &later);
    return prompt;
}
}  // namespace

// The builders are local to this source file, so this registration is how other code reaches them.
// It has to run before either template is asked for by name.
void registerServiceScreens(engine::Engine& engine) {
    engine.registerTemplate(std::string(services::kLeaderboardsScreen), buildLeaderboards);
    engine.registerTemplate(std::string(services::kRatingPrompt), buildRatingPrompt);
}

}  // namespace dw::scenes

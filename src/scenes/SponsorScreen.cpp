/*
 * Builds the two templates that stand in for rewarded videos on the desktop. Both rely on
 * `RewardedVideoPlayer` for length and closing; the sponsor screen also hands it the countdown and
 * hint widgets to work with. A separate showcase component animates that screen from its own clock
 * and has no part in the reward.
 */
#include "scenes/SponsorScreen.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/services/DesktopAdverts.h"
#include "platform/services/RewardedVideoPlayer.h"
#include "scenes/SceneKit.h"

namespace dw::scenes {

namespace {
constexpr double kVideoSeconds = 5;  ///< real seconds a sponsor screen runs before its reward is earned
constexpr Rect kScreen{0, 0, 540, 960};

/// The showcase on the sponsor screen: two equal dice slide together and merge into the next
/// level, over and over, under a caption that changes with each merge. Runs on real time,
/// since the game stands still under the screen.
class SponsorShowcase : public engine::Component {
    DW_COMPONENT(SponsorShowcase)
public:
    static constexpr double kCycle = 2.4;  ///< real seconds of one merge

    engine::Image* left = nullptr;
    engine::Image* right = nullptr;
    engine::Image* merged = nullptr;
    engine::Text* caption = nullptr;
    std::array<std::string, 3> captions;

    // Derives the whole picture from the clock on each frame. At 3.0 s, `cycle` is 1 and `t` is
    // 0.25, so the eased slide is 0.5 and two level 2 dice stand 85 pixels either side of the
    // centre. The three images must be set before the first update; only the caption may be null.
    void update() override {
        clock_ += engine().unscaledDeltaTime();
        int cycle = static_cast<int>(clock_ / kCycle);
        float t = static_cast<float>(std::fmod(clock_, kCycle) / kCycle);
        float slide = std::clamp(t / 0.5f, 0.0f, 1.0f);
        slide = slide * slide * (3 - 2 * slide);  // ease in and out
        // At half the cycle the slide has reached 1 and both dice cover the same spot, so the swap
        // to the merged die shows no jump in position.
        bool joined = t >= 0.5f;
        constexpr float kDie = 130, kCentreX = 270 - kDie / 2, kTop = 390, kSpread = 170;
        left->rect = {kCentreX - kSpread * (1 - slide), kTop, kDie, kDie};
        right->rect = {kCentreX + kSpread * (1 - slide), kTop, kDie, kDie};
        left->object().setActive(!joined);
        right->object().setActive(!joined);
        merged->object().setActive(joined);
        // The merged die appears at 1.25 times its resting size and shrinks back to it by `t` =
        // 0.65, which is 195 pixels down to 156. The rect is computed from the size so that its
        // centre stays at (270, 455).
        float pop = joined ? 1 + 0.25f * std::max(0.0f, 1 - (t - 0.5f) / 0.15f) : 1;
        float size = kDie * 1.2f * pop;
        merged->rect = {270 - size / 2, kTop + kDie / 2 - size / 2, size, size};
        // Levels run from 1 to 5 and start over, so the merged die reaches 6 at most. With three
        // captions, the pairing of level and caption repeats after 15 merges.
        int level = 1 + cycle % 5;
        left->picture = right->picture = "die" + std::to_string(level);
        merged->picture = "die" + std::to_string(level + 1);
        if (caption) caption->text = captions[static_cast<size_t>(cycle) % captions.size()];
    }

private:
    double clock_ = 0;
};

engine::Object& buildSponsorScreen(Scene& scene, Object* parent) {
    Object& screen = makePanel(scene, parent, std::string(services::kSponsorScreen), kScreen, {14, 12, 34, 255}).object();
    auto& player = screen.addComponent<services::RewardedVideoPlayer>();
    player.length = kVideoSeconds;
    player.countdownFormat = label(scene, "RewardIn");
    player.doneText = label(scene, "RewardEarned");

    makeText(scene, &screen, "SponsorLabel", {20, 22, 200, 36}, label(scene, "Sponsored"), 22, engine::Text::Align::Left)
        .color = {170, 170, 200, 255};
    player.countdownText = &makeText(scene, &screen, "SponsorCountdown", {120, 80, 300, 48}, "", 32);
    auto& close = makeButton(scene, &screen, "SponsorClose", {456, 16, 68, 68}, "X", "RewardedVideoPlayer.Close", &screen);
    close.color = {70, 70, 96, 255};
    auto& hint = makeText(scene, &screen, "SponsorCloseHint", {100, 130, 340, 34}, label(scene, "ClosingForfeitsReward"), 20);
    hint.color = {200, 160, 160, 255};
    // The player is given the hint's object rather than its text, so it can handle the hint as a
    // whole.
    player.closeHint = &hint.object();

    makeText(scene, &screen, "SponsorTitle", {20, 220, 500, 60}, label(scene, "SponsorTitle"), 40);
    auto& showcase = screen.addComponent<SponsorShowcase>();
    // The images start with empty rects because the showcase sets their place and size on each
    // update.
    showcase.left = &makeImage(scene, &screen, "SponsorDieLeft", {}, "die1");
    showcase.right = &makeImage(scene, &screen, "SponsorDieRight", {}, "die1");
    showcase.merged = &makeImage(scene, &screen, "SponsorDieMerged", {}, "die2");
    showcase.caption = &makeText(scene, &screen, "SponsorCaption", {20, 600, 500, 90}, "", 28);
    showcase.captions = {label(scene, "SponsorMerge"), label(scene, "SponsorChests"), label(scene, "SponsorUpgrades")};
    makeText(scene, &screen, "SponsorBrand", {0, 860, 540, 60}, "dicewall", 44).color = {240, 200, 90, 255};
    // Escape presses the same close button as the player would, so leaving early by key follows
    // the same path as the X.
    joinPopUps(screen, &close);
    return screen;
}

/// A video with nothing to watch: it closes itself on its first frame.
engine::Object& buildInstantVideo(Scene& scene, Object* parent) {
    Object& video = scene.createObject(std::string(services::kInstantVideo), parent);
    auto& player = video.addComponent<services::RewardedVideoPlayer>();
    // Zero length means the end is reached at once, and `closesAtEnd` removes the need for a close
    // button, which this object does not have.
    player.length = 0;
    player.closesAtEnd = true;
    return video;
}
}  // namespace

void registerVideoTemplates(engine::Engine& engine) {
    engine.registerTemplate(std::string(services::kSponsorScreen), buildSponsorScreen);
    engine.registerTemplate(std::string(services::kInstantVideo), buildInstantVideo);
}

}  // namespace dw::scenes

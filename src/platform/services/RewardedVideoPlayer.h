#pragma once
// One rewarded video playing in the current scene: an object the advertising service makes
// from a template and hands the report to. While it plays the game stands still (as a
// phone's player does under a full-screen advert); when it closes the time scale it found
// comes back, the object goes, and the report follows: completed only when the video ran
// its whole length. Destroyed unfinished (its scene torn down), it reports not completed.
#include <string>

#include "platform/engine/Component.h"
#include "platform/services/Adverts.h"

namespace dw::engine {
class Text;
}

namespace dw::services {

class RewardedVideoPlayer : public engine::Component {
    DW_COMPONENT(RewardedVideoPlayer)
public:
    double length = 5;                      ///< real seconds from the start to the end of the video
    bool closesAtEnd = false;               ///< true: it closes itself at the end (nothing to watch)
    bool endsCompleted = true;              ///< what closing itself at the end reports
    engine::Text* countdownText = nullptr;  ///< the seconds left, then `doneText`
    std::string countdownFormat = "{}";     ///< "{}" stands for the whole seconds left
    std::string doneText;
    engine::Object* closeHint = nullptr;  ///< shown while closing forfeits the reward

    void play(VideoReport report);
    /// The close button: completed when the video has run its whole length.
    void Close();
    /// Ends the video now: `completed` says whether it counts as watched to the end.
    void finish(bool completed);

    bool watchedToEnd() const { return elapsed_ >= length; }
    bool isPlaying() const { return playing_; }
    double secondsLeft() const;

    void update() override;
    void onDestroy() override;
    void reflect(engine::Reflection& r) override;

private:
    void showCountdown();

    VideoReport report_;
    double elapsed_ = 0;  ///< real seconds
    double timeScaleFound_ = 1;
    bool playing_ = false;
};

}  // namespace dw::services

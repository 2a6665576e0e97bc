/*
 * Registers the "ads" command, which plays the part of the advert service for a script: it sets
 * whether videos are available, ends the one playing, or prints the state. Exactly one word is
 * accepted, and anything else throws the usage text.
 */
#include "console/ServiceConsole.h"

#include <ostream>

#include "console/Console.h"

namespace dw::app {

namespace {
void adsCommand(Console& c, const Console::Line& line) {
    const char* usage = "usage: ads ready|none|complete|close|state";
    if (line.words.size() != 1) throw Console::Error(usage);
    services::DesktopAdverts& ads = c.game().adverts();
    const std::string& what = line.words[0];
    if (what == "ready" || what == "none") ads.setVideosAvailable(what == "ready");
    else if (what == "complete" || what == "close") {
        // endVideo returns false when there was nothing to end, which makes the script line an
        // error rather than a silent no-op.
        if (!ads.endVideo(what == "complete")) throw Console::Error("no rewarded video is playing");
    } else if (what == "state") {
        // Consent has three states: an empty optional means the player has not answered, which is
        // distinct from a refusal.
        std::optional<bool> consent = ads.consent();
        c.out() << "ads: " << (ads.rewardedVideoReady() ? "ready" : "not ready") << ", "
                << (ads.playing() ? "playing" : "idle") << ", "
                << (ads.initialised() ? "initialised" : "not initialised") << ", consent "
                << (consent ? (*consent ? "given" : "refused") : "unanswered") << std::endl;
    } else throw Console::Error(usage);
}
}  // namespace

void addServiceCommands(Console& console) { console.addCommand("ads", adsCommand); }

}  // namespace dw::app

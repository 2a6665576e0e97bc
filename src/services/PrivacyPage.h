#pragma once
// The maker's privacy-policy page (the privacy_url setting), shown in the player's own
// browser through the platform's shell-free opener: from the chest shop's terms button and
// from the advert consent's link. When no browser can show it, a notice says why and gives
// the address, so the player can still reach the page.
#include <string>

namespace dw {

namespace engine {
class AudioSource;
class Engine;
class Object;
class Text;
}  // namespace engine
namespace services {
enum class BrowserOutcome;
}

class PrivacyPage {
public:
    engine::Object* notice = nullptr;     ///< hidden; shown when the page cannot be opened
    engine::Text* reasonText = nullptr;   ///< why the page is not shown
    engine::Text* addressText = nullptr;  ///< the page's address, for the player to open it themselves
    engine::AudioSource* errorSound = nullptr;

    /// Asks the browser for the page; the notice tells at once what went wrong.
    void open(engine::Engine& engine);
    /// A failure the opener learnt later about this page's own last request shows the notice
    /// then. Call once a frame; a request made by someone else is left to them.
    void tellLateFailure(engine::Engine& engine);
    void closeNotice();

private:
    void tell(const engine::Engine& engine, services::BrowserOutcome outcome, const std::string& address);
    int request_ = 0;  ///< the browser's request count just after this page's last open; 0: none
};

}  // namespace dw

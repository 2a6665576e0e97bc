/*
 * Hands the privacy address to the system browser and turns a failure, immediate or late, into one
 * notice. open() remembers the browser's request count, and tellLateFailure() compares it later to
 * know whether a failure belongs to this page. Both end in tell().
 */
#include "services/PrivacyPage.h"

#include "platform/content/Localisation.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"
#include "platform/services/SystemBrowser.h"

namespace dw {

using services::BrowserOutcome;

void PrivacyPage::open(engine::Engine& engine) {
    const std::string& address = engine.services().privacyPolicy;
    services::SystemBrowser* browser = engine.services().browser;
    BrowserOutcome outcome = browser ? browser->open(address) : BrowserOutcome::NoOpener;
    // Read after the request, so it marks this one. Without a browser it is 0, which switches the
    // late check off.
    request_ = browser ? browser->requests() : 0;
    if (outcome != BrowserOutcome::Opening) tell(engine, outcome, address);
}

void PrivacyPage::tellLateFailure(engine::Engine& engine) {
    services::SystemBrowser* browser = engine.services().browser;
    // If the count was 3 after open() and is 4 now, another caller has asked since, and the
    // failure is left untaken.
    if (!browser || request_ == 0 || browser->requests() != request_) return;
    if (auto failure = browser->takeLateFailure()) tell(engine, *failure, browser->lastAddress());
}

void PrivacyPage::closeNotice() {
    if (notice) notice->setActive(false);
}

void PrivacyPage::tell(const engine::Engine& engine, BrowserOutcome outcome, const std::string& address) {
    auto word = [words = engine.services().localisation](std::string_view name) { return content::labelIn(words, name); };
    std::string why = outcome == BrowserOutcome::NotWebAddress ? word("NotWebAddress")
                      : outcome == BrowserOutcome::NoOpener    ? word("NoBrowser") + " " + word("PageIsAt")
                                                               : word("BrowserFailed") + " " + word("PageIsAt");
    if (reasonText) reasonText->text = why;
    // A dash stands in for an empty address, so the line is not left blank.
    if (addressText) addressText->text = address.empty() ? "-" : address;
    if (notice) notice->setActive(true);
    if (errorSound) errorSound->play();
}

}  // namespace dw

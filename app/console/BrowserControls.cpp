/*
 * Registers a selector and a command with the console, both called "browser". The selector reads
 * the game's browser, while the command sets the answer of its recording browser; wrong words
 * throw a Console::Error, which ends the script line.
 */
#include "console/BrowserControls.h"

#include "console/Console.h"

namespace dw::app {

void addBrowserControls(Console& console) {
    console.addSelector("browser", [](Console& c, const std::string& what) -> std::string {
        services::SystemBrowser& browser = c.game().browser();
        // The count is checked first, so "none" means that no request has been made, not that an
        // address was blank.
        if (what == "last") return browser.requests() > 0 ? browser.lastAddress() : "none";
        if (what == "requests") return std::to_string(browser.requests());
        throw Console::Error("browser:" + what + " names nothing: browser:last or browser:requests");
    });
    console.addCommand("browser", [](Console& c, const Console::Line& line) {
        if (line.words.size() != 1 || (line.words[0] != "missing" && line.words[0] != "present"))
            throw Console::Error("usage: browser missing|present");
        c.game().recordingBrowser().answerWith(line.words[0] == "missing" ? services::BrowserOutcome::NoOpener
                                                                          : services::BrowserOutcome::Opening);
    });
}

}  // namespace dw::app

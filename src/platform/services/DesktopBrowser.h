#pragma once
// The desktop's way to show a web page: the system's opener program (xdg-open) started
// with the address as its only argument, never through a shell. The opener runs in a
// session of its own, so the browser outlives the game; its exit is collected later, and
// an opener that found no browser is told through takeLateFailure().
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/services/SystemBrowser.h"

namespace dw::services {

class DesktopBrowser : public SystemBrowser {
public:
    /// `opener` is looked up on PATH: the program that shows an address given as its argument.
    explicit DesktopBrowser(std::string opener = "xdg-open");
    ~DesktopBrowser() override;
    DesktopBrowser(const DesktopBrowser&) = delete;
    DesktopBrowser& operator=(const DesktopBrowser&) = delete;

    std::optional<BrowserOutcome> takeLateFailure() override;
    /// Openers started and not yet collected by takeLateFailure().
    int running() const { return static_cast<int>(running_.size()); }

protected:
    BrowserOutcome show(const std::string& address) override;

private:
    std::string opener_;
    std::vector<pid_t> running_;  ///< openers not yet collected
};

}  // namespace dw::services

#pragma once
// Showing a web page in the player's own browser (the privacy policy, from the chest shop
// and the advert consent). Only http and https addresses are ever opened, and an address
// reaches the system's opener as one argument of its own, never through a shell.
#include <optional>
#include <string>
#include <string_view>

namespace dw::services {

/// How a request to show a page went.
enum class BrowserOutcome {
    Opening,        ///< handed to the system's opener
    NotWebAddress,  ///< not an http or https address: nothing was opened
    NoOpener,       ///< this system has no program, or no browser, to show web pages with
    Failed,         ///< the opener could not be started, or gave up
};

class SystemBrowser {
public:
    virtual ~SystemBrowser() = default;

    /// Shows `address` in the browser when it is an http or https address.
    BrowserOutcome open(std::string_view address);
    /// The address of the last request, opened or not; empty before the first.
    const std::string& lastAddress() const { return last_; }
    /// How many requests were made.
    int requests() const { return requests_; }

    /// A failure learnt after open() returned (the opener found no browser), told once;
    /// none while there is nothing new. Cheap: call it once a frame while a notice could show.
    virtual std::optional<BrowserOutcome> takeLateFailure() { return std::nullopt; }

protected:
    /// Shows an address already checked to be an http or https one.
    virtual BrowserOutcome show(const std::string& address) = 0;

private:
    std::string last_;
    int requests_ = 0;
};

/// True for an absolute http or https address with a host.
bool isWebAddress(std::string_view address);

/// The page at `path` on the server that `base` names (scheme and host, maybe a port; a
/// path of its own is replaced); none when `base` is not an http or https address.
std::optional<std::string> pageAddress(std::string_view base, std::string_view path);

/// Opens nothing and remembers the requests: headless runs and tests. It answers as told,
/// so a run can see what the player is shown when no browser can be found.
class RecordingBrowser : public SystemBrowser {
public:
    void answerWith(BrowserOutcome outcome) { answer_ = outcome; }
    /// How many checked addresses reached the (pretended) opener.
    int shown() const { return shown_; }

protected:
    BrowserOutcome show(const std::string&) override {
        ++shown_;
        return answer_;
    }

private:
    BrowserOutcome answer_ = BrowserOutcome::Opening;
    int shown_ = 0;
};

}  // namespace dw::services

// The system browser: only http and https addresses are opened, each handed to the opener
// as its one argument (never through a shell); a missing opener, or one that finds no
// browser, is told rather than thrown.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/services/DesktopBrowser.h"
#include "platform/services/SystemBrowser.h"
#include "support/TempDir.h"

namespace dw::services {
namespace {

// One row of the table below: an address as given and the verdict isWebAddress must return for it.
struct AddressCase {
    const char* address;
    bool web;
};

class WebAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddresses, AreHttpOrHttpsWithAHost) { EXPECT_EQ(isWebAddress(GetParam().address), GetParam().web); }

INSTANTIATE_TEST_SUITE_P(
    Cases, WebAddresses,
    ::testing::Values(AddressCase{"https://maker.example/privacy-policy/", true}, AddressCase{"http://127.0.0.1:8080/", true},
                      AddressCase{"HTTPS://MAKER.EXAMPLE", true}, AddressCase{"https://maker.example/a;b$(touch${IFS}x)", true},
                      AddressCase{"", false}, AddressCase{"maker.example", false}, AddressCase{"file:///etc/passwd", false},
                      AddressCase{"javascript:alert(1)", false}, AddressCase{"ftp://maker.example/", false},
                      AddressCase{"https://", false}, AddressCase{"-x https://maker.example", false},
                      AddressCase{"https://maker.example/a b", false}, AddressCase{"https://maker.example/\n", false}));

// Only the scheme, host and port of the site survive: /old/, ?q=1 and #top are all dropped before
// the path is put on. A site that is not a web address, the empty one included, gives nullopt
// rather than a half-built address.
TEST(PageAddress, PutsThePathOnTheSitesSchemeHostAndPort) {
    EXPECT_EQ(pageAddress("http://127.0.0.1:8080", "/privacy-policy/"), "http://127.0.0.1:8080/privacy-policy/");
    EXPECT_EQ(pageAddress("https://maker.example/old/?q=1#top", "/privacy-policy/"), "https://maker.example/privacy-policy/");
    EXPECT_EQ(pageAddress("file:///tmp", "/privacy-policy/"), std::nullopt);
    EXPECT_EQ(pageAddress("", "/privacy-policy/"), std::nullopt);
}

// answerWith changes only what later web addresses are answered. The refusal of the file: address
// comes first, from the address check.
TEST(RecordingBrowser, RemembersEveryRequestAndShowsOnlyWebAddresses) {
    RecordingBrowser browser;
    EXPECT_EQ(browser.open("file:///etc/passwd"), BrowserOutcome::NotWebAddress);
    EXPECT_EQ(browser.open("https://maker.example/"), BrowserOutcome::Opening);
    browser.answerWith(BrowserOutcome::NoOpener);
    EXPECT_EQ(browser.open("https://maker.example/privacy-policy/"), BrowserOutcome::NoOpener);
    EXPECT_EQ(browser.lastAddress(), "https://maker.example/privacy-policy/");
    // The counts differ by the refused file: address: three requests came in, two passed the
    // check. The one answered NoOpener still counts as shown.
    EXPECT_EQ(browser.requests(), 3);
    EXPECT_EQ(browser.shown(), 2);
}

/// An opener of the test's own: a script that writes how many arguments it got and each of
/// them, then exits with `exitCode`.
class FakeOpener {
public:
    // The record's path stands between single quotes in the script, so the temporary folder's path
    // must not hold a single quote itself. Each argument goes on a line of its own, and "$@" keeps
    // an argument whole whatever characters are in it.
    explicit FakeOpener(int exitCode) {
        std::ofstream script(path());
        script << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '" << record().string() << "'\nexit "
               << exitCode << "\n";
        // Closed before anything runs it: the text must have left the stream's buffer, and Linux
        // refuses to execute a file that is still open for writing.
        script.close();
        // A file made by ofstream has no execute permission, so without this the opener could not
        // be started.
        chmod(path().c_str(), 0755);
    }
    std::filesystem::path path() const { return dir_.path() / "opener"; }
    std::filesystem::path record() const { return dir_.path() / "record"; }
    // Gives an empty string when the script never ran, as there is then no record to read.
    std::string recorded() const {
        std::ifstream in(record());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    const std::filesystem::path& dir() const { return dir_.path(); }

private:
    test::TempDir dir_;
};

/// Collects the openers' exits, as the game does once a frame; the first failure told.
std::optional<BrowserOutcome> collect(DesktopBrowser& browser) {
    std::optional<BrowserOutcome> failure;
    // The deadline keeps an opener that never ends from hanging the test; the steady clock is not
    // moved by changes to the system time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (browser.running() > 0 && std::chrono::steady_clock::now() < deadline)
        if (auto f = browser.takeLateFailure(); f && !failure) failure = f;
    return failure;
}

TEST(DesktopBrowser, HandsTheAddressToTheOpenerAsItsOneArgument) {
    FakeOpener opener(0);
    DesktopBrowser browser(opener.path().string());
    // ${IFS} stands in for the space that isWebAddress would refuse, so the address passes the
    // check and yet would run touch in four ways if a shell ever read it. It holds no backslash,
    // which the echo of some shells would rewrite in the record.
    const std::string address = "https://maker.example/a;b$(touch${IFS}pwned)|touch${IFS}pwned&c=`touch${IFS}pwned`";
    ASSERT_EQ(browser.open(address), BrowserOutcome::Opening);
    EXPECT_EQ(collect(browser), std::nullopt);
    // Read only after collect() has waited for the script to end, or the record could be half
    // written. The leading 1 is the argument count: a split address would give a higher one.
    EXPECT_EQ(opener.recorded(), "1\n" + address + "\n");
    // A touch run by a shell would leave its file in the working directory, so both the test's own
    // and the opener's folder are looked at.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(opener.dir() / "pwned"));
}

// An opener could take --help for an option of its own. The script creates its record as soon as
// it runs, so the missing file shows that it was not started.
TEST(DesktopBrowser, NeverStartsTheOpenerForAnAddressThatIsNotAWebOne) {
    FakeOpener opener(0);
    DesktopBrowser browser(opener.path().string());
    EXPECT_EQ(browser.open("--help"), BrowserOutcome::NotWebAddress);
    EXPECT_EQ(browser.running(), 0);
    EXPECT_FALSE(std::filesystem::exists(opener.record()));
}

// The failure to start is the answer of open() itself, so nothing is left for takeLateFailure() to
// tell a second time.
TEST(DesktopBrowser, AMissingOpenerIsToldAtOnce) {
    DesktopBrowser browser("dicewall-no-such-opener");
    EXPECT_EQ(browser.open("https://maker.example/"), BrowserOutcome::NoOpener);
    EXPECT_EQ(browser.takeLateFailure(), std::nullopt);
}

// The script does start, so open() can only answer Opening; the exit code 3 is known later and
// comes back through takeLateFailure(). Taking it clears it, hence nullopt on the next call.
TEST(DesktopBrowser, AnOpenerThatFindsNoBrowserIsToldOnceWhenItEnds) {
    FakeOpener opener(3);  // xdg-open's "no tool found"
    DesktopBrowser browser(opener.path().string());
    ASSERT_EQ(browser.open("https://maker.example/"), BrowserOutcome::Opening);
    EXPECT_EQ(collect(browser), BrowserOutcome::NoOpener);
    EXPECT_EQ(browser.takeLateFailure(), std::nullopt);
}

}  // namespace
}  // namespace dw::services

// The nginx configuration shipped for the time server, run by Debian's nginx on a loopback
// port as the current user, asked by the game's own web client: the time text is nginx's
// clock in UTC and parses as the game parses it, a zone other than UTC is refused rather
// than answered wrong, and the privacy page is the time server's own.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <thread>

#include "platform/web/TimeServer.h"
#include "platform/web/TimeText.h"
#include "platform/web/WebClient.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {
namespace fs = std::filesystem;

std::string nginxProgram() {
    if (std::string onPath = findProgram("nginx"); !onPath.empty()) return onPath;
    return ::access("/usr/sbin/nginx", X_OK) == 0 ? "/usr/sbin/nginx" : "";
}

/// A loopback port nothing listens on right now.
int freeLoopbackPort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(socket);
    return port;
}

bool accepts(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return connected;
}

/// Replaces the one line matching `pattern`; false when not exactly one does.
bool replaceLine(std::string& text, const std::string& pattern, const std::string& line) {
    const std::regex matcher("^[ \\t]*" + pattern + "[^\\n]*$", std::regex::multiline);
    const auto found = std::distance(std::sregex_iterator(text.begin(), text.end(), matcher), std::sregex_iterator());
    if (found != 1) return false;
    text = std::regex_replace(text, matcher, line);
    return true;
}

/// The shipped site, served by nginx from a prefix folder of its own (pid, logs, temp files),
/// listening on loopback only and with its clock in the zone `timeZone`.
class NginxSite {
public:
    explicit NginxSite(const std::string& program, const std::string& timeZone) : port_(freeLoopbackPort()) {
        std::ifstream in(DICEWALL_NGINX_SITE);
        std::string site{std::istreambuf_iterator<char>(in), {}};
        const bool adapted = replaceLine(site, "listen 80;", "    listen 127.0.0.1:" + std::to_string(port_) + ";") &&
                             replaceLine(site, "listen \\[::\\]:80;", "") &&
                             replaceLine(site, "root ", std::string("    root ") + DICEWALL_NGINX_WWW + ";");
        if (!adapted) {
            problem_ = "the site's listen and root lines are not as expected";
            return;
        }
        std::ofstream(prefix_.path() / "site.conf") << site;
        writeMainConfig();
        // nginx keeps the TZ it is started with, and takes its clock's zone from it.
        nginx_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{program, "-p", prefix_.path().string() + "/", "-c", "nginx.conf", "-e", "error.log"},
            std::map<std::string, std::string>{{"TZ", timeZone}});
        for (int tries = 0; tries < 500 && !accepts(port_); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!accepts(port_)) problem_ = "nginx did not start: " + errorLog();
    }
    ~NginxSite() {
        if (!nginx_) return;
        nginx_->signal(SIGQUIT);
        nginx_->wait(ChildProcess::Seconds(10));
    }
    NginxSite(const NginxSite&) = delete;
    NginxSite& operator=(const NginxSite&) = delete;

    const std::string& problem() const { return problem_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::string errorLog() const {
        std::ifstream in(prefix_.path() / "error.log");
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    void writeMainConfig() {
        const fs::path temp = prefix_.path() / "temp";
        fs::create_directories(temp);
        std::ofstream config(prefix_.path() / "nginx.conf");
        // In the foreground, as deployed (a master and its worker), stopped by the test.
        config << "daemon off;\nworker_processes 1;\n";
        // Started by root, nginx would hand its work to nobody, and a build's files need not be
        // readable by nobody: the worker stays the test's user.
        if (::geteuid() == 0) config << "user root;\n";
        config << "pid nginx.pid;\nerror_log error.log;\n"
               << "events { worker_connections 64; }\n"
               << "http {\n  access_log access.log;\n";
        for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
            config << "  " << kind << "_temp_path " << (temp / kind).string() << ";\n";
        config << "  include site.conf;\n}\n";
    }

    TempDir prefix_;
    int port_;
    std::string problem_;
    std::unique_ptr<ChildProcess> nginx_;
};

/// The game's web client, polled until a request is done.
class NginxTest : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = nginxProgram();
        if (program_.empty()) GTEST_SKIP() << "nginx is not installed (scripts/setup.sh installs Debian's nginx)";
    }
    std::shared_ptr<web::WebRequest> fetch(const std::string& url) {
        auto request = client_->get(url);
        for (int polls = 0; polls < 100 && !request->isDone(); ++polls) {
            clock_ += 0.25;
            client_->poll();
        }
        return request;
    }

    std::string program_;
    double clock_ = 0;
    std::unique_ptr<web::WebClient> client_ =
        web::makeCurlWebClient(web::WebSettings{.settleMillis = 250}, [this] { return clock_; });
};

TEST_F(NginxTest, TheTimeIsNginxsOwnClockInUtc) {
    NginxSite site(program_, "UTC");
    ASSERT_EQ(site.problem(), "");
    auto answer = fetch(site.url("/scr/servertime.php"));
    ASSERT_TRUE(answer->isDone());
    ASSERT_FALSE(answer->failed()) << answer->error() << site.errorLog();
    const auto served = web::parseTimeText(answer->body());
    ASSERT_TRUE(served) << "'" << answer->body() << "'";
    EXPECT_LE(std::abs(*served - static_cast<std::int64_t>(std::time(nullptr))), 5) << answer->body();
}

TEST_F(NginxTest, AnotherZoneIsRefusedRatherThanAnsweredWrong) {
    NginxSite site(program_, "EST5");
    ASSERT_EQ(site.problem(), "");
    auto answer = fetch(site.url("/scr/servertime.php"));
    ASSERT_TRUE(answer->isDone());
    EXPECT_TRUE(answer->failed()) << answer->body();
    EXPECT_EQ(answer->status(), 500);
}

TEST_F(NginxTest, ThePrivacyPageIsTheTimeServersOwnAndNothingElseIsServed) {
    NginxSite site(program_, "UTC");
    ASSERT_EQ(site.problem(), "");
    auto page = fetch(site.url("/privacy-policy/"));
    ASSERT_TRUE(page->isDone());
    EXPECT_FALSE(page->failed()) << page->error();
    EXPECT_EQ(page->body(), web::defaultPrivacyPage());
    for (const char* other : {"/privacy-policy/index.html", "/scr/other.php", "/"}) {
        auto refused = fetch(site.url(other));
        EXPECT_EQ(refused->status(), 404) << other;
    }
}

}  // namespace
}  // namespace dw::test

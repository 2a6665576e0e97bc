#include "platform/services/DesktopBrowser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

namespace dw::services {

namespace {
// xdg-open's own exit codes: 3 when no tool to show the page was found, 4 when the tool failed.
constexpr int kNoToolFound = 3;

BrowserOutcome outcomeOfExit(int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return BrowserOutcome::Opening;
    if (WIFEXITED(status) && (WEXITSTATUS(status) == kNoToolFound || WEXITSTATUS(status) == 127))
        return BrowserOutcome::NoOpener;
    return BrowserOutcome::Failed;
}

/// Starts `program` with `argument` as its one argument; the child's pid, or the error.
int spawn(const std::string& program, const std::string& argument, pid_t& child) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The game's own files (the save, the sound device) stay the game's.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::string name = program, address = argument;
    char* argv[] = {name.data(), address.data(), nullptr};
    int error = posix_spawnp(&child, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}
}  // namespace

DesktopBrowser::DesktopBrowser(std::string opener) : opener_(std::move(opener)) {}

DesktopBrowser::~DesktopBrowser() {
    for (pid_t child : running_) waitpid(child, nullptr, WNOHANG);
}

BrowserOutcome DesktopBrowser::show(const std::string& address) {
    pid_t child = 0;
    int error = spawn(opener_, address, child);
    if (error == ENOENT || error == EACCES) return BrowserOutcome::NoOpener;
    if (error != 0) return BrowserOutcome::Failed;
    running_.push_back(child);
    return BrowserOutcome::Opening;
}

std::optional<BrowserOutcome> DesktopBrowser::takeLateFailure() {
    std::optional<BrowserOutcome> failure;
    std::erase_if(running_, [&](pid_t child) {
        int status = 0;
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == 0) return false;  // still running
        if (done == child && !failure && outcomeOfExit(status) != BrowserOutcome::Opening) failure = outcomeOfExit(status);
        return true;
    });
    return failure;
}

}  // namespace dw::services

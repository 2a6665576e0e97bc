/*
 * Starts a program with its output piped to the test, reads that output with time limits and
 * collects the exit code. Bytes go from the pipe into pending_, and readLine moves complete lines
 * on into lines_. waitForLine and wait both read through readLine, so lines they pass over are
 * still kept. Once the child has been reaped, exited_ stops signal and the destructor from using
 * its process number, which the system may have given to another process.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>

extern char** environ;

namespace dw::test {

namespace {
using Clock = std::chrono::steady_clock;

// An extra variable replaces the inherited one instead of standing beside it: with A=1 inherited
// and A=2 extra, the child gets just A=2.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        if (!extra.contains(name)) env.push_back(entry);
    }
    for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
    return env;
}

// The pointers borrow the strings' storage, so the strings must stay alive and unchanged until the
// spawn call returns. The closing null marks the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// Clamped to 0 because poll takes a negative timeout as "wait forever".
int millisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}
}  // namespace

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

ChildProcess::ChildProcess(std::vector<std::string> argv, const std::map<std::string, std::string>& extraEnv) {
    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy made on its standard output
    // does not carry the flag and stays open.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> env = environmentWith(extraEnv);
    std::vector<char*> args = pointers(argv);
    std::vector<char*> envp = pointers(env);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // The parent's write end is closed by now; were it open, reads here would never meet the end
    // of the output.
    out_ = pipeEnds[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !exited_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
}

std::optional<std::string> ChildProcess::readLine(Seconds limit) {
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
    while (true) {
        if (auto end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            lines_.push_back(line);
            return line;
        }
        if (out_ < 0) return std::nullopt;
        pollfd ready{out_, POLLIN, 0};
        int polled = ::poll(&ready, 1, millisecondsLeft(deadline));
        if (polled < 0 && errno == EINTR) continue;
        // On a timeout a half-received line stays in pending_ for the next call.
        if (polled <= 0) return std::nullopt;
        char buffer[4096];
        ssize_t got = ::read(out_, buffer, sizeof buffer);
        if (got <= 0) {
            ::close(out_);
            out_ = -1;
            if (pending_.empty()) return std::nullopt;
            // A last line without a newline is completed here, so "abc" at the end of the output
            // still comes back as a line; the call after it returns none.
            pending_ += '\n';
            continue;
        }
        pending_.append(buffer, static_cast<size_t>(got));
    }
}

std::optional<std::string> ChildProcess::waitForLine(const std::string& prefix, Seconds limit) {
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
    while (auto line = readLine(std::chrono::duration_cast<Seconds>(deadline - Clock::now())))
        if (line->rfind(prefix, 0) == 0) return line;
    return std::nullopt;
}

void ChildProcess::signal(int number) {
    if (pid_ > 0 && !exited_) ::kill(pid_, number);
}

std::optional<int> ChildProcess::wait(Seconds limit) {
    if (pid_ <= 0) return std::nullopt;
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
    // Draining comes before waiting for the exit, since a child blocked on a full pipe would never
    // end.
    while (readLine(std::chrono::duration_cast<Seconds>(deadline - Clock::now()))) {
    }
    // The program's output is closed; it is ending. Its process descriptor says when it has.
    int status = 0;
    int handle = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    if (handle >= 0) {
        pollfd ended{handle, POLLIN, 0};
        while (::poll(&ended, 1, millisecondsLeft(deadline)) < 0 && errno == EINTR) {
        }
        ::close(handle);
    } else {
        ::waitpid(pid_, &status, 0);  // no process descriptors on this system: the ending program is awaited
        exited_ = true;
        return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
    }
    // With WNOHANG a child still running at the deadline gives 0 instead of blocking; it is then
    // killed and reaped, and no exit code is returned.
    if (::waitpid(pid_, &status, WNOHANG) != pid_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        return std::nullopt;
    }
    exited_ = true;
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

std::optional<int> ChildProcess::run(std::vector<std::string> argv, const std::map<std::string, std::string>& extraEnv,
                                     std::string* output, Seconds limit) {
    ChildProcess child(std::move(argv), extraEnv);
    if (!child.started()) return std::nullopt;
    std::optional<int> code = child.wait(limit);
    if (output) {
        output->clear();
        for (const std::string& line : child.lines()) *output += line + "\n";
    }
    return code;
}

}  // namespace dw::test

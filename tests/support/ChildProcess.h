#pragma once
// A program started by a test: its standard output read line by line, its end awaited with a
// limit (a hung program is killed, never waited for forever).
#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dw::test {

class ChildProcess {
public:
    using Seconds = std::chrono::duration<double>;

    /// Starts `argv` (argv[0] looked up on PATH) with the test's environment plus `extraEnv`.
    ChildProcess(std::vector<std::string> argv, const std::map<std::string, std::string>& extraEnv = {});
    /// Kills the program if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    /// The next line of output, or none when the program closed its output or `limit` passed.
    std::optional<std::string> readLine(Seconds limit);
    /// Reads lines until one starts with `prefix`; the whole line, or none.
    std::optional<std::string> waitForLine(const std::string& prefix, Seconds limit);
    /// Everything the program printed (lines read so far and the rest until it closes its output).
    const std::vector<std::string>& lines() const { return lines_; }

    void signal(int number);
    /// The exit code, or none if the program did not end within `limit` (it is killed then)
    /// or ended by a signal.
    std::optional<int> wait(Seconds limit);

    /// Runs a program to its end and returns its exit code (none: failed or hung) and output.
    static std::optional<int> run(std::vector<std::string> argv, const std::map<std::string, std::string>& extraEnv,
                                  std::string* output = nullptr, Seconds limit = Seconds(60));

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
    std::vector<std::string> lines_;
    bool exited_ = false;
};

/// The full path of a program on PATH, or empty.
std::string findProgram(const std::string& name);

}  // namespace dw::test

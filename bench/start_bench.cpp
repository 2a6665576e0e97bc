// What a start costs: the real program started for one headless frame on a returning
// player's save (fork and exec, to its exit), its wall time the median of the runs, with
// the libraries it loaded (counted by the loader's audit module, in a run of its own) and
// its peak resident memory. Each run must exit 0 having played its frame (of the first
// scene, the loader). DICEWALL_BINARY names another build's program to measure instead.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Run {
    bool played = false;  ///< exited 0: the frame ran and the scene was the main scene
    double wallSeconds = 0;
    double peakMiB = 0;
};

class StartFolder {
public:
    StartFolder() : folder_(fs::temp_directory_path() / ("dicewall-start-bench-" + std::to_string(getpid()))) {
        fs::create_directories(folder_);
        std::ofstream(script()) << "frames 1\nexpect scene Loader\n";
    }
    ~StartFolder() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    StartFolder(const StartFolder&) = delete;
    StartFolder& operator=(const StartFolder&) = delete;

    fs::path script() const { return folder_ / "frame.script"; }
    fs::path save() const { return folder_ / "save"; }
    fs::path loadReport() const { return folder_ / "loaded.txt"; }

private:
    fs::path folder_;
};

/// Runs the program for one headless frame; `audited` lists what it loads into the report.
Run runOnce(const StartFolder& folder, bool audited) {
    const std::string script = folder.script().string(), save = folder.save().string(), report = folder.loadReport().string();
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (audited) {
            setenv("LD_AUDIT", DICEWALL_LOAD_AUDIT, 1);
            setenv("DICEWALL_LOAD_REPORT", report.c_str(), 1);
        }
        if (FILE* quiet = freopen("/dev/null", "w", stdout); !quiet) _exit(127);
        const char* program = std::getenv("DICEWALL_BINARY") ? std::getenv("DICEWALL_BINARY") : DICEWALL_BINARY;
        execl(program, program, "--headless", "--script", script.c_str(), "--data-dir", save.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return {};
    Run run;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.played = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    return run;
}

int librariesLoaded(const StartFolder& folder) {
    fs::remove(folder.loadReport());
    if (!runOnce(folder, true).played) return -1;
    std::ifstream in(folder.loadReport());
    int count = 0;
    for (std::string line; std::getline(in, line);) ++count;
    return count;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_HeadlessStartOfOneFrame(benchmark::State& state) {
    StartFolder folder;
    if (!runOnce(folder, false).played) {  // the first start makes the save; the measured ones open it
        state.SkipWithError("the program did not play its frame");
        return;
    }
    std::vector<double> walls, peaks;
    for (auto _ : state) {
        const Run run = runOnce(folder, false);
        if (!run.played) {
            state.SkipWithError("the program did not play its frame");
            return;
        }
        state.SetIterationTime(run.wallSeconds);
        walls.push_back(run.wallSeconds);
        peaks.push_back(run.peakMiB);
    }
    const int libraries = librariesLoaded(folder);
    if (libraries <= 0) {
        state.SkipWithError("the audited run did not play its frame or reported no library");
        return;
    }
    state.counters["median_ms"] = median(walls) * 1000;
    state.counters["peak_rss_MiB"] = median(peaks);
    state.counters["libraries"] = libraries;
}
BENCHMARK(BM_HeadlessStartOfOneFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace

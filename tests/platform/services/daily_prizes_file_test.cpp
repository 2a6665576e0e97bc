// Reading the daily prize list: through the bounded reader of every asset, so a directory,
// an oversized file or nesting past the limit is refused with a line naming the file, and
// the calendar falls back to empty rather than stopping the game.
#include "platform/services/DailyPrizes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace dw::test {
namespace {
namespace fs = std::filesystem;

struct PrizeFileCase {
    const char* guards;
    void (*make)(const fs::path& file);
    const char* problem;  ///< a part of the report
};

void writeText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

const PrizeFileCase prizeFileCases[] = {
    {"a directory in the file's place", [](const fs::path& file) { fs::create_directory(file); }, "is a directory"},
    {"a file past the size limit",
     [](const fs::path& file) { writeText(file, "[" + std::string(5 * 1024 * 1024, ' ') + "]"); }, "larger than"},
    {"lists nested past the limit",
     [](const fs::path& file) { writeText(file, std::string(300, '[') + std::string(300, ']')); }, "nested more than"},
    {"malformed JSON, told with its line", [](const fs::path& file) { writeText(file, "[\n{\"unit\": }\n]"); },
     "malformed JSON at line 2"},
    {"no file at all", [](const fs::path&) {}, "missing file"},
};

TEST(DailyPrizeFile, AFileThatCannotBeUsedIsReportedAndTheCalendarIsEmpty) {
    for (const auto& c : prizeFileCases) {
        TempDir dir;
        const fs::path file = dir.path() / "daily_prizes.json";
        c.make(file);
        std::string problem;
        const auto calendar = services::DailyPrizes::fromFile(file, &problem);
        EXPECT_TRUE(calendar.prizes().empty()) << c.guards;
        EXPECT_NE(problem.find(file.string()), std::string::npos) << c.guards << ": " << problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.guards << ": " << problem;
    }
}

TEST(DailyPrizeFile, AGoodListIsRead) {
    TempDir dir;
    const fs::path file = dir.path() / "daily_prizes.json";
    writeText(file, "\xEF\xBB\xBF[{\"unit\": \"energy\", \"amount\": 5, \"picture\": \"bolt\"}]");
    std::string problem;
    const auto calendar = services::DailyPrizes::fromFile(file, &problem);
    ASSERT_EQ(calendar.prizes().size(), 1U) << problem;
    EXPECT_EQ(calendar.prizes()[0].amount, 5);
    EXPECT_EQ(problem, "");
}

}  // namespace
}  // namespace dw::test

// Asset files kept per thread: read again only once the file's time or size changed, and
// kept apart for each place that reads.
#include "platform/content/KeptRead.h"

#include "ContentFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

namespace dw::content {
namespace {
using testing::TempFolder;

std::string wholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KeptReadTest : public ::testing::Test {
protected:
    /// The file as this test's one place reads it, counting the reads.
    const std::string& read(const std::filesystem::path& file) {
        return keptRead(file, [this](const std::filesystem::path& f) {
            ++reads;
            return wholeFile(f);
        });
    }
    TempFolder folder;
    int reads = 0;
};

TEST_F(KeptReadTest, AnUnchangedFileIsReadOnceAndAChangedOneAgain) {
    const auto file = folder.write("chests.json", "first");
    EXPECT_EQ(read(file), "first");
    EXPECT_EQ(read(file), "first");
    EXPECT_EQ(reads, 1);

    folder.write("chests.json", "second, longer");  // another size
    EXPECT_EQ(read(file), "second, longer");
    EXPECT_EQ(reads, 2);

    folder.write("chests.json", "third!, longer");  // the same size, written later
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
    EXPECT_EQ(read(file), "third!, longer");
    EXPECT_EQ(reads, 3);
}

TEST_F(KeptReadTest, AnotherFileOrAMissingOneIsRead) {
    const auto one = folder.write("one.json", "one");
    const auto two = folder.write("two.json", "two");
    EXPECT_EQ(read(one), "one");
    EXPECT_EQ(read(two), "two");
    EXPECT_EQ(read(one), "one");
    EXPECT_EQ(reads, 3);

    const auto missing = folder.path() / "missing.json";
    EXPECT_EQ(read(missing), "");
    EXPECT_EQ(read(missing), "");
    EXPECT_EQ(reads, 5) << "a file whose time cannot be known is read every time";
}

TEST_F(KeptReadTest, EachPlaceKeepsItsOwnReading) {
    const auto file = folder.write("waves.json", "waves");
    auto sized = [](const std::filesystem::path& f) { return wholeFile(f).size(); };
    EXPECT_EQ(read(file), "waves");
    EXPECT_EQ(keptRead(file, sized), 5u);
    EXPECT_EQ(read(file), "waves");
    EXPECT_EQ(reads, 1);
}

}  // namespace
}  // namespace dw::content

// Asset files are read within bounds: regular files only, at most 4 MiB, nesting at most
// 256 deep; anything else is one clear problem naming the file, never a hang or a crash.
#include "platform/content/JsonDocument.h"
#include "platform/files/InputFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace dw::content {
namespace {

// Feeds the JSON reader input at and just past its limits and compares the whole problem text.
// `nested` builds lists inside lists to a chosen depth, and `problemWith` turns a result into its
// message, or into an empty string when reading succeeded, so success and failure are checked the
// same way.
std::string nested(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

std::string problemWith(const std::variant<detail::JsonDocument, LoadProblem>& result) {
    const auto* problem = std::get_if<LoadProblem>(&result);
    return problem ? describe(*problem) : "";
}

TEST(BoundedJson, NestingUpToTheLimitIsReadAndDeeperIsRefused) {
    EXPECT_EQ(problemWith(detail::parseJson(nested(files::kMaxJsonNesting), "deep.json")), "");
    EXPECT_EQ(problemWith(detail::parseJson(nested(files::kMaxJsonNesting + 1), "deep.json")),
              "deep.json: nested more than 256 levels deep");
    // The limit also holds for lists that begin inside an object.
    EXPECT_EQ(problemWith(detail::parseJson("{\"waves\": " + nested(100000) + "}", "waves.json")),
              "waves.json: nested more than 256 levels deep");
    // These lists are not closed either; the depth is reported first, as reading stops at the
    // limit.
    EXPECT_EQ(problemWith(detail::parseJson(std::string(100000, '['), "open.json")),
              "open.json: nested more than 256 levels deep");
}

TEST(BoundedJson, AByteOrderMarkIsAccepted) {
    const auto read = detail::parseJson("\xEF\xBB\xBF{\"a\": 1}", "bom.json");
    ASSERT_EQ(problemWith(read), "");
    EXPECT_EQ(std::get<detail::JsonDocument>(read).root.at("a"), 1);
}

TEST(BoundedJson, OnlyRegularFilesUnderTheSizeLimitAreRead) {
    test::TempDir dir;
    const auto big = dir.path() / "big.json";
    {
        std::ofstream out(big);
        // The brackets and quotes add four bytes to a string already as long as the limit, so the
        // file is just too large. The block around the stream closes it, so the full size is on
        // disk before the read.
        out << "[\"" << std::string(files::kMaxInputBytes, 'x') << "\"]";
    }
    EXPECT_EQ(problemWith(detail::readJson(big)), big.string() + ": is larger than 4 MiB");
    EXPECT_EQ(problemWith(detail::readJson(dir.path())), dir.path().string() + ": is a directory, not a file");
    // This device has no end, so it must be refused by its kind and not by reading up to a size.
    EXPECT_EQ(problemWith(detail::readJson("/dev/zero")), "/dev/zero: is a device, not a file");
    EXPECT_EQ(problemWith(detail::readJson(dir.path() / "none.json")), (dir.path() / "none.json").string() + ": missing file");
}

}  // namespace
}  // namespace dw::content

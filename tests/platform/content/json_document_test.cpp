// A JSON asset reads as the library's own parser reads it, whichever of the two parsers took
// it: the same tree, the same kinds of number, the same top-level keys in file order.
#include "platform/content/JsonDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace dw::content {
namespace {

using json = nlohmann::json;

// Compares the project's JSON reading with a plain `json::parse` of the same text, first over the
// shipped assets and then over chosen edge cases. `documentOf` unwraps a result, `sameTree`
// compares the trees node by node, and `topLevelKeysOf` gets the expected key order from the
// library's parser callback. The last two tests cover what a tree comparison can't: a negative
// zero and the wording of errors.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Equal trees with the same kind of value at every node (json's == calls 5 and 5.0 equal).
::testing::AssertionResult sameTree(const json& read, const json& expected, const std::string& where = "root") {
    // The type is compared before the value, because the library's `==` would let an integer pass
    // for a real number of the same value.
    if (read.type() != expected.type()) return ::testing::AssertionFailure() << where << ": " << read.type_name() << " " << read.dump() << ", expected " << expected.type_name() << " " << expected.dump();
    if (read.is_object()) {
        // With equal sizes, finding each expected name is enough to rule out extra members.
        if (read.size() != expected.size()) return ::testing::AssertionFailure() << where << ": " << read.size() << " members, expected " << expected.size();
        for (const auto& [name, value] : expected.items()) {
            if (!read.contains(name)) return ::testing::AssertionFailure() << where << ": no member " << name;
            // The path grows on the way down, as in `root.a[0]`, so a failure names the first node
            // that differs.
            if (auto same = sameTree(read.at(name), value, where + "." + name); !same) return same;
        }
        return ::testing::AssertionSuccess();
    }
    if (read.is_array()) {
        if (read.size() != expected.size()) return ::testing::AssertionFailure() << where << ": " << read.size() << " items, expected " << expected.size();
        for (std::size_t i = 0; i < read.size(); ++i)
            if (auto same = sameTree(read[i], expected[i], where + "[" + std::to_string(i) + "]"); !same) return same;
        return ::testing::AssertionSuccess();
    }
    if (read != expected) return ::testing::AssertionFailure() << where << ": " << read.dump() << ", expected " << expected.dump();
    return ::testing::AssertionSuccess();
}

// The parsed tree can't give this list: it doesn't keep file order and holds a repeated key once.
// The callback sees keys as they are read, so `{"b": 1, "a": 2, "b": 3}` gives b, a, b.
std::vector<std::string> topLevelKeysOf(const std::string& text) {
    std::vector<std::string> keys;
    json::parser_callback_t note = [&](int depth, json::parse_event_t event, json& parsed) {
        // Depth 1 is the outermost object; keys of objects further in come with a greater depth
        // and are left out.
        if (event == json::parse_event_t::key && depth == 1) keys.push_back(parsed.get<std::string>());
        // Returning false would drop the value from the tree.
        return true;
    };
    const json parsed = json::parse(text, note);
    EXPECT_FALSE(parsed.is_discarded());
    return keys;
}

// A problem is recorded as a test failure and an empty document returned, so the caller's loop
// goes on to the next text. The variant is taken by value so that the document can be moved out.
detail::JsonDocument documentOf(std::variant<detail::JsonDocument, LoadProblem> read) {
    if (const auto* problem = std::get_if<LoadProblem>(&read)) ADD_FAILURE() << describe(*problem);
    auto* document = std::get_if<detail::JsonDocument>(&read);
    return document ? std::move(*document) : detail::JsonDocument{};
}

TEST(JsonDocument, EveryShippedAssetReadsAsTheLibraryReadsIt) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DICEWALL_SOURCE_ASSETS)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        const std::string text = fileText(entry.path());
        const detail::JsonDocument document = documentOf(detail::parseJson(text, entry.path()));
        EXPECT_TRUE(sameTree(document.root, json::parse(text)));
        EXPECT_EQ(document.topLevelKeys, topLevelKeysOf(text));
        ++files;
    }
    // Without this count, a folder with no JSON files would pass with nothing compared.
    EXPECT_GE(files, 20);  // the folder was found: tables, waves, chests, languages and the rest
}

TEST(JsonDocument, EdgesOfTheFormReadAsTheLibraryReadsThem) {
    // The first text ends with the largest unsigned and the smallest signed 64-bit integers; the
    // next two go one step past them. The text with `b` twice checks that a repeated key gives the
    // same tree and is listed twice.
    const std::vector<std::string> texts = {
        R"([0, 5, -5, 1.5, -0.0, 1e2, 4.9e-325, 18446744073709551615, -9223372036854775808])",
        "[18446744073709551616]",  // past 64 bits: a real number
        "[-9223372036854775809]",
        R"({"b": 1, "a": [true, false, null], "b": {"c": "\u00e9\ud83d\ude00\n"}, "": []})",
        "\xEF\xBB\xBF{\"after a byte-order mark\": 1}",
        "  {\"spaced\" :\t[ ]\r\n}  ",
        R"("a string alone")",
        "[\"" + std::string(5000, 'x') + "\"]",
    };
    for (const std::string& text : texts) {
        // Shortened so that the string of 5000 characters doesn't fill the failure message.
        SCOPED_TRACE(text.substr(0, 60));
        const detail::JsonDocument document = documentOf(detail::parseJson(text, "edge.json"));
        EXPECT_TRUE(sameTree(document.root, json::parse(text)));
        EXPECT_EQ(document.topLevelKeys, topLevelKeysOf(text));
    }
}

TEST(JsonDocument, NegativeZeroWrittenAsAWholeNumberReadsAsZero) {
    // The library alone keeps it signed; read either way it is the whole number 0.
    const json root = documentOf(detail::parseJson("[-0]", "zero.json")).root;
    // Checked apart from the value, since a real -0.0 would also convert to 0.
    ASSERT_TRUE(root.at(0).is_number_integer());
    EXPECT_EQ(root.at(0).get<long long>(), 0);
    EXPECT_EQ(root.dump(), "[0]");
}

TEST(JsonDocument, AFaultIsToldInTheLibrarysWords) {
    struct Case {
        std::string text, problem;
    };
    // The columns count from 1. In `{"a": 01}` the 0 at column 7 is a complete number, so the
    // fault is the 1 at column 8. For `1e400` the column is where the number starts.
    const std::vector<Case> cases = {
        {"[1, 2", "bad.json: malformed JSON at line 1, column 6: syntax error while parsing array - unexpected end of input; expected ']'"},
        {"{\"a\": 01}", "bad.json: malformed JSON at line 1, column 8: syntax error while parsing object - unexpected number literal; expected '}'"},
        {"[\"\xff\"]", "bad.json: malformed JSON at line 1, column 3: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\xff'"},
        {"[1e400]", "bad.json: malformed JSON at line 1, column 2: number overflow parsing '1e400'"},
    };
    for (const Case& c : cases) {
        const auto read = detail::parseJson(c.text, "bad.json");
        const auto* problem = std::get_if<LoadProblem>(&read);
        // Stops the test here if the text was accepted, as the next line dereferences the pointer.
        ASSERT_NE(problem, nullptr) << c.text;
        // Compared whole, so a change in the library's wording also fails this test.
        EXPECT_EQ(describe(*problem), c.problem);
    }
}

}  // namespace
}  // namespace dw::content

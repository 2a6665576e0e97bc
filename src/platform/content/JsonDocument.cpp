#include "platform/content/JsonDocument.h"

#include "platform/files/InputFile.h"

#include <simdjson.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace dw::content {

std::string describe(const LoadProblem& problem) {
    if (problem.table.empty()) return problem.file + ": " + problem.message;
    return problem.file + ": table '" + problem.table + "': " + problem.message;
}

namespace detail {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {
std::string lineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const auto before = text.substr(0, offset);
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const auto lastBreak = before.rfind('\n');
    const auto column = lastBreak == std::string_view::npos ? offset + 1 : offset - lastBreak;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's own words after its "at line L, column C: " prefix.
std::string parserReason(const std::string& what) {
    const auto column = what.find("column ");
    const auto colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
    if (colon != std::string::npos) return what.substr(colon + 2);
    const auto bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

// An out-of-range number names only its literal; find it in the text to say where it is.
std::string whereLiteral(std::string_view text, const std::string& what) {
    const auto open = what.find('\'');
    const auto close = what.rfind('\'');
    if (open == std::string::npos || close <= open) return {};
    const auto at = text.find(std::string_view{what}.substr(open + 1, close - open - 1));
    return at == std::string_view::npos ? std::string{} : " at " + lineAndColumn(text, at);
}
}  // namespace

LoadProblem problemOf(const fs::path& file, std::string table, std::string message) {
    return LoadProblem{file.string(), std::move(table), std::move(message)};
}

namespace {
struct TooDeep {};

// The library's own tree builder, watched as it goes: the file's top-level keys are noted in
// order, and a file nested too deep is refused before its tree grows past the limit. Its
// callback form would do the same at about half the speed, and the campaign's tables are
// read on every start.
class WatchedTreeBuilder {
public:
    WatchedTreeBuilder(JsonDocument& document) : tree_(document.root, true), keys_(document.topLevelKeys) {}

    bool null() { return tree_.null(); }
    bool boolean(bool value) { return tree_.boolean(value); }
    bool number_integer(json::number_integer_t value) { return tree_.number_integer(value); }
    bool number_unsigned(json::number_unsigned_t value) { return tree_.number_unsigned(value); }
    bool number_float(json::number_float_t value, const json::string_t& text) { return tree_.number_float(value, text); }
    bool string(json::string_t& value) { return tree_.string(value); }
    bool binary(json::binary_t& value) { return tree_.binary(value); }
    bool start_object(std::size_t size) {
        open();
        return tree_.start_object(size);
    }
    bool key(json::string_t& key) {
        if (depth_ == 1) keys_.push_back(key);
        return tree_.key(key);
    }
    bool end_object() {
        --depth_;
        return tree_.end_object();
    }
    bool start_array(std::size_t size) {
        open();
        return tree_.start_array(size);
    }
    bool end_array() {
        --depth_;
        return tree_.end_array();
    }
    template <class Error>  // the error's own type, which the builder throws
    bool parse_error(std::size_t position, const std::string& token, const Error& error) {
        return tree_.parse_error(position, token, error);
    }

private:
    void open() {
        if (depth_ >= files::kMaxJsonNesting) throw TooDeep{};
        ++depth_;
    }

    nlohmann::detail::json_sax_dom_parser<json> tree_;
    std::vector<std::string>& keys_;
    int depth_ = 0;  ///< the arrays and objects open around the next value
};
}  // namespace

namespace {
// The quick parser's tree as the library's own builder makes it: a whole number with a minus
// sign is signed, one without unsigned; of a name given twice the last value stays. False
// for a tree nested too deep, which the full parser then refuses with its own words.
bool copyInto(json& into, simdjson::dom::element from, int depth) {
    using Kind = simdjson::dom::element_type;
    switch (from.type()) {
        case Kind::ARRAY: {
            if (depth >= files::kMaxJsonNesting) return false;
            into = json::array();
            simdjson::dom::array items;
            if (from.get(items) != simdjson::SUCCESS) return false;
            into.get_ref<json::array_t&>().reserve(items.size());
            for (simdjson::dom::element item : items)
                if (!copyInto(into.emplace_back(), item, depth + 1)) return false;
            return true;
        }
        case Kind::OBJECT: {
            if (depth >= files::kMaxJsonNesting) return false;
            into = json::object();
            simdjson::dom::object members;
            if (from.get(members) != simdjson::SUCCESS) return false;
            for (simdjson::dom::key_value_pair member : members)
                if (!copyInto(into[std::string(member.key)], member.value, depth + 1)) return false;
            return true;
        }
        case Kind::INT64: {
            const std::int64_t value = from.get_int64().value_unsafe();
            if (value < 0) into = value;
            else into = static_cast<std::uint64_t>(value);
            return true;
        }
        case Kind::UINT64: into = from.get_uint64().value_unsafe(); return true;
        case Kind::DOUBLE: into = from.get_double().value_unsafe(); return true;
        case Kind::STRING: into = std::string(from.get_string().value_unsafe()); return true;
        case Kind::BOOL: into = from.get_bool().value_unsafe(); return true;
        case Kind::NULL_VALUE: into = nullptr; return true;
    }
    return false;
}

// Most of a start is reading the tables: a well-formed file is read by the quick parser.
// Whatever it refuses (a fault, a byte-order mark, a number past 64 bits) goes to the full
// parser, whose reading and words for a fault stay the game's.
std::optional<JsonDocument> quickParse(std::string_view text) {
    thread_local simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) return std::nullopt;
    JsonDocument document;
    if (!copyInto(document.root, root, 0)) return std::nullopt;
    simdjson::dom::object members;
    if (root.get(members) == simdjson::SUCCESS)
        for (simdjson::dom::key_value_pair member : members) document.topLevelKeys.emplace_back(member.key);
    return document;
}
}  // namespace

std::variant<JsonDocument, LoadProblem> parseJson(std::string_view text, const fs::path& source) {
    if (auto quick = quickParse(text)) return std::move(*quick);
    JsonDocument document;
    try {
        WatchedTreeBuilder builder(document);
        json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const TooDeep&) {
        return problemOf(source, {}, "nested more than " + std::to_string(files::kMaxJsonNesting) + " levels deep");
    } catch (const json::parse_error& error) {
        const std::size_t offset = error.byte > 0 ? error.byte - 1 : 0;
        return problemOf(source, {}, "malformed JSON at " + lineAndColumn(text, offset) + ": " + parserReason(error.what()));
    } catch (const json::exception& error) {
        return problemOf(source, {}, "malformed JSON" + whereLiteral(text, error.what()) + ": " + parserReason(error.what()));
    }
    return document;
}

std::variant<JsonDocument, LoadProblem> readJson(const fs::path& file) {
    auto read = files::readInputFile(file);
    if (auto* problem = std::get_if<files::InputProblem>(&read))
        return problemOf(file, {}, problem->kind == files::InputProblem::Kind::Missing ? "missing file" : problem->message);
    return parseJson(std::get<std::string>(read), file);
}

std::optional<std::string> firstDuplicate(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    const auto twice = std::adjacent_find(names.begin(), names.end());
    if (twice == names.end()) return std::nullopt;
    return *twice;
}

std::string shortJson(const json& value) {
    const std::string text = value.dump();
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

}  // namespace detail
}  // namespace dw::content

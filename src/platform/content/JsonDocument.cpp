#include "platform/content/JsonDocument.h"

#include "platform/files/InputFile.h"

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

std::variant<JsonDocument, LoadProblem> parseJson(std::string_view text, const fs::path& source) {
    JsonDocument document;
    struct TooDeep {};
    const auto noteKey = [&](int depth, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::key && depth == 1 && parsed.is_string())
            document.topLevelKeys.push_back(parsed.get<std::string>());
        const bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        if (opens && depth >= files::kMaxJsonNesting) throw TooDeep{};  // before the tree grows past the limit
        return true;
    };
    try {
        document.root = json::parse(text.begin(), text.end(), noteKey);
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

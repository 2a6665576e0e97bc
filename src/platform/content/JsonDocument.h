#pragma once
// Inside of the content loaders: reading a JSON asset with problems that say where.
#include "platform/content/LoadProblem.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dw::content::detail {

// NOLINTNEXTLINE(bugprone-exception-escape): nlohmann::json's destructor may allocate while it frees nested values
struct JsonDocument {
    nlohmann::json root;
    std::vector<std::string> topLevelKeys;  ///< in file order, repeats kept (the parser keeps only the last)
};

/// Parses `text`; a syntax error is reported with its line and column.
std::variant<JsonDocument, LoadProblem> parseJson(std::string_view text, const std::filesystem::path& source);
/// Reads and parses `file`; a missing or unreadable file is a problem too.
std::variant<JsonDocument, LoadProblem> readJson(const std::filesystem::path& file);

/// A name given more than once, if any.
std::optional<std::string> firstDuplicate(std::vector<std::string> names);

/// A short JSON rendering of a value for messages.
std::string shortJson(const nlohmann::json& value);

LoadProblem problemOf(const std::filesystem::path& file, std::string table, std::string message);

}  // namespace dw::content::detail

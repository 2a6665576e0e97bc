#pragma once
// What keeps an asset file from being used, for the message that names the file.
#include <string>

namespace dw::content {

/// Why an asset file could not be used: the file, the table or entry concerned (empty
/// when the whole file is at fault) and what is wrong.
struct LoadProblem {
    std::string file;
    std::string table;
    std::string message;

    bool operator==(const LoadProblem&) const = default;
};

/// "file: table 'x': message", or "file: message" when no table is concerned.
std::string describe(const LoadProblem& problem);

}  // namespace dw::content

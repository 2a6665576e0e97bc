#pragma once
// Reading a file the game was given (settings, a console script, an asset) within bounds:
// only a regular file is read (a directory, device or pipe is refused before any byte is
// taken from it), never more than kMaxInputBytes, and a leading UTF-8 byte-order mark is
// dropped. Lines and nesting are bounded by the readers that know their format.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace dw::files {

inline constexpr std::size_t kMaxInputBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxLineLength = 8 * 1024;  ///< bytes in one line of settings or of a script
inline constexpr int kMaxJsonNesting = 256;              ///< arrays and objects inside one another

struct InputProblem {
    enum class Kind {
        Missing,
        NotAFile,
        TooLarge,
        Unreadable
    };
    Kind kind;
    std::string message;  ///< "is a directory, not a file", "is larger than 4 MiB"...
};

/// The whole text of `file`, or why it cannot be used.
std::variant<std::string, InputProblem> readInputFile(const std::filesystem::path& file);

/// `text` without a leading UTF-8 byte-order mark.
std::string_view withoutByteOrderMark(std::string_view text);

}  // namespace dw::files

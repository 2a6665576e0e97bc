#pragma once
// Server time texts: "yyyy-MM-dd-HH-mm-ss" (four-digit year, two-digit month, day, hour on
// the 24-hour clock, minute and second, separated by '-'), the layout of the time server's
// answer and of the two stored time stamps. Parsing is strict: exactly that layout, a real
// calendar date (leap years included), no leading or trailing characters. Whatever does not
// parse is "no time", never a failure that escapes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dw::web {

inline constexpr std::string_view kTimeLayout = "yyyy-MM-dd-HH-mm-ss";

/// Seconds since 1970-01-01-00-00-00 of a time text (years 0001 to 9999), or none.
std::optional<std::int64_t> parseTimeText(std::string_view text);

/// The time text of a moment given in seconds since 1970-01-01-00-00-00; moments outside
/// the years 0001 to 9999 are clamped to the nearest end.
std::string formatTimeText(std::int64_t seconds);

/// later − earlier in whole seconds, when both parse.
std::optional<std::int64_t> secondsBetween(std::string_view earlier, std::string_view later);

}  // namespace dw::web

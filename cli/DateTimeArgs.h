#pragma once
// Dates and times given on the command line: "Jan01" (or "Jan1") or "1/31" for a day of the year,
// hh:mm:ss for a time of day. The commands that take them share these parsers.

#include <cstdint>
#include <optional>
#include <string_view>

namespace mz::cli {

inline constexpr std::string_view kBadDateTime =
    "a date or time is not of the form Jan01 (or 1/31) hh:mm:ss";

// A day of the year 1..365; nothing for a text of neither form or a day the month lacks.
std::optional<int> parseDay(std::string_view text);
// Seconds 0..86400 (24:00:00 included); nothing for anything else.
std::optional<std::int32_t> parseTime(std::string_view text);

}  // namespace mz::cli

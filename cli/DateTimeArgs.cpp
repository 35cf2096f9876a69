/*
 * Turns the day and time arguments of the command line into a day of the year and a count of
 * seconds into the day, and gives nothing for text it rejects. Month names are matched against the
 * first three letters of formatMonthDay, so "Jan" matches but "jan" matches only if that format
 * writes it so.
 */
#include "DateTimeArgs.h"

#include <cstdio>
#include <string>

#include "foundation/Formats.h"

namespace mz::cli {

// "Jan01" (or "Jan1") or "1/31": a day of the year.
std::optional<int> parseDay(std::string_view text) {
  int month = 0, day = 0;
  if (const auto slash = text.find('/'); slash != std::string_view::npos) {
    try {
      month = std::stoi(std::string(text.substr(0, slash)));
      day = std::stoi(std::string(text.substr(slash + 1)));
    } catch (...) {
      return std::nullopt;
    }
  } else if (text.size() >= 4) {
    // Text shorter than four characters and without a slash leaves month at 0, so the range check
    // below rejects it.
    for (int m = 1; m <= 12; ++m)
      if (formatMonthDay(dayOfYear(m, 1)).substr(0, 3) == text.substr(0, 3)) month = m;
    try {
      day = std::stoi(std::string(text.substr(3)));
    } catch (...) {
      return std::nullopt;
    }
  }
  // "Jan1" gives month 1 and day 1. "2/30" fails because February has fewer than 30 days.
  if (month < 1 || month > 12 || day < 1 || day > kMonths[std::size_t(month - 1)].days)
    return std::nullopt;
  return dayOfYear(month, day);
}

// hh:mm:ss within the day (24:00:00 included).
std::optional<std::int32_t> parseTime(std::string_view text) {
  int h = 0, m = 0, s = 0;
  char c1 = 0, c2 = 0;
  if (std::sscanf(std::string(text).c_str(), "%d%c%d%c%d", &h, &c1, &m, &c2, &s) != 5 ||
      c1 != ':' || c2 != ':' || h < 0 || m < 0 || m > 59 || s < 0 || s > 59)
    return std::nullopt;
  const long t = h * 3600L + m * 60L + s;
  // "24:00:00" gives 86400 and passes, while "24:00:01" lies past the day.
  if (t > kSecondsPerDay) return std::nullopt;
  return std::int32_t(t);
}

}  // namespace mz::cli

/*
 * Stores records as parallel arrays of day, time and key, with width_ reals per record packed end
 * to end, and finds the record in force at a moment by binary search on the keys. RecordSequence
 * checks each stamp while a file is read and produces the key that append then stores. A key is
 * the day's index from the file's first day times 86400, plus the time in seconds, so keys rise
 * across day changes.
 */
#include "timeinputs/TimeSeries.h"

#include <algorithm>
#include <string>

namespace mz {

namespace {

// A record's time can reach 86400 (24:00:00), so 24:00:00 of one day and 00:00:00 of the next give
// the same key.
constexpr std::int64_t kDay = 86400;

}  // namespace

std::optional<std::size_t> TimeSeries::find(int day, std::int32_t time) const {
  if (keys_.empty()) return std::nullopt;
  const auto index = span_.dayIndex(day);
  if (!index) return std::nullopt;
  // Example: the file's third day (index 2) at 06:00:00 gives key 2 * 86400 + 21600 = 194400.
  const std::int64_t key = *index * kDay + time;
  // upper_bound finds the first key later than the moment, so the record just before it is the
  // last one at or before it. Keys are unique because accept lets them only rise.
  const auto later = std::upper_bound(keys_.begin(), keys_.end(), key);
  if (later == keys_.begin()) return std::nullopt;
  return std::size_t(later - keys_.begin()) - 1;
}

void TimeSeries::append(int day, std::int32_t time, std::int64_t key,
                        std::span<const double> values) {
  days_.push_back(day);
  times_.push_back(time);
  keys_.push_back(key);
  // values(i) reads these reals back at offset i * width_, so each record must bring exactly
  // width_ of them.
  values_.insert(values_.end(), values.begin(), values.end());
}

void TimeSeries::reserve(std::size_t records) {
  days_.reserve(records);
  times_.reserve(records);
  keys_.reserve(records);
  // This is the same packing that append uses: width_ reals per record.
  values_.reserve(records * width_);
}

std::optional<std::int64_t> RecordSequence::accept(DataText& text, std::string_view dayText,
                                                   std::string_view timeText,
                                                   std::string_view dateError,
                                                   std::string_view timeError) {
  const auto day = parseFileDay(dayText);
  if (!day) {
    // An empty dateError or timeError selects the generic message that names the token; the WPC
    // reader passes its own fixed texts instead.
    std::string message(dateError);
    if (message.empty()) {
      message = dayText;
      message += " is not a valid mm/dd date";
    }
    text.error(message);
    return std::nullopt;
  }
  const auto time = parseFileTime(timeText);
  if (!time) {
    std::string message(timeError);
    if (message.empty()) {
      message = timeText;
      message += " is not a valid time (hh:mm:ss up to 24:00:00)";
    }
    text.error(message);
    return std::nullopt;
  }
  const auto index = header_.dayIndex(*day);
  if (!index) {
    std::string message = "Date ";
    message += dayText;
    message += " is outside the file's days";
    text.error(message);
    return std::nullopt;
  }
  // Before any record has been accepted, the first one must sit at index 0, the file's first day.
  if (!last_ && *index != 0) {
    text.error("The first record must fall on the file's first day");
    return std::nullopt;
  }
  // A day may repeat or advance by one. Skipping a day is refused.
  if (last_ && *index != lastIndex_ && *index != lastIndex_ + 1) {
    std::string message = "Dates must follow one another: ";
    message += dayText;
    message += " does not follow the day before it";
    text.error(message);
    return std::nullopt;
  }
  const std::int64_t key = *index * kDay + *time;
  // Keys must rise strictly, so 00:00:00 right after the previous day's 24:00:00 is refused
  // because both share a key.
  if (last_ && key <= *last_) {
    std::string message = "Times must rise: ";
    message += dayText;
    message += ' ';
    message += timeText;
    message += " is not later than the record before it";
    text.error(message);
    return std::nullopt;
  }
  last_ = key;
  lastIndex_ = *index;
  day_ = *day;
  time_ = *time;
  // Both record loops stop reading once this turns true, so only an exact 24:00:00 on the last day
  // ends the data.
  complete_ = *index == header_.dayCount() - 1 && *time == kDay;
  return key;
}

}  // namespace mz

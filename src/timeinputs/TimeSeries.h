#pragma once
// Records of a data file dated by day and time, in file order, each with the same number of
// reals, and looked up by day and time in logarithmic time. Days count from the file's first
// day, across the year end.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "timeinputs/DataFiles.h"

namespace mz {

class DataText;

class TimeSeries {
 public:
  explicit TimeSeries(std::size_t width = 0) : width_(width) {}

  std::size_t width() const { return width_; }
  std::size_t size() const { return days_.size(); }
  bool empty() const { return days_.empty(); }
  int day(std::size_t i) const { return days_[i]; }
  std::int32_t time(std::size_t i) const { return times_[i]; }
  std::span<const double> values(std::size_t i) const {
    return std::span(values_).subspan(i * width_, width_);
  }

  // The last record dated at or before (day, time); nothing before the first record or for a
  // day outside the file.
  std::optional<std::size_t> find(int day, std::int32_t time) const;

  // For the readers: appends a record whose stamp follows the last one's.
  void append(int day, std::int32_t time, std::int64_t key, std::span<const double> values);
  void reserve(std::size_t records);
  // The file's days, for the lookup.
  void setDays(int firstDay, int lastDay) {
    span_.firstDay = firstDay;
    span_.lastDay = lastDay;
  }

 private:
  std::size_t width_;
  std::vector<int> days_;
  std::vector<std::int32_t> times_;
  std::vector<std::int64_t> keys_;  // seconds since the first day's midnight
  std::vector<double> values_;
  DataFileHeader span_;  // only its days are used
};

// Checks the dates and times of records as they are read: the first on the file's first day,
// each next one on the same day or the next, strictly later, up to the one at the last day's
// 24:00:00, which ends the data.
class RecordSequence {
 public:
  explicit RecordSequence(const DataFileHeader& header) : header_(header) {}

  // The key of a valid stamp, or nothing after an ERROR naming the file and line.
  std::optional<std::int64_t> accept(DataText& text, std::string_view dayText,
                                     std::string_view timeText, std::string_view dateError,
                                     std::string_view timeError);
  // Whether the record at the last day's 24:00:00 was accepted.
  bool complete() const { return complete_; }
  int day() const { return day_; }
  std::int32_t time() const { return time_; }

 private:
  const DataFileHeader& header_;
  std::optional<std::int64_t> last_;
  int lastIndex_ = 0;
  int day_ = 0;
  std::int32_t time_ = 0;
  bool complete_ = false;
};

// Reads the records of a value-like body: one per line, the date, the time and `width` reals,
// each checked by `check` (which reports and refuses a bad one) up to the last day's 24:00:00.
// False after an ERROR.
template <typename Check>
bool readRecordLines(DataText& text, const DataFileHeader& header, TimeSeries& series,
                     Check&& check);

}  // namespace mz

#include "timeinputs/TimeSeriesRead.h"

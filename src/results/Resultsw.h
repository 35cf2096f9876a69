#pragma once
// The results reader: checks that a results file belongs to the project, reads its header and
// tables, gives every zone, junction, path and duct segment the number of its record, and then
// reads single records or one time step's records at positions computed by the shared layout.
// Nothing in the file is believed before it is checked, so a truncated or foreign file ends in a
// message, never in a read past the data. The reader also keeps the shown step (day and time
// index) and moves it within the simulated period.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "results/SimLayout.h"

namespace mz {

class ErrorReporter;

inline constexpr const char* kResultsOldVersion =
    "Results are no longer available. \n(sim file from previous version)";
inline constexpr const char* kResultsCountsDiffer =
    "Results are no longer available. \n(number of building components do not match)";
// The status bar's text while a day's times are read.
inline constexpr const char* kReadingResults = " Reading simulation details file";

struct SimTimeRecord {
  std::int16_t day = 0, dayType = 0;
  std::int32_t time = 0;
  float Ta = 0, Pb = 0, Ws = 0, Wd = 0;
  std::vector<float> ambientC;  // nctm
};
struct SimPathRecord {
  std::int32_t n = 0;
  float dP = 0, flow0 = 0, flow1 = 0;
};
struct SimNodeRecord {
  std::int32_t n = 0;
  float T = 0, P = 0, rho = 0;
};
struct SimConcRecord {
  std::int32_t n = 0;
  std::vector<float> c;  // nctm
};

// The record numbers of the project's components, each vector indexed by component number
// (entry 0 unused); 0 where a component has no record.
struct SimRecordNumbers {
  std::vector<std::int32_t> zoneNode, junctionNode;
  std::vector<std::int32_t> pathRecord, ductRecord;
  std::vector<std::int32_t> terminalPath, leakPath;  // by junction: kind-2 and kind-3 records
  std::int32_t ambientNode = 0;

  // Every kind cleared and sized for the counts.
  void reset(const SimHeader& counts);
  static std::int32_t at(const std::vector<std::int32_t>& v, int number) {
    return number > 0 && std::size_t(number) < v.size() ? v[std::size_t(number)] : 0;
  }
};

// The results file of a project file: its name with ".sim" beside it.
std::filesystem::path resultsPathOf(const std::filesystem::path& projectFile);

class Resultsw {
 public:
  explicit Resultsw(ErrorReporter& reporter) : reporter_(reporter) {}
  Resultsw(const Resultsw&) = delete;
  Resultsw& operator=(const Resultsw&) = delete;

  // Where the reader says what it is doing (the status bar); nothing by default.
  void setStatusSink(std::function<void(std::string_view)> sink) { status_ = std::move(sink); }

  // 0 when the file's header is sound and its component counts and table sizes are those of
  // `expected` (the project's header, simHeaderOf); 1 otherwise, silently for a missing or empty
  // file. The file is closed again in every case.
  int check(const std::filesystem::path& simFile, const SimHeader& expected);
  // 0 when the file is open, its tables read and checked and the first day current; 1 when the
  // results cannot be used (the file stays closed). `projectFile` is compared by date only.
  int open(const std::filesystem::path& simFile, const std::filesystem::path& projectFile,
           const SimHeader& expected);
  void close();
  bool isOpen() const { return layout_.has_value(); }

  // The file's header; its flags read 0 while nothing is open.
  const SimHeader& header() const { return header_; }
  const SimLayout& layout() const { return *layout_; }
  const SimRecordNumbers& records() const { return records_; }
  bool hasPaths() const { return isOpen() && header_.pathflag == 1; }
  bool hasNodes() const { return isOpen() && header_.nodeflag == 1; }
  bool hasConcentrations() const { return isOpen() && header_.concflag == 1; }

  // Makes day d current (366 wraps to 1, 0 or less to 365) and reads its time list; false when d
  // lies outside the simulated period or its first block has the wrong time.
  bool setDay(int d);
  // The last time index of day d of the period, or -1 outside it.
  int lastIndexOf(int d) const;
  int day() const { return day_; }
  int index() const { return index_; }
  int lastIndex() const { return last_; }
  // The time of day of each index of the current day.
  std::span<const std::int32_t> times() const { return times_; }
  // (t - time0)/dt on the first day, t/dt on the others.
  int timeIndexOf(int d, int t) const;

  // One record of index i (0 to the last index, or the day's summary after it) of the current
  // day; false after a message when it cannot be read or carries another number.
  bool readTime(int i, SimTimeRecord& out);
  bool readPath(int n, int i, SimPathRecord& out);
  bool readNode(int n, int i, SimNodeRecord& out);
  bool readConc(int n, int i, SimConcRecord& out);
  // The time record and all path and node records of index i in one read each, their numbers
  // checked; an absent kind stays empty.
  bool loadTimeStep(int i);
  const SimTimeRecord& loadedTime() const { return time_; }
  std::span<const SimPathRecord> loadedPaths() const { return paths_; }
  std::span<const SimNodeRecord> loadedNodes() const { return nodes_; }

  // The largest |dP| (at least 1 Pa) and |Flow0| (at least 0.001 kg/s) over the run.
  float dPScale() const { return dPScale_; }
  float flowScale() const { return flowScale_; }
  // The same of each path record over the run, by record number - 1 (no floor).
  std::span<const float> largestDP() const { return largestDP_; }
  std::span<const float> largestFlow() const { return largestFlow_; }

  // Moves of the shown step. Each keeps to the period: a move past either end stops at the
  // first or last output time. Next, Previous and the jumps return whether the step changed;
  // 86400 of one day and 0 of the next are one instant, so crossing a day skips the twin.
  bool next() { return moveTo(instant() + 1); }
  bool previous() { return moveTo(instant() - 1); }
  bool jump(int steps, bool forward) {
    return moveTo(instant() + (forward ? std::int64_t(steps) : -std::int64_t(steps)));
  }
  // Index 0, or index 0 of the previous day when already there.
  bool first();
  // The last index, or the next day's last index when already there.
  bool last();
  // Day d at index i; false (nothing moves) outside the period or the day.
  bool setStep(int d, int i);
  // Day d at the output time at or before t, held to that day's output times; false for a day
  // outside the period.
  bool goTo(int d, int t);

 private:
  struct Input {
    std::ifstream in;
    std::int64_t size = 0;
    bool readAt(std::int64_t at, std::span<char> into);
  };
  bool readHeader(Input& in, SimHeader& h);
  bool headerSound(const SimHeader& h, const SimHeader& expected, std::int64_t size);
  bool readTables(std::span<const char> bytes, const SimHeader& h);
  bool computeScales();
  int dayOf(int d) const;  // k from 0, or -1 outside the period
  std::int64_t recordBase(int i) const { return dayBase_ + std::int64_t(i) * layout_->blockSize(); }
  std::int64_t dayStart(int k) const;  // in output steps from the period's first output time
  std::int64_t instant() const { return dayStart(dayOf(day_)) + index_; }
  bool moveTo(std::int64_t step);
  bool indexOk(int i) const { return isOpen() && i >= 0 && i <= last_ + 1; }
  void readError(const char* where, int n, int i, std::int64_t at, std::int32_t found, bool path);

  ErrorReporter& reporter_;
  std::function<void(std::string_view)> status_;
  Input file_;
  std::string project_;  // the project's name, for the read error
  SimHeader header_{.pathflag = 0, .nodeflag = 0, .concflag = 0};
  std::optional<SimLayout> layout_;
  SimRecordNumbers records_;
  int day_ = 1, index_ = 0, last_ = 0;
  std::int64_t dayBase_ = 0;  // the current day's first block
  std::vector<std::int32_t> times_;
  float dPScale_ = 1.0f, flowScale_ = 0.001f;
  std::vector<float> largestDP_, largestFlow_;
  SimTimeRecord time_;
  std::vector<SimPathRecord> paths_;
  std::vector<SimNodeRecord> nodes_;
  std::string buffer_;
};

}  // namespace mz

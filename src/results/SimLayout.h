#pragma once
// The layout of the results file: a 68-byte header, the node and path tables, then one block
// per output time and one summary block after each day, little-endian 32-bit integers and
// floats (the time record's day and day type are 16-bit) without padding. The engine writes by
// it, the reader positions by it and the front end estimates the file's size with it, so the
// three always agree.

#include <cstdint>
#include <optional>

#include "foundation/Formats.h"

namespace mz {

class Project;

inline constexpr std::int32_t kSimVersion = 24;
inline constexpr std::int64_t kSimHeaderSize = 68;

struct SimHeader {
  std::int32_t version = kSimVersion;
  std::int32_t nzones = 0, npaths = 0, nctm = 0, njunctions = 0, nducts = 0;
  std::int32_t dt = 3600;
  std::int32_t day0 = 1, time0 = 0, day1 = 1, time1 = kSecondsPerDay;
  std::int32_t pathflag = 1, nodeflag = 1, concflag = 1;
  std::int32_t NZ = 1, NC = 1, NP = 0;  // table entries, the ambient node included in NZ and NC
};

class SimLayout {
 public:
  // Nothing for timing that gives no blocks: an output step that is not positive, days outside
  // 1..365, times outside 0..86400, or a single day that ends before it starts. A last day
  // before the first runs over the end of the year.
  static std::optional<SimLayout> of(const SimHeader& header);

  const SimHeader& header() const { return h_; }

  std::int64_t timeRecordSize() const { return 24 + 4 * std::int64_t(h_.nctm); }
  std::int64_t pathRecordSize() const { return h_.pathflag ? 16 : 0; }
  std::int64_t nodeRecordSize() const { return h_.nodeflag ? 16 : 0; }
  std::int64_t concRecordSize() const { return h_.concflag ? 4 + 4 * std::int64_t(h_.nctm) : 0; }
  std::int64_t blockSize() const;
  // Header and tables: where the first block begins.
  std::int64_t base() const { return kSimHeaderSize + 8 * (std::int64_t(h_.NZ) + h_.NC + h_.NP); }

  int dayCount() const { return days_; }
  // The day of year of the k-th simulated day (k from 0).
  int dayOfYear(int k) const;
  // The output times of day k (its blocks without the summary) and the first of them.
  int outputTimes(int k) const;
  std::int32_t firstTime(int k) const { return k == 0 ? h_.time0 : 0; }
  // Offset of day k's first block from base(), summing the days before it.
  std::int64_t dayOffset(int k) const;
  std::int64_t blockCount() const;
  std::int64_t fileSize() const { return base() + blockCount() * blockSize(); }

 private:
  explicit SimLayout(const SimHeader& h, int days) : h_(h), days_(days) {}
  SimHeader h_;
  int days_ = 1;
};

// The header of a project's results: its component counts, its run control's output step,
// period and save flags. The path table holds the flow paths, the duct segments, the terminals'
// paths and a leak path for every junction at either end of a segment; the node table the
// zones, the junctions and ambient.
SimHeader simHeaderOf(const Project& project);

// The results file's size in megabytes (1024 x 1024 bytes); nothing when the run control gives
// no blocks.
std::optional<double> estimateResultsMegabytes(const Project& project);

}  // namespace mz

// The reader's single records, whole time steps and the moves of the shown step.

#include <algorithm>
#include <bit>
#include <cstdio>
#include <type_traits>

#include "foundation/Heap.h"
#include "results/Resultsw.h"
#include "results/SimBytes.h"

namespace mz {

// loadTimeStep reads the file's bytes straight into vectors of these structs on little-endian
// hosts, so each must be exactly one 16-byte record with no padding and copyable as raw bytes.
static_assert(sizeof(SimPathRecord) == 16 && std::is_trivially_copyable_v<SimPathRecord>);
static_assert(sizeof(SimNodeRecord) == 16 && std::is_trivially_copyable_v<SimNodeRecord>);

// The path flag adds the hint naming project_'s .SIM file and an extra blank line to the log;
// found is -1 when the read itself failed, and otherwise the record number that was read.
void Resultsw::readError(const char* where, int n, int i, std::int64_t at, std::int32_t found,
                         bool path) {
  if (path)
    reporter_.report(Severity::Error,
                     {".SIM read error\nDelete ", project_, ".SIM file to avoid this error."});
  else
    reporter_.report(Severity::Error, {".SIM read error"});
  char line[160];
  std::snprintf(line, sizeof line, "%s: nr %d, ti %d, off %lld, n %d\n%s", where, n, i,
                static_cast<long long>(at), int(found), path ? "\n" : "");
  reporter_.logText(line);
}

// The time record opens block i: day and day type as 16-bit values, time as a 32-bit value, four
// floats, then nctm ambient concentrations from byte 24, so with nctm 2 they sit at bytes 24 and
// 28. indexOk admits i up to last_ + 1, the day's summary block.
bool Resultsw::readTime(int i, SimTimeRecord& out) {
  if (!indexOk(i)) return false;
  buffer_.resize(std::size_t(layout_->timeRecordSize()));
  if (!file_.readAt(recordBase(i), buffer_)) {
    readError("read_time", 0, i, recordBase(i), -1, false);
    return false;
  }
  const char* p = buffer_.data();
  out.day = simShort(p);
  out.dayType = simShort(p + 2);
  out.time = simInt(p + 4);
  out.Ta = simFloat(p + 8);
  out.Pb = simFloat(p + 12);
  out.Ws = simFloat(p + 16);
  out.Wd = simFloat(p + 20);
  out.ambientC.resize(std::size_t(header_.nctm));
  for (std::int32_t k = 0; k < header_.nctm; ++k)
    out.ambientC[std::size_t(k)] = simFloat(p + 24 + 4 * std::size_t(k));
  return true;
}

// Path records follow the time record at 16 bytes each, numbered from 1: path 3 of block i lies at
// recordBase(i) + timeRecordSize + 32. A stored number other than n means the position is wrong
// for this file.
bool Resultsw::readPath(int n, int i, SimPathRecord& out) {
  if (!hasPaths() || n < 1 || n > header_.NP || !indexOk(i)) return false;
  const std::int64_t at = recordBase(i) + layout_->timeRecordSize() + std::int64_t(n - 1) * 16;
  char bytes[16];
  if (!file_.readAt(at, bytes)) {
    readError("read_path_flow", n, i, at, -1, true);
    return false;
  }
  out = {simInt(bytes), simFloat(bytes + 4), simFloat(bytes + 8), simFloat(bytes + 12)};
  if (out.n == n) return true;
  readError("read_path_flow", n, i, at, out.n, true);
  return false;
}

bool Resultsw::readNode(int n, int i, SimNodeRecord& out) {
  // Only NZ - 1 nodes have records, since the ambient node closing the table has none, hence n <
  // NZ; the node records follow all NP path records.
  if (!hasNodes() || n < 1 || n >= header_.NZ || !indexOk(i)) return false;
  const SimLayout& L = *layout_;
  const std::int64_t at = recordBase(i) + L.timeRecordSize() + header_.NP * L.pathRecordSize() +
                          std::int64_t(n - 1) * 16;
  char bytes[16];
  const bool read = file_.readAt(at, bytes);
  if (read) out = {simInt(bytes), simFloat(bytes + 4), simFloat(bytes + 8), simFloat(bytes + 12)};
  if (read && out.n == n) return true;
  readError("read_zone_results", n, i, at, read ? out.n : -1, false);
  return false;
}

// Concentration records come after the NZ - 1 node records; each is a record number followed by
// nctm floats.
bool Resultsw::readConc(int n, int i, SimConcRecord& out) {
  if (!hasConcentrations() || n < 1 || n >= header_.NC || !indexOk(i)) return false;
  const SimLayout& L = *layout_;
  const std::int64_t at = recordBase(i) + L.timeRecordSize() + header_.NP * L.pathRecordSize() +
                          std::int64_t(header_.NZ - 1) * L.nodeRecordSize() +
                          std::int64_t(n - 1) * L.concRecordSize();
  buffer_.resize(std::size_t(L.concRecordSize()));
  const bool read = file_.readAt(at, buffer_);
  if (read) {
    out.n = simInt(buffer_.data());
    out.c.resize(std::size_t(header_.nctm));
    for (std::int32_t k = 0; k < header_.nctm; ++k)
      out.c[std::size_t(k)] = simFloat(buffer_.data() + 4 + 4 * std::size_t(k));
  }
  if (read && out.n == n) return true;
  readError("read_zone_results", n, i, at, read ? out.n : -1, false);
  return false;
}

bool Resultsw::loadTimeStep(int i) {
  // Cleared first so that any failure leaves no records of an earlier step behind.
  paths_.clear();
  nodes_.clear();
  if (!isOpen() || i < 0 || i > last_ || !readTime(i, time_)) return false;
  const SimLayout& L = *layout_;
  std::int64_t at = recordBase(i) + L.timeRecordSize();
  // Reads count consecutive 16-byte records at at and moves at past them, so paths and then nodes
  // are read in file order; on failure the target is emptied and a message reported.
  auto load = [&](auto& into, std::int32_t count, const char* message) {
    into.resize(std::size_t(count));
    bool ok = false;
    if constexpr (std::endian::native == std::endian::little) {
      // The records are laid out as the structs are: read straight into them.
      ok = file_.readAt(at, {reinterpret_cast<char*>(into.data()), std::size_t(count) * 16});
    } else {
      buffer_.resize(std::size_t(count) * 16);
      ok = file_.readAt(at, buffer_);
      for (std::int32_t n = 1; ok && n <= count; ++n) {
        const char* p = buffer_.data() + 16 * std::size_t(n - 1);
        into[std::size_t(n - 1)] = {simInt(p), simFloat(p + 4), simFloat(p + 8), simFloat(p + 12)};
      }
    }
    // Each record must carry its own number, 1 for the first, so a misplaced read is caught here.
    for (std::int32_t n = 1; ok && n <= count; ++n) ok = into[std::size_t(n - 1)].n == n;
    if (!ok) {
      into.clear();
      reporter_.report(Severity::Error, {message});
    }
    at += std::int64_t(count) * 16;
    return ok;
  };
  if (hasPaths() && !load(paths_, header_.NP, ".SIM read path error")) return false;
  if (hasNodes() && !load(nodes_, header_.NZ - 1, ".SIM read zone error")) return false;
  return true;
}

// With time0 3600 and dt 3600, day 1 starts at step (86400 - 3600) / 3600 = 23, the same instant
// as day 0's output at 86400. On multi-day runs headerSound keeps time0 and the day length
// multiples of dt, so the division is exact.
std::int64_t Resultsw::dayStart(int k) const {
  // Later days start at midnight, which is the same instant as the end of the day before.
  if (k <= 0) return 0;
  return (std::int64_t(k) * kSecondsPerDay - header_.time0) / header_.dt;
}

// Steps count output times across the whole period. The target is clamped to the last one, then
// days are searched one at a time forward or backward from the current day, reloading only when
// the day changes. When day 0 ends at step 23 and day 1 starts there, step 24 gives day 1 index 1,
// so day 1's index 0 is skipped going forward.
bool Resultsw::moveTo(std::int64_t step) {
  if (!isOpen()) return false;
  const int days = layout_->dayCount();
  const std::int64_t end = dayStart(days - 1) + layout_->outputTimes(days - 1) - 1;
  step = std::clamp<std::int64_t>(step, 0, end);
  const int k = dayOf(day_);
  const std::int64_t start = dayStart(k);
  // Already at the clamped target: nothing moves and false is returned.
  if (step == start + index_) return false;
  int j = k;
  if (step > start + last_) {
    do ++j;
    while (dayStart(j) + layout_->outputTimes(j) - 1 < step);
  } else if (step < start) {
    do --j;
    while (dayStart(j) > step);
  }
  if (j != k && !setDay(layout_->dayOfYear(j))) return false;
  index_ = int(step - dayStart(j));
  return true;
}

bool Resultsw::first() {
  if (!isOpen()) return false;
  if (index_ > 0) {
    index_ = 0;
    return true;
  }
  const int k = dayOf(day_);
  // dayStart(k - 1) is index 0 of the previous day; false on the period's first day.
  return k > 0 && moveTo(dayStart(k - 1));
}

bool Resultsw::last() {
  if (!isOpen()) return false;
  if (index_ < last_) {
    index_ = last_;
    return true;
  }
  const int k = dayOf(day_) + 1;
  // dayStart(k) + outputTimes(k) - 1 is the final step of day k; false when already on the
  // period's last day.
  return k < layout_->dayCount() && moveTo(dayStart(k) + layout_->outputTimes(k) - 1);
}

bool Resultsw::setStep(int d, int i) {
  const int last = lastIndexOf(d);
  // Every check runs before setDay, so a refused step leaves day and index untouched.
  if (last < 0 || i < 0 || i > last) return false;
  if (d != day_ && !setDay(d)) return false;
  index_ = i;
  return true;
}

bool Resultsw::goTo(int d, int t) {
  if (d > kDaysPerYear) d = 1;
  if (d <= 0) d = kDaysPerYear;
  const int last = lastIndexOf(d);
  if (last < 0) return false;
  // Integer division in timeIndexOf rounds down, giving the output at or before t: on the first
  // day with time0 3600 and dt 600, t 4000 gives (4000 - 3600) / 600 = 0. A t before time0 gives a
  // negative index that the clamp raises to 0.
  const int i = std::clamp(timeIndexOf(d, t), 0, last);
  if (d != day_ && !setDay(d)) return false;
  index_ = i;
  return true;
}

}  // namespace mz

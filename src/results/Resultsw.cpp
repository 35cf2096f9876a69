/*
 * Validates a results file against the project's expected header and opens it for the record reads
 * in ResultsRead.cpp. open checks the file and the project's date, reads the fixed header, has
 * headerSound check every field and the file length, reads the node and path tables lying between
 * the header and the layout's base into records_, and only then commits the input, header and
 * layout and makes the first simulated day current. check runs the same header checks on its own
 * input, which closes on return. setDay reads only the time of each block of a day, computeScales
 * scans every day's summary block for the path scales, and close returns every member to its
 * starting value.
 */
#include "results/Resultsw.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "foundation/Heap.h"
#include "results/SimBytes.h"

namespace mz {

namespace fs = std::filesystem;

// Each vector gets count + 1 zeroed entries so a component number indexes it directly; a negative
// count still leaves the unused entry 0. Terminal and leak paths are sized by the junction count.
void SimRecordNumbers::reset(const SimHeader& counts) {
  auto sized = [](std::vector<std::int32_t>& v, std::int32_t n) {
    v.assign(std::size_t(std::max(n, 0)) + 1, 0);
  };
  sized(zoneNode, counts.nzones);
  sized(junctionNode, counts.njunctions);
  sized(pathRecord, counts.npaths);
  sized(ductRecord, counts.nducts);
  sized(terminalPath, counts.njunctions);
  sized(leakPath, counts.njunctions);
  ambientNode = 0;
}

fs::path resultsPathOf(const fs::path& projectFile) {
  fs::path sim = projectFile;
  // replace_extension swaps any existing extension, or appends ".sim" when there is none.
  sim.replace_extension(".sim");
  return sim;
}

bool Resultsw::Input::readAt(std::int64_t at, std::span<char> into) {
  const auto n = std::int64_t(into.size());
  // The range test is written as at > size - n so at + n cannot overflow; size is the length found
  // at open time.
  if (!in.is_open() || at < 0 || n > size || at > size - n) return false;
  // Drops eof or fail left by an earlier short read, which would otherwise make seekg and read do
  // nothing.
  in.clear();
  in.seekg(std::streamoff(at));
  in.read(into.data(), std::streamsize(n));
  return in.gcount() == std::streamsize(n);
}

namespace {

// The length comes from the file system before opening; readAt bounds every read by it.
bool openInput(const fs::path& file, std::ifstream& in, std::int64_t& size) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
  const std::uintmax_t bytes = fs::file_size(file, ec);
  if (ec) return false;
  in.open(file, std::ios::binary);
  if (!in) return false;
  size = std::int64_t(bytes);
  return true;
}

// "name value" for the messages about a field.
void headerFault(ErrorReporter& reporter, std::string_view field, std::int64_t value) {
  std::string text(field);
  text += ' ';
  text += std::to_string(value);
  reporter.report(Severity::Error, {".SIM header error: ", text});
}

}  // namespace

// The header is a run of 32-bit integers in this order, field k at byte 4 * k, so NP, the 17th, is
// at byte 64. Nothing is checked here; headerSound does that.
bool Resultsw::readHeader(Input& in, SimHeader& h) {
  std::array<char, kSimHeaderSize> bytes{};
  if (!in.readAt(0, bytes)) return false;
  std::int32_t* fields[] = {&h.version, &h.nzones,   &h.npaths,   &h.nctm,     &h.njunctions,
                            &h.nducts,  &h.dt,       &h.day0,     &h.time0,    &h.day1,
                            &h.time1,   &h.pathflag, &h.nodeflag, &h.concflag, &h.NZ,
                            &h.NC,      &h.NP};
  for (std::size_t k = 0; k < std::size(fields); ++k) *fields[k] = simInt(bytes.data() + 4 * k);
  return true;
}

bool Resultsw::headerSound(const SimHeader& h, const SimHeader& expected, std::int64_t size) {
  if (h.version != kSimVersion) {
    reporter_.showMessage(1, {kResultsOldVersion});
    return false;
  }
  const std::pair<const char*, std::int32_t> counts[] = {{"nzones", h.nzones},
                                                         {"npaths", h.npaths},
                                                         {"nctm", h.nctm},
                                                         {"njunctions", h.njunctions},
                                                         {"nducts", h.nducts}};
  // Counts are checked for sign first so headerFault names the bad field, rather than the compare
  // with the project giving only the general message.
  for (const auto& [field, value] : counts)
    if (value < 0) {
      headerFault(reporter_, field, value);
      return false;
    }
  if (h.nzones != expected.nzones || h.npaths != expected.npaths || h.nctm != expected.nctm ||
      h.njunctions != expected.njunctions || h.nducts != expected.nducts) {
    reporter_.showMessage(1, {kResultsCountsDiffer});
    return false;
  }
  // dt must divide the day exactly: dt 600 gives 144 steps a day and passes, dt 700 fails.
  if (h.dt <= 0 || kSecondsPerDay % h.dt != 0) {
    headerFault(reporter_, "dt", h.dt);
    return false;
  }
  for (const auto& [field, value] : {std::pair{"day0", h.day0}, std::pair{"day1", h.day1}})
    if (value < 1 || value > kDaysPerYear) {
      headerFault(reporter_, field, value);
      return false;
    }
  for (const auto& [field, value] : {std::pair{"time0", h.time0}, std::pair{"time1", h.time1}})
    if (value < 0 || value > kSecondsPerDay) {
      headerFault(reporter_, field, value);
      return false;
    }
  if (h.day0 == h.day1 && h.time1 < h.time0) {
    // A single day that ends before it starts has no blocks: the file cannot be ours.
    reporter_.report(Severity::Error, {"date failure"});
    std::string line = "  time0 ";
    line += std::to_string(h.time0);
    line += ", time1 ";
    line += std::to_string(h.time1);
    line += '\n';
    reporter_.logText(line);
    return false;
  }
  // On a multi-day run time0 must lie on a dt boundary so that later days' start steps, (k *
  // kSecondsPerDay - time0) / dt in dayStart, divide exactly.
  if (h.day0 != h.day1 && h.time0 % h.dt != 0) {
    headerFault(reporter_, "time0", h.time0);
    return false;
  }
  for (const auto& [field, value] :
       {std::pair{"pathflag", h.pathflag}, std::pair{"nodeflag", h.nodeflag},
        std::pair{"concflag", h.concflag}})
    if (value != 0 && value != 1) {
      headerFault(reporter_, field, value);
      return false;
    }
  // One node per zone and junction plus the ambient node, summed in 64 bits so the count cannot
  // overflow.
  const std::int64_t nodes = std::int64_t(h.nzones) + h.njunctions + 1;
  if (h.NZ != nodes) {
    headerFault(reporter_, "NZ", h.NZ);
    return false;
  }
  // The contaminant node table repeats the airflow nodes, so it must have the same length.
  if (h.NC != h.NZ) {
    headerFault(reporter_, "NC", h.NC);
    return false;
  }
  // Every path and duct has its entry in the path table, and the record numbers are kept per
  // count: a table shorter than the counts is foreign, whatever the project says.
  if (h.NP != expected.NP || std::int64_t(h.npaths) + h.nducts > h.NP) {
    headerFault(reporter_, "NP", h.NP);
    return false;
  }
  // The layout's sizes are 64-bit; counts near their limits (a foreign file read against a
  // project as large) would overflow them, and no file on a disk is that long anyway.
  const double block =
      24.0 + 4.0 * h.nctm + 16.0 * h.NP + 16.0 * (h.NZ - 1.0) + (h.NC - 1.0) * (4.0 + 4.0 * h.nctm);
  // An upper bound on the file size, computed in double so huge counts cannot overflow; the header
  // is refused here only when that bound passes 1e18 and the file is shorter, before SimLayout::of
  // works with 64-bit sizes.
  const double most =
      8.0 * (3.0 * h.NZ + h.NP) + block * kDaysPerYear * (kSecondsPerDay / h.dt + 2);
  if (most > 1e18 && double(size) < most) {
    headerFault(reporter_, "file length", size);
    return false;
  }
  const std::optional<SimLayout> layout = SimLayout::of(h);
  if (!layout) {  // every field above is in range, so this is not reached; keep the guard
    headerFault(reporter_, "dt", h.dt);
    return false;
  }
  // A file shorter than the layout's full size is refused now, so a truncated file fails here
  // rather than on a later record read.
  if (size < layout->fileSize()) {
    headerFault(reporter_, "file length", size);
    return false;
  }
  return true;
}

int Resultsw::check(const fs::path& simFile, const SimHeader& expected) {
  // The Input is local, so the file closes when check returns, whatever the outcome.
  Input in;
  if (!openInput(simFile, in.in, in.size)) return 1;
  SimHeader h;
  if (!readHeader(in, h)) return 1;
  return headerSound(h, expected, in.size) ? 0 : 1;
}

// bytes start right after the header. The node table is NZ kinds followed by NZ numbers, so
// entry(0, NZ, i) reads a pair from two parallel arrays: with NZ 4, entry 2's kind is at byte 4
// and its number at byte 20. records_ stores the 1-based table position under the component's
// number; a repeated number keeps the later entry.
bool Resultsw::readTables(std::span<const char> bytes, const SimHeader& h) {
  records_.reset(h);
  auto fault = [this](const char* table, std::int32_t entry, std::int32_t kind,
                      std::int32_t number) {
    std::string text(table);
    text += " entry ";
    text += std::to_string(entry);
    text += " kind ";
    text += std::to_string(kind);
    text += " number ";
    text += std::to_string(number);
    reporter_.report(Severity::Error, {".SIM table error: ", text});
    return false;
  };
  auto entry = [&](std::int64_t tableAt, std::int32_t count, std::int32_t i) {
    const char* p = bytes.data() + tableAt;
    return std::pair{simInt(p + 4 * std::int64_t(i - 1)),
                     simInt(p + 4 * (std::int64_t(count) + i - 1))};
  };
  for (std::int32_t i = 1; i <= h.NZ; ++i) {
    const auto [kind, number] = entry(0, h.NZ, i);
    // The ambient node has no records and closes the table; anything else would put a record
    // number past the block's NZ - 1 node records.
    if ((number == 0) != (i == h.NZ) || number < 0) return fault("node", i, kind, number);
    if (number == 0) {
      records_.ambientNode = i;
    } else if (kind == 0) {
      if (number > h.nzones) return fault("node", i, kind, number);
      records_.zoneNode[std::size_t(number)] = i;
    } else if (kind == 1 || kind == 2) {
      if (number > h.njunctions) return fault("node", i, kind, number);
      records_.junctionNode[std::size_t(number)] = i;
    } else {
      // An unknown node kind is reported but does not stop the read, and its entry gets no record
      // number.
      reporter_.report(Severity::Error, {"Invalid AF node type number"});
    }
  }
  // The contaminant node table repeats the nodes; concentrations go by the airflow numbers.
  const std::int64_t pathTable = 8 * (std::int64_t(h.NZ) + h.NC);
  for (std::int32_t i = 1; i <= h.NP; ++i) {
    const auto [kind, number] = entry(pathTable, h.NP, i);
    // Kinds 2 and 3 are both numbered by junction, into terminalPath and leakPath.
    const std::int32_t limit = kind == 0   ? h.npaths
                               : kind == 1 ? h.nducts
                               : kind <= 3 ? h.njunctions
                                           : 0;
    if (kind < 0 || kind > 3) {
      reporter_.report(Severity::Error, {"Invalid AF path type number"});
      continue;
    }
    // The range check also keeps the index within the vector that reset sized for this kind.
    if (number < 1 || number > limit) return fault("path", i, kind, number);
    std::vector<std::int32_t>* numbers[] = {&records_.pathRecord, &records_.ductRecord,
                                            &records_.terminalPath, &records_.leakPath};
    (*numbers[kind])[std::size_t(number)] = i;
  }
  return true;
}

int Resultsw::open(const fs::path& simFile, const fs::path& projectFile,
                   const SimHeader& expected) {
  close();
  std::error_code ec;
  if (!fs::is_regular_file(simFile, ec)) return 1;
  // Both dates must be read for the warning; a failed read of either leaves ec set and gives no
  // warning.
  if (!projectFile.empty() && fs::exists(projectFile, ec)) {
    const auto prj = fs::last_write_time(projectFile, ec);
    const auto sim = ec ? prj : fs::last_write_time(simFile, ec);
    if (!ec && prj > sim)
      reporter_.report(Severity::Warning,
                       {" Project file is newer than the .SIM simulation details file"});
  }
  Input in;
  if (!openInput(simFile, in.in, in.size)) return 1;
  SimHeader h;
  if (!readHeader(in, h) || !headerSound(h, expected, in.size)) return 1;
  const std::optional<SimLayout> layout = SimLayout::of(h);
  // layout holds a value here because headerSound already refused any header SimLayout::of
  // rejects. The tables fill the bytes from the header's end to the layout's base.
  std::string tables(std::size_t(layout->base() - kSimHeaderSize), '\0');
  if (!in.readAt(kSimHeaderSize, tables) || !readTables(tables, h)) {
    // Clears any partial record numbers left by a failed table read.
    records_.reset(SimHeader{});
    return 1;
  }
  // Input, header and layout are committed before setDay, which reads through file_ and layout_.
  file_ = std::move(in);
  header_ = h;
  layout_ = layout;
  project_ = projectFile.stem().string();
  index_ = 0;
  // After the commit a failure closes everything again, so isOpen turns false.
  if (!setDay(h.day0) || !computeScales()) {
    close();
    return 1;
  }
  return 0;
}

void Resultsw::close() {
  if (file_.in.is_open()) file_.in.close();
  file_.size = 0;
  // Emptying layout_ is what makes isOpen false; the header's flags are zeroed as in the member
  // initializer, and the scales go back to their floors.
  layout_.reset();
  header_ = SimHeader{.pathflag = 0, .nodeflag = 0, .concflag = 0};
  records_.reset(SimHeader{});
  day_ = 1;
  index_ = last_ = 0;
  dayBase_ = 0;
  times_.clear();
  dPScale_ = 1.0f;
  flowScale_ = 0.001f;
  largestDP_.clear();
  largestFlow_.clear();
  time_ = SimTimeRecord{};
  paths_.clear();
  nodes_.clear();
}

int Resultsw::dayOf(int d) const {
  if (!isOpen()) return -1;
  // Offset from day0, wrapping at the year's end: with day0 kDaysPerYear - 2, day 3 gives 3 -
  // (kDaysPerYear - 2) + kDaysPerYear = 5, the sixth day of the period.
  int k = d - header_.day0;
  if (k < 0) k += kDaysPerYear;
  return k >= 0 && k < layout_->dayCount() ? k : -1;
}

int Resultsw::lastIndexOf(int d) const {
  const int k = dayOf(d);
  return k < 0 ? -1 : layout_->outputTimes(k) - 1;
}

int Resultsw::timeIndexOf(int d, int t) const {
  if (!isOpen()) return 0;
  // Only the first day's indices count from time0; later days count from midnight.
  return dayOf(d) == 0 ? (t - header_.time0) / header_.dt : t / header_.dt;
}

// Day d's blocks are read one after another at blockSize strides, taking only the time field at
// byte 4 of each time record. Nothing is stored until every read succeeds, so a failure leaves the
// current day in place.
bool Resultsw::setDay(int d) {
  if (d > kDaysPerYear) d = 1;
  if (d <= 0) d = kDaysPerYear;
  const int k = dayOf(d);
  if (k < 0) return false;
  if (status_) status_(kReadingResults);
  const SimLayout& L = *layout_;
  const std::int64_t base = L.base() + L.dayOffset(k);
  const int last = L.outputTimes(k) - 1;
  std::vector<std::int32_t> times(std::size_t(last) + 1);
  std::string bytes(std::size_t(L.timeRecordSize()), '\0');
  for (int i = 0; i <= last; ++i) {
    if (!file_.readAt(base + std::int64_t(i) * L.blockSize(), bytes)) {
      reporter_.report(Severity::Error, {".SIM read error"});
      return false;
    }
    times[std::size_t(i)] = simInt(bytes.data() + 4);
    // Comparing the first block's time with the layout's expected first time catches a file whose
    // blocks are not where the layout puts them.
    if (i == 0 && times[0] != L.firstTime(k)) {
      reporter_.report(Severity::Error, {"Improper position in results file"});
      char line[160];
      std::snprintf(line, sizeof line, "  date %d - dayofy %d  (dtres0 %d, dtres1 %d)\n", d,
                    int(simShort(bytes.data())), header_.day0, header_.day1);
      reporter_.logText(line);
      std::snprintf(line, sizeof line, "  sim_tim %ld - (tmres0 %ld, tmres1 %ld)\n", long(times[0]),
                    long(header_.time0), long(header_.time1));
      reporter_.logText(line);
      return false;
    }
  }
  // A first time of a full day, the same instant as the next day's midnight, is listed as 0.
  if (times[0] == kSecondsPerDay) times[0] = 0;
  day_ = d;
  dayBase_ = base;
  last_ = last;
  times_ = std::move(times);
  return true;
}

// Each day's summary block follows its last output block; its path records after the time record
// are read for every day, keeping the largest magnitudes. The overall scales start at their
// floors, 1 and 0.001, while each path's largest starts at 0. Non-finite values are skipped, and a
// record whose number is not its position fails the whole scan.
bool Resultsw::computeScales() {
  dPScale_ = 1.0f;
  flowScale_ = 0.001f;
  largestDP_.clear();
  largestFlow_.clear();
  if (!hasPaths()) return true;
  const SimLayout& L = *layout_;
  std::string bytes(std::size_t(header_.NP) * 16, '\0');
  largestDP_.assign(std::size_t(header_.NP), 0.0f);
  largestFlow_.assign(std::size_t(header_.NP), 0.0f);
  for (int k = 0; k < L.dayCount(); ++k) {
    const std::int64_t summary = L.base() + L.dayOffset(k) +
                                 std::int64_t(L.outputTimes(k)) * L.blockSize() +
                                 L.timeRecordSize();
    if (!file_.readAt(summary, bytes)) {
      reporter_.report(Severity::Error, {".SIM read path error"});
      return false;
    }
    for (std::int32_t n = 1; n <= header_.NP; ++n) {
      const char* p = bytes.data() + 16 * std::size_t(n - 1);
      if (simInt(p) != n) {
        reporter_.report(Severity::Error, {".SIM read path error"});
        return false;
      }
      // Magnitudes: the bars are drawn by |value|, and a day's largest may be a negative flow.
      const float dP = std::fabs(simFloat(p + 4)), flow = std::fabs(simFloat(p + 8));
      if (std::isfinite(dP) && dP > dPScale_) dPScale_ = dP;
      if (std::isfinite(flow) && flow > flowScale_) flowScale_ = flow;
      float& pathDP = largestDP_[std::size_t(n - 1)];
      float& pathFlow = largestFlow_[std::size_t(n - 1)];
      if (std::isfinite(dP) && dP > pathDP) pathDP = dP;
      if (std::isfinite(flow) && flow > pathFlow) pathFlow = flow;
    }
  }
  return true;
}

}  // namespace mz

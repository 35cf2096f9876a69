// The results file: its block count and size for the run-control periods that shape it, every
// byte of a small written file read back field by field, and a failed write that leaves the
// previous file as it was.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "engine/SimWriter.h"
#include "foundation/AtomicFile.h"
#include "support/FaultyDisk.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

// Builds a header for two zones, three paths and one contaminant with the given output step and
// period; only the timing differs between tests, so each layout here has the same block size and
// header base.
SimHeader header(std::int32_t dt, std::int32_t day0, std::int32_t time0, std::int32_t day1,
                 std::int32_t time1) {
  SimHeader h;
  h.nzones = 2;
  h.npaths = 3;
  h.nctm = 1;
  h.dt = dt;
  h.day0 = day0;
  h.time0 = time0;
  h.day1 = day1;
  h.time1 = time1;
  h.NZ = h.NC = 3;
  h.NP = 3;
  return h;
}

// One timing case and the number of blocks its file must hold, counting one summary block after
// each day's output times.
struct Period {
  std::int32_t dt, day0, time0, day1, time1;
  std::int64_t blocks;
  const char* what;
};

TEST(ResultsLayout, BlocksPerPeriod) {
  // Example: from day 1 at 12:00 to day 2 at 06:00, hourly, day 1 has 13 output times (12:00 to
  // 24:00) plus its summary, 14 blocks, and day 2 has 7 times (00:00 to 06:00) plus its summary, 8
  // blocks.
  const Period periods[] = {
      {3600, 1, 0, 1, 86400, 26, "one whole day: 25 times and the summary"},
      {3600, 1, 43200, 2, 21600, 14 + 8, "day 1 12:00 to day 2 06:00"},
      {3600, 1, 0, 3, 86400, 3 * 26, "three whole days"},
      {3600, 1, 43200, 3, 21600, 14 + 26 + 8, "a whole day between two parts"},
      {600, 5, 3600, 5, 7200, 7 + 1, "part of one day"},
      {3600, 364, 43200, 2, 86400, 14 + 26 + 26 + 26, "over the end of the year"},
      {3600, 1, 1800, 1, 86400, 24 + 1, "a first time between output steps"},
  };
  for (const Period& p : periods) {
    const auto layout = SimLayout::of(header(p.dt, p.day0, p.time0, p.day1, p.time1));
    ASSERT_TRUE(layout) << p.what;
    EXPECT_EQ(layout->blockCount(), p.blocks) << p.what;
    // time record 28, three paths of 16, two nodes of 16, two concentration records of 8
    EXPECT_EQ(layout->blockSize(), 28 + 48 + 32 + 16) << p.what;
    // The base is 68 bytes of 17 four-byte header values, then 72 bytes of node and path tables
    // holding 18 four-byte values.
    EXPECT_EQ(layout->base(), 68 + 8 * 9) << p.what;
    // The file size must be exactly the base plus the blocks, so nothing may follow the last
    // block.
    EXPECT_EQ(layout->fileSize(), layout->base() + p.blocks * layout->blockSize()) << p.what;
  }
}

TEST(ResultsLayout, DayOffsetsFollowTheBlocksOfEachDayEvenOverTheYearEnd) {
  // Days 364 and 365, then 1 and 2: the period wraps over the year end and is still counted as
  // four days in order.
  const auto layout = SimLayout::of(header(3600, 364, 43200, 2, 86400));
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->dayCount(), 4);
  EXPECT_EQ(layout->dayOfYear(2), 1);  // 364, 365, 1, 2
  EXPECT_EQ(layout->dayOffset(0), 0);
  // The third day, day of year 1, starts after day 364's 14 blocks and day 365's 26.
  EXPECT_EQ(layout->dayOffset(2), (14 + 26) * layout->blockSize());
  // A first time off the output grid: the next day starts after the blocks really written
  // (23 output times and the summary), not after 26 - 1800/3600 blocks.
  const auto odd = SimLayout::of(header(3600, 1, 1800, 2, 86400));
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->dayOffset(1), 25 * odd->blockSize());
}

TEST(ResultsLayout, RefusesTimingWithoutBlocks) {
  // SimLayout::of returns an empty result for each of these timings rather than a layout.
  EXPECT_FALSE(SimLayout::of(header(0, 1, 0, 1, 86400)));       // no output step
  EXPECT_FALSE(SimLayout::of(header(3600, 1, 7200, 1, 3600)));  // ends before it starts
  EXPECT_FALSE(SimLayout::of(header(3600, 0, 0, 1, 86400)));    // day 0
  EXPECT_FALSE(SimLayout::of(header(3600, 1, 0, 1, 90000)));    // past midnight
}

TEST(ResultsLayout, FlagsLeaveOutTheirRecords) {
  SimHeader h = header(3600, 1, 0, 1, 86400);
  h.pathflag = 0;
  h.concflag = 0;
  const auto layout = SimLayout::of(h);
  ASSERT_TRUE(layout);
  // With both flags at zero a block keeps only the 28-byte time record and the two 16-byte node
  // records.
  EXPECT_EQ(layout->blockSize(), 28 + 32);
}

// Reads little-endian values from the written bytes in order.
class Reader {
 public:
  explicit Reader(std::string bytes) : bytes_(std::move(bytes)) {}
  std::int32_t i32() { return std::int32_t(take(4)); }
  // Going through uint16 first keeps the two bytes' bit pattern, so a negative short reads back as
  // negative.
  std::int16_t i16() { return std::int16_t(std::uint16_t(take(2))); }
  float f32() { return std::bit_cast<float>(std::uint32_t(take(4))); }
  std::size_t left() const { return bytes_.size() - at_; }

 private:
  // Assembles up to four bytes, least significant first, and advances the read position; bytes_.at
  // throws std::out_of_range past the end, so a file that is too short fails the test instead of
  // yielding garbage.
  std::uint32_t take(int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i)
      v |= std::uint32_t(static_cast<unsigned char>(bytes_.at(at_++))) << (8 * i);
    return v;
  }
  std::string bytes_;
  std::size_t at_ = 0;
};

TEST(ResultsFile, EveryByteOfASmallFile) {
  test::TempDir dir;
  test::Diagnostics d;
  SystemDisk disk;
  // Two zones, three paths, one contaminant; one day from 22:00 to midnight, hourly output:
  // blocks at 79200, 82800 and 86400, then the day's summary.
  const auto layout = SimLayout::of(header(3600, 1, 79200, 1, 86400));
  ASSERT_TRUE(layout);
  const SimTables tables{{0, 0, 0}, {1, 2, 0}, {0, 0, 0}, {1, 2, 3}};
  auto blockAt = [](int day, std::int32_t time) {
    SimBlock b;
    b.day = std::int16_t(day);
    b.dayType = 3;
    b.time = time;
    b.Ta = 273.15f;
    b.Pb = 101325.0f;
    b.Ws = 4.0f;
    b.Wd = 270.0f;
    b.ambientC = {1e-6f};
    // Only the 79200 block has k = 1; the 82800 and 86400 blocks are identical, with k = -2, so
    // the summary can be checked against `first` and `later` alone.
    const float k = time == 79200 ? 1.0f : -2.0f;  // later times have larger magnitudes
    b.paths = {{1.5f * k, 0.1f * k, 0.0f}, {-0.5f, 0.2f, -0.2f}, {2.0f, -0.3f * k, 0.0f}};
    b.nodes = {{293.15f, -4.0f * k, 1.204f}, {295.0f, 1.0f, 1.196f}};
    b.conc = {{2e-6f}, {3e-6f}};
    return b;
  };
  const auto target = dir / "small.sim";
  ASSERT_TRUE(writeResults(d.reporter, disk, target, *layout, tables, blockAt));
  const std::string bytes = test::readFile(target);
  // The written file must be exactly as long as the layout predicts before it is read field by
  // field.
  ASSERT_EQ(std::int64_t(bytes.size()), layout->fileSize());
  Reader r(bytes);
  for (std::int32_t v : {24, 2, 3, 1, 0, 0, 3600, 1, 79200, 1, 86400, 1, 1, 1, 3, 3, 3})
    EXPECT_EQ(r.i32(), v);
  for (int table = 0; table < 2; ++table)  // the airflow and the contaminant node tables
    for (std::int32_t v : {0, 0, 0, 1, 2, 0}) EXPECT_EQ(r.i32(), v) << "node table " << table;
  for (std::int32_t v : {0, 0, 0, 1, 2, 3}) EXPECT_EQ(r.i32(), v) << "path table";

  const SimBlock first = blockAt(1, 79200), later = blockAt(1, 82800);
  auto largest = [](float a, float b) { return std::max(std::fabs(a), std::fabs(b)); };
  // The summary block carries the last output time again, 86400.
  const std::int32_t times[] = {79200, 82800, 86400, 86400};
  for (int block = 0; block < 4; ++block) {
    const bool summary = block == 3;
    const SimBlock& shown = block == 0 ? first : later;
    EXPECT_EQ(r.i16(), 1);
    EXPECT_EQ(r.i16(), 3);
    EXPECT_EQ(r.i32(), times[block]);
    for (float v : {273.15f, 101325.0f, 4.0f, 270.0f, 1e-6f}) EXPECT_EQ(r.f32(), v);
    for (std::size_t n = 1; n <= 3; ++n) {
      EXPECT_EQ(r.i32(), std::int32_t(n));
      const SimBlock::PathRecord &a = first.paths[n - 1], &b = later.paths[n - 1];
      const SimBlock::PathRecord& p = shown.paths[n - 1];
      // The summary holds the larger magnitude as a positive number. For example, path 1's dP is
      // 1.5 at 79200 and -3.0 later, so the summary holds 3.0, and path 2's constant -0.5 becomes
      // 0.5.
      EXPECT_EQ(r.f32(), summary ? largest(a.dP, b.dP) : p.dP) << "block " << block;
      EXPECT_EQ(r.f32(), summary ? largest(a.flow0, b.flow0) : p.flow0) << "block " << block;
      EXPECT_EQ(r.f32(), summary ? largest(a.flow1, b.flow1) : p.flow1) << "block " << block;
    }
    for (std::size_t n = 1; n <= 2; ++n) {
      EXPECT_EQ(r.i32(), std::int32_t(n));
      const SimBlock::NodeRecord &a = first.nodes[n - 1], &b = later.nodes[n - 1];
      const SimBlock::NodeRecord& node = shown.nodes[n - 1];
      // Temperature and density are the same in every block, so the summary is expected to repeat
      // them unchanged.
      EXPECT_EQ(r.f32(), node.T);
      EXPECT_EQ(r.f32(), summary ? largest(a.P, b.P) : node.P) << "block " << block;
      EXPECT_EQ(r.f32(), node.rho);
    }
    for (std::int32_t n = 1; n <= 2; ++n) {
      EXPECT_EQ(r.i32(), n);
      EXPECT_EQ(r.f32(), n == 1 ? 2e-6f : 3e-6f);
    }
  }
  // Nothing may follow the last summary block.
  EXPECT_EQ(r.left(), 0u);
}

TEST(ResultsFile, AFailedWriteKeepsThePreviousFile) {
  test::TempDir dir;
  test::Diagnostics d;
  const auto target = dir / "kept.sim";
  test::writeFile(target, "previous results");
  const auto layout = SimLayout::of(header(3600, 1, 0, 1, 86400));
  ASSERT_TRUE(layout);
  // The disk fails at the write step. writeResults must report failure, keep the old contents and
  // leave no temporary in the folder.
  test::FaultyDisk disk(test::DiskStep::Write);
  EXPECT_FALSE(writeResults(d.reporter, disk, target, *layout, SimTables{},
                            [](int, std::int32_t) { return SimBlock{}; }));
  EXPECT_EQ(test::readFile(target), "previous results");
  EXPECT_EQ(test::folderNames(dir.path()), std::vector<std::string>{"kept.sim"});
}

}  // namespace
}  // namespace mz

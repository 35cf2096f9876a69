// The results reader on files made by the test writer: a small file laid down value by value,
// every header and table fault it must refuse with its message, record read faults, absent
// kinds, and offsets past 4 GB in a sparse file.

#include <gtest/gtest.h>

#include <bit>
#include <fstream>

#include "results/Resultsw.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

// One zone with two paths to ambient and one contaminant: the size of the project that the
// small files below belong to.
SimHeader projectHeader() {
  SimHeader h;
  h.nzones = 1;
  h.npaths = 2;
  h.nctm = 1;
  h.NZ = h.NC = 2;
  h.NP = 2;
  return h;
}

// A steady run's default period (one day, 0 to 86400) with output every 12 hours, laid down
// value by value: the header, the three tables and four blocks (three times and the summary).
std::string handLaidFile() {
  std::string out;
  auto i32 = [&](std::int32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(char((std::uint32_t(v) >> (8 * k)) & 0xFF));
  };
  auto f32 = [&](float v) { i32(std::bit_cast<std::int32_t>(v)); };
  auto i16x2 = [&](std::int16_t a, std::int16_t b) {
    i32(std::int32_t(std::uint32_t(std::uint16_t(a)) | (std::uint32_t(std::uint16_t(b)) << 16)));
  };
  for (std::int32_t v : {24, 1, 2, 1, 0, 0, 43200, 1, 0, 1, 86400, 1, 1, 1, 2, 2, 2}) i32(v);
  for (std::int32_t v : {0, 0, 1, 0}) i32(v);  // airflow nodes: the zone, ambient
  for (std::int32_t v : {0, 0, 1, 0}) i32(v);  // contaminant nodes
  for (std::int32_t v : {0, 0, 1, 2}) i32(v);  // paths 1 and 2
  const std::int32_t times[] = {0, 43200, 86400, 86400};
  for (int b = 0; b < 4; ++b) {
    // The summary keeps the first block's time record and the day's largest magnitudes.
    const bool summary = b == 3;
    const float k = summary ? 2.0f : float(b);
    const float sign = summary ? 1.0f : -1.0f;
    i16x2(1, 2);  // day 1, day type 2
    i32(times[b]);
    for (float v : {summary ? 270.0f : 270.0f + k, 101325.0f, 3.0f, 180.0f, 4e-4f}) f32(v);
    i32(1);  // path 1: in through the first crack
    for (float v : {2.0f * k, 0.01f * k, 0.0f}) f32(v);
    i32(2);  // path 2: out through the second, as a negative flow
    for (float v : {sign * 3.0f * k, sign * 0.01f * k, 0.0f}) f32(v);
    i32(1);  // the zone's node
    for (float v : {293.15f, sign * 1.5f * k, 1.2f}) f32(v);
    i32(1);  // its concentration
    f32(5e-4f + 1e-4f * k);
  }
  return out;
}

test::SimFixtureStep handLaidStep(int, std::int32_t time) {
  const float k = float(time / 43200);
  test::SimFixtureStep s;
  s.dayType = 2;
  s.Ta = 270.0f + k;
  s.Pb = 101325.0f;
  s.Ws = 3.0f;
  s.Wd = 180.0f;
  s.ambientC = {4e-4f};
  s.paths = {{2.0f * k, 0.01f * k, 0.0f}, {-3.0f * k, -0.01f * k, 0.0f}};
  s.nodes = {{293.15f, -1.5f * k, 1.2f}};
  s.conc = {{5e-4f + 1e-4f * k}};
  return s;
}

SimHeader handLaidHeader() {
  SimHeader h = projectHeader();
  h.dt = 43200;
  return h;
}

struct Files {
  test::TempDir dir;
  test::Diagnostics d;
  LogFile log;
  Files() {
    log.open(dir / "log.txt");
    d.reporter.setLog(&log);
  }
  fs::path write(std::string_view bytes, const char* name = "office.sim") {
    test::writeFile(dir / name, bytes);
    return dir / name;
  }
  std::string logText() {
    log.close();
    return test::readFile(dir / "log.txt");
  }
};

TEST(ResultsReader, HandLaidFileReadsBackValueByValue) {
  const std::string bytes = handLaidFile();
  ASSERT_EQ(bytes.size(), 68u + 8 * 6 + 4 * (28 + 32 + 16 + 8));
  // The test writer lays down the same bytes, so files it makes elsewhere can be trusted.
  ASSERT_EQ(test::simFixtureFile(handLaidHeader(), test::simFixtureTables(1, 0, 2), handLaidStep),
            bytes);

  Files f;
  const fs::path sim = f.write(bytes);
  Resultsw r(f.d.reporter);
  EXPECT_EQ(r.check(sim, projectHeader()), 0);
  ASSERT_EQ(r.open(sim, {}, projectHeader()), 0);
  EXPECT_TRUE(f.d.messages().empty());
  EXPECT_EQ(r.records().zoneNode, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(r.records().pathRecord, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(r.records().ambientNode, 2);
  EXPECT_EQ(r.day(), 1);
  EXPECT_EQ(r.lastIndex(), 2);
  EXPECT_EQ(std::vector<std::int32_t>(r.times().begin(), r.times().end()),
            (std::vector<std::int32_t>{0, 43200, 86400}));
  EXPECT_FLOAT_EQ(r.dPScale(), 6.0f);  // |-3 x 2| of path 2, larger than path 1's 4
  EXPECT_FLOAT_EQ(r.flowScale(), 0.02f);

  SimTimeRecord t;
  ASSERT_TRUE(r.readTime(1, t));
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.dayType, 2);
  EXPECT_EQ(t.time, 43200);
  EXPECT_FLOAT_EQ(t.Ta, 271.0f);
  EXPECT_FLOAT_EQ(t.Wd, 180.0f);
  EXPECT_EQ(t.ambientC, std::vector<float>{4e-4f});
  SimPathRecord p;
  ASSERT_TRUE(r.readPath(2, 2, p));
  EXPECT_FLOAT_EQ(p.dP, -6.0f);
  EXPECT_FLOAT_EQ(p.flow0, -0.02f);
  SimNodeRecord n;
  ASSERT_TRUE(r.readNode(1, 1, n));
  EXPECT_FLOAT_EQ(n.P, -1.5f);
  EXPECT_FLOAT_EQ(n.rho, 1.2f);
  SimConcRecord c;
  ASSERT_TRUE(r.readConc(1, 2, c));
  EXPECT_EQ(c.c, std::vector<float>{5e-4f + 2e-4f});

  ASSERT_TRUE(r.loadTimeStep(1));
  ASSERT_EQ(r.loadedPaths().size(), 2u);
  EXPECT_FLOAT_EQ(r.loadedPaths()[0].flow0, 0.01f);
  EXPECT_FLOAT_EQ(r.loadedPaths()[1].dP, -3.0f);
  ASSERT_EQ(r.loadedNodes().size(), 1u);
  EXPECT_FLOAT_EQ(r.loadedNodes()[0].P, -1.5f);
  EXPECT_EQ(r.loadedTime().time, 43200);
  EXPECT_FALSE(r.loadTimeStep(3)) << "the summary block is no time step";
  // Records that do not exist are refused without a read.
  EXPECT_FALSE(r.readPath(3, 0, p));
  EXPECT_FALSE(r.readNode(2, 0, n)) << "ambient has no node record";
  EXPECT_FALSE(r.readConc(0, 0, c));
  EXPECT_FALSE(r.readTime(4, t));
  EXPECT_TRUE(f.d.messages().empty());

  r.close();
  EXPECT_FALSE(r.isOpen());
  EXPECT_EQ(r.header().pathflag + r.header().nodeflag + r.header().concflag, 0);
  EXPECT_FALSE(r.readPath(1, 0, p));
}

// Byte offsets of header fields.
enum Field : std::size_t {
  Version = 0,
  Nzones = 4,
  Npaths = 8,
  Nctm = 12,
  Njunctions = 16,
  Nducts = 20,
  Dt = 24,
  Day0 = 28,
  Time0 = 32,
  Day1 = 36,
  Time1 = 40,
  Pathflag = 44,
  Nodeflag = 48,
  Concflag = 52,
  NZfield = 56,
  NCfield = 60,
  NPfield = 64,
  NodeKinds = 68,
  NodeNumbers = 76,
  PathKinds = 100,
  PathNumbers = 108,
};

struct Fault {
  std::vector<std::pair<std::size_t, std::int32_t>> patches;
  const char* message;  // "" for none
  int opens;            // 0 when the file still opens
};

TEST(ResultsReader, RefusesEveryFaultOfHeaderAndTablesWithItsMessage) {
  const Fault faults[] = {
      {{{Version, 23}}, kResultsOldVersion, 1},
      {{{Nzones, -1}}, ".SIM header error: nzones -1", 1},
      {{{Npaths, -4}}, ".SIM header error: npaths -4", 1},
      {{{Nctm, -1}}, ".SIM header error: nctm -1", 1},
      {{{Nzones, 2}}, kResultsCountsDiffer, 1},
      {{{Nctm, 2}}, kResultsCountsDiffer, 1},
      {{{Njunctions, 1}}, kResultsCountsDiffer, 1},
      {{{Nducts, 3}}, kResultsCountsDiffer, 1},
      {{{Dt, 0}}, ".SIM header error: dt 0", 1},
      {{{Dt, -3600}}, ".SIM header error: dt -3600", 1},
      {{{Dt, 7}}, ".SIM header error: dt 7", 1},  // does not divide the day
      {{{Day0, 0}}, ".SIM header error: day0 0", 1},
      {{{Day1, 366}}, ".SIM header error: day1 366", 1},
      {{{Time0, -1}}, ".SIM header error: time0 -1", 1},
      {{{Time1, 86401}}, ".SIM header error: time1 86401", 1},
      {{{Time0, 43200}, {Time1, 0}}, "date failure", 1},
      {{{Day1, 2}, {Time0, 100}}, ".SIM header error: time0 100", 1},  // off the grid, two days
      {{{Pathflag, 2}}, ".SIM header error: pathflag 2", 1},
      {{{Nodeflag, -1}}, ".SIM header error: nodeflag -1", 1},
      {{{Concflag, 7}}, ".SIM header error: concflag 7", 1},
      {{{NZfield, 3}}, ".SIM header error: NZ 3", 1},
      {{{NCfield, 1}}, ".SIM header error: NC 1", 1},
      {{{NPfield, 3}}, ".SIM header error: NP 3", 1},
      {{{Day1, 2}}, ".SIM header error: file length 452", 1},  // a second day is not there
      {{{NodeNumbers, 2}}, ".SIM table error: node entry 1 kind 0 number 2", 1},
      {{{NodeNumbers, -1}}, ".SIM table error: node entry 1 kind 0 number -1", 1},
      {{{NodeNumbers, 0}}, ".SIM table error: node entry 1 kind 0 number 0", 1},  // ambient first
      {{{NodeNumbers + 4, 1}}, ".SIM table error: node entry 2 kind 0 number 1", 1},
      {{{NodeKinds, 1}}, ".SIM table error: node entry 1 kind 1 number 1", 1},  // no junctions
      {{{PathNumbers + 4, 3}}, ".SIM table error: path entry 2 kind 0 number 3", 1},
      {{{PathNumbers, 0}}, ".SIM table error: path entry 1 kind 0 number 0", 1},
      {{{PathKinds, 1}}, ".SIM table error: path entry 1 kind 1 number 1", 1},  // no ducts
      {{{PathKinds, 3}}, ".SIM table error: path entry 1 kind 3 number 1", 1},
      {{{NodeKinds, 7}}, "Invalid AF node type number", 0},  // the entry is skipped
      {{{PathKinds + 4, -2}}, "Invalid AF path type number", 0},
      {{{68 + 48 + 4, 3600}}, "Improper position in results file", 1},  // first block's time
      {{{68 + 48 + 3 * 84 + 28, 5}}, ".SIM read path error", 1},        // summary record number
  };
  for (const Fault& fault : faults) {
    std::string bytes = handLaidFile();
    for (const auto& [at, value] : fault.patches) test::patchInt(bytes, at, value);
    Files f;
    const fs::path sim = f.write(bytes);
    Resultsw r(f.d.reporter);
    const std::string what = fault.message;
    const int checked = r.check(sim, projectHeader());
    const int opened = r.open(sim, {}, projectHeader());
    EXPECT_EQ(opened, fault.opens) << what;
    EXPECT_EQ(r.isOpen(), fault.opens == 0) << what;
    const std::vector<std::string> messages = f.d.messages();
    ASSERT_FALSE(messages.empty()) << what;
    EXPECT_EQ(messages.back(), what);
    // The header check refuses the header's faults; the tables and blocks wait for opening.
    if (fault.patches.front().first < NodeKinds) {
      EXPECT_EQ(checked, 1) << what;
    }
    if (what == "Improper position in results file") {
      EXPECT_NE(f.logText().find("  date 1 - dayofy 1  (dtres0 1, dtres1 1)\n"
                                 "  sim_tim 3600 - (tmres0 0, tmres1 86400)\n"),
                std::string::npos);
    }
  }
}

TEST(ResultsReader, PathCountsBeyondThePathTableAreRefusedBeforeAnythingIsSized) {
  // Counts that agree with what the caller expects but not with the file's own path table.
  for (const std::size_t field : {std::size_t(Npaths), std::size_t(Nducts)}) {
    SimHeader expected = projectHeader();
    (field == Npaths ? expected.npaths : expected.nducts) = 1'000'000'000;
    std::string bytes = handLaidFile();
    test::patchInt(bytes, field, 1'000'000'000);
    Files f;
    Resultsw r(f.d.reporter);
    EXPECT_EQ(r.open(f.write(bytes), {}, expected), 1) << field;
    EXPECT_FALSE(r.isOpen());
    ASSERT_FALSE(f.d.messages().empty());
    EXPECT_EQ(f.d.messages().back(), ".SIM header error: NP 2") << field;
  }
}

TEST(ResultsReader, MissingShortAndForeignFilesFailWithoutCrashing) {
  Files f;
  Resultsw r(f.d.reporter);
  EXPECT_EQ(r.check(f.dir / "none.sim", projectHeader()), 1);
  EXPECT_EQ(r.open(f.dir / "none.sim", {}, projectHeader()), 1);
  EXPECT_EQ(r.check(f.write("short", "short.sim"), projectHeader()), 1);
  EXPECT_EQ(r.check(f.dir.path(), projectHeader()), 1) << "a folder";
  EXPECT_TRUE(f.d.messages().empty()) << "no file or no header: nothing to say";
  // Every cut of a good file: either the header is unreadable (silent) or the length is short.
  const std::string bytes = handLaidFile();
  for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
    EXPECT_EQ(r.open(f.write(bytes.substr(0, cut), "cut.sim"), {}, projectHeader()), 1) << cut;
    EXPECT_FALSE(r.isOpen());
  }
}

TEST(ResultsReader, RecordNumberFaultsStopTheReadWithTheirMessagesAndLogLines) {
  std::string bytes = handLaidFile();
  const std::size_t block1 = 68 + 48 + 84;
  test::patchInt(bytes, block1 + 28 + 16, 9);       // path record 2 of index 1
  test::patchInt(bytes, block1 + 28 + 32, 4);       // node record 1
  test::patchInt(bytes, block1 + 28 + 32 + 16, 8);  // concentration record 1
  Files f;
  Resultsw r(f.d.reporter);
  ASSERT_EQ(r.open(f.write(bytes), f.dir / "office.prj", projectHeader()), 0);
  SimPathRecord p;
  SimNodeRecord n;
  SimConcRecord c;
  EXPECT_TRUE(r.readPath(1, 1, p));
  EXPECT_FALSE(r.readPath(2, 1, p));
  EXPECT_FALSE(r.readNode(1, 1, n));
  EXPECT_FALSE(r.readConc(1, 1, c));
  EXPECT_FALSE(r.loadTimeStep(1));
  EXPECT_TRUE(r.loadedPaths().empty());
  EXPECT_TRUE(r.loadTimeStep(2)) << "the file stays open and other steps read";
  EXPECT_EQ(f.d.messages(), (std::vector<std::string>{
                                ".SIM read error\nDelete office.SIM file to avoid this error.",
                                ".SIM read error", ".SIM read error", ".SIM read path error"}));
  const std::string log = f.logText();
  EXPECT_NE(log.find("read_path_flow: nr 2, ti 1, off 244, n 9\n\n"), std::string::npos) << log;
  EXPECT_NE(log.find("read_zone_results: nr 1, ti 1, off 260, n 4\n"), std::string::npos);
  EXPECT_NE(log.find("read_zone_results: nr 1, ti 1, off 276, n 8\n"), std::string::npos);

  bytes = handLaidFile();
  test::patchInt(bytes, block1 + 28 + 32, 4);
  Files g;
  Resultsw s(g.d.reporter);
  ASSERT_EQ(s.open(g.write(bytes), {}, projectHeader()), 0);
  EXPECT_FALSE(s.loadTimeStep(1));
  EXPECT_EQ(g.d.messages(), std::vector<std::string>{".SIM read zone error"});
}

TEST(ResultsReader, ANewerProjectFileIsAWarningAndTheResultsOpen) {
  Files f;
  const fs::path sim = f.write(handLaidFile());
  const fs::path prj = f.dir / "office.prj";
  test::writeFile(prj, "project");
  fs::last_write_time(prj, fs::last_write_time(sim) + std::chrono::seconds(5));
  Resultsw r(f.d.reporter);
  EXPECT_EQ(r.open(sim, prj, projectHeader()), 0);
  EXPECT_EQ(f.d.messages(), std::vector<std::string>{
                                " Project file is newer than the .SIM simulation details file"});
}

TEST(ResultsReader, AbsentKindsAreNeverReadAndLeaveTheDefaultScales) {
  SimHeader h = handLaidHeader();
  h.pathflag = 0;
  h.nodeflag = 1;
  h.concflag = 1;
  Files f;
  const fs::path sim =
      f.write(test::simFixtureFile(h, test::simFixtureTables(1, 0, 2), handLaidStep));
  Resultsw r(f.d.reporter);
  ASSERT_EQ(r.open(sim, {}, projectHeader()), 0);
  EXPECT_FLOAT_EQ(r.dPScale(), 1.0f);
  EXPECT_FLOAT_EQ(r.flowScale(), 0.001f);
  SimPathRecord p;
  EXPECT_FALSE(r.readPath(1, 0, p));
  ASSERT_TRUE(r.loadTimeStep(2));
  EXPECT_TRUE(r.loadedPaths().empty());
  ASSERT_EQ(r.loadedNodes().size(), 1u);
  EXPECT_FLOAT_EQ(r.loadedNodes()[0].P, -3.0f);  // right after the time record
  SimConcRecord c;
  ASSERT_TRUE(r.readConc(1, 1, c));
  EXPECT_FLOAT_EQ(c.c.at(0), 6e-4f);
  EXPECT_EQ(r.lastIndexOf(1), 2) << "the last index does not hang on the flags";
  EXPECT_TRUE(f.d.messages().empty());
}

// 20,000 zones with node and concentration records of ten contaminants: 1.2 MB a block, so the
// 150th day lies past 4 GB. Only the blocks read are written; the rest of the file is a hole.
TEST(ResultsReader, ReadsRecordsPastFourGigabytesInASparseFile) {
  SimHeader h;
  h.nzones = 20000;
  h.nctm = 10;
  h.NZ = h.NC = 20001;
  h.NP = 0;
  h.dt = 3600;
  h.day0 = 1;
  h.day1 = 150;
  const test::SimFixtureTables tables = test::simFixtureTables(20000, 0, 0);
  const std::int64_t base = 68 + 8 * 2 * 20001;
  const std::int64_t block = 24 + 40 + 20000 * (16 + 44);
  const std::int64_t size = base + 150 * 26 * block;
  ASSERT_GT(base + 149 * 26 * block, std::int64_t(1) << 32);

  Files f;
  const fs::path sim = f.dir / "big.sim";
  {
    std::ofstream out(sim, std::ios::binary);
    out << test::simFixtureHead(h, tables);
  }
  fs::resize_file(sim, std::uintmax_t(size));
  auto put = [&](int k, int i, int day, std::int32_t time, const test::SimFixtureStep& s) {
    std::fstream io(sim, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(std::streamoff(base + (std::int64_t(k) * 26 + i) * block));
    io << test::simFixtureBlock(h, day, time, s);
  };
  test::SimFixtureStep quiet;
  put(0, 0, 1, 0, quiet);
  test::SimFixtureStep shown;
  shown.nodes.assign(20000, {290.0f, 0.0f, 1.2f});
  shown.nodes.back() = {301.5f, -7.25f, 1.1f};
  shown.conc.assign(20000, std::vector<float>(10, 0.0f));
  shown.conc.back() = std::vector<float>(10, 0.0f);
  shown.conc.back()[9] = 2.5e-5f;
  for (int i = 0; i < 25; ++i) put(149, i, 150, i * 3600, i == 5 ? shown : quiet);

  Resultsw r(f.d.reporter);
  ASSERT_EQ(r.open(sim, {}, h), 0) << (f.d.messages().empty() ? "" : f.d.messages().back());
  ASSERT_TRUE(r.goTo(150, 5 * 3600 + 1000));
  EXPECT_EQ(r.index(), 5);
  SimNodeRecord n;
  ASSERT_TRUE(r.readNode(20000, 5, n));
  EXPECT_FLOAT_EQ(n.T, 301.5f);
  EXPECT_FLOAT_EQ(n.P, -7.25f);
  SimConcRecord c;
  ASSERT_TRUE(r.readConc(20000, 5, c));
  EXPECT_FLOAT_EQ(c.c.at(9), 2.5e-5f);
  ASSERT_TRUE(r.loadTimeStep(5));
  EXPECT_EQ(r.loadedTime().day, 150);
  EXPECT_EQ(r.loadedTime().time, 18000);
  EXPECT_FLOAT_EQ(r.loadedNodes().back().rho, 1.1f);
  EXPECT_TRUE(f.d.messages().empty());
}

}  // namespace
}  // namespace mz

// The result files beside the results file, fed with blocks made here: which files the output
// flags and the run's methods ask for, the statistics each file holds for concentrations that
// rise by a known ramp, an occupant's exposure and dose read back from the binary file, and
// failed or stopped runs that leave the earlier files as they were.

#include <gtest/gtest.h>

#include <sstream>

#include "EngineFixture.h"
#include "engine/ResultRecorder.h"
#include "results/SimBytes.h"
#include "support/FaultyDisk.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;
constexpr std::int32_t kHour = 3600;

TEST(ResultPlan, FlagsApplyOnlyWhereTheirGroupsDo) {
  struct Case {
    int af, mf;
    bool contaminants, occupants;
    // ach, ach-bw, cbw, exp, exp-bw, age, age-bw, summary
    std::array<bool, 8> written;
    std::size_t ignored;
  };
  const Case cases[] = {
      {0, 0, false, false, {true, false, false, false, false, true, false, false}, 5},
      {1, 0, false, true, {true, true, false, false, false, true, true, false}, 3},
      {1, 2, true, true, {true, true, true, true, true, true, true, true}, 0},
      {1, 2, true, false, {true, true, true, false, false, true, true, true}, 2},
      {0, 1, true, true, {true, false, false, true, false, true, false, true}, 4},
      {2, 0, false, false, {false, false, false, false, false, false, false, false}, 7},
  };
  for (const Case& c : cases) {
    test::Building b;
    RunControl& rc = b.runControl();
    rc.sim_af = std::int16_t(c.af);
    rc.sim_mf = std::int16_t(c.mf);
    for (std::size_t i = 0; i < 8; ++i) rc.outputFlags[i] = 1;
    if (c.contaminants) {
      Species s;
      s.name = "CO2";
      b.project().contaminants.push_back(
          ElementList<Species>::ref(&b.project().species.addElement(s)));
    }
    if (c.occupants) b.project().addExposure(Exposure{});
    const ResultPlan p = ResultPlan::of(b.project());
    const std::array<bool, 8> got = {
        p.achDetailed,        p.achBoxWhisker, p.concentrationBoxWhisker, p.exposureDetailed,
        p.exposureBoxWhisker, p.ageDetailed,   p.ageBoxWhisker,           p.contaminantSummary};
    EXPECT_EQ(got, c.written) << "sim_af " << c.af << " sim_mf " << c.mf;
    EXPECT_EQ(p.ignored.size(), c.ignored) << "sim_af " << c.af << " sim_mf " << c.mf;
    EXPECT_EQ(p.standardDensity, c.written[0]) << "sim_af " << c.af;
  }
}

// Two rooms of 50 and 80 m3 on a chain of 0.05 kg/s from outdoors through room 1 and room 2
// back out; one contaminant; an occupant in room 1 all day, breathing 1e-4 kg/s. Two days at
// hourly output: room 1's concentration is (hours since the start) x 1e-4 kg/kg, room 2's stays
// 5e-4 and the outdoor air's 1e-4.
struct RampRun {
  test::TempDir dir;
  test::Building building;
  Project& project = building.project();
  FlowTopology topology;
  std::optional<SimLayout> layout;
  fs::path file = dir / "ramp.prj";

  RampRun() {
    building.zone(293.15f);
    building.zone(293.15f);
    project.zones.at(1)->Vol = 50;
    project.zones.at(2)->Vol = 80;
    Species s;
    s.name = "CO2";
    project.contaminants.push_back(ElementList<Species>::ref(&project.species.addElement(s)));
    OccupancySchedule room;
    room.name = "room1";
    OccupancyPoint p;
    p.zone = building.zoneRef(1);
    room.points = {p};
    p.time = 24 * kHour;
    room.points.push_back(p);
    Exposure e;
    e.peakInhalation = 1e-4f;
    e.occupancy.fill(
        ElementList<OccupancySchedule>::ref(&project.occupancySchedules.addElement(room)));
    project.addExposure(e);
    RunControl& rc = project.settings.runControl;
    rc.sim_af = 1;
    rc.sim_mf = 2;
    for (std::size_t i = 1; i < 8; ++i) rc.outputFlags[i] = 1;

    topology.volume = {50, 80};
    topology.inBuilding = {true, true};
    topology.addsVolume = {true, true};
    topology.isZone = {true, true};
    topology.zoneNumbers = {1, 2};
    topology.records = {
        {FlowTopology::kAmbient, 0, true}, {0, 1, true}, {1, FlowTopology::kAmbient, true}};
    SimHeader h;
    h.dt = kHour;
    h.day0 = 1;
    h.day1 = 2;
    layout = SimLayout::of(h);
  }

  SimBlock blockAt(int day, std::int32_t time) const {
    SimBlock b;
    b.day = std::int16_t(day);
    b.time = time;
    b.Ta = 293.15f;
    b.Pb = 101325.0f;
    b.ambientC = {1e-4f};
    b.paths = {{0, 0.05f, 0}, {0, 0.05f, 0}, {0, 0.05f, 0}};
    b.nodes = {{293.15f, 0, 1.2f}, {293.15f, 0, 1.2f}};
    const double hours = (day - 1) * 24 + time / 3600.0;
    b.conc = {{float(hours * 1e-4)}, {5e-4f}};
    return b;
  }

  // Feeds the whole period (or up to `upTo` blocks) and finishes when it was whole.
  bool run(DiskWriter& disk, test::Diagnostics& d, int upTo = 1000) {
    ResultRecorder recorder(d.reporter, disk, file, project, topology, *layout,
                            ResultPlan::of(project));
    if (!recorder.open()) return false;
    int given = 0;
    for (int k = 0; k < layout->dayCount(); ++k)
      for (int i = 0; i < layout->outputTimes(k); ++i) {
        if (given++ == upTo) return false;
        if (!recorder.record(blockAt(layout->dayOfYear(k), i * kHour))) return false;
      }
    return recorder.finish();
  }
};

// The lines of a text file that are not comments, split into words.
std::vector<std::vector<std::string>> dataLines(const fs::path& file) {
  std::istringstream in(test::readFile(file));
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '!') continue;
    std::istringstream words(line);
    lines.emplace_back();
    for (std::string w; words >> w;) lines.back().push_back(w);
  }
  return lines;
}

// The numbers of a line from word `from` on.
std::vector<double> numbersOf(const std::vector<std::string>& words, std::size_t from) {
  std::vector<double> out;
  for (std::size_t i = from; i < words.size(); ++i) out.push_back(std::stod(words[i]));
  return out;
}

void expectNear(const std::vector<double>& got, const std::vector<double>& want,
                const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], 1e-5 * std::max(1e-4, std::fabs(want[i]))) << what << " " << i;
}

TEST(ResultRecorder, ConcentrationStatisticsOfARamp) {
  RampRun run;
  test::Diagnostics d;
  SystemDisk disk;
  ASSERT_TRUE(run.run(disk, d));

  // Each day's 25 hourly values of room 1: 0 to 24 and 24 to 48 (x 1e-4), whose quartiles fall
  // on the 7th, 13th and 19th of them.
  const auto cbw = dataLines(run.dir / "ramp.cbw");
  ASSERT_EQ(cbw.size(), 6u);
  const std::vector<std::string> places = {"z1", "z2", "ambient"};
  for (int day = 0; day < 2; ++day)
    for (std::size_t p = 0; p < 3; ++p) {
      const auto& line = cbw[std::size_t(day) * 3 + p];
      ASSERT_GE(line.size(), 3u);
      EXPECT_EQ(line[0], day == 0 ? "Jan01" : "Jan02");
      EXPECT_EQ(line[1], places[p]);
      EXPECT_EQ(line[2], "1");
      const double o = 24.0 * day;
      const std::vector<double> want =
          p == 0   ? std::vector<double>{o * 1e-4,        (o + 6) * 1e-4,  (o + 12) * 1e-4,
                                         (o + 18) * 1e-4, (o + 24) * 1e-4, (o + 12) * 1e-4}
          : p == 1 ? std::vector<double>(6, 5e-4)
                   : std::vector<double>(6, 1e-4);
      expectNear(numbersOf(line, 3), want, "cbw " + line[0] + " " + line[1]);
    }

  // Over the run's 50 output times room 1 averages 24e-4 and peaks at the end.
  const auto csm = dataLines(run.dir / "ramp.csm");
  ASSERT_EQ(csm.size(), 3u);
  ASSERT_EQ(csm[0].size(), 8u);
  EXPECT_EQ(csm[0][0], "z1");
  expectNear({std::stod(csm[0][2]), std::stod(csm[0][3]), std::stod(csm[0][4])},
             {24e-4, 0.0, 48e-4}, "csm z1");
  EXPECT_EQ(csm[0][5] + " " + csm[0][6], "Jan02 24:00:00");
  expectNear({std::stod(csm[0][7])}, {48e-4}, "csm z1 final");
}

TEST(ResultRecorder, ExposureFileHoldsWhatTheOccupantBreathed) {
  RampRun run;
  test::Diagnostics d;
  SystemDisk disk;
  ASSERT_TRUE(run.run(disk, d));
  const std::string bytes = test::readFile(run.dir / "ramp.ebw");
  std::size_t at = 0;
  auto i32 = [&] { return simInt(bytes.data() + (at += 4) - 4); };
  auto i16 = [&] { return simShort(bytes.data() + (at += 2) - 2); };
  auto f32 = [&] { return double(simFloat(bytes.data() + (at += 4) - 4)); };
  // One occupant, one contaminant, format 1, 50 records, 2 days.
  ASSERT_EQ(bytes.size(), 20u + 50 * 20 + 2 * 28 + 16);
  for (std::int32_t v : {1, 1, 1, 50, 2}) EXPECT_EQ(i32(), v);
  // In room 1, each hour's step breathes the mean of its ramp, (h - 0.5) x 1e-4, at 1e-4 kg/s:
  // 0.36 x (h - 0.5) x 1e-4 kg an hour. The run's first output time and each midnight give the
  // concentration at that moment and no dose.
  double dose = 0.0;
  for (int n = 0; n < 50; ++n) {
    const int day = n / 25 + 1, hour = n % 25;
    EXPECT_EQ(i16(), day) << n;
    i16();
    EXPECT_EQ(i32(), hour * kHour) << n;
    EXPECT_EQ(i32(), 1) << n;  // room 1
    const double h = 24.0 * (day - 1) + hour;
    const double breathed = hour == 0 ? h * 1e-4 : (h - 0.5) * 1e-4;
    if (hour > 0) dose += 1e-4 * breathed * 3600;
    EXPECT_NEAR(f32(), breathed, 1e-9) << n;
    EXPECT_NEAR(f32(), dose, 1e-6 * dose + 1e-15) << n;
  }
  // Day 1's box-whisker: 0, 0.5, 1.5, ..., 23.5 (x 1e-4); mean 288 / 25.
  EXPECT_EQ(i32(), 1);
  expectNear({f32(), f32(), f32(), f32(), f32(), f32()},
             {0.0, 5.5e-4, 11.5e-4, 17.5e-4, 23.5e-4, 11.52e-4}, "day 1");
  EXPECT_EQ(i32(), 2);
  expectNear({f32(), f32(), f32(), f32(), f32(), f32()},
             {24e-4, 29.5e-4, 35.5e-4, 41.5e-4, 47.5e-4, (24 + 864) / 25.0 * 1e-4}, "day 2");
  // The summary: 48 h inside, breathing 24e-4 on average and 47.5e-4 at most; 4.1472e-2 kg.
  expectNear({f32(), f32(), f32(), f32()}, {172800, 24e-4, 47.5e-4, 4.1472e-2}, "summary");
  EXPECT_EQ(at, bytes.size());
}

TEST(ResultRecorder, AirChangeAndAgesOfTheChain) {
  RampRun run;
  test::Diagnostics d;
  SystemDisk disk;
  ASSERT_TRUE(run.run(disk, d));
  const double rhoOut = double(101325.0f) / (287.055 * double(293.15f));
  const double ach = 0.05 / rhoOut * 3600 / 130;
  const auto lines = dataLines(run.dir / "ramp.ach");
  // "detailed", 50 lines, "box-whisker", 2 lines.
  ASSERT_EQ(lines.size(), 54u);
  EXPECT_EQ(lines[0], std::vector<std::string>{"detailed"});
  expectNear(numbersOf(lines[1], 2), {ach, 0.05 / rhoOut}, "first hour");
  EXPECT_EQ(lines[51], std::vector<std::string>{"box-whisker"});
  expectNear(numbersOf(lines[53], 1), std::vector<double>(6, ach), "day 2");
  // Room 1: 60 kg / 0.05 kg/s = 1200 s; room 2 adds 96 kg / 0.05 kg/s: 3120 s.
  const auto ages = dataLines(run.dir / "ramp.age");
  ASSERT_EQ(ages.size(), 1u + 50 + 1 + 4);
  expectNear(numbersOf(ages[1], 2), {1200.0 / 3600, 3120.0 / 3600}, "ages");
  EXPECT_EQ(ages[54][1], "1");
  expectNear(numbersOf(ages[55], 2), std::vector<double>(6, 3120.0 / 3600), "day 2 zone 2");
}

TEST(ResultRecorder, FailedOrStoppedRunsKeepTheEarlierFiles) {
  for (test::DiskStep step :
       {test::DiskStep::Create, test::DiskStep::Write, test::DiskStep::Rename}) {
    RampRun run;
    test::writeFile(run.dir / "ramp.ach", "earlier");
    test::Diagnostics d;
    test::FaultyDisk disk(step);
    EXPECT_FALSE(run.run(disk, d)) << int(step);
    EXPECT_EQ(test::readFile(run.dir / "ramp.ach"), "earlier") << int(step);
    EXPECT_EQ(test::folderNames(run.dir.path()), std::vector<std::string>{"ramp.ach"});
    EXPECT_FALSE(d.messages().empty()) << int(step);
  }
  RampRun stopped;
  test::writeFile(stopped.dir / "ramp.ebw", "earlier");
  test::Diagnostics d;
  SystemDisk disk;
  EXPECT_FALSE(stopped.run(disk, d, 30));
  EXPECT_EQ(test::readFile(stopped.dir / "ramp.ebw"), "earlier");
  EXPECT_EQ(test::folderNames(stopped.dir.path()), std::vector<std::string>{"ramp.ebw"});
}

// A finished run replaces what it writes and clears the files of these kinds it did not write,
// so that no earlier run's file passes for this one's.
TEST(ResultRecorder, FinishedRunClearsFilesItDidNotWrite) {
  RampRun run;
  run.project.settings.runControl.sim_mf = 0;
  run.project.contaminants.clear();
  run.project.settings.runControl.outputFlags[1] = 0;
  run.project.settings.runControl.outputFlags[2] = 0;
  for (const char* name : {"ramp.ach", "ramp.cbw", "ramp.ebw", "ramp.sim"})
    test::writeFile(run.dir / name, "earlier");
  test::Diagnostics d;
  SystemDisk disk;
  ASSERT_TRUE(run.run(disk, d));
  EXPECT_EQ(test::folderNames(run.dir.path()), (std::vector<std::string>{"ramp.age", "ramp.sim"}));
}

}  // namespace
}  // namespace mz

// The shaft report on a small building made in memory: a shaft zone at cell (5, 5) on the three
// lowest of four levels, an outer wall path at (5, 3) on levels 1 and 3 only, and a path to the
// next room at (5, 7) on each; results of one output time from the test writer. The expected
// lines are worked out by hand from the record values.

#include <gtest/gtest.h>

#include <cmath>

#include "app/modes/ShaftReport.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "results/Resultsw.h"
#include "sketchpad/SketchSymbols.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"
#include "ui/ScriptedUi.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

constexpr CellPos kShaft{5, 5}, kOuter{5, 3}, kInner{5, 7}, kRoom{5, 9};
constexpr std::uint8_t kWallPath = 23;  // a path icon on a wall

struct PathValues {
  float dP, flow0, flow1;
};

struct ShaftFixture : ::testing::Test {
  test::TempDir dir;
  ScriptedUi ui;
  ErrorReporter reporter{ui};
  Project project;
  Resultsw reader{reporter};
  // Paths by number: 1 and 2 on level 3, 3 on level 2, 4 and 5 on level 1.
  std::vector<PathValues> values{{20.0f, 0.2f, 0.0f},
                                 {3.0f, 0.1f, 0.0f},
                                 {4.56f, -0.05f, 0.0f},
                                 {12.34f, -0.3f, -0.2f},
                                 {7.0f, 0.25f, 0.0f}};

  int zone(const char* name) {
    Zone z;
    z.name = name;
    return project.addZone(z);
  }
  int path(int from, int to) {
    AirflowPath p;
    p.from = from > 0 ? project.zones.ref(from) : Ref<Zone>::ambient();
    p.to = to > 0 ? project.zones.ref(to) : Ref<Zone>::ambient();
    return project.addPath(p);
  }
  Level& level(const char* name) {
    Level l;
    l.name = name;
    return project.levels.append(l);
  }
  static void put(Level& l, CellPos at, std::uint8_t code, int number) {
    l.items.push_back(LevelItem{std::int16_t(at.row), std::int16_t(at.column), code, number});
  }

  void SetUp() override {
    Level& one = level("L1");
    Level& two = level("Floor2");
    Level& three = level("L3");
    Level& roof = level("Roof");
    project.levels.numberLevels();
    const int s1 = zone("Sh1"), o1 = zone("Of1"), s2 = zone("Sh2"), o2 = zone("Of2");
    const int s3 = zone("Shaft3"), o3 = zone("Of3"), r = zone("Roof");
    const int p1 = path(s3, 0), p2 = path(o3, s3), p3 = path(s2, o2), p4 = path(s1, 0),
              p5 = path(s1, o1);
    // Path 1 marks flows above 0.1 kg/s.
    AirflowPath& limited = *project.paths.at(p1);
    limited.flags |= 0x100;
    limited.Xmin = -0.1f;
    limited.Xmax = 0.1f;
    put(three, kShaft, icon::kZone, s3);
    put(three, kRoom, icon::kZone, o3);
    put(three, kOuter, kWallPath, p1);
    put(three, kInner, kWallPath, p2);
    put(two, kShaft, icon::kPhantom, s2);
    put(two, kRoom, icon::kZone, o2);
    put(two, kInner, kWallPath, p3);
    put(one, kShaft, icon::kZone, s1);
    put(one, kRoom, icon::kZone, o1);
    put(one, kOuter, kWallPath, p4);
    put(one, kInner, kWallPath, p5);
    put(roof, kRoom, icon::kZone, r);
    project.currentLevel = Levels::ref(&one);

    RunControl& rc = project.settings.runControl;
    rc.zfsave = 0;
    rc.zcsave = 0;
    rc.time_1 = 0;  // one output time
    const SimHeader h = simHeaderOf(project);
    test::writeFile(dir / "b.prj", "");
    test::writeFile(dir / "b.sim",
                    test::simFixtureFile(h, test::simFixtureTables(h.nzones, 0, h.npaths),
                                         [&](int, std::int32_t) {
                                           test::SimFixtureStep s;
                                           for (const PathValues& v : values)
                                             s.paths.push_back({v.dP, v.flow0, v.flow1});
                                           return s;
                                         }));
    ASSERT_EQ(reader.open(dir / "b.sim", dir / "b.prj", h), 0);
  }

  const Level& levelNo(int n) { return *project.levels.byNumber(n); }

  // Chooses the shaft on level 1 with both paths, or the first alone.
  Shaft choose(bool second) {
    ShaftSelection s;
    s.start();
    EXPECT_TRUE(s.click(project, levelNo(1), kShaft));
    EXPECT_TRUE(s.click(project, levelNo(1), kOuter));
    if (second)
      EXPECT_TRUE(s.click(project, levelNo(1), kInner));
    else
      EXPECT_TRUE(s.escape(project));
    EXPECT_EQ(s.step(), ShaftStep::Finished);
    return s.shaft();
  }
};

TEST_F(ShaftFixture, ThreeClicksChooseTheShaftAndWrongClicksChangeNothing) {
  ShaftSelection s;
  EXPECT_EQ(s.step(), ShaftStep::Idle);
  s.start();
  // Step 1 wants a zone or phantom icon: a path or an empty cell is refused.
  EXPECT_FALSE(s.click(project, levelNo(1), kOuter));
  EXPECT_FALSE(s.click(project, levelNo(1), {1, 1}));
  EXPECT_EQ(s.step(), ShaftStep::ShaftZone);
  ASSERT_TRUE(s.click(project, levelNo(1), kShaft));
  EXPECT_EQ(s.step(), ShaftStep::FirstPath);
  // Step 2 wants a path of the shaft's wall: a zone, or a path of another level's shaft (the
  // shown level's shaft cell decides) is refused.
  EXPECT_FALSE(s.click(project, levelNo(1), kRoom));
  Level other = levelNo(3);
  std::erase_if(other.items, [](const LevelItem& i) { return i.column == kShaft.column; });
  EXPECT_FALSE(s.click(project, other, kInner)) << "no shaft zone on the shown level";
  EXPECT_EQ(s.step(), ShaftStep::FirstPath);
  // Esc in steps 1 and 2 cancels.
  EXPECT_FALSE(s.escape(project));
  EXPECT_EQ(s.step(), ShaftStep::Idle);

  const Shaft shaft = choose(true);
  EXPECT_EQ(shaft.level, Levels::ref(&levelNo(1)));
  EXPECT_EQ(shaft.first, kOuter);
  EXPECT_EQ(shaft.second, kInner);
  // Levels 3, 2 (a phantom icon) and 1, from the top; the roof holds no zone at the cell.
  ASSERT_EQ(shaft.levels.size(), 3u);
  EXPECT_EQ(shaft.levels[0], Levels::ref(&levelNo(3)));
  EXPECT_EQ(shaft.levels[2], Levels::ref(&levelNo(1)));
  // Chosen from the middle level, the extent is the same.
  ShaftSelection middle;
  middle.start();
  ASSERT_TRUE(middle.click(project, levelNo(2), kShaft));
  ASSERT_TRUE(middle.click(project, levelNo(2), kInner));
  ASSERT_TRUE(middle.escape(project));
  EXPECT_EQ(middle.shaft().levels, shaft.levels);
  EXPECT_FALSE(middle.shaft().second);
}

TEST_F(ShaftFixture, TheReportShowsEachLevelsPathsWithArrowsLimitsAndBlanks) {
  const auto lines = buildShaftReport(reporter, project, reader, choose(true), {0, 0});
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], kShaftBorder);
  EXPECT_EQ(lines[6], kShaftBorder);
  EXPECT_EQ(lines[2], kShaftSeparator);
  EXPECT_EQ(lines[4], kShaftSeparator);
  // Each line: " %4s/", the first block (zone, dP, marks, flow), " %-4s ", the second block
  // (dP, marks, flow, zone).
  // Level 3: path 1 leaves the shaft (from the shaft, +0.2) beyond its 0.1 limit: "*<*";
  // path 2 enters it (to the shaft, +0.1): "<" in the right-hand block.
  EXPECT_EQ(lines[1], std::string("   L3/") + "ambt " + "    20.0" + "*<*" + "0.2000     " +
                          " Shaf " + "     3.0" + " < " + "0.1000     " + "Of3  ");
  // Level 2: no path at the first cell; path 3 from the shaft at -0.05 enters it.
  EXPECT_EQ(lines[3], std::string(" Floo/") + std::string(27, ' ') + " Sh2  " + "     4.6" + " < " +
                          "0.0500     " + "Of2  ");
  // Level 1: path 4 from the shaft with a net -0.3 - 0.2 = -0.5 enters it: ">" and 0.5000;
  // path 5 from the shaft at +0.25 leaves it: ">" in the right-hand block.
  EXPECT_EQ(lines[5], std::string("   L1/") + "ambt " + "    12.3" + " > " + "0.5000     " +
                          " Sh1  " + "     7.0" + " > " + "0.2500     " + "Of1  ");
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 66u) << line;
  EXPECT_EQ(ui.beeps(), 0);
}

TEST_F(ShaftFixture, TheUnitsConvertAndTheFirstPathAloneLeavesTheSecondBlocksBlank) {
  // 12.34 Pa / 248.84 = 0.0496 in. H2O; 0.5 kg/s x 1000 / 1.2041 = 415.25 sL/s.
  const auto lines = buildShaftReport(reporter, project, reader, choose(false), {2, 1});
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[5], std::string("   L1/") + "ambt " + "   0.050" + " > " + "415.25     " +
                          " Sh1  " + std::string(27, ' '));
  // 20 Pa = 0.080 in. H2O; 0.2 kg/s = 166.10 sL/s.
  EXPECT_EQ(lines[1], std::string("   L3/") + "ambt " + "   0.080" + "*<*" + "166.10     " +
                          " Shaf " + std::string(27, ' '));
}

TEST_F(ShaftFixture, ARecordTheResultsLackStopsTheReportWithTheLinesBuiltSoFar) {
  // A sixth path on level 1 at the second cell, which the results file has no record of.
  Level& one = *project.levels.byNumber(1);
  std::erase_if(one.items, [](const LevelItem& i) { return i.row == 5 && i.column == 7; });
  one.items.push_back({5, 7, kWallPath, path(1, 2)});
  const auto lines = buildShaftReport(reporter, project, reader, choose(true), {0, 0});
  ASSERT_EQ(lines.size(), 4u) << "the border and levels 3 and 2";
  EXPECT_TRUE(lines[3].starts_with(" Floo/"));
  EXPECT_EQ(reporter.report(Severity::CountQuery, {}), 1) << "one error reported";
}

TEST(ShaftReportFile, TheHeadingPlacesItsUnitsOverTheirColumns) {
  const std::vector<std::string> lines{kShaftBorder, "line", kShaftBorder};
  const std::string text = shaftReportText("tower", lines, {0, 0});
  // "[Pa]" closes at column 19 and 47, "zone" starts at 62.
  const std::string heading = "level/zone" + std::string(6, ' ') + "[Pa]   [kg/s]" +
                              std::string(15, ' ') + "[Pa]   [kg/s]" + std::string(5, ' ') +
                              "zone ";
  EXPECT_EQ(text, "project:  tower\n  shaft report\n\n" + heading + "\n\n" +
                      std::string(kShaftBorder) + "\nline\n" + kShaftBorder + "\n\n\n");
  // A longer label still closes over column 19 and 47; "zone" stays at 62.
  const std::string ip = shaftReportText("tower", lines, {6, 1});
  const std::string head = ip.substr(ip.find("level/zone"), 67);
  EXPECT_EQ(head.find("[in.H2O]"), 12u);
  EXPECT_EQ(head.find("[in.H2O]", 20), 40u);
  EXPECT_EQ(head.find("[sft^3/h]"), 23u);
  EXPECT_EQ(head.rfind("zone "), 62u);
}

TEST(ShaftReportFile, SavingReplacesTheFileWhole) {
  test::TempDir dir;
  ScriptedUi ui;
  ErrorReporter reporter{ui};
  const std::vector<std::string> lines{kShaftBorder};
  test::writeFile(dir / "r.txt", "old text that is longer than the new one ................");
  ASSERT_TRUE(saveShaftReport(reporter, dir / "r.txt", "p", lines, {0, 0}));
  EXPECT_EQ(test::readFile(dir / "r.txt"), shaftReportText("p", lines, {0, 0}));
  EXPECT_FALSE(saveShaftReport(reporter, dir / "missing" / "r.txt", "p", lines, {0, 0}));
}

}  // namespace
}  // namespace mz

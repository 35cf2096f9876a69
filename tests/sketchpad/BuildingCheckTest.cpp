// The building check: the walk over all levels that re-derives the records' links from the
// drawing, the numbering it runs, and the whole-building checks of the full mode.

#include <gmock/gmock.h>

#include "CheckFixture.h"
#include "foundation/Formats.h"
#include "sketchpad/CheckWindow.h"
#include "sketchpad/SketchSymbols.h"

namespace mz::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Adds the status-line texts to the fixture's helpers; the renumbering and selection tests read
// them.
class BuildingCheckTest : public CheckFixture {
 protected:
  // Collects the text of each status-kind UI event in the order the reporter recorded them.
  std::vector<std::string> statusTexts() const {
    std::vector<std::string> out;
    for (const UiEvent& e : diag.ui.eventsOf(UiEvent::Kind::Status)) out.push_back(e.text);
    return out;
  }
};

// Zone 1 opens to ambient through path 1.
constexpr std::string_view kOpenZone = R"(grid 8 14
..............
.+-----+......
.|Z1...F1.....
.+-----+......
)";
// The same box as kOpenZone, but closed on the right and without a zone icon, so a level drawn
// from it fails with a missing-zone problem.
constexpr std::string_view kBoxWithoutZone = R"(grid 8 14
..............
.+-----+......
.|.....|......
.+-----+......
)";

// Path 1 joins zones 1 and 2.
constexpr std::string_view kTwoZones = R"(grid 8 16
................
.+-----+-----+..
.|Z1...F1Z2..|..
.+-----+-----+..
)";

// Zone n opens to ambient through path n; zone n + 1 is reached only through the fan path
// n + 1.
std::string fanOnly(int n) {
  // The four placeholders take n, n + 1, n, n + 1 in order; fanOnly(3) draws zones 3 and 4, plain
  // path 3 and fan path 4.
  return cformat(R"(grid 8 16
................
.+-----+-----+..
.|Z%d...|Z%d...|..
.F%d....>%d....|..
.|.....|.....|..
.+-----+-----+..
)",
                 n, n + 1, n, n + 1);
}

TEST_F(BuildingCheckTest, AZoneReachedOnlyThroughAFanIsListedOnTheHighestLevelShowingOne) {
  TempDir dir;
  LogFile log;
  ASSERT_TRUE(log.open(dir / "check.log"));
  diag.reporter.setLog(&log);
  // Both fan paths below point at this one element.
  const Ref<AirflowElement> fan =
      ElementList<AirflowElement>::ref(&addAirflowElement("fan", kFanType, 28));
  addLevel(fanOnly(1));
  Level& upper = addLevel(fanOnly(3));
  // Paths 2 and 4 are the ones drawn with the arrow icon, one on each level.
  project.paths.at(2)->element = fan;
  project.paths.at(4)->element = fan;
  open();

  EXPECT_EQ(checkBuilding(context, CheckMode::Full), CheckResult::Failed);
  EXPECT_THAT(texts(), ElementsAre("Zone not connected to ambient by variable flow link."));
  // Row 2, column 8 is the cell of the second zone icon in the fanOnly drawing, so the problem
  // points at the upper level's fan-only zone.
  EXPECT_EQ(problems[0].level, Levels::ref(&upper));
  EXPECT_EQ(problems[0].row, 2);
  EXPECT_EQ(problems[0].column, 8);
  // Unlike the missing-zone failure further down, this problem leaves the upper level current.
  EXPECT_EQ(project.current(), &upper);
  EXPECT_EQ(view.shown, 1);
  // Upper zones come first: 1 and 2; the lower level's are 3 and 4.
  log.close();
  EXPECT_THAT(readFile(dir / "check.log"),
              HasSubstr("Unlinked nodes:\n     zone:   2\n     zone:   4\n"));
}

TEST_F(BuildingCheckTest, AJunctionBetweenTwoDuctFansIsNotConnected) {
  TempDir dir;
  LogFile log;
  ASSERT_TRUE(log.open(dir / "check.log"));
  diag.reporter.setLog(&log);
  DuctElement fan;
  fan.name = "fan";
  fan.type = 32;
  const Ref<DuctElement> ductFan =
      ElementList<DuctElement>::ref(&project.ductElements.addElement(fan));
  // The drawing is given as raw item lines; the problem column 9 below is where item number 2 is
  // placed.
  addLevel(R"(grid 8 18
..................
@ 3 3 162 1
@ 3 4 145 1
@ 3 6 155 1
@ 3 9 158 2
@ 3 10 145 2
@ 3 11 155 2
@ 3 14 162 3
)");
  // Both duct segments use the fan element, so junction 2 between them is reached only through
  // fans.
  project.ducts.at(1)->element = ductFan;
  project.ducts.at(2)->element = ductFan;
  open();
  EXPECT_EQ(checkBuilding(context, CheckMode::Full), CheckResult::Failed);
  EXPECT_THAT(texts(), ElementsAre("Junction not connected to ambient by variable flow link."));
  EXPECT_EQ(problems[0].column, 9);
  log.close();
  EXPECT_THAT(readFile(dir / "check.log"), HasSubstr("Unlinked nodes:\n junction:   2\n"));
}

TEST_F(BuildingCheckTest, AConstantPressureZoneWithoutPathsPasses) {
  addLevel(R"(grid 8 14
..............
.+-----+......
.|Z1...|......
.+-----+......
)");
  // The inverted mask is cast back to the flags' 16-bit width before the and-assignment clears the
  // flag.
  project.zones.at(1)->flags &= static_cast<std::uint16_t>(~ZoneFlag::VariablePressure);
  open();
  EXPECT_EQ(checkBuilding(context, CheckMode::Full), CheckResult::Passed);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(view.shown, 0);
  // A passing check does not show the problems view but refreshes it once.
  EXPECT_EQ(view.refreshed, 1);
  EXPECT_THAT(statusTexts(), ElementsAre(" Checking building description"));
}

TEST_F(BuildingCheckTest, AFailedLevelFailsTheBuildingAndTheStartLevelStaysCurrent) {
  Level& lower = addLevel(kOpenZone);
  addLevel(kBoxWithoutZone);
  open();
  EXPECT_EQ(checkBuilding(context, CheckMode::Full), CheckResult::Failed);
  // The level number in the text is the failing upper level's, while the lower, start level is
  // current again afterwards.
  EXPECT_THAT(texts(), ElementsAre("At least one zone is not defined on level: <2>"));
  EXPECT_EQ(project.current(), &lower);
  EXPECT_EQ(view.shown, 1);
}

// The lower level holds zone 5, source 4 and paths 9 and 7; the upper holds zone 2 and path 3, so
// the renumbering must close gaps and reorder across both levels.
TEST_F(BuildingCheckTest, RenumberingLeavesDrawingAndRecordsConsistent) {
  Level& lower = addLevel(R"(grid 8 16
................
.+-----+........
.|Z5...F9.......
.|..S4.F7.......
.+-----+........
)");
  Level& upper = addLevel(R"(grid 8 16
................
.+-----+........
.|Z2...F3.......
.|.....|........
.+-----+........
)");
  // An edit: path 7 goes with its icon.
  std::erase_if(lower.items,
                [](const LevelItem& i) { return i.code == icon::kPath && i.number == 7; });
  project.freePath(7);
  // Clearing the marks lets modified report only what this check changed.
  project.marks = {};
  open();

  EXPECT_EQ(checkBuilding(context, CheckMode::Renumber), CheckResult::Passed);
  EXPECT_THAT(statusTexts(), ElementsAre(" Renumbering building icons"));
  EXPECT_TRUE(project.marks.modified);
  // Z2 from the upper level becomes zone 1 and Z5 zone 2; likewise path 3 becomes 1 and path 9
  // becomes 2.
  EXPECT_THAT(zoneNames(), ElementsAre("Z2", "Z5"));
  EXPECT_THAT(pathOrigins(), ElementsAre(3, 9));
  // Each renumbered path runs from ambient into the zone that now has its own number.
  for (int n = 1; n <= 2; ++n) {
    const AirflowPath& path = *project.paths.at(n);
    EXPECT_TRUE(path.from.isAmbient());
    EXPECT_EQ(project.zones.numberOf(path.to), n);
    EXPECT_EQ(path.dir, kDirLeft);  // ambient on the right of the wall
  }
  // Source 4 followed Z5 and now sits in zone 2.
  EXPECT_EQ(project.zones.numberOf(project.sourceSinks.at(1)->zone), 2);
  // The start level is current again and its layers carry the new numbers.
  EXPECT_EQ(project.current(), &lower);
  EXPECT_EQ(pad.current().paths.at(2, 2), 2);
  EXPECT_EQ(pad.current().paths.at(2, 7), 2);
  EXPECT_EQ(pad.current().zones.at(3, 3), 2);
  // The upper level's zone item is stored at row 2, column 2 with its new number 1.
  EXPECT_THAT(itemsOf(upper, icon::kZone), ElementsAre(LevelItem{2, 2, icon::kZone, 1}));
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(diag.reporter.errorCount(), 0);

  // A second renumbering finds nothing to change.
  const std::vector<LevelItem> before = lower.items;
  project.marks = {};
  checkBuilding(context, CheckMode::Renumber);
  EXPECT_FALSE(project.marks.modified);
  EXPECT_EQ(lower.items, before);
}

// Setting wind settings on a path between two zones shows the renumbering clears them: no wind
// flag, modifier 0 and azimuth -1.
TEST_F(BuildingCheckTest, APathBetweenTwoZonesLosesItsWindSettings) {
  addLevel(kTwoZones);
  AirflowPath& path = *project.paths.at(1);
  path.flags = PathFlag::WindPressure;
  path.wPmod = 0.5f;
  path.wazm = 90.0f;
  open();
  checkBuilding(context, CheckMode::Renumber);
  EXPECT_EQ(path.flags & PathFlag::WindPressure, 0);
  EXPECT_EQ(path.wPmod, 0.0f);
  EXPECT_EQ(path.wazm, -1.0f);
  EXPECT_EQ(project.zones.numberOf(path.from), 1);
  EXPECT_EQ(project.zones.numberOf(path.to), 2);
}

// A super element with one sub-element gives the parent path an implicit path, which
// setImplicitPaths stores as path 2.
TEST_F(BuildingCheckTest, ImplicitPathsTakeTheirParentsPlace) {
  SuperAirflowData data;
  data.subElements.push_back(
      {ElementList<AirflowElement>::ref(&addAirflowElement("a", 0)), 1.0f, false, false});
  AirflowElement& super = addAirflowElement("super", kSuperAirflowType);
  super.typeData = data;
  addLevel(kTwoZones);
  AirflowPath& parent = *project.paths.at(1);
  parent.element = ElementList<AirflowElement>::ref(&super);
  project.setImplicitPaths(parent);
  open();
  checkBuilding(context, CheckMode::Renumber);
  ASSERT_EQ(project.paths.count(), 2);
  const AirflowPath& implicit = *project.paths.at(2);
  // The implicit path takes the parent's zones and direction from the drawing.
  EXPECT_EQ(project.zones.numberOf(implicit.from), 1);
  EXPECT_EQ(project.zones.numberOf(implicit.to), 2);
  EXPECT_EQ(implicit.dir, kDirRight);
}

// Both records point at the empty upper level while their icons are on the lower one.
TEST_F(BuildingCheckTest, RecordsOnAnotherLevelAreMovedWithANotice) {
  Level& lower = addLevel(kOpenZone);
  Level& upper = addLevel(R"(grid 8 14
..............
)");
  project.paths.at(1)->level = Levels::ref(&upper);
  project.zones.at(1)->level = Levels::ref(&upper);
  open();
  checkBuilding(context, CheckMode::Renumber);
  // Each moved record gets its own notice, the path's before the zone's.
  EXPECT_THAT(diag.messages(), ElementsAre("Possible level error for path 1 fixed",
                                           "Possible level error for zone 1 fixed"));
  EXPECT_EQ(project.paths.at(1)->level, Levels::ref(&lower));
  EXPECT_EQ(project.zones.at(1)->level, Levels::ref(&lower));
}

TEST_F(BuildingCheckTest, DuctEndsTerminalZonesAndDirectionsComeFromTheDrawing) {
  addLevel(R"(grid 8 14
..............
@ 3 3 162 1
@ 3 4 145 1
@ 3 6 155 1
@ 3 9 162 2
)");
  open();
  // Saving only renumbers: the terminals keep the direction they had.
  project.junctions.at(2)->terminal.dir = kDirLeft;
  // Renumber mode keeps the terminal direction set above; only Full mode re-derives it from the
  // drawing.
  EXPECT_EQ(checkBuilding(context, CheckMode::Renumber), CheckResult::Passed);
  EXPECT_EQ(project.junctions.at(2)->terminal.dir, kDirLeft);
  EXPECT_EQ(checkBuilding(context, CheckMode::Full), CheckResult::Passed);
  const DuctSegment& duct = *project.ducts.at(1);
  EXPECT_EQ(project.junctions.numberOf(duct.from), 1);
  EXPECT_EQ(project.junctions.numberOf(duct.to), 2);
  // Full mode links duct 1 from junction 1 to junction 2, sets junction 1 to ambient and takes
  // both terminals' directions from the drawing.
  EXPECT_TRUE(project.junctions.at(1)->zone.isAmbient());
  EXPECT_EQ(project.junctions.at(1)->terminal.dir, kDirLeft);
  EXPECT_EQ(project.junctions.at(2)->terminal.dir, kDirRight);
  EXPECT_EQ(project.junctions.at(2)->terminal.reverseDir, kDirLeft);
}

TEST_F(BuildingCheckTest, ADepositionSinkInAZoneWithoutVolumeFailsTheBuilding) {
  SourceElement sink;
  sink.name = "drs";
  sink.type = 7;
  const Ref<SourceElement> drs =
      ElementList<SourceElement>::ref(&project.sourceElements.addElement(sink));
  addLevel(R"(grid 8 14
..............
.+-----+......
.|Z1.S1F1.....
.+-----+......
)");
  // Source 1 is given the deposition sink element, and zone 1 has no volume.
  project.sourceSinks.at(1)->element = drs;
  project.zones.at(1)->Vol = 0.0f;
  open();
  EXPECT_EQ(checkBuilding(context, CheckMode::Full), CheckResult::Failed);
  EXPECT_THAT(texts(), ElementsAre("Warning - A deposition rate source is located in a zone with "
                                   "zero volume.  This will prevent any deposition from "
                                   "occurring."));
  // Column 5 is the source icon's cell, so the problem points at the source and not at the zone.
  EXPECT_EQ(problems[0].column, 5);
}

TEST_F(BuildingCheckTest, WithAWpcFileAnAmbientPathNeedsAnElement) {
  // With a WPC file set in the project's settings, an ambient path must have an element.
  project.settings.wpc.wp = 1;
  const Ref<AirflowElement> orifice =
      ElementList<AirflowElement>::ref(&addAirflowElement("orifice", 0));
  addLevel(R"(grid 8 14
..............
.+-----+......
.|Z1...F1.....
.|.....F2.....
.+-----+......
)");
  project.paths.at(2)->element = orifice;
  open();
  // Resetting the count leaves errorCount holding only this check's errors.
  diag.reporter.resetCount();
  checkBuilding(context, CheckMode::Renumber);
  EXPECT_THAT(diag.messages(), ElementsAre("WPC definition error for path 1"));
  EXPECT_EQ(diag.reporter.errorCount(), 1);
  // Path 2, which has an element, passes and comes out with both bits of 0x06 set in its flags.
  EXPECT_EQ(project.paths.at(2)->flags & 0x06, 0x06);
}

TEST_F(BuildingCheckTest, ChoosingAProblemGoesToItsLevelAndCell) {
  Level& lower = addLevel(kOpenZone);
  Level& upper = addLevel(kBoxWithoutZone);
  open();
  checkBuilding(context, CheckMode::Full);
  ASSERT_EQ(project.current(), &lower);
  // Choosing the only problem switches to its level, moves the cursor to its cell, colours that
  // cell in the error colour and reports the position on the status line.
  ASSERT_TRUE(selectProblem(context, 0));
  EXPECT_EQ(project.current(), &upper);
  EXPECT_EQ(pad.cursor(), (CellPos{2, 2}));
  EXPECT_EQ(pad.colours().at(2, 2), pad.drawingColours().error);
  EXPECT_EQ(statusTexts().back(), "Col 2, Row 2");
  // Index 1 is past the single problem, so nothing is selected.
  EXPECT_FALSE(selectProblem(context, 1));
}

TEST_F(BuildingCheckTest, TheProblemsWindowListsTheProblemsUntilARerunFindsNone) {
  ProblemsWindow window;
  // The real problems window replaces the recording view for this test.
  context.view = &window;
  Level& level = addLevel(kBoxWithoutZone);
  open();
  checkBuilding(context, CheckMode::Full);
  ASSERT_TRUE(window.isOpen());
  EXPECT_THAT(window.rows(), ElementsAre("At least one zone is not defined on level: <1>"));
  EXPECT_FALSE(window.runSimulationEnabled());
  EXPECT_TRUE(window.choose(context, 0));
  EXPECT_FALSE(window.choose(context, 1));

  // The user puts a zone with an opening into the box.
  level.items = addLevel(kOpenZone).items;
  // Removing that helper level leaves only the edited level, now current and redrawn.
  project.levels.remove(*project.levels.highest());
  project.currentLevel = Levels::ref(&level);
  show(level);
  // A rerun that finds nothing keeps the window open but empties it and enables running the
  // simulation.
  EXPECT_EQ(window.rerun(context), CheckResult::Passed);
  EXPECT_TRUE(window.isOpen());
  EXPECT_THAT(window.rows(), IsEmpty());
  EXPECT_TRUE(window.runSimulationEnabled());
  window.close(context);
  EXPECT_FALSE(window.isOpen());
}

TEST_F(BuildingCheckTest, AProjectWithoutLevelsPasses) {
  // With no levels nothing allocates the layers, so the test sizes them itself before checking.
  pad.allocateLayers(8, 14);
  EXPECT_EQ(checkBuilding(context, CheckMode::Full), CheckResult::Passed);
  EXPECT_THAT(texts(), IsEmpty());
}

}  // namespace
}  // namespace mz::test

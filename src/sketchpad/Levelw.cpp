/*
 * Checks sketch levels and whole buildings, adding each problem to the shared problem list at its
 * level, row and column. A LevelScan works on the level currently shown on the pad. It first runs
 * the zone fill, then scans zones, icon positions and undefined icons, and connects the level's
 * links only when nothing has failed. checkBuilding stores the pad and shows each level in turn to
 * check it or only connect its links. It re-derives each level's links and stores the level again,
 * then packs the project and restores the starting level before the whole-building checks.
 * selectProblem brings a listed problem's level back onto the pad and marks its cell.
 */
#include "sketchpad/Levelw.h"

#include <string>

#include "controls/Sequence.h"
#include "foundation/Formats.h"
#include "model/Prjpack.h"
#include "model/Project.h"
#include "sketchpad/CheckSteps.h"
#include "sketchpad/JunctionChecks.h"
#include "sketchpad/LinkConnect.h"
#include "sketchpad/SketchProject.h"
#include "sketchpad/SketchSymbols.h"
#include "sketchpad/SketchZones.h"

namespace mz {

namespace {

// Source/sink element type "drs", the deposition rate sink.
constexpr std::int16_t kDepositionRateType = 7;

// Equal zone values on two sides that name a zone or ambient.
bool sameZone(std::int32_t a, std::int32_t b) {
  // Ambient counts as a zone here. A side with no zone value never matches, so two unreached sides
  // are never called the same zone.
  return a == b && a != zonemap::kUndefined && a != zonemap::kUnreached;
}

// One level check: the problems it lists are located on the current level.
class LevelScan {
 public:
  // Binds to the pad's current layers and the project's current level, so the level to check must
  // be shown before construction. Every problem is filed under that level.
  explicit LevelScan(CheckContext& context)
      : context_(context),
        pad_(context.pad),
        l_(context.pad.current()),
        level_(context.project.currentLevel) {}

  CheckResult run();

 private:
  // fail also marks the scan failed. list only adds a problem, so the zero-volume notes do not by
  // themselves make run return Failed.
  void fail(int r, int c, std::string_view text) {
    context_.problems.addProblem(level_, r, c, text);
    failed_ = true;
  }
  void list(int r, int c, std::string_view text) {
    context_.problems.addProblem(level_, r, c, text);
  }
  bool zoneConflicts();
  void scanZones();
  void scanPositions();
  void checkPathPosition(int r, int c);
  void checkJunction(int r, int c);
  void scanUndefined();

  CheckContext& context_;
  SketchPad& pad_;
  // The current copy's layers. Its sketch, zones, walls, paths and ducts layers are all read at
  // the same row and column.
  const LevelLayers& l_;
  Ref<Level> level_;
  // Set by fail and directly by the scans; run turns it into the result.
  bool failed_ = false;
};

// The zone fill met another area: every seed that shows the error colour is listed.
bool LevelScan::zoneConflicts() {
  // Clears the colour layer first, so that afterwards only the cells the fill paints in the error
  // colour stand out.
  pad_.colours().fill(pad_.drawingColours().background);
  // When the fill returns false, zoneConflicts lists nothing and reports no conflict, and run goes
  // on to the other scans.
  if (!identifyZonesFully(pad_, SketchCopy::Current, true)) return false;
  // Covers the whole grid, border included. Every zone-type icon whose cell the fill left in the
  // error colour fails the level.
  for (int r = 0; r < pad_.rows(); ++r)
    for (int c = 0; c < pad_.columns(); ++c)
      if (hasFlag(l_.sketch.at(r, c), flag::kZoneType) &&
          pad_.colours().at(r, c) == pad_.drawingColours().error)
        fail(
            r, c,
            "Zone definition error: the area holds more than one zone icon or its walls are open.");
  return true;
}

void LevelScan::scanZones() {
  Project& project = context_.project;
  const RunControl& run = project.settings.runControl;
  // Volume problems are looked for only when sim_mf exceeds 1 and sim_sts is nonzero. The
  // undefined-zone test runs regardless.
  const bool volumes = run.sim_mf > 1 && run.sim_sts != 0;
  // True only for a zone that exists and has volume zero or less; a reference that finds no zone
  // is not reported.
  auto noVolume = [&](Ref<Zone> ref) {
    const Zone* zone = project.zones.find(ref);
    return zone && zone->Vol <= 0.0f;
  };
  // Keeps the undefined-zone message to one per level, placed at the first such cell in row-major
  // order.
  bool undefinedListed = false;
  // Rows skip the first and last grid row, and columns start at 1.
  for (int r = 1; r <= pad_.rows() - 2; ++r)
    for (int c = 1; c < pad_.columns(); ++c) {
      const std::int32_t value = l_.zones.at(r, c);
      if (value == zonemap::kUnreached || value == zonemap::kUndefined) {
        if (!undefinedListed) {
          const Level* level = project.levels.find(level_);
          fail(r, c,
               std::string("At least one zone is not defined on level: ") +
                   (level ? level->name : std::string()));
        }
        undefinedListed = true;
        failed_ = true;
      }
      if (!volumes) continue;
      const std::uint8_t code = l_.sketch.at(r, c);
      // The paths layer holds the record number of the icon at the cell. Zero or below means no
      // record, so there is nothing to check for volume.
      const std::int32_t number = l_.paths.at(r, c);
      if (number <= 0) continue;
      // A zone icon's number becomes a zone reference. For a simple AHS icon, its return and
      // supply zones are each tested and listed separately.
      if (code == icon::kZone && noVolume(project.zones.ref(number))) {
        list(r, c, "Zone has zero volume.");
      } else if (code == icon::kAhs) {
        const SimpleAhs* system = project.ahsByNumber(number);
        if (!system) continue;
        if (noVolume(system->returnZone)) list(r, c, "Return system volume of simple AHS is zero.");
        if (noVolume(system->supplyZone)) list(r, c, "Supply system volume of simple AHS is zero.");
      }
    }
}

// A flow path on a straight wall needs different zones on its two sides, and on any other wall
// piece it is refused. Off the walls, it must sit above an open sublevel cell whose zone differs
// from its own.
void LevelScan::checkPathPosition(int r, int c) {
  // A damaged file may put an icon on the grid's last column.
  auto zone = [&](int row, int column) {
    // Off-grid neighbours read as unreached, which sameZone never matches, so they can never raise
    // the same-zone problem.
    return pad_.inside(row, column) ? l_.zones.at(row, column) : zonemap::kUnreached;
  };
  // A horizontal wall compares the cells above and below the path; a vertical wall compares those
  // to its left and right.
  const std::uint8_t w = l_.walls.at(r, c);
  if (w == icon::kWallHorizontal) {
    if (sameZone(zone(r - 1, c), zone(r + 1, c)))
      fail(r, c, "The same zone is on both sides of the wall that the path is on.");
    return;
  }
  if (w == icon::kWallVertical) {
    if (sameZone(zone(r, c - 1), zone(r, c + 1)))
      fail(r, c, "The same zone is on both sides of the wall that a path is on.");
    return;
  }
  // Any other nonzero wall code also beeps before the problem is listed.
  if (w != 0) {
    pad_.reporter().ui().beep();
    fail(r, c, "Path is on a wall corner, tee or cross.");
    return;
  }
  // With no wall at the cell, the path is a floor path linking this level's zone to the sublevel's
  // zone at the same cell.
  const LevelLayers& sub = pad_.sub();
  if (!pad_.hasSubLevel())
    fail(r, c, "Path is not above a sublevel.");
  else if (sub.walls.at(r, c) != 0)
    fail(r, c, "Path is above a sublevel wall.");
  else if (sameZone(l_.zones.at(r, c), sub.zones.at(r, c)))
    fail(r, c, "The same zone is on both sides of the \"floor\" that the path is on.");
}

// Builds the junction view from the duct code and whether this level is the highest. It fails once
// at this cell for each problem junctionProblems returns.
void LevelScan::checkJunction(int r, int c) {
  Project& project = context_.project;
  const bool highest = project.levels.find(level_) == project.levels.highest();
  for (const JunctionProblem& p :
       junctionProblems(junctionCellAt(pad_, {r, c}, l_.ducts.at(r, c), highest)))
    fail(r, c, p.check);
}

// Walks the interior bottom-up and right to left. Each cell gets the ambient placement test and
// the position test for flow icons other than supply, return and AHS. It gets the junction test
// when this level or its sublevel has a junction there.
void LevelScan::scanPositions() {
  for (int r = pad_.rows() - 2; r >= 1; --r)
    for (int c = pad_.columns() - 1; c >= 1; --c) {
      const std::uint8_t code = l_.sketch.at(r, c);
      if (l_.zones.at(r, c) == zonemap::kAmbient) {
        if (code == icon::kSupply || code == icon::kReturn)
          fail(r, c, "Supplies and Returns of simple AHS are not permitted in the ambient zone.");
        else if (hasFlag(code, flag::kSourceSink))
          fail(r, c, "Contaminant source not permitted in the ambient zone.");
      }
      if (hasFlag(code, flag::kFlow) && code != icon::kSupply && code != icon::kReturn &&
          code != icon::kAhs)
        checkPathPosition(r, c);
      if (hasFlag(l_.ducts.at(r, c), flag::kJunction) ||
          (pad_.hasSubLevel() && hasFlag(pad_.sub().ducts.at(r, c), flag::kJunction)))
        checkJunction(r, c);
    }
}

// Codes not named go to the airflow path message when isPathIcon accepts them, otherwise to the
// generic one.
const char* undefinedIconText(std::uint8_t code) {
  switch (code) {
    case icon::kZone:
      return "Undefined zone.";
    case icon::kAnnotation:
      return "Undefined annotation.";
    case icon::kSupply:
      return "Undefined AHS supply.";
    case icon::kReturn:
      return "Undefined AHS return.";
    case icon::kAhs:
      return "Undefined simple AHS.";
    case icon::kExposure:
      return "Undefined occupant.";
    case icon::kSourceSink:
      return "Undefined source/sink.";
    default:
      return isPathIcon(code) ? "Undefined airflow path." : "Undefined icon.";
  }
}

// Lists every icon and duct cell whose paths-layer number is zero, since no record is attached to
// it, then runs the undefined-links check.
void LevelScan::scanUndefined() {
  constexpr const char* kSegmentText = "Undefined duct segment.";
  // segmentListed is set once a stored duct cell has named an undefined segment. runRow and
  // runColumn keep the first other unnumbered duct cell met.
  bool segmentListed = false;
  int runRow = -1;
  int runColumn = -1;
  for (int r = 1; r <= pad_.rows() - 2; ++r)
    for (int c = 1; c < pad_.columns(); ++c) {
      if (l_.paths.at(r, c) != 0) continue;
      const std::uint8_t code = l_.sketch.at(r, c);
      if (code != 0) fail(r, c, undefinedIconText(code));
      const std::uint8_t duct = l_.ducts.at(r, c);
      if (duct == 0) continue;
      if (hasFlag(duct, flag::kJunction)) {
        // Junction codes at or above kTerminalIcon are terminals.
        fail(r, c, duct >= kTerminalIcon ? "Undefined duct terminal." : "Undefined duct junction.");
      } else if (hasFlag(duct, flag::kStoredDuct)) {
        fail(r, c, kSegmentText);
        segmentListed = true;
      } else if (runRow < 0) {
        // A run cell is listed only when no stored cell of the level names the missing segment.
        runRow = r;
        runColumn = c;
        failed_ = true;
      }
    }
  // For example, if the first unnumbered plain duct cell is at row 3, column 5 and no stored duct
  // cell was listed, the one segment message goes at row 3, column 5. If a stored cell was listed,
  // nothing is added.
  if (runRow >= 0 && !segmentListed) fail(runRow, runColumn, kSegmentText);
  if (checkUndefinedLinks(context_) == CheckResult::Failed) failed_ = true;
}

CheckResult LevelScan::run() {
  // A zone conflict returns Failed at once, before any other scan.
  if (zoneConflicts()) return CheckResult::Failed;
  // Cleared again so the cells the fill marked do not stay highlighted during the scans.
  pad_.colours().fill(pad_.drawingColours().background);
  scanZones();
  scanPositions();
  scanUndefined();
  // The links are looked at, and connected, only on a level that is otherwise complete.
  if (!failed_ && checkLevelLinks(context_) == CheckResult::Failed) failed_ = true;
  return failed_ ? CheckResult::Failed : CheckResult::Passed;
}

// A deposition rate sink in a zone without volume cannot deposit anything.
CheckResult checkDeposition(CheckContext& context) {
  // Reads every level's stored items rather than the pad, so the result does not depend on which
  // level is shown. Each match is a warning at the item's cell and fails the check.
  Project& project = context.project;
  CheckResult result = CheckResult::Passed;
  for (std::size_t i = 0; i < project.levels.size(); ++i) {
    Level& level = project.levels[i];
    for (const LevelItem& item : level.items) {
      // Items that are not source/sink icons, or that have no record number, are skipped. So are
      // missing records, elements or zones, without a message.
      if (item.code != icon::kSourceSink || item.number <= 0) continue;
      const SourceSink* source = project.sourceSinks.at(item.number);
      if (!source) continue;
      const SourceElement* element = project.sourceElements.find(source->element);
      const Zone* zone = project.zones.find(source->zone);
      if (!element || element->type != kDepositionRateType || !zone || zone->Vol > 0.0f) continue;
      context.problems.addProblem(Levels::ref(&level), item.row, item.column,
                                  "Warning - A deposition rate source is located in a zone with "
                                  "zero volume.  This will prevent any deposition from "
                                  "occurring.");
      result = CheckResult::Failed;
    }
  }
  return result;
}

}  // namespace

void storeCurrent(CheckContext& context) {
  // Saves the pad's layers back into the current level; does nothing when there is no current
  // level.
  if (Level* level = context.project.current()) storeLevel(context.pad, *level);
}

void showCurrent(CheckContext& context, Level& level) {
  // The project's current level is set before loading it onto the pad, so that later checks file
  // their problems under it.
  context.project.currentLevel = Levels::ref(&level);
  showLevel(context.pad, context.project.levels, level);
}

CheckResult checkLevel(CheckContext& context) {
  return LevelScan(context).run();
}

CheckResult checkBuilding(CheckContext& context, CheckMode mode) {
  Project& project = context.project;
  SketchPad& pad = context.pad;
  ErrorReporter& reporter = pad.reporter();
  const bool full = mode == CheckMode::Full;
  // Emptied first, so the list holds only this run's problems.
  context.problems.clear();
  reporter.ui().setStatusText(full ? " Checking building description"
                                   : " Renumbering building icons");
  // Stores the pad before the walk, because showing each level replaces the pad's contents. start
  // is the level to return to.
  storeCurrent(context);
  Level* start = project.current();
  bool failed = false;
  // Node input checks and the control network check run only when the project has control nodes.
  const bool controls = project.controls.count() > 0;

  for (std::size_t i = 0; i < project.levels.size(); ++i) {
    Level& level = project.levels[i];
    // Each level is shown, then checked or connected, has its links re-derived, and is stored back
    // before the next level is shown.
    showCurrent(context, level);
    if (full) {
      // The level check connects the links of a level that passes it.
      if (checkLevel(context) == CheckResult::Failed) failed = true;
      if (controls && checkNodeInputs(context) == CheckResult::Failed) failed = true;
    } else {
      // A refused connection is told but does not count as an error: it must not stop the save
      // of the drawing that shows it.
      connectLevelLinks(pad, project, [&](CellPos, std::string_view text, int) {
        // The callback's severity is not used; every refusal becomes a warning.
        reporter.report(Severity::Warning, {text});
      });
    }
    rederiveLinks(context);
    storeCurrent(context);
  }

  // Packing runs in both modes, after every level has been stored.
  packProject(project, reporter);
  // Falls back to the lowest level when no level was current at the start.
  if (Level* back = start ? start : project.levels.lowest()) showCurrent(context, *back);

  if (full) {
    // Connectivity and the control network are checked only while every earlier check has passed.
    // The checks after them always run and add their own problems.
    if (!failed && checkConnectivity(context) == CheckResult::Failed) failed = true;
    if (!failed && controls && checkControlNetwork(context) == CheckResult::Failed) failed = true;
    const RunControl& rc = project.settings.runControl;
    // One-dimensional zones are checked only when both sim_sts and sim_1dz are nonzero.
    if (rc.sim_sts != 0 && rc.sim_1dz != 0 &&
        checkOneDimensionalZones(context) == CheckResult::Failed)
      failed = true;
    // Terminal orientation runs in every full check and has no result.
    orientTerminals(context);
    if (checkDeposition(context) == CheckResult::Failed) failed = true;
    if (checkCfdContaminants(context) == CheckResult::Failed) failed = true;
    const bool coupled = rc.ctype > 0;
    // Runs only with a positive ctype and a zones function set; a true return means a rule was
    // broken.
    if (coupled && context.coupling.zones && context.coupling.zones(project, context.problems))
      failed = true;
    // The WPC file matters only to a run; a save's renumbering leaves it alone.
    if (checkWpcOpenings(context) == CheckResult::Failed) failed = true;
    // The coupling files are read only for a building that passed everything else.
    if (!failed && coupled && context.coupling.files &&
        !context.coupling.files(context.pad.reporter(), project))
      failed = true;
  }

  // With a view attached, a non-empty list opens or refreshes the window. An empty list only
  // refreshes a window that is already open.
  if (context.view) {
    if (!context.problems.empty())
      context.view->showProblems(context.problems);
    else
      context.view->refreshProblems(context.problems);
  }
  return failed ? CheckResult::Failed : CheckResult::Passed;
}

CheckResult checkCurrentLevelCommand(CheckContext& context) {
  // Empties the list and checks whichever level is current. A pass shows a note, and a failure
  // shows the list when a view is attached.
  context.problems.clear();
  const CheckResult result = checkLevel(context);
  if (result == CheckResult::Passed)
    context.pad.reporter().showMessage(0, {"Level data is complete"});
  else if (context.view)
    context.view->showProblems(context.problems);
  return result;
}

bool selectProblem(CheckContext& context, std::size_t index) {
  // An index past the end, or a problem whose level no longer exists, returns false without
  // touching the pad.
  if (index >= context.problems.size()) return false;
  const Problem problem = context.problems[index];
  Project& project = context.project;
  Level* level = project.levels.find(problem.level);
  if (!level) return false;
  // The shown level is stored before switching, so the pad's edits to it are kept.
  if (level != project.current()) {
    storeCurrent(context);
    showCurrent(context, *level);
  }
  SketchPad& pad = context.pad;
  pad.setCursor(problem.row, problem.column);
  // The cursor is set even for a cell off the grid, but only a cell inside it is coloured.
  if (pad.inside(problem.row, problem.column))
    pad.colours().at(problem.row, problem.column) = pad.drawingColours().error;
  pad.reporter().ui().setStatusText(cformat("Col %d, Row %d", problem.column, problem.row));
  return true;
}

}  // namespace mz

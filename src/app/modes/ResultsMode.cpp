/*
 * Keeps results mode on top of the project's life cycle. The "results available" flag is stored in
 * ProjectLife, and the Resultsw reader holds the open results file. enter() checks the results
 * file against the header expected from the project and only then opens it; active() is simply
 * whether the reader is open. step() and showStep() move through and load time steps. bars() turns
 * the loaded path records into drawable bars for a level's terminal and flow-path icons.
 */
#include "app/modes/ResultsMode.h"

#include <algorithm>
#include <fstream>

#include "app/commands/Commands.h"
#include "app/modes/PathLimits.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "foundation/Formats.h"
#include "results/SimBytes.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

namespace {

// Icon codes 162 through 164, both ends included, count as terminals when bars are built.
constexpr std::uint8_t kTerminalFirst = 162, kTerminalLast = 164;

bool isTerminalIcon(std::uint8_t code) {
  return code >= kTerminalFirst && code <= kTerminalLast;
}

}  // namespace

ResultsMode::ResultsMode(Session& session, ProjectLife& life)
    : session_(session), life_(life), reader_(session.reporter) {
  // The lambda holds a reference to the session's ui, so that ui must outlive the reader.
  reader_.setStatusSink([&ui = session.ui](std::string_view text) { ui.setStatusText(text); });
}

SimHeader ResultsMode::expectedHeader() const {
  return simHeaderOf(life_.project());
}

bool ResultsMode::available() const {
  return life_.resultsAvailable();
}

void ResultsMode::setAvailable(bool available) {
  life_.setResultsAvailable(available);
}

void ResultsMode::checkProject() {
  life_.checkResults();
}

// Entering twice keeps the open reader rather than reopening it at the first step.
bool ResultsMode::enter() {
  if (active()) return true;
  // The results file's path is derived from the project path, so without a project path there is
  // nothing to open.
  if (!available() || life_.path().empty()) return false;
  const std::filesystem::path sim = resultsPathOf(life_.path());
  const SimHeader expected = expectedHeader();
  // A nonzero check result means the file does not fit the project. Clearing the flag makes later
  // enter() calls fail at once until availability is set again.
  if (reader_.check(sim, expected) != 0) {
    setAvailable(false);
    // After an edit the results may no longer fit the building; exposure results that still
    // fit keep quiet.
    if (life_.project().marks.modified && !exposureResultsFit())
      session_.reporter.showMessage(0, {kResultsNotAvailable});
    return false;
  }
  // An open failure also clears the flag, but it shows no message.
  if (reader_.open(sim, life_.path(), expected) != 0) {
    setAvailable(false);
    return false;
  }
  // Results mode draws from the level's items: bring them up to the drawing.
  life_.storeCurrentLevel();
  return true;
}

// Reads the two leading integers of the .ebw file beside the project. For example, a project with
// 2 exposures and 3 contaminants fits a file starting with 2 and 3. A missing file or one shorter
// than 8 bytes never fits.
bool ResultsMode::exposureResultsFit() const {
  std::filesystem::path ebw = life_.path();
  ebw.replace_extension(".ebw");
  std::ifstream in(ebw, std::ios::binary);
  char bytes[8];
  if (!in.read(bytes, sizeof bytes)) return false;
  const Project& project = life_.project();
  return simInt(bytes) == project.exposures.count() && simInt(bytes + 4) == project.nctm();
}

void ResultsMode::leave() {
  reader_.close();
}

bool ResultsMode::step(int command) {
  // A configured jump of 0 or 1 is raised to 2 steps.
  const int jump = std::max<int>(2, session_.config.timeJump);
  switch (command) {
    case cmd::kNextStep:
      // The reader's result decides whether the step is shown again. First and Last always redraw.
      return reader_.next();
    case cmd::kPreviousStep:
      return reader_.previous();
    case cmd::kFirstStep:
      reader_.first();
      return true;
    case cmd::kLastStep:
      reader_.last();
      return true;
    case cmd::kJumpAhead:
      return reader_.jump(jump, true);
    case cmd::kJumpBack:
      return reader_.jump(jump, false);
    default:
      return false;
  }
}

std::string ResultsMode::dateTimeText() const {
  if (!active()) return {};
  const auto times = reader_.times();
  const int i = reader_.index();
  // An index outside the output times prints time 0 rather than reading past the list.
  const std::int32_t t = i >= 0 && std::size_t(i) < times.size() ? times[std::size_t(i)] : 0;
  return cformat("%5s/%s ", formatMonthDay(reader_.day()).c_str(), formatTime(t).c_str());
}

void ResultsMode::showStep() {
  if (!active()) return;
  reader_.loadTimeStep(reader_.index());
  session_.ui.setStatusText(dateTimeText());
}

// Colours and scales are filled in before any early return, so a level without path results still
// gets a drawable, empty set of bars.
std::shared_ptr<const ResultBars> ResultsMode::bars(const Level& level) const {
  auto bars = std::make_shared<ResultBars>();
  const Palette& palette = session_.config.drawingColours;
  bars->pressureColour = palette[PaletteRole::PressureResults];
  bars->flowColour = palette[PaletteRole::FlowResults];
  bars->errorColour = palette[PaletteRole::Errors];
  bars->resultLines = session_.config.resultLines;
  bars->dPScale = reader_.dPScale();
  bars->flowScale = reader_.flowScale();
  const auto loaded = reader_.loadedPaths();
  if (!reader_.hasPaths() || loaded.empty()) return bars;
  const Project& project = life_.project();
  const SimRecordNumbers& records = reader_.records();
  // Caps the entries at NP + 20. With NP = 100, the 121st qualifying item reports "NPATH too
  // large" and the loop stops with 120 bars.
  const std::size_t room = std::size_t(reader_.header().NP) + 20;
  // Record numbers are 1-based indexes into the loaded records. Zero, negative or too large
  // numbers give null, and that item is skipped.
  auto recordOf = [&](std::int32_t record) -> const SimPathRecord* {
    return record >= 1 && std::size_t(record) <= loaded.size() ? &loaded[std::size_t(record - 1)]
                                                               : nullptr;
  };
  for (const LevelItem& item : level.items) {
    if (item.number < 1) continue;
    PathResult e{.row = item.row, .column = item.column};
    // A terminal icon counts only if its junction exists and is a terminal. Terminals carry flows
    // and direction but no pressure drop.
    if (isTerminalIcon(item.code)) {
      const Junction* j = project.junctions.at(item.number);
      if (!j || !j->isTerminal()) continue;
      const SimPathRecord* r = recordOf(SimRecordNumbers::at(records.terminalPath, item.number));
      if (!r) continue;
      e.dir = j->terminal.dir;
      e.flow0 = r->flow0;
      e.flow1 = r->flow1;
    } else if (item.code != icon::kAhs && hasFlag(item.code, flag::kFlow)) {
      const AirflowPath* p = project.paths.at(item.number);
      const SimPathRecord* r = recordOf(SimRecordNumbers::at(records.pathRecord, item.number));
      if (!p || !r) continue;
      e.dir = p->dir;
      e.dP = r->dP;
      e.flow0 = r->flow0;
      e.flow1 = r->flow1;
      e.outOfLimits = outsideLimits(*p, *r);
    } else {
      continue;
    }
    if (bars->entries.size() >= room) {
      session_.reporter.report(Severity::Error, {kNpathTooLarge});
      break;
    }
    bars->entries.push_back(e);
  }
  return bars;
}

}  // namespace mz

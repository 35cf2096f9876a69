// The results group of the dispatcher: entering and leaving results mode and stepping through
// the output time steps.

#include <fstream>

#include "app/ExportSheet.h"
#include "app/GoToDateTime.h"
#include "app/Session.h"
#include "app/WndProc.h"
#include "results/FlowPlotSheet.h"

namespace mz {

namespace {
// Local numbers with no cmd:: name; they equal the Simulation menu's Export Results (4038) and
// Plot Airflow Results (4052) entries, so those menu items reach exportResults and plotAirflow
// through this group.
constexpr int kExportResults = 4038;
constexpr int kPlotAirflow = 4052;
}  // namespace

// Answers only for the results group and returns nullopt for any other id, so the caller can ask
// the next group. The second value is false for every entry but the display toggle, where it
// carries view_.resultsDisplay.
std::optional<CommandState> MainCommands::resultsCommandState(int id) const {
  switch (id) {
    case cmd::kNextStep:
    case cmd::kPreviousStep:
    case cmd::kFirstStep:
    case cmd::kLastStep:
    case cmd::kJumpAhead:
    case cmd::kJumpBack:
    case cmd::kGoToDateTime:
      // Only in results mode with results open.
      return CommandState{view_.mode == ViewMode::Results && results_.active(), false};
    // Unlike stepping, export does not need results mode: exportResults opens its own reader when
    // no results are active, so only wind pressure mode or having no results disables it.
    case kExportResults:
      return CommandState{results_.available() && view_.mode != ViewMode::WindPressure, false};
    case kPlotAirflow:
      // The plot reads path records: a file saved without them has nothing to plot.
      return CommandState{
          view_.mode == ViewMode::Results && results_.active() && results_.reader().hasPaths(),
          false};
    // Stays enabled while in results mode even if results_.available() is false, so the toggle
    // remains usable there.
    case cmd::kResultsDisplay:
      return CommandState{results_.available() || view_.mode == ViewMode::Results,
                          view_.resultsDisplay};
    default:
      return std::nullopt;
  }
}

// Returns true for every id of this group, whatever the action did, and false for any other id so
// dispatch can go on.
bool MainCommands::runResultsCommand(int id) {
  switch (id) {
    case cmd::kNextStep:
    case cmd::kPreviousStep:
    case cmd::kFirstStep:
    case cmd::kLastStep:
    case cmd::kJumpAhead:
    case cmd::kJumpBack:
      // Next, Previous and the jumps redraw only when the step moved; First and Last always.
      if (results_.step(id)) showTimeStep();
      return true;
    case cmd::kGoToDateTime:
      goToDateTime();
      return true;
    case kExportResults:
      exportResults();
      return true;
    case kPlotAirflow:
      plotAirflow();
      return true;
    case cmd::kResultsDisplay:
      toggleResultsDisplay();
      return true;
    default:
      return false;
  }
}

// Enters only when not already in results mode, results are available and results_.enter()
// succeeds. Every other case, including a failed enter, takes the leave path: results closed,
// display window hidden, all toolbar groups back, cursor cell redrawn.
void MainCommands::toggleResultsMode() {
  if (view_.mode != ViewMode::Results && results_.available() && results_.enter()) {
    view_.mode = ViewMode::Results;
    switchToolOff();
    // Only the file and find groups stay: the drawing cannot change under the results.
    updateToolbar(1, 0, 1, 0, 0);
    showTimeStep();
    return;
  }
  leaveResultsMode();
  if (view_.resultsDisplay) {
    view_.resultsDisplay = false;
    window_.showResultsDisplay(false);
  }
  updateToolbar(1, 1, 1, 1, 1);
  showCursorCell();
  window_.repaint();
}

// Enters results mode first when needed. The display opens only if results are then active, and
// refreshResultsDisplay fills it before the window is shown; a display already shown is hidden
// instead.
void MainCommands::toggleResultsDisplay() {
  if (view_.mode != ViewMode::Results) toggleResultsMode();
  if (!view_.resultsDisplay && results_.active()) {
    view_.resultsDisplay = true;
    refreshResultsDisplay();
    window_.showResultsDisplay(true);
  } else if (view_.resultsDisplay) {
    view_.resultsDisplay = false;
    window_.showResultsDisplay(false);
  }
}

// Does nothing while the display is hidden or no results are open. The content follows the pad's
// cursor cell and uses the configured default flow unit.
void MainCommands::refreshResultsDisplay() {
  if (!view_.resultsDisplay || !results_.active()) return;
  resultsDisplay_.setContent(resultsDisplayOf(life_.project(), life_.pad(), results_.reader(),
                                              session_.config.defaultFlowUnit, life_.pad().cursor(),
                                              results_.exposureResultsFit()));
  window_.refreshResultsDisplay();
}

// Leaves the toolbar, display window and repaint to the caller; toggleResultsMode does those after
// this.
void MainCommands::leaveResultsMode() {
  results_.leave();
  view_.mode = ViewMode::Normal;
}

// Without a sheet host no dialog runs but the step is still redrawn. The shown step moves only
// when the dialog is accepted.
void MainCommands::goToDateTime() {
  if (sheetHost_) {
    GoToDateTimeSheet sheet(session_.reporter, results_.reader().header());
    sheet.setHost(sheetHost_);
    sheetHost_->run(sheet);
    if (sheet.state() == SheetState::Accepted) results_.goTo(sheet.day(), sheet.time());
  }
  showTimeStep();
}

// Stops silently without a sheet host, and with a message when the project has neither zones nor
// paths.
void MainCommands::exportResults() {
  if (!sheetHost_) return;
  const Project& project = life_.project();
  if (project.zones.count() == 0 && project.paths.count() == 0) {
    session_.reporter.showMessage(0, {kNothingToExport});
    return;
  }
  // Outside results mode the results are opened for the export alone.
  Resultsw own(session_.reporter);
  // own is a local, so outside results mode the results are read through a reader that lasts only
  // for this call; a non-zero open result ends the export here.
  Resultsw* reader = results_.active() ? &results_.reader() : &own;
  if (!results_.active() &&
      own.open(resultsPathOf(life_.path()), life_.path(), simHeaderOf(project)) != 0)
    return;
  ExportSheet sheet(session_.reporter, project, reader->header());
  sheet.setHost(sheetHost_);
  sheetHost_->run(sheet);
  if (sheet.state() != SheetState::Accepted) return;
  FileRequest request;
  request.title = "Save As...";
  request.filters = {{"Text files", {"*.txt"}}};
  request.defaultExtension = "txt";
  const std::optional<std::string> file = session_.ui.chooseSaveFile(request);
  if (!file) return;
  ResultsExport exporter(session_.reporter, project, *reader);
  std::string text;
  // The whole export is built in memory first and then written in one pass; binary mode keeps its
  // line ends as composed. A failed write is reported with the file name.
  ExportSheet::write(exporter, sheet.request(), text);
  std::ofstream out(*file, std::ios::binary);
  out << text;
  if (!out) session_.reporter.report(Severity::Error, {"Could not write file: ", *file});
  // Only in results mode: the export read through the shared reader, so the shown step's records
  // are loaded again.
  if (results_.active()) showTimeStep();
}

void MainCommands::plotAirflow() {
  if (!sheetHost_ || !results_.active()) return;
  FlowPlotSheet sheet(session_.reporter, life_.project(), results_.reader(),
                      {session_.config.defaultFlowUnit, session_.config.defaultUnitSystem});
  sheet.setPlotSink(
      [this](const PlotData& data) { window_.showPlot(kAirflowPlotTitle, plotChart(data)); });
  sheet.setHost(sheetHost_);
  sheetHost_->run(sheet);
  // The plot read other days: the shown step's records come back.
  showTimeStep();
}

// Loads the current step's records, then refreshes the cursor cell and repaints. Stepping, go-to,
// a results-mode export, plotting and entering results mode all end here.
void MainCommands::showTimeStep() {
  results_.showStep();
  showCursorCell();
  window_.repaint();
}

}  // namespace mz

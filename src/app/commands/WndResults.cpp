// The results group of the dispatcher: entering and leaving results mode, stepping through the
// output time steps, and the plots' controls with the results-mode right-click menu.

#include <algorithm>
#include <fstream>

#include "app/commands/WndProc.h"
#include "app/modes/ExportSheet.h"
#include "app/modes/GoToDateTime.h"
#include "app/modes/ShaftReportSheet.h"
#include "app/session/Session.h"
#include "results/plotsheets/CtmPlotSheet.h"
#include "results/plotsheets/ExpPlotSheet.h"
#include "results/plotsheets/FlowPlotSheet.h"
#include "sketchpad/SketchLayers.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

namespace {
constexpr int kExportResults = 4038;
constexpr int kPlotAirflow = 4052;
constexpr int kPlotContaminants = 4051;
constexpr int kPlotExposures = 4060;
constexpr int kShaftReport = 4054;
}  // namespace

// Answers only for the commands this group owns and gives nothing for any other number, so the
// dispatcher can ask the next group. Only the Results Display command is ever shown checked.
std::optional<CommandState> MainCommands::resultsCommandState(int id) const {
  switch (id) {
    case cmd::kNextStep:
    case cmd::kPreviousStep:
    case cmd::kFirstStep:
    case cmd::kLastStep:
    case cmd::kJumpAhead:
    case cmd::kJumpBack:
    case cmd::kGoToDateTime:
      // Only in results mode with the results of a run that changes in time open, or in
      // wind-pressure mode through the records of a file.
      if (view_.mode == ViewMode::WindPressure)
        return CommandState{wind_.active() && wind_.source() != WindSource::Steady, false};
      // A run that does not change in time has a single step, so every stepping command and Go To
      // Date/Time stay greyed out for it.
      return CommandState{view_.mode == ViewMode::Results && results_.active() &&
                              changesInTime(life_.project().settings.runControl),
                          false};
    case kExportResults:
      // Export needs only results on disk, not results mode, because exportResults opens the file
      // itself when results mode is off.
      return CommandState{results_.available() && view_.mode != ViewMode::WindPressure, false};
    case kPlotAirflow:
    case kPlotContaminants:
    case kPlotExposures:
      return CommandState{plotAvailable(id), false};
    case cmd::kResultsDisplay:
      // Checked follows view_.resultsDisplay, so the menu tick and the window's open state cannot
      // drift apart.
      return CommandState{results_.available() || view_.mode == ViewMode::Results,
                          view_.resultsDisplay};
    case kShaftReport:
      // The report is made of path records: results without them have nothing to show.
      return CommandState{
          view_.mode == ViewMode::Results && results_.active() && results_.reader().hasPaths(),
          false};
    default:
      return std::nullopt;
  }
}

// Returns true for every number it owns, even when the command ends up doing nothing, so the
// number is not handed on to the default handling. It returns false only for numbers it does not
// own.
bool MainCommands::runResultsCommand(int id) {
  switch (id) {
    case cmd::kNextStep:
    case cmd::kPreviousStep:
    case cmd::kFirstStep:
    case cmd::kLastStep:
    case cmd::kJumpAhead:
    case cmd::kJumpBack:
      if (view_.mode == ViewMode::WindPressure) {
        // The jump size is the configured timeJump, raised to at least one record: a timeJump of 0
        // or -3 still moves by 1.
        if (wind_.move(session_.reporter, life_.project(), id,
                       std::max<int>(1, session_.config.timeJump)))
          showWindRecord();
        return true;
      }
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
    case kPlotContaminants:
    case kPlotExposures:
      openPlotControl(id, std::nullopt);
      return true;
    case cmd::kResultsDisplay:
      toggleResultsDisplay();
      return true;
    case kShaftReport:
      startShaftSelection();
      return true;
    default:
      return false;
  }
}

// Enters results mode only from outside it, with results available and results_.enter()
// succeeding. In every other case (already in results mode, no results, or a failed enter) control
// falls through to the normal-mode path below.
void MainCommands::toggleResultsMode() {
  if (view_.mode != ViewMode::Results && results_.available() && results_.enter()) {
    view_.mode = ViewMode::Results;
    // The tool goes off before the toolbar changes, so no wall or duct drawing stays active in
    // results mode.
    switchToolOff();
    // Only the file and find groups stay: the drawing cannot change under the results.
    updateToolbar(1, 0, 1, 0, 0);
    showTimeStep();
    return;
  }
  leaveResultsMode();
  // The Results Display Window only has something to show in results mode, so it closes together
  // with the mode.
  if (view_.resultsDisplay) {
    view_.resultsDisplay = false;
    window_.showResultsDisplay(false);
  }
  updateToolbar(1, 1, 1, 1, 1);
  showCursorCell();
  window_.repaint();
}

// Outside results mode it first tries to enter it. If that fails, results_ is not active, so the
// window stays closed. Inside results mode, a second press closes the window.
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

void MainCommands::refreshResultsDisplay() {
  // Does nothing while the window is closed or no results are open. The content is built for the
  // pad's cursor cell in the configured flow unit.
  if (!view_.resultsDisplay || !results_.active()) return;
  resultsDisplay_.setContent(resultsDisplayOf(life_.project(), life_.pad(), results_.reader(),
                                              session_.config.defaultFlowUnit, life_.pad().cursor(),
                                              results_.exposureResultsFit()));
  window_.refreshResultsDisplay();
}

// A second start during a selection is ignored. The steps notice is shown before the selection
// begins, so the first click after it already counts.
void MainCommands::startShaftSelection() {
  if (shaft_.selecting()) return;
  session_.ui.showMessage(kShaftStepsTitle, MessageIcon::Information, kShaftSteps);
  shaft_.start();
}

bool MainCommands::shaftClick(CellPos cell) {
  // Returns false outside a selection or results mode, so the caller handles the click as usual.
  // The cursor moves to the clicked cell before the check, so the user sees where the rejected
  // click fell.
  if (!shaft_.selecting() || view_.mode != ViewMode::Results) return false;
  SketchPad& pad = life_.pad();
  pad.setCursor(cell.row, cell.column);
  showCursorCell();
  window_.repaint();
  const Level* shown = life_.project().levels.find(life_.project().currentLevel);
  // A cell the selection rejects, or a missing current level, only beeps. The click is still
  // consumed (true), so it does nothing else.
  if (!shown || !shaft_.click(life_.project(), *shown, cell)) {
    session_.ui.beep();
    return true;
  }
  // Earlier clicks only move the selection on; the dialog opens once the last step is reached.
  if (shaft_.step() == ShaftStep::Finished) openShaftReport();
  return true;
}

bool MainCommands::shaftEscape() {
  if (!shaft_.selecting()) return false;
  // Esc is consumed whenever a selection runs; the report opens only when escape() says the shaft
  // is complete.
  if (shaft_.escape(life_.project())) openShaftReport();
  return true;
}

void MainCommands::openShaftReport() {
  if (!sheetHost_ || !results_.active()) return;
  const Project& project = life_.project();
  // The sheet's title part is the project file's stem: "/work/house.prj" gives "house". The report
  // is built on demand in the units chosen in the sheet; the captured project reference outlives
  // the sheet, which ends with run().
  ShaftReportSheet sheet(session_.reporter, session_.config,
                         std::filesystem::path(life_.path()).stem().string(),
                         [this, &project](ShaftUnits units) {
                           return buildShaftReport(session_.reporter, project, results_.reader(),
                                                   shaft_.shaft(), units);
                         });
  sheet.setHost(sheetHost_);
  sheetHost_->run(sheet);
  // The units chosen there are the program's: the shown results follow them.
  showTimeStep();
}

// Plot controls close before results_.leave(), because their sheets read through
// results_.reader(). The mode is set to Normal unconditionally, which is also what wind-pressure
// mode relies on when it calls this.
void MainCommands::leaveResultsMode() {
  shaft_ = ShaftSelection{};
  closePlotControls();
  results_.leave();
  view_.mode = ViewMode::Normal;
}

void MainCommands::toggleWindPressureMode() {
  if (view_.mode != ViewMode::WindPressure) {
    // Entering wind-pressure mode first ends results mode and its display window. If wind_.enter()
    // fails, control falls through to the normal-mode path.
    leaveResultsMode();
    if (view_.resultsDisplay) {
      view_.resultsDisplay = false;
      window_.showResultsDisplay(false);
    }
    if (wind_.enter(session_.reporter, life_.project(), windSource_)) {
      view_.mode = ViewMode::WindPressure;
      switchToolOff();
      updateToolbar(1, 0, 1, 0, 0);
      // The callback looks up the project, level and pad when it is called, not when it is set, so
      // it follows level changes. A cell counts as ambient when it lies inside the pad and its
      // zone-map value is negative. There is no text when there is no current level.
      setWindPressureStatus([this](CellPos cell) {
        const Project& project = life_.project();
        const Level* level = project.levels.find(project.currentLevel);
        const SketchPad& pad = life_.pad();
        const bool ambient =
            pad.inside(cell.row, cell.column) && pad.current().zones.at(cell.row, cell.column) < 0;
        return level ? wind_.statusText(project, *level, cell, ambient) : std::string();
      });
      showWindRecord();
      return;
    }
  }
  wind_.leave();
  view_.mode = ViewMode::Normal;
  updateToolbar(1, 1, 1, 1, 1);
  showCursorCell();
  window_.repaint();
}

// Nothing happens outside wind-pressure mode. The record's unmapped items of the current level are
// logged through the reporter before the repaint.
void MainCommands::showWindRecord() {
  if (!wind_.active()) return;
  if (const Level* level = life_.project().current()) wind_.logUnmapped(session_.reporter, *level);
  showCursorCell();
  window_.repaint();
}

void MainCommands::goToDateTime() {
  if (view_.mode == ViewMode::WindPressure) {
    const std::optional<SimHeader> period = wind_.recordPeriod();
    // Without a sheet host or a record period no dialog opens, yet the record is shown again below
    // either way.
    if (sheetHost_ && period) {
      GoToDateTimeSheet sheet(session_.reporter, *period);
      sheet.setHost(sheetHost_);
      sheetHost_->run(sheet);
      if (sheet.state() == SheetState::Accepted)
        wind_.goTo(session_.reporter, life_.project(), sheet.day(), sheet.time());
    }
    showWindRecord();
    return;
  }
  if (sheetHost_) {
    GoToDateTimeSheet sheet(session_.reporter, results_.reader().header());
    sheet.setHost(sheetHost_);
    sheetHost_->run(sheet);
    // A cancelled dialog leaves the step where it was; showTimeStep still reloads and repaints it.
    if (sheet.state() == SheetState::Accepted) results_.goTo(sheet.day(), sheet.time());
  }
  showTimeStep();
}

void MainCommands::exportResults() {
  if (!sheetHost_) return;
  const Project& project = life_.project();
  // A project with neither zones nor paths has nothing to export: the user is told so and no file
  // opens.
  if (project.zones.count() == 0 && project.paths.count() == 0) {
    session_.reporter.showMessage(0, {kNothingToExport});
    return;
  }
  // Outside results mode the results are opened for the export alone.
  Resultsw own(session_.reporter);
  // The reader is the open results in results mode, or else `own`, which lives until the function
  // returns. A nonzero open() ends the export without the dialog.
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
  // The save chooser comes only after the dialog is accepted; cancelling it writes nothing.
  const std::optional<std::string> file = session_.ui.chooseSaveFile(request);
  if (!file) return;
  ResultsExport exporter(session_.reporter, project, *reader);
  std::string text;
  // The whole text is built in memory first and then written in binary mode, so its line endings
  // stay as the writer made them.
  ExportSheet::write(exporter, sheet.request(), text);
  std::ofstream out(*file, std::ios::binary);
  out << text;
  // The stream state is checked after the write, so a failure to open or to write gives one error
  // naming the file.
  if (!out) session_.reporter.report(Severity::Error, {"Could not write file: ", *file});
  // The export read through the shared reader, so the shown step is loaded again.
  if (results_.active()) showTimeStep();
}

// Every plot is unavailable outside results mode or without open results.
bool MainCommands::plotAvailable(int id) const {
  if (view_.mode != ViewMode::Results || !results_.active()) return false;
  const Resultsw& reader = results_.reader();
  // Each plot reads its own records: a file saved without them has nothing to plot.
  const bool concentrations = reader.hasConcentrations() && reader.header().nctm > 0;
  switch (id) {
    case kPlotAirflow:
      return reader.hasPaths();
    case kPlotContaminants:
      return concentrations;
    case kPlotExposures:
      return concentrations && life_.project().exposures.count() > 0;
    default:
      return false;
  }
}

// Builds the sheet kind for the number. It returns null for an unknown number, or for the
// contaminant plot when the project has no zones (after a message). The sinks capture the title by
// value, so showPlot and printPlot find the same window.
std::unique_ptr<PlotSheet> MainCommands::makePlotControl(int id) {
  const Project& project = life_.project();
  Resultsw& reader = results_.reader();
  std::unique_ptr<PlotSheet> sheet;
  std::string title;
  switch (id) {
    case kPlotAirflow:
      sheet = std::make_unique<FlowPlotSheet>(
          session_.reporter, project, reader,
          FlowPlotDefaults{session_.config.defaultFlowUnit, session_.config.defaultUnitSystem});
      title = kAirflowPlotTitle;
      break;
    case kPlotContaminants:
      if (project.zones.count() == 0) {
        session_.reporter.showMessage(0, {kNoZonesToPlot});
        return nullptr;
      }
      sheet = std::make_unique<CtmPlotSheet>(session_.reporter, project, reader);
      title = kContaminantPlotTitle;
      break;
    case kPlotExposures:
      sheet = std::make_unique<ExpPlotSheet>(session_.reporter, project, reader);
      title = kExposurePlotTitle;
      break;
    default:
      return nullptr;
  }
  sheet->setPlotSink([this, title](const PlotData& data) {
    window_.showPlot(title, plotChart(data));
    // The plot read other days: the shown step's records come back.
    showTimeStep();
  });
  sheet->setPrintSink([this, title] { window_.printPlot(title); });
  return sheet;
}

void MainCommands::openPlotControl(int id, const std::optional<PlotPick>& pick) {
  if (!plotAvailable(id)) return;
  // There is one control per plot number. An open one is reused and only gets the picked item
  // added. operator[] makes an empty slot, which is erased again when construction fails.
  std::unique_ptr<PlotSheet>& slot = plotControls_[id];
  if (!slot) slot = makePlotControl(id);
  if (!slot) {
    plotControls_.erase(id);
    return;
  }
  PlotSheet& sheet = *slot;
  if (pick) {
    if (auto* flow = dynamic_cast<FlowPlotSheet*>(&sheet))
      flow->addItem(pick->kind, pick->number);
    else if (auto* zones = dynamic_cast<CtmPlotSheet*>(&sheet))
      zones->addZone(pick->number);
    else if (auto* occupants = dynamic_cast<ExpPlotSheet*>(&sheet))
      occupants->addOccupant(pick->number);
  }
  sheet.setHost(sheetHost_);
  // In the modeless case, the close callback erases the map entry, which destroys the sheet; the
  // sheet must stay in the map until then.
  if (window_.showPlotControl(sheet, [this, id] { plotControls_.erase(id); })) return;
  // No window for sheets that stay open: the control runs until "Done".
  if (sheetHost_) sheetHost_->run(sheet);
  plotControls_.erase(id);
  showTimeStep();
}

void MainCommands::closePlotControls() {
  // Each close erases its own entry: work from a copy of the keys.
  std::vector<int> open;
  for (const auto& [id, sheet] : plotControls_) open.push_back(id);
  for (int id : open) {
    const auto it = plotControls_.find(id);
    if (it != plotControls_.end() && it->second) window_.closePlotControl(*it->second);
  }
  // clear() empties the map whatever the close callbacks already erased.
  plotControls_.clear();
}

// Gives nothing outside the pad or without a current level. Only the first item on the cell with a
// positive number counts. Path, supply and return icons become airflow picks. Exposure icons
// become exposure picks. Other icons fall through to the duct and zone checks.
std::optional<PlotPick> MainCommands::plotPickAt(CellPos cell) const {
  const Project& project = life_.project();
  const Level* level = project.levels.find(project.currentLevel);
  const SketchPad& pad = life_.pad();
  if (!level || !pad.inside(cell.row, cell.column)) return std::nullopt;
  auto airflow = [&](FlowItemKind kind, int number) -> std::optional<PlotPick> {
    if (!plotAvailable(kPlotAirflow) || !flowPlotItem(project, results_.reader(), kind, number))
      return std::nullopt;
    return PlotPick{kPlotAirflow, "Plot Airflow Results", kind, number};
  };
  // Icons first, then duct cells, then the zone map.
  const auto found = std::find_if(
      level->items.begin(), level->items.end(),
      [&](const LevelItem& i) { return i.row == cell.row && i.column == cell.column; });
  if (found != level->items.end() && found->number > 0) {
    const LevelItem& item = *found;
    if (isPathIcon(item.code) || item.code == icon::kSupply || item.code == icon::kReturn)
      return airflow(FlowItemKind::Path, item.number);
    if (item.code == icon::kExposure || item.code == icon::kExposure2) {
      if (!plotAvailable(kPlotExposures)) return std::nullopt;
      return PlotPick{kPlotExposures, "Plot Exposure Results", FlowItemKind::Path, item.number};
    }
  }
  const LevelLayers& layers = pad.current();
  const std::uint8_t duct = layers.ducts.at(cell.row, cell.column);
  // Only duct-symbol cells with a positive path number are taken; a crossing is skipped because it
  // belongs to two ducts. For example, a cell whose zone map holds 3 and that has no icon and no
  // duct gives a contaminant pick for zone 3.
  if (duct >= icon::kDuctHorizontal && duct <= icon::kSegmentLeft && duct != icon::kDuctCrossing &&
      layers.paths.at(cell.row, cell.column) > 0)
    return airflow(FlowItemKind::Duct, layers.paths.at(cell.row, cell.column));
  const int zone = layers.zones.at(cell.row, cell.column);
  if (zone > 0 && plotAvailable(kPlotContaminants))
    return PlotPick{kPlotContaminants, "Plot Contaminants", FlowItemKind::Path, zone};
  return std::nullopt;
}

void MainCommands::openPickedPlot() {
  if (!pick_) return;
  // The pick is copied and cleared before the control opens, so a later menu cannot reuse it.
  // openPlotControl checks availability again.
  const PlotPick pick = *pick_;
  pick_.reset();
  openPlotControl(pick.command, pick);
}

// The step loads before the cursor cell's status is written, so the status shows the new step's
// values.
void MainCommands::showTimeStep() {
  results_.showStep();
  showCursorCell();
  window_.repaint();
}

}  // namespace mz

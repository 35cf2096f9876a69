// The View group of the dispatcher: modes, display switches and zoom, with the scrolling
// and the visible cells of the SketchPad window.

#include <algorithm>
#include <cmath>

#include "app/commands/DrawingView.h"
#include "app/commands/WndProc.h"
#include "app/session/CellSize.h"
#include "app/session/CnfgOptions.h"
#include "app/session/Session.h"
#include "foundation/Formats.h"

namespace mz {

namespace {

// The band the cursor is kept in along one axis, and the scrolling that brings it back.
int scrolledOrigin(int origin, int cursor, int visible, int extent) {
  if (visible <= 0 || visible >= extent) return 0;
  const int step = scrollStep(visible, extent);
  const int last = extent - visible;
  while (cursor < origin + 1 && origin > 0) origin = std::max(0, origin - step);
  while (cursor > origin + visible - 2 && origin < last) origin = std::min(last, origin + step);
  return origin;
}

// Whether the project names a data file that is there.
bool existingFile(const Project& project, const std::string& name) {
  const std::optional<std::filesystem::path> path = dataFilePath(project.settings, name);
  std::error_code ec;
  return path && std::filesystem::is_regular_file(*path, ec);
}

}  // namespace

int scrollStep(int visible, int extent) {
  if (extent <= 0) return 1;
  const double step = 0.75 * visible * (extent - visible) / extent;
  return std::max(1, static_cast<int>(std::trunc(step)));
}

std::optional<CommandState> MainCommands::viewCommandState(int id) const {
  auto on = [](bool enabled, bool checked = false) { return CommandState{enabled, checked}; };
  switch (id) {
    case cmd::kNormalMode:
      return on(true, view_.mode == ViewMode::Normal);
    case cmd::kResultsMode:
      return on(results_.available() || view_.mode == ViewMode::Results,
                view_.mode == ViewMode::Results);
    case cmd::kWindPressureMode:
      return on(true, view_.mode == ViewMode::WindPressure);
    case cmd::kWindUserSet:
      return on(true, windSource_ == WindSource::Steady);
    case cmd::kWindWeatherFile:
      return on(existingFile(life_.project(), life_.project().settings.files.weather),
                windSource_ == WindSource::WeatherFile);
    case cmd::kWindWpc:
      // The project's pressures flag follows the file's header when the file is chosen or made:
      // a file of outdoor concentrations alone has no wind to show.
      return on(existingFile(life_.project(), life_.project().settings.files.wpc) &&
                    life_.project().settings.wpc.wp != 0,
                windSource_ == WindSource::Wpc);
    case cmd::kControlLinks:
      return on(true, view_.showLinks);
    case cmd::kSketchNavigator:
      return on(true, view_.navigator);
    case cmd::kColourDucts:
      return on(true, session_.config.colourDucts != 0);
    case cmd::kColourZones:
      return on(true, session_.config.colourZones != 0);
    case cmd::kRevealLevelBelow:
      return on(true, view_.showSubLevel);
    case cmd::kFloatingStatus:
      return on(true, session_.config.floatingStatus != 0);
    case cmd::kLargerIcons: {
      const auto& sizes = session_.config.cellSizes;
      return on(!sizes.empty() &&
                session_.cellSize < *std::max_element(sizes.begin(), sizes.end()));
    }
    case cmd::kSmallerIcons: {
      const auto& sizes = session_.config.cellSizes;
      return on(!sizes.empty() &&
                session_.cellSize > *std::min_element(sizes.begin(), sizes.end()));
    }
    case cmd::kOptions:
      // In results mode too, where its results page matters; the drawing then stays as it is.
      return on(normal() || view_.mode == ViewMode::Results);
    default:
      return std::nullopt;
  }
}

bool MainCommands::runViewCommand(int id) {
  switch (id) {
    case cmd::kNormalMode:
      wind_.leave();
      leaveResultsMode();
      updateToolbar(1, 1, 1, 1, 1);
      showCursorCell();
      break;
    case cmd::kResultsMode:
      wind_.leave();
      toggleResultsMode();
      break;
    case cmd::kWindPressureMode:
      toggleWindPressureMode();
      break;
    case cmd::kWindUserSet:
    case cmd::kWindWeatherFile:
    case cmd::kWindWpc:
      windSource_ = id == cmd::kWindUserSet       ? WindSource::Steady
                    : id == cmd::kWindWeatherFile ? WindSource::WeatherFile
                                                  : WindSource::Wpc;
      // A new source in wind-pressure mode shows its wind at once.
      if (view_.mode == ViewMode::WindPressure &&
          !wind_.enter(session_.reporter, life_.project(), windSource_))
        toggleWindPressureMode();
      showWindRecord();
      break;
    case cmd::kControlLinks:
      view_.showLinks = !view_.showLinks;
      break;
    case cmd::kSketchNavigator:
      view_.navigator = !view_.navigator;
      window_.showNavigator(view_.navigator);
      break;
    case cmd::kColourDucts:
      session_.config.colourDucts = !session_.config.colourDucts;
      break;
    case cmd::kColourZones:
      session_.config.colourZones = !session_.config.colourZones;
      break;
    case cmd::kRevealLevelBelow:
      view_.showSubLevel = !view_.showSubLevel;
      break;
    case cmd::kFloatingStatus:
      session_.config.floatingStatus = session_.config.floatingStatus ? 0 : 1;
      refreshItemStatus();
      break;
    case cmd::kLargerIcons:
      zoom(static_cast<int>(CellSizeStep::Larger));
      break;
    case cmd::kSmallerIcons:
      zoom(static_cast<int>(CellSizeStep::Smaller));
      break;
    case cmd::kOptions:
      openOptions();
      break;
    default:
      return false;
  }
  window_.repaint();
  return true;
}

void MainCommands::zoom(int mode) {
  setCellSize(session_.cellSize, session_.config.cellSizes, mode);
  // The same window shows another number of cells.
  fitViewport();
}

void MainCommands::openOptions() {
  if (!sheetHost_) return;
  switchToolOff();
  OptionsSheet sheet(session_, life_);
  if (view_.mode == ViewMode::Results)
    sheet.keepDrawing(
        "The results shown belong to the drawing as it is: its size and shift change in normal "
        "mode.");
  sheet.setHost(sheetHost_);
  sheetHost_->run(sheet);
  // "Save" closes the sheet as accepted too.
  if (sheet.state() != SheetState::Accepted) return;
  const GridChangeResult& grid = sheet.gridChange();
  // The highlighted cell of a problem or find no longer holds what it showed.
  if (grid.resized || grid.shifted) view_.highlight.reset();
  if (grid.cursorReset) view_.origin = {0, 0};
  fitViewport();
  showCursorCell();
  // The window lays itself out again for the grid size and the cell size.
  window_.projectReplaced();
}

// ---- scrolling and the visible cells ----

void MainCommands::showCursorCell() {
  const CellPos at = life_.pad().cursor();
  if (view_.mode == ViewMode::Results && results_.active()) {
    // The shown step's date and time; the item's results go to the item part.
    session_.ui.setStatusText(results_.dateTimeText());
    refreshResultsDisplay();
  } else if (view_.mode == ViewMode::WindPressure && !wind_.dateTimeText().empty()) {
    // Likewise the record of the weather or WPC file the wind is taken from.
    session_.ui.setStatusText(wind_.dateTimeText());
  } else {
    session_.ui.setStatusText(cformat("Col %d, Row %d", at.column, at.row));
  }
  refreshItemStatus();
}

void MainCommands::refreshItemStatus() {
  const SketchPad& pad = life_.pad();
  const CellPos at = pad.cursor();
  ModeStatusTexts modes;
  modes.results = [this](CellPos cell) {
    return results_.active() ? results_.statusText(cell) : std::string();
  };
  modes.windPressure = windPressureStatus_;
  const std::string text =
      statusText(life_.project(), pad, session_.reporter, at, view_.mode, modes);
  session_.ui.setItemStatusText(text);
  const bool floating =
      session_.config.floatingStatus != 0 && floatingStatusShown(pad, at, view_.showLinks);
  window_.showFloatingStatus(floating ? text : std::string(),
                             floatingStatusAnchor(at, view_.origin, cellSize()));
}

void MainCommands::clampOrigin() {
  const SketchPad& pad = life_.pad();
  view_.origin.row = std::clamp(view_.origin.row, 0, std::max(0, pad.rows() - view_.visibleRows));
  view_.origin.column =
      std::clamp(view_.origin.column, 0, std::max(0, pad.columns() - view_.visibleColumns));
}

void MainCommands::ensureCursorVisible() {
  const SketchPad& pad = life_.pad();
  const CellPos at = pad.cursor();
  view_.origin.row = scrolledOrigin(view_.origin.row, at.row, view_.visibleRows, pad.rows());
  view_.origin.column =
      scrolledOrigin(view_.origin.column, at.column, view_.visibleColumns, pad.columns());
}

void MainCommands::scrollBy(int rows, int columns) {
  view_.origin.row += rows;
  view_.origin.column += columns;
  clampOrigin();
  window_.repaint();
}

void MainCommands::scrollTo(CellPos origin) {
  view_.origin = origin;
  clampOrigin();
  window_.repaint();
}

void MainCommands::setViewport(int width, int height) {
  viewportWidth_ = std::max(0, width);
  viewportHeight_ = std::max(0, height);
  fitViewport();
}

void MainCommands::fitViewport() {
  const int s = std::max(1, session_.cellSize);
  view_.visibleColumns = viewportWidth_ / s;
  view_.visibleRows = viewportHeight_ / s;
  clampOrigin();
  ensureCursorVisible();
}

void MainCommands::showDrawing() {
  SketchPad& pad = life_.pad();
  const std::optional<CellBox> box = drawingBox(pad.current());
  if (!box) return;
  view_.origin = originShowing(*box, view_.origin, view_.visibleRows, view_.visibleColumns,
                               pad.rows(), pad.columns());
  const CellPos at = pad.cursor();
  if (at.row < view_.origin.row || at.row >= view_.origin.row + view_.visibleRows ||
      at.column < view_.origin.column || at.column >= view_.origin.column + view_.visibleColumns)
    pad.setCursor(box->topLeft.row, box->topLeft.column);
}

void MainCommands::goToCell(CellPos cell) {
  SketchPad& pad = life_.pad();
  pad.setCursor(cell.row, cell.column);
  showCursorCell();
  ensureCursorVisible();
  window_.repaint();
}

}  // namespace mz

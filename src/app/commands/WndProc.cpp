// The dispatcher: command numbers go to the group that owns them (WndFile, WndSketch,
// WndView, WndLevel, WndData), which also gives their enabled and checked state; the window's
// shared state, the scene it draws and the life cycle's calls stay here.

#include "app/commands/WndProc.h"

#include "app/components/ItemSheets.h"

#include <algorithm>

#include "app/session/Help.h"
#include "app/session/Session.h"
#include "foundation/Formats.h"

namespace mz {

MainCommands::MainCommands(Session& session, ProjectLife& life, WindowPort& window)
    : session_(session),
      life_(life),
      window_(window),
      results_(session, life),
      resultsDisplay_(session.reporter) {
  manual_ = findManualFolder(session_.files.programDirectory);
  life_.setWindow(this);
  life_.setProblemsView(this);
  // The zone sheets run through the sheet host the window has when they open.
  life_.host().zoneDialogFn = [this](int zone) {
    if (sheetHost_) ItemSheets(session_, life_, *sheetHost_).editZone(zone);
  };
  life_.host().newZoneDialogFn = [this]() -> std::optional<int> {
    if (!sheetHost_) return std::nullopt;
    return ItemSheets(session_, life_, *sheetHost_).newZone();
  };
  life_.host().annotationDialogFn = [this] { return annotationDialog(); };
  // Duct results are shown in the units the status bar uses.
  ductColouring_.flowUnit = session_.config.defaultFlowUnit;
  ductColouring_.pressureUnit = session_.config.defaultUnitSystem;
}

void MainCommands::setSheetHost(SheetHost* host) {
  sheetHost_ = host;
  if (host && !host->dataDialogs())
    host->setDataDialogs(std::make_shared<const DataDialogs>(boundDataDialogs(session_, life_)));
}

MainCommands::~MainCommands() {
  life_.setWindow(nullptr);
  life_.setProblemsView(nullptr);
  life_.host().zoneDialogFn = nullptr;
  life_.host().newZoneDialogFn = nullptr;
  life_.host().annotationDialogFn = nullptr;
}

int MainCommands::cellSize() const {
  return session_.cellSize;
}

// ---- enabling ----

CommandState MainCommands::commandState(int id) const {
  id = commandOfAlias(id);
  for (auto state :
       {dialogCommandState(id), findCommandState(id), editCommandState(id), fileCommandState(id),
        sketchCommandState(id), viewCommandState(id), levelCommandState(id), dataCommandState(id),
        resultsCommandState(id), simulationCommandState(id)})
    if (state) return *state;
  return CommandState{};
}

std::map<int, CommandState> MainCommands::updateMenus() const {
  std::map<int, CommandState> states;
  for (const MenuItem* item : menuCommands()) states[item->command] = commandState(item->command);
  for (int id = cmd::kFirstRecent; id <= cmd::kLastRecent; ++id) states[id] = commandState(id);
  return states;
}

void MainCommands::updateToolbar(int fileGroup, int editGroup, int findGroup, int drawGroup,
                                 int linkTool) {
  auto set = [](bool& group, int value) {
    if (value != -1) group = value != 0;
  };
  set(view_.fileGroup, fileGroup);
  set(view_.editGroup, editGroup);
  set(view_.findGroup, findGroup);
  set(view_.drawGroup, drawGroup);
  set(view_.linkTool, linkTool);
}

CommandState MainCommands::buttonState(const ToolButton& button) const {
  CommandState state = commandState(button.command);
  bool group = true;
  switch (button.group) {
    case ToolGroup::File:
      group = view_.fileGroup;
      break;
    case ToolGroup::Edit:
      group = view_.editGroup;
      break;
    case ToolGroup::Find:
      group = view_.findGroup;
      break;
    case ToolGroup::Draw:
      group =
          button.command == cmd::kDrawLinks ? view_.drawGroup && view_.linkTool : view_.drawGroup;
      break;
    case ToolGroup::Delete:
      group = view_.drawGroup;
      break;
    case ToolGroup::Level:
    case ToolGroup::Zoom:
      break;
  }
  state.enabled = state.enabled && group;
  return state;
}

// ---- dispatch ----

bool MainCommands::dispatchCommand(int id) {
  id = commandOfAlias(id);
  const bool recent = id >= cmd::kFirstRecent && id <= cmd::kLastRecent;
  if (!recent && !findMenuCommand(id) && id != cmd::kNoRecent) return false;
  if (!commandState(id).enabled) {
    // Keys of commands that cannot run now only beep; the menus show them disabled. A recent
    // project slot without an entry does nothing.
    if (!recent) session_.ui.beep();
    return true;
  }
  if (!runDialogCommand(id) && !runFindCommand(id) && !runEditCommand(id) && !runFileCommand(id) &&
      !runSketchCommand(id) && !runViewCommand(id) && !runLevelCommand(id) && !runDataCommand(id) &&
      !runResultsCommand(id) && !runSimulationCommand(id))
    window_.repaint();
  return true;
}

std::string MainCommands::levelText() const {
  const Project& project = life_.project();
  const Level* level = project.levels.find(project.currentLevel);
  if (!level) return {};
  return cformat(" Level %s: %d of %d", level->name.c_str(), level->number,
                 static_cast<int>(project.levels.size()));
}

std::string MainCommands::title() const {
  return life_.title();
}

RenderScene MainCommands::scene() const {
  const Palette& p = session_.config.drawingColours;
  RenderScene scene;
  scene.palette.foreground = p[PaletteRole::Foreground];
  scene.palette.background = p[PaletteRole::Background];
  scene.palette.controls = p[PaletteRole::Controls];
  scene.palette.undefined = p[PaletteRole::Undefined];
  scene.palette.drawLine = p[PaletteRole::DrawLine];
  scene.palette.subLevel = p[PaletteRole::SubLevel];
  scene.palette.ducts = p[PaletteRole::Ducts];
  scene.palette.errors = p[PaletteRole::Errors];
  scene.palette.highlight = p[PaletteRole::Highlight];
  scene.cellSize = session_.cellSize;
  scene.colourZones = session_.config.colourZones != 0;
  scene.colourDucts = session_.config.colourDucts != 0;
  scene.showLinks = view_.showLinks;
  scene.showSubLevel = view_.showSubLevel;
  const Project& project = life_.project();
  if (scene.colourZones) {
    scene.zoneColours.assign(static_cast<std::size_t>(project.zones.count()) + 1, -1);
    for (int n = 1; n <= project.zones.count(); ++n)
      if (const Zone* z = project.zones.at(n))
        scene.zoneColours[static_cast<std::size_t>(n)] = z->colour;
  }
  if (scene.colourDucts) {
    scene.ductColours.assign(static_cast<std::size_t>(project.ducts.count()) + 1, -1);
    for (int n = 1; n <= project.ducts.count(); ++n)
      if (const DuctSegment* d = project.ducts.at(n))
        scene.ductColours[static_cast<std::size_t>(n)] = d->colour;
    scene.junctionColours.assign(static_cast<std::size_t>(project.junctions.count()) + 1, -1);
    for (int n = 1; n <= project.junctions.count(); ++n)
      if (const Junction* j = project.junctions.at(n))
        scene.junctionColours[static_cast<std::size_t>(n)] = j->colour;
  }
  const Level* level = project.levels.find(project.currentLevel);
  if (view_.highlight && level && Levels::ref(level) == view_.highlightLevel)
    scene.highlight = view_.highlight;
  scene.cursor = life_.pad().cursor();
  if (view_.mode == ViewMode::Results && results_.active() && level) {
    scene.results = results_.bars(*level);
    // Coloured by a result, each segment takes its band's colour; junctions and terminals, and
    // segments without a record, keep the duct colour.
    if (ductColouring_.quantity != DuctQuantity::None) {
      scene.colourDucts = true;
      scene.ductColours = ductBandColours(ductColouring_, ductRange(), project, results_.reader());
      scene.junctionColours.clear();
    }
  }
  if (view_.mode == ViewMode::WindPressure && wind_.active() && level) {
    scene.results =
        wind_.bars(project, *level, session_.config.drawingColours[PaletteRole::PressureResults]);
    scene.marked = wind_.unmappedCells(*level);
  }
  return scene;
}

// ---- the project life cycle ----

void MainCommands::leavingProject() {
  switchToolOff();
  // The buffer's records and links belong to the project that closes.
  edit_.clear();
  closePlotControls();
  // The found cells and listed records belong to the project that closes.
  if (replace_) replace_->clearList();
  results_.leave();
}

void MainCommands::projectReplaced() {
  view_.mode = ViewMode::Normal;
  results_.leave();
  view_.origin = {0, 0};
  // The drawing may lie anywhere on the grid: the view starts on it.
  showDrawing();
  view_.highlight.reset();
  // Control links are shown for a project that has a control network.
  view_.showLinks = life_.project().controls.count() > 0;
  problemsWindow_.refreshProblems(life_.problems());
  updateToolbar(1, 1, 1, 1, 1);
  if (find_) find_->reset(life_.project());
  if (replace_) replace_->reset(life_.project());
  showCursorCell();
  window_.projectReplaced();
  window_.repaint();
  // A project whose results match it opens showing them.
  if (results_.available()) toggleResultsMode();
}

void MainCommands::titleChanged(std::string_view) {
  window_.titleChanged();
}

void MainCommands::waitCursor(bool on) {
  window_.waitCursor(on);
}

bool MainCommands::openProjectFile(const std::string& path) {
  return life_.openProjectFile(path);
}

bool MainCommands::closeRequested() {
  switchToolOff();
  return life_.askSaveChanges();
}

}  // namespace mz

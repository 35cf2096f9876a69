#pragma once
// The main window's logic without the window: the view state, the dispatcher of command
// numbers, the enabling of menus and toolbar, the SketchPad's cursor, keys, mouse and scrolling,
// the file commands and the problems of the last check.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/Commands.h"
#include "app/find/FindSheet.h"
#include "app/find/ReplaceSheet.h"
#include "app/modes/Bsketch.h"
#include "app/modes/DuctColouring.h"
#include "app/modes/ResultsDisplay.h"
#include "app/modes/ResultsMode.h"
#include "app/modes/ShaftReport.h"
#include "app/modes/WindMode.h"
#include "app/session/Prjinout.h"
#include "results/plots/GrphFlow.h"
#include "results/plotsheets/PlotSheet.h"
#include "sheets/Sheet.h"
#include "simulation/RunSequence.h"
#include "sketchpad/CheckWindow.h"
#include "sketchpad/Edit.h"
#include "sketchpad/EditRegion.h"
#include "sketchpad/Output.h"

namespace mz {

struct Session;

enum class ViewMode { Normal = 0, Results = 1, WindPressure = 2 };
enum class DrawTool { None, Walls, Boxes, Ducts, Links, DeleteByBox, DeleteByRegion };
enum class SketchKey { Up, Down, Left, Right, Enter, Escape };

struct ViewState {
  ViewMode mode = ViewMode::Normal;
  DrawTool tool = DrawTool::None;
  CellPos origin{0, 0};  // first visible row and column
  int visibleRows = 0;
  int visibleColumns = 0;
  bool showLinks = false;
  bool showSubLevel = false;
  bool navigator = false;
  // The cell a problem or find window moved to, with its level.
  std::optional<CellPos> highlight;
  Ref<Level> highlightLevel;
  // Toolbar groups as last set by updateToolbar.
  bool fileGroup = true;
  bool editGroup = true;
  bool findGroup = true;
  bool drawGroup = true;
  bool linkTool = true;
  bool resultsDisplay = false;  // the Results Display Window is open
};

struct CommandState {
  bool enabled = false;
  bool checked = false;
  bool operator==(const CommandState&) const = default;
};

// The scrolling step of one axis: trunc(0.75 x visible x (extent - visible) / extent) cells, at
// least one.
int scrollStep(int visible, int extent);

// What the core asks of the window beyond the ui port. Every call has a harmless default.
class WindowPort {
 public:
  virtual ~WindowPort() = default;
  // The SketchPad, the Sketch Navigator and the status bar's level part are to be drawn again.
  virtual void repaint() {}
  // A new project (title, grid size, level text).
  virtual void projectReplaced() {}
  // The project's name changed (a save under another name); the title follows.
  virtual void titleChanged() {}
  virtual void waitCursor(bool on) { (void)on; }
  virtual void closeWindow() {}
  // The list of level names, lowest first; the chosen index or nothing.
  virtual std::optional<int> chooseLevel(const std::vector<std::string>& names, int current) {
    (void)names;
    (void)current;
    return std::nullopt;
  }
  // The "Building Check Problems" window opens (or comes to the front) with the rows of the
  // commands' problems window; refreshProblems only brings an open window's rows up to date.
  virtual void showProblems() {}
  virtual void refreshProblems() {}
  virtual void hideProblems() {}
  virtual void showNavigator(bool shown) { (void)shown; }
  // Hands a file to the desktop's program for its kind; false when none took it.
  virtual bool openDocument(const std::string& path) {
    (void)path;
    return false;
  }
  // Shows a text file in the program's own viewer; false when it could not be shown.
  virtual bool showTextFile(const std::string& path) {
    (void)path;
    return false;
  }
  virtual void showAbout() {}
  // Shows a page of the user manual (a Markdown file) in the help window; false when the
  // window cannot show it.
  virtual bool showHelpPage(const std::string& page) {
    (void)page;
    return false;
  }
  // The Results Display Window opens or closes; refresh shows its sheet's fields again.
  virtual void showResultsDisplay(bool shown) { (void)shown; }
  virtual void refreshResultsDisplay() {}
  // The plot window of that title shows the chart: made when none is open, else brought to the
  // front with its chart replaced. It stays until the user closes it.
  virtual void showPlot(const std::string& title, const chart::Chart& chart) {
    (void)title;
    (void)chart;
  }
  // A plot's "Chart Control" shown beside the SketchPad without blocking it, or brought to the
  // front (its fields shown again) when it is open; `closed` is called once it is gone ("Done" or
  // its close box). False when the window shows no such sheets: the control then runs modally.
  virtual bool showPlotControl(Sheet& sheet, std::function<void()> closed) {
    (void)sheet;
    (void)closed;
    return false;
  }
  // The Floating Status window shows the text with its upper-left corner at `anchor` (pixels
  // of the SketchPad window, kept on the screen by placeFloatingStatus); an empty text hides it.
  virtual void showFloatingStatus(const std::string& text, ScreenPoint anchor) {
    (void)text;
    (void)anchor;
  }
  // Closes an open control (results mode ends); its `closed` follows.
  virtual void closePlotControl(Sheet& sheet) { (void)sheet; }
  // Any other sheet that stays open beside the SketchPad (the Find windows): shown as a chart
  // control is, closed the same way.
  virtual bool showModeless(Sheet& sheet, std::function<void()> closed) {
    return showPlotControl(sheet, std::move(closed));
  }
  virtual void closeModeless(Sheet& sheet) { closePlotControl(sheet); }
  // "Print Graph" for the plot window of that title, when it is open.
  virtual void printPlot(const std::string& title) { (void)title; }
};

// The results-mode right-click menu's entry: the plot of the item under the cursor.
struct PlotPick {
  int command = 0;  // 4052 airflow, 4051 contaminants, 4060 exposures
  std::string caption;
  FlowItemKind kind = FlowItemKind::Path;  // airflow items
  int number = 0;                          // path, duct segment, zone or occupant
};

// The window's side of the project life cycle and of the checks: it binds itself to the life
// cycle for as long as it exists.
class MainCommands final : private ProjectWindow, private ProblemsView {
 public:
  MainCommands(Session& session, ProjectLife& life, WindowPort& window);
  MainCommands(const MainCommands&) = delete;
  MainCommands& operator=(const MainCommands&) = delete;
  ~MainCommands() override;

  // Routes a command number (toolbar numbers included); false for a number it does not know,
  // which the window hands to its default handling.
  bool dispatchCommand(int id);
  // The enabled and checked state of a command as the menus show it.
  CommandState commandState(int id) const;
  // Every menu command's state, computed when the menu bar opens.
  std::map<int, CommandState> updateMenus() const;
  // Sets the toolbar groups; -1 leaves a group as it is.
  void updateToolbar(int fileGroup, int editGroup, int findGroup, int drawGroup, int linkTool);
  // A toolbar button's enabled and pressed state.
  CommandState buttonState(const ToolButton& button) const;

  // One cursor step of `count` cells; false (nothing moves) when it would leave the editable
  // area.
  bool moveCursor(int direction, int count);
  void key(SketchKey key, bool shift, bool ctrl);
  void leftClick(CellPos cell);
  void mouseMove(CellPos cell);
  void doubleClick(CellPos cell);
  // True when the item menu is to open (normal mode without a tool), or in results mode the plot
  // menu of the item under the cursor (resultsMenu()).
  bool rightClick(CellPos cell);
  const std::optional<PlotPick>& resultsMenu() const { return pick_; }
  // The results menu's entry chosen: its plot's control with the item added.
  void openPickedPlot();
  // Scrolls by whole cells (the mouse wheel and the scroll bars), within the grid.
  void scrollBy(int rows, int columns);
  void scrollTo(CellPos origin);

  // The SketchPad window's size in pixels; the visible cells follow from it.
  void setViewport(int width, int height);
  // Scrolls the view onto the current level's drawing when it is not in view, and the cursor
  // with it when the cursor lies outside the view. A project opened before its window has its
  // final size is shown again this way once the size is known.
  void showDrawing();
  // Moves the cursor to a cell and brings it into view (the Sketch Navigator's click).
  void goToCell(CellPos cell);

  // The port through which commands run their sheets (the Qt dialogs, the script runner,
  // tests); a command that needs a sheet does nothing without one. A host that carries no data
  // dialogs is given the program's.
  void setSheetHost(SheetHost* host);
  SheetHost* sheetHost() const { return sheetHost_; }
  // The port through which runs start the engine (QProcess in the desktop program, a scripted
  // engine in tests); Run Simulation is unavailable without one.
  void setEnginePort(EnginePort* port) { engine_ = port; }
  bool running() const { return running_; }
  // The outcome of the last run sequence.
  const RunResult& lastRun() const { return lastRun_; }

  // Help: the manual's page of a dialog's help context (the contents page for a context the
  // manual does not know), or "Unable to activate help" when the manual is not there. The
  // manual's folder is looked up beside the program at the start; tests set their own.
  void showHelp(std::string_view context);
  void setManualFolder(std::optional<std::filesystem::path> folder) { manual_ = std::move(folder); }

  // The close of the main window: asks to save; false when the user cancelled.
  bool closeRequested();
  // Opens a project file without a dialog (the command line).
  bool openProjectFile(const std::string& path);

  // The "Building Check Problems" window: its rows and button rules, a click on a row (its
  // level and cell, highlighted), "Rerun Building Check", "Run Simulation" and "Close".
  const ProblemsWindow& problemsWindow() const { return problemsWindow_; }
  void goToProblem(std::size_t row);
  void rerunBuildingCheck();
  bool runSimulationEnabled() const;
  void runSimulationFromProblems();
  void closeProblems();
  // Removes the highlighted cell (a problem or find window was closed) and repaints.
  void clearHighlight();

  // The item under the cursor, in the mode's text, to the status bar's item part and to the
  // Floating Status window (shown while it is on and the cell holds something defined); after
  // every cursor move and with every repaint.
  void refreshItemStatus();
  // Wind-pressure mode's status text of a cell (empty where it has none to give).
  void setWindPressureStatus(std::function<std::string(CellPos)> text) {
    windPressureStatus_ = std::move(text);
  }

  // `mulzon edit`'s delete-box: the box tool on the rectangle, then the deletion chosen, as the
  // options dialog would give it. False for corners outside the editable area or out of normal
  // mode.
  bool deleteInBox(CellPos a, CellPos b, const DeletionChoice& choice);
  const EditBuffer& editBuffer() const { return edit_; }
  const Project& project() const { return life_.project(); }

  // The Find and Find & Replace windows while they are open.
  FindSheet* findWindow() { return find_.get(); }
  ReplaceSheet* replaceWindow() { return replace_.get(); }
  // Moves the cursor to a found cell on its level and highlights it.
  void goToFound(const FoundCell& cell);

  const ViewState& view() const { return view_; }
  std::string title() const;
  // " Level %s: %d of %d".
  std::string levelText() const;
  // What the renderer needs: colours, switches, the cursor and the highlighted cell.
  RenderScene scene() const;
  int cellSize() const;
  const SketchPad& pad() const { return life_.pad(); }
  const ResultsMode& results() const { return results_; }
  const WindPressureMode& windMode() const { return wind_; }
  // Duct colouring in results mode: the choice of its dialog, and the legend the window draws
  // over the SketchPad while ducts are coloured by a result (nothing otherwise).
  const DuctColouring& ductColouring() const { return ductColouring_; }
  std::optional<DuctLegend> ductLegend() const;
  // The shaft report's three clicks while Generate Shaft Report runs.
  const ShaftSelection& shaftSelection() const { return shaft_; }
  // The Results Display Window's sheet, shown by the window while view().resultsDisplay.
  ResultsDisplaySheet& resultsDisplay() { return resultsDisplay_; }

 private:
  bool normal() const { return view_.mode == ViewMode::Normal; }
  // The wall or duct tool when one is on, and whether it is drawing.
  LatticeDrawing* latticeTool() const;
  bool drawingOnLattice() const;
  void toggleTool(DrawTool tool);
  void switchToolOff();
  void placeIcon(int command);
  // WndEdit: Cut, Copy, Paste, Delete, Delete Network, multiple deletion.
  std::optional<CommandState> editCommandState(int id) const;
  bool runEditCommand(int id);
  void deleteAtCursor();
  bool selectionTool() const;
  void openDeletionOptions();
  void deleteSelection(const DeletionChoice& choice);
  void deleteByCoordinates();
  void selectBoxTool(CellPos a, CellPos b);
  // A click and a cursor step while the box or region tool is on; false when neither is.
  bool selectionClick(CellPos cell);
  bool selectionStep(int direction, int count);
  bool selectionMove(CellPos cell);
  void clearSelectionTool();
  void moveToLevel(Level* level);
  void goToLevelFromList();
  // "Edit Level Data ...": the level data dialog through the sheet host.
  void editLevelData();
  void zoom(int mode);
  // "Options...": the Options sheet through the sheet host, then the view rebuilt for the cell
  // size, palette and grid it leaves.
  void openOptions();
  void ctrlMove(int direction);
  void showCursorCell();
  void ensureCursorVisible();
  void clampOrigin();
  // The visible cells of the SketchPad window's size at the current cell size.
  void fitViewport();

  void saveBitmap();
  void openProjectFileEntry(int command);
  void showHelpTopic(int topic);

  // WndDialogs: Project Description, Duct Coloring and the annotation text.
  std::optional<CommandState> dialogCommandState(int id) const;
  bool runDialogCommand(int id);
  void editDescription();
  void openDuctColouring();
  DuctRange ductRange() const;
  // The sheet of a note being placed: its number after OK.
  std::optional<int> annotationDialog();
  // A double click on an annotation icon (normal or results mode, no tool): its text edited.
  // False when the cell holds none.
  bool openAnnotation(CellPos cell);

  // WndFind: Find and Replace, each window opened once and kept until it closes.
  std::optional<CommandState> findCommandState(int id) const;
  bool runFindCommand(int id);
  void openFind();
  // Opens the Find & Replace window, `prepare` given it before it shows (records to list).
  void openReplace(const std::function<void(ReplaceSheet&)>& prepare = {});

  // The command groups, each in a file of its own: the state of a command the group owns (or
  // nothing), and running an enabled one (false when the group does not own it).
  std::optional<CommandState> fileCommandState(int id) const;  // WndFile: File and Help
  bool runFileCommand(int id);
  std::optional<CommandState> sketchCommandState(int id) const;  // WndSketch: tools, icons
  bool runSketchCommand(int id);
  std::optional<CommandState> viewCommandState(int id) const;  // WndView: View
  bool runViewCommand(int id);
  std::optional<CommandState> levelCommandState(int id) const;  // WndLevel: Level
  bool runLevelCommand(int id);
  std::optional<CommandState> dataCommandState(int id) const;  // WndData: Tools and Data
  bool runDataCommand(int id);
  std::optional<CommandState> resultsCommandState(int id) const;  // WndResults: results mode
  bool runResultsCommand(int id);
  std::optional<CommandState> simulationCommandState(int id) const;  // WndRun: Simulation
  bool runSimulationCommand(int id);
  // The run sequence: the whole run, or up to the saved input file.
  void runSimulation(RunKind kind);
  // "Set Simulation Parameters...": the sheet, then the run when its Run button was pressed.
  void openRunControl();
  // "Create WPC File"; a translator path it used goes to the configuration.
  void createWpcFile();
  // "Create TRNSYS Input File": the full building check, then the save chooser, then the file.
  void createTrnsysFile();
  // The Results Mode command: enters results mode when results are available, else (or when
  // already in it) returns to normal mode.
  void toggleResultsMode();
  void leaveResultsMode();
  // Enters wind-pressure mode (leaving results mode) or returns to normal mode.
  void toggleWindPressureMode();
  void showWindRecord();
  // The Results Display Window command, and its refresh for the cursor cell.
  void toggleResultsDisplay();
  void refreshResultsDisplay();
  // "Go To Date/Time" through the sheet host; the step is shown again after it either way.
  void goToDateTime();
  // "Export Data" and the file its export is written to.
  void exportResults();
  // The plots' Chart Controls (4052 airflow, 4051 contaminants, 4060 exposures): whether the
  // results hold their records, and the control opened (or brought to the front) beside the
  // SketchPad, with the picked item added; its Plot Data shows the plot window.
  bool plotAvailable(int id) const;
  void openPlotControl(int id, const std::optional<PlotPick>& pick);
  std::unique_ptr<PlotSheet> makePlotControl(int id);
  std::optional<PlotPick> plotPickAt(CellPos cell) const;
  void closePlotControls();
  // Generate Shaft Report: the steps' notice, then the selection; a click or Esc while it runs,
  // true when it took the action; the "Shaft Report" dialog once the shaft is chosen.
  void startShaftSelection();
  bool shaftClick(CellPos cell);
  bool shaftEscape();
  void openShaftReport();
  // Loads the shown step, writes its date and time and the cursor cell's results, repaints.
  void showTimeStep();

  // The life cycle's calls.
  void leavingProject() override;
  void projectReplaced() override;
  void titleChanged(std::string_view title) override;
  void waitCursor(bool on) override;
  // The checks' calls.
  void showProblems(const ProblemList& problems) override;
  void refreshProblems(const ProblemList& problems) override;

  Session& session_;
  ProjectLife& life_;
  WindowPort& window_;
  ViewState view_;
  int viewportWidth_ = 0;
  int viewportHeight_ = 0;
  ProblemsWindow problemsWindow_;
  SheetHost* sheetHost_ = nullptr;
  std::optional<std::filesystem::path> manual_;
  ResultsMode results_;
  // Wind-pressure mode and the wind it shows (the Wind menu's User Set, Weather File or WPC).
  WindPressureMode wind_;
  WindSource windSource_ = WindSource::Steady;
  ResultsDisplaySheet resultsDisplay_;
  std::map<int, std::unique_ptr<PlotSheet>> plotControls_;
  std::optional<PlotPick> pick_;
  EnginePort* engine_ = nullptr;
  EditBuffer edit_;
  std::optional<RegionOutline> region_;
  std::optional<CellPos> boxAnchor_;
  std::array<CellPos, 2> lastBox_{CellPos{1, 1}, CellPos{1, 1}};
  std::function<std::string(CellPos)> windPressureStatus_;
  bool running_ = false;
  RunResult lastRun_;
  FindState findState_;
  ReplaceState replaceState_;
  DuctColouring ductColouring_;
  ShaftSelection shaft_;
  std::unique_ptr<FindSheet> find_;
  std::unique_ptr<ReplaceSheet> replace_;
};

}  // namespace mz

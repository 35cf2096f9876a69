#pragma once
// The main window: menus and toolbar built from the command table, the SketchPad window with
// its scroll bars, the status bar, and the tool windows beside it.

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QToolBar>
#include <map>
#include <memory>

#include "app/commands/WndProc.h"
#include "app/session/Prjinout.h"

namespace mz {

class SheetDialog;
class FloatingStatus;
class HelpWindow;

struct Session;
class QtUi;
class SketchPadWidget;
class NavigatorWindow;
class ProblemsDialog;
class QtSheetHost;
class QtEngine;

class MainWindow final : public QMainWindow, private WindowPort {
 public:
  MainWindow(Session& session, QtUi& ui, ProjectLife& life);
  ~MainWindow() override;

  // Shows the window maximized when the configuration asks for it, otherwise sized to the grid.
  void showAtStart();
  // Resizes the window to the SketchPad grid within its screen's work area.
  void sizeToGrid();

  QLabel* statusLabel() const { return status_; }
  QLabel* levelLabel() const { return level_; }
  QLabel* itemLabel() const { return item_; }
  FloatingStatus* floatingStatus() const { return floating_; }
  SketchPadWidget* sketchPad() const { return sketch_; }
  QScrollBar* verticalScrollBar() const { return vertical_; }
  QScrollBar* horizontalScrollBar() const { return horizontal_; }
  QToolBar* toolBar() const { return toolbar_; }
  MainCommands& commands() { return *commands_; }
  // The menu action of a command, the toolbar action of a button number.
  QAction* action(int command) const;
  QAction* toolAction(int button) const;
  ProblemsDialog* problemsDialog() const { return problems_; }
  QtSheetHost& sheetHost() { return *sheetHost_; }
  NavigatorWindow* navigatorWindow() const { return navigator_; }
  QtEngine& engine() { return *engine_; }
  // The help window while it is open.
  HelpWindow* helpWindow() const;

  // Brings every action, the scroll bars and the level text up to date.
  void refresh();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void repaint() override;
  void projectReplaced() override;
  void titleChanged() override;
  void waitCursor(bool on) override;
  void closeWindow() override;
  std::optional<int> chooseLevel(const std::vector<std::string>& names, int current) override;
  void showProblems() override;
  void refreshProblems() override;
  void hideProblems() override;
  void showNavigator(bool shown) override;
  void showResultsDisplay(bool shown) override;
  void refreshResultsDisplay() override;
  void showPlot(const std::string& title, const chart::Chart& chart) override;
  bool showPlotControl(Sheet& sheet, std::function<void()> closed) override;
  void closePlotControl(Sheet& sheet) override;
  void printPlot(const std::string& title) override;
  void showFloatingStatus(const std::string& text, ScreenPoint anchor) override;
  void showAbout() override;
  bool openDocument(const std::string& path) override;
  bool showTextFile(const std::string& path) override;
  bool showHelpPage(const std::string& page) override;

  void buildMenus();
  void addMenuItems(QMenu* menu, const std::vector<MenuItem>& items);
  void buildToolbar();
  void rebuildRecentMenu();
  // A submenu without an enabled entry is shown disabled; true when `menu` has one.
  bool enableSubmenus(QMenu& menu);
  void showItemMenu(QPoint where);
  // The results-mode right-click menu: the plot of the item under the cursor.
  void showResultsMenu(QPoint where);
  void updateScrollBars();
  // The view brought onto the drawing for the SketchPad window's present size.
  void showDrawing();
  // Places a tool window beside the SketchPad window.
  void placeBeside(QWidget& tool);
  void keepOnScreen(QWidget& tool);

  Session& session_;
  QtUi& ui_;
  ProjectLife& life_;
  std::unique_ptr<MainCommands> commands_;
  std::unique_ptr<QtSheetHost> sheetHost_;
  std::unique_ptr<QtEngine> engine_;
  bool closeAfterRun_ = false;  // the window was closed while the engine ran
  QLabel* status_ = nullptr;
  QLabel* level_ = nullptr;
  QLabel* item_ = nullptr;  // the item under the cursor
  FloatingStatus* floating_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  SketchPadWidget* sketch_ = nullptr;
  QScrollBar* horizontal_ = nullptr;
  QScrollBar* vertical_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  NavigatorWindow* navigator_ = nullptr;
  ProblemsDialog* problems_ = nullptr;
  // The Results Display Window: its sheet's dialog, shown without holding the main window.
  SheetDialog* resultsDisplay_ = nullptr;
  // The open plot windows by title; an entry empties itself when its window is closed.
  std::map<std::string, QPointer<QWidget>> plots_;
  // The plots' open Chart Controls by their sheets; an entry goes with its dialog.
  std::map<const Sheet*, QPointer<SheetDialog>> plotControls_;
  // The open text viewers by file; an entry empties itself when its window is closed.
  std::map<std::string, QPointer<QWidget>> textFiles_;
  // Owned by the window in front when help was asked for, so that a modal dialog does not
  // block it; it goes with that window.
  QPointer<HelpWindow> help_;
  std::map<int, QAction*> actions_;
  std::map<int, QAction*> toolActions_;
  bool updatingScrollBars_ = false;
};

}  // namespace mz

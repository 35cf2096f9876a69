/*
 * Hosts the sketch pad with its two scroll bars, a status bar, and menus and a toolbar built from
 * the command tables, and serves as the WindowPort through which MainCommands reaches the screen.
 * Every menu item, toolbar button and context-menu entry sends its command id to
 * commands_->dispatchCommand and then calls refresh, which reads back the enabled and checked
 * states, the level text and the scroll position. The window also keeps its tool windows: the
 * navigator, the problems dialog, the results display, plot windows by title, plot-control dialogs
 * by sheet, text viewers by path and the help window. Most of them are positioned by placeBeside.
 */
#include "MainWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "ChartView.h"
#include "FloatingStatus.h"
#include "HelpWindow.h"
#include "NavigatorWindow.h"
#include "ProblemsDialog.h"
#include "QtEngine.h"
#include "QtUi.h"
#include "SheetDialog.h"
#include "SketchPadWidget.h"
#include "TextFileWindow.h"
#include "ToolbarIcons.h"
#include "app/session/RecentProjects.h"
#include "app/session/Session.h"
#include "app/session/Version.h"
#include "app/session/WindowSize.h"
#include "results/plotsheets/PrintGraph.h"

namespace mz {

namespace {

// The shortcut as Qt reads it; the menus show the program's own spelling.
QKeySequence keyOf(const std::string& key) {
  QString text = QString::fromStdString(key);
  // The program's own spelling "PgDwn" becomes "PgDown", a name Qt's portable text format can
  // parse.
  text.replace("PgDwn", "PgDown");
  return QKeySequence::fromString(text, QKeySequence::PortableText);
}

// Only these commands get a check mark, in both the menus and the toolbar; every other action
// stays a plain action whose checked state refresh leaves alone.
bool checkable(int command) {
  switch (command) {
    case cmd::kNormalMode:
    case cmd::kResultsMode:
    case cmd::kWindPressureMode:
    case cmd::kWindUserSet:
    case cmd::kWindWeatherFile:
    case cmd::kWindWpc:
    case cmd::kResultsDisplay:
    case cmd::kControlLinks:
    case cmd::kSketchNavigator:
    case cmd::kFloatingStatus:
    case cmd::kColourDucts:
    case cmd::kColourZones:
    case cmd::kRevealLevelBelow:
    case cmd::kDrawWalls:
    case cmd::kDrawBoxes:
    case cmd::kDrawDucts:
    case cmd::kDrawLinks:
    case cmd::kDeleteByRegion:
    case cmd::kDeleteByBox:
      return true;
    default:
      return false;
  }
}

// Short button names, shown where a picture cannot be; the numbers and tooltips come from the
// command table.
QString buttonLabel(int id) {
  switch (id) {
    case 1:
      return "New";
    case 2:
      return "Open";
    case 3:
      return "Save";
    case 4:
      return "Cut";
    case 5:
      return "Copy";
    case 6:
      return "Paste";
    case 44:
      return "Find";
    case 45:
      return "Repl";
    case 8:
      return "Walls";
    case 9:
      return "Boxes";
    case 10:
      return "Ducts";
    case 11:
      return "Links";
    case 13:
      return "Area";
    case 12:
      return "Box";
    case 14:
      return "Up";
    case 15:
      return "Down";
    case 43:
      return "-";
    case 42:
      return "+";
    default:
      // A button with no short name here shows its number instead.
      return QString::number(id);
  }
}

}  // namespace

MainWindow::MainWindow(Session& session, QtUi& ui, ProjectLife& life)
    : session_(session), ui_(ui), life_(life) {
  setObjectName("MULZONW3");
  // commands_ is made first because the sheet host, the engine, the sketch pad and the tool
  // windows built below all use it.
  commands_ = std::make_unique<MainCommands>(session_, life_, static_cast<WindowPort&>(*this));
  // A sheet's help opens the manual on its page, or says that it cannot.
  sheetHost_ = std::make_unique<QtSheetHost>(
      this, [this](const std::string& context) { commands_->showHelp(context); });
  commands_->setSheetHost(sheetHost_.get());
  engine_ = std::make_unique<QtEngine>(this);
  commands_->setEnginePort(engine_.get());
  // After each engine run the window refreshes its states. A close that closeEvent deferred while
  // the engine was busy is carried out here.
  engine_->afterRun = [this] {
    refresh();
    if (closeAfterRun_) {
      closeAfterRun_ = false;
      close();
    }
  };

  status_ = new QLabel("Ready");
  level_ = new QLabel;
  // The stretch factors 1, 1 and 4 give the item label two thirds of the status bar's width.
  statusBar()->addWidget(status_, 1);
  statusBar()->addWidget(level_, 1);
  item_ = new QLabel;
  statusBar()->addWidget(item_, 4);
  // ui_ writes to these labels; the destructor clears them again because the labels die with this
  // window.
  ui_.setStatusLabel(status_);
  ui_.setItemStatusLabel(item_);
  floating_ = new FloatingStatus(this);

  sketch_ = new SketchPadWidget(*commands_);
  sketch_->itemMenuRequested = [this](QPoint where) { showItemMenu(where); };
  horizontal_ = new QScrollBar(Qt::Horizontal);
  vertical_ = new QScrollBar(Qt::Vertical);
  auto* area = new QWidget;
  auto* grid = new QGridLayout(area);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  grid->addWidget(sketch_, 0, 0);
  grid->addWidget(vertical_, 0, 1);
  grid->addWidget(horizontal_, 1, 0);
  setCentralWidget(area);
  auto scrolled = [this] {
    // Scroll bar changes made by updateScrollBars are ignored here, so setting them from the view
    // does not send the view's own origin back to it. The vertical value, the row, goes first.
    if (!updatingScrollBars_) commands_->scrollTo({vertical_->value(), horizontal_->value()});
  };
  connect(horizontal_, &QScrollBar::valueChanged, this, scrolled);
  connect(vertical_, &QScrollBar::valueChanged, this, scrolled);

  buildMenus();
  buildToolbar();

  navigator_ = new NavigatorWindow(*commands_, this);
  // Closing or leaving the navigator hands the keyboard back to the sketch pad.
  navigator_->focusBack = [this] {
    activateWindow();
    sketch_->setFocus();
  };
  problems_ = new ProblemsDialog(*commands_, this);

  const WindowSize size =
      initialWindowSize(session_.cellSize, life_.pad().columns(), life_.pad().rows());
  resize(size.width, size.height);
  sketch_->setFocus();
  // projectReplaced needs the sketch pad, menus, navigator and problems dialog, so it comes last.
  projectReplaced();
}

MainWindow::~MainWindow() {
  // The controls' sheets belong to the commands: their dialogs go first.
  std::vector<QPointer<SheetDialog>> controls;
  for (const auto& [sheet, dialog] : plotControls_) controls.push_back(dialog);
  for (const QPointer<SheetDialog>& dialog : controls) delete dialog.data();
  ui_.setStatusLabel(nullptr);
  ui_.setItemStatusLabel(nullptr);
}

QAction* MainWindow::action(int command) const {
  const auto it = actions_.find(command);
  // Returns null for a command that has no menu action.
  return it == actions_.end() ? nullptr : it->second;
}

QAction* MainWindow::toolAction(int button) const {
  const auto it = toolActions_.find(button);
  return it == toolActions_.end() ? nullptr : it->second;
}

void MainWindow::addMenuItems(QMenu* menu, const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    switch (item.kind) {
      case MenuItem::Kind::Separator:
        menu->addSeparator();
        break;
      case MenuItem::Kind::Submenu:
        // Submenus are built by recursing into their items, to any depth.
        addMenuItems(menu->addMenu(QString::fromStdString(item.text)), item.items);
        break;
      case MenuItem::Kind::RecentProjects:
        recentMenu_ = menu->addMenu(QString::fromStdString(item.text));
        // The recent-projects menu holds no actions until it is about to be shown, when it is
        // built from the session's list.
        connect(recentMenu_, &QMenu::aboutToShow, this, [this] { rebuildRecentMenu(); });
        break;
      case MenuItem::Kind::Command: {
        // The text after the tab is shown as it stands, so the menus spell the keys the
        // program's way ("Ctrl+PgDwn") while Qt binds its own name for them.
        QString text = QString::fromStdString(item.text);
        if (!item.key.empty()) text += '\t' + QString::fromStdString(item.key);
        QAction* a = menu->addAction(text);
        if (!item.key.empty()) {
          a->setShortcut(keyOf(item.key));
          // WindowShortcut makes each key work whenever this window is active, not only while the
          // menu is open.
          a->setShortcutContext(Qt::WindowShortcut);
        }
        a->setCheckable(checkable(item.command));
        const int id = item.command;
        connect(a, &QAction::triggered, this, [this, id] {
          commands_->dispatchCommand(id);
          refresh();
        });
        // An id that appears twice in the tables keeps the last action built for it.
        actions_[id] = a;
        break;
      }
    }
  }
  // Every menu and submenu refreshes all states just before it opens, so its items show the
  // current enabled and checked marks.
  connect(menu, &QMenu::aboutToShow, this, [this] { refresh(); });
}

void MainWindow::buildMenus() {
  for (const MenuItem& top : mz::menuBar())
    addMenuItems(QMainWindow::menuBar()->addMenu(QString::fromStdString(top.text)), top.items);
  // The three modes as one radio group.
  auto* modes = new QActionGroup(this);
  // A QActionGroup is exclusive, so checking one mode clears the other two.
  for (const int id : {cmd::kNormalMode, cmd::kResultsMode, cmd::kWindPressureMode})
    modes->addAction(actions_[id]);
}

void MainWindow::buildToolbar() {
  toolbar_ = addToolBar("Toolbar");
  toolbar_->setObjectName("Toolbar");
  toolbar_->setMovable(false);
  toolbar_->setIconSize(QSize(16, 16));
  std::optional<ToolGroup> group;
  for (const ToolButton& b : toolbarButtons()) {
    // A separator goes between consecutive buttons whose groups differ, and never before the first
    // button: groups A, A, B give one separator, before the third button.
    if (group && *group != b.group) toolbar_->addSeparator();
    group = b.group;
    QAction* a = toolbar_->addAction(toolbarIcon(b.id), buttonLabel(b.id));
    a->setToolTip(QString::fromStdString(b.tooltip));
    a->setCheckable(checkable(b.command));
    const int id = b.id;
    // The button's id, not b.command, is what gets dispatched; refresh and toolAction use the same
    // id.
    connect(a, &QAction::triggered, this, [this, id] {
      commands_->dispatchCommand(id);
      refresh();
    });
    toolActions_[b.id] = a;
  }
}

void MainWindow::rebuildRecentMenu() {
  recentMenu_->clear();
  const QFontMetrics metrics(recentMenu_->font());
  // Entries are built with a text-width measure in the menu's own font.
  const TextWidth width = [&metrics](std::string_view text) {
    return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
  };
  for (const MenuEntry& entry : recentMenuEntries(session_.recent, width)) {
    QAction* a = recentMenu_->addAction(QString::fromStdString(entry.text));
    // An entry is enabled only when both the entry itself and its command allow it.
    a->setEnabled(entry.enabled && commands_->commandState(entry.command).enabled);
    const int id = entry.command;
    connect(a, &QAction::triggered, this, [this, id] {
      commands_->dispatchCommand(id);
      refresh();
    });
  }
}

void MainWindow::showItemMenu(QPoint where) {
  // In Results mode the right-click offers the plot pick instead of the icon and edit commands.
  if (commands_->view().mode == ViewMode::Results) {
    showResultsMenu(where);
    return;
  }
  QMenu menu(this);
  const std::vector<std::pair<int, const char*>> entries = {
      {cmd::kIconZone, "Zone"},
      {cmd::kIconAmbient, "Ambient"},
      {cmd::kIconPhantom, "Phantom"},
      {cmd::kIconFlowPath, "Flow Path"},
      {cmd::kIconAhs, "Air Handling System"},
      {cmd::kIconSupply, "Supply"},
      {cmd::kIconReturn, "Return"},
      {cmd::kIconSourceSink, "Source/Sink"},
      {cmd::kIconExposure, "Exposure"},
      {cmd::kIconAnnotation, "Annotation"},
      {cmd::kCut, "Cut"},
      {cmd::kCopy, "Copy"},
      {cmd::kPaste, "Paste"},
  };
  for (const auto& [id, text] : entries) {
    // A separator sets Cut, Copy and Paste apart from the icon commands above them.
    if (id == cmd::kCut) menu.addSeparator();
    QAction* a = menu.addAction(text);
    a->setEnabled(commands_->commandState(id).enabled);
    // Each action carries its command id, so the chosen action tells which command to send;
    // disabled entries cannot be chosen.
    a->setData(id);
  }
  if (QAction* chosen = menu.exec(where)) {
    commands_->dispatchCommand(chosen->data().toInt());
    refresh();
  }
}

void MainWindow::showResultsMenu(QPoint where) {
  const std::optional<PlotPick>& pick = commands_->resultsMenu();
  // With nothing picked under the cursor, no menu appears.
  if (!pick) return;
  QMenu menu(this);
  menu.setObjectName("resultsMenu");
  QAction* plot = menu.addAction(QString::fromStdString(pick->caption));
  if (menu.exec(where) == plot) commands_->openPickedPlot();
  refresh();
}

void MainWindow::refresh() {
  for (const auto& [id, state] : commands_->updateMenus()) {
    QAction* a = action(id);
    if (!a) continue;
    a->setEnabled(state.enabled);
    // Only checkable actions get a checked state, so plain actions never show a check mark.
    if (a->isCheckable()) a->setChecked(state.checked);
  }
  for (const ToolButton& b : toolbarButtons()) {
    const CommandState state = commands_->buttonState(b);
    QAction* a = toolAction(b.id);
    a->setEnabled(state.enabled);
    if (a->isCheckable()) a->setChecked(state.checked);
  }
  for (QAction* top : QMainWindow::menuBar()->actions())
    if (QMenu* menu = top->menu()) enableSubmenus(*menu);
  level_->setText(QString::fromStdString(commands_->levelText()));
  updateScrollBars();
}

bool MainWindow::enableSubmenus(QMenu& menu) {
  bool any = false;
  for (QAction* a : menu.actions()) {
    if (a->isSeparator()) continue;
    // The recent menu is skipped because it is empty until shown, so recursing into it would
    // always disable it; its own enabled state still counts towards its parent.
    if (QMenu* sub = a->menu(); sub && sub != recentMenu_) a->setEnabled(enableSubmenus(*sub));
    // A submenu whose items are all disabled, or that contains only separators, returns false and
    // is disabled by its caller.
    any = any || a->isEnabled();
  }
  return any;
}

void MainWindow::updateScrollBars() {
  const ViewState& view = commands_->view();
  const SketchPad& pad = life_.pad();
  updatingScrollBars_ = true;
  // For 100 columns with 40 visible, the range is 0..60 and the page step is 40. When the whole
  // grid is visible, the range collapses to 0..0.
  horizontal_->setRange(0, std::max(0, pad.columns() - view.visibleColumns));
  // The page step is kept at least 1, even when no column is visible.
  horizontal_->setPageStep(std::max(1, view.visibleColumns));
  horizontal_->setValue(view.origin.column);
  vertical_->setRange(0, std::max(0, pad.rows() - view.visibleRows));
  vertical_->setPageStep(std::max(1, view.visibleRows));
  vertical_->setValue(view.origin.row);
  updatingScrollBars_ = false;
}

void MainWindow::repaint() {
  sketch_->update();
  // A hidden navigator is not refreshed; showNavigator refreshes it when it appears.
  if (navigator_ && navigator_->isVisible()) navigator_->refresh();
  refresh();
  if (commands_) commands_->refreshItemStatus();
}

void MainWindow::showFloatingStatus(const std::string& text, ScreenPoint anchor) {
  if (floating_ && sketch_)
    floating_->showText(text, sketch_->mapToGlobal(QPoint(anchor.x, anchor.y)));
}

void MainWindow::titleChanged() {
  setWindowTitle(QString::fromStdString(commands_->title()));
}

void MainWindow::waitCursor(bool on) {
  // Qt stacks override cursors, so each call with true needs one matching call with false.
  if (on)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

void MainWindow::projectReplaced() {
  titleChanged();
  sketch_->updateGeometry();
  // The view was placed on the drawing for the size the window had before this one's grid.
  showDrawing();
  // The tool windows show the old project's contents until they are refreshed here.
  if (navigator_) navigator_->refresh();
  if (problems_) problems_->refresh();
  repaint();
}

void MainWindow::closeWindow() {
  close();
}

std::optional<int> MainWindow::chooseLevel(const std::vector<std::string>& names, int current) {
  QStringList items;
  for (const std::string& n : names) items << QString::fromStdString(n);
  bool ok = false;
  const QString chosen =
      QInputDialog::getItem(this, "Go to Level", "Level:", items, current, false, &ok);
  if (!ok) return std::nullopt;
  return static_cast<int>(items.indexOf(chosen));
}

void MainWindow::showProblems() {
  problems_->refresh();
  // The dialog is placed beside only when it is not showing, so a dialog the user has moved stays
  // where it is.
  if (!problems_->isVisible()) placeBeside(*problems_);
  problems_->show();
  problems_->raise();
}

void MainWindow::refreshProblems() {
  problems_->refresh();
}

void MainWindow::hideProblems() {
  problems_->hide();
}

void MainWindow::showNavigator(bool shown) {
  if (!shown) {
    navigator_->hide();
    return;
  }
  navigator_->refresh();
  // Unlike the problems dialog, the navigator is placed beside the window every time it is shown.
  placeBeside(*navigator_);
  navigator_->show();
}

void MainWindow::showResultsDisplay(bool shown) {
  if (!shown) {
    if (resultsDisplay_) resultsDisplay_->hide();
    return;
  }
  // The results display is made once and then only hidden and shown again.
  if (!resultsDisplay_) {
    resultsDisplay_ = new SheetDialog(
        commands_->resultsDisplay(),
        [this](const std::string& context) { commands_->showHelp(context); }, this);
    resultsDisplay_->setModal(false);
    // Closed by the user: the command's check mark follows.
    connect(resultsDisplay_, &QDialog::finished, this, [this] {
      // When the user closes the dialog while the view still marks it as shown, the toggle command
      // is sent once so the check mark clears. When the command itself hid the dialog, the flag is
      // already off and nothing is sent.
      if (commands_->view().resultsDisplay) commands_->dispatchCommand(cmd::kResultsDisplay);
      refresh();
    });
  }
  resultsDisplay_->refresh();
  placeBeside(*resultsDisplay_);
  resultsDisplay_->show();
  // keepOnScreen corrects the position once the display's layout has taken its new size.
  keepOnScreen(*resultsDisplay_);
}

void MainWindow::showPlot(const std::string& title, const chart::Chart& chart) {
  // One window per title. WA_DeleteOnClose deletes it on close, which nulls the QPointer, so the
  // next call for that title builds a new window.
  QPointer<QWidget>& window = plots_[title];
  if (!window) {
    // A window of its own, not a child: it stays while the control dialog and main window are
    // used, and goes with its data when closed.
    window = new QWidget(this, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QString::fromStdString(title));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(7, 7, 7, 7);
    auto* view = new ChartView;
    view->setObjectName("plotChart");
    layout->addWidget(view);
    window->resize(800, 500);
  }
  // The chart is replaced each time, so a window that already exists shows the new data.
  window->findChild<ChartView*>("plotChart")->setChart(chart);
  window->showNormal();
  window->raise();
  window->activateWindow();
}

bool MainWindow::showPlotControl(Sheet& sheet, std::function<void()> closed) {
  QPointer<SheetDialog>& dialog = plotControls_[&sheet];
  if (!dialog) {
    dialog = new SheetDialog(
        sheet, [this](const std::string& context) { commands_->showHelp(context); }, this);
    dialog->setModal(false);
    // "Done" or the close box: the dialog goes, then its sheet.
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    const Sheet* key = &sheet;
    // Destruction, whatever causes it, drops the map entry, tells the owner through closed and
    // refreshes the states. The sheet's address is kept as a key only and is never dereferenced
    // here.
    connect(dialog, &QObject::destroyed, this, [this, key, closed = std::move(closed)] {
      plotControls_.erase(key);
      closed();
      refresh();
    });
    dialog->refresh();
    placeBeside(*dialog);
  } else {
    dialog->refresh();
  }
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
  // Always true; a dialog that already exists is refreshed and brought forward rather than
  // duplicated.
  return true;
}

void MainWindow::closePlotControl(Sheet& sheet) {
  const auto it = plotControls_.find(&sheet);
  // Deleting the dialog runs its destroyed handler, which erases this entry, so the iterator is
  // not used afterwards.
  if (it != plotControls_.end() && it->second) delete it->second.data();
}

void MainWindow::printPlot(const std::string& title) {
  const auto it = plots_.find(title);
  ChartView* view =
      it != plots_.end() && it->second ? it->second->findChild<ChartView*>("plotChart") : nullptr;
  // Printing needs an open plot window for this title.
  if (!view) {
    session_.reporter.showMessage(0, {"Plot the data first: there is no graph to print."});
    return;
  }
  PrintGraphSheet sheet(session_.reporter, view->printScaling());
  // The graph formats index kGraphSuffixes to get the file suffix saveAs expects.
  sheet.setSaveSink([view](GraphFormat format) {
    return view->saveAs(QString::fromLatin1(kGraphSuffixes[int(format)]));
  });
  // A cancelled sheet changes nothing, not even the print scaling.
  if (!sheetHost_->run(sheet)) return;
  // The chosen scaling is stored on the view even when the picture goes to the clipboard, so later
  // prints use it.
  view->setPrintScaling(sheet.scaling());
  if (sheet.toClipboard())
    view->copyToClipboard();
  else
    view->printWithDialog();
}

void MainWindow::refreshResultsDisplay() {
  if (!resultsDisplay_) return;
  resultsDisplay_->refresh();
  if (resultsDisplay_->isVisible()) keepOnScreen(*resultsDisplay_);
}

void MainWindow::keepOnScreen(QWidget& tool) {
  // Its layout takes the new texts' sizes once the events queued now are handled: longer
  // tables widen the window to the right, so it is moved back onto its monitor then.
  QTimer::singleShot(0, &tool, [&tool] {
    const QScreen* on = tool.screen();
    if (!on || !tool.isVisible()) return;
    const QRect area = on->availableGeometry();
    const QRect frame = tool.frameGeometry();
    if (frame.right() > area.right())
      tool.move(std::max(area.left(), area.right() + 1 - frame.width()), frame.top());
  });
}

void MainWindow::showAbout() {
  QMessageBox::about(
      this, "About",
      QString::fromUtf8(kProgramTitle.data(), static_cast<int>(kProgramTitle.size())));
}

bool MainWindow::openDocument(const std::string& path) {
  // Returns false when the desktop has no handler that could open the file.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

bool MainWindow::showTextFile(const std::string& path) {
  // A file shown already comes to the front, read again: a run may have rewritten it.
  QPointer<QWidget>& open = textFiles_[path];
  // Entries in textFiles_ are only ever set to TextFileWindow objects, which the cast relies on. A
  // viewer that was closed and deleted reads as null and is made anew.
  auto* viewer = static_cast<TextFileWindow*>(open.data());
  const bool fresh = viewer == nullptr;
  if (fresh) viewer = new TextFileWindow(QString::fromStdString(path), this);
  if (!viewer->reload()) {
    // A new viewer that fails to read is removed, while one that already existed stays open with
    // its previous text.
    if (fresh) viewer->deleteLater();
    return false;
  }
  open = viewer;
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
  return true;
}

HelpWindow* MainWindow::helpWindow() const {
  return help_;
}

bool MainWindow::showHelpPage(const std::string& page) {
  // The help window's owner is the active modal dialog when there is one, so that Qt's modality,
  // which blocks windows outside the dialog, leaves help usable over it.
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = this;
  // A help window owned by a different window is closed and replaced, so it always belongs to the
  // current owner.
  if (help_ && help_->parentWidget() != owner) {
    help_->close();
    help_->deleteLater();
    help_ = nullptr;
  }
  if (!help_) help_ = new HelpWindow(owner);
  return help_->showPage(QString::fromStdString(page));
}

void MainWindow::placeBeside(QWidget& tool) {
  // A window not shown yet has no size of its own: lay it out first, so that it is placed
  // where all of it fits.
  if (!tool.isVisible()) tool.adjustSize();
  const QRect frame = frameGeometry();
  const QSize size = tool.frameGeometry().size();
  const QScreen* here = screen();
  // With no screen, a very large area stands in, so every position fits.
  const QRect area = here ? here->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
  // At the right edge when it fits on this monitor, else at the left edge, else on the
  // neighbouring monitor.
  QRect target = area;
  int x = frame.right() + 1;
  // For a main frame spanning 0..1599 on a 1920-wide area and a 500-wide tool, x = 1600 would end
  // at 2100, so the left side is tried next: -500 is off the area too, so a neighbouring monitor
  // is tried after that.
  if (x + size.width() > area.right() + 1) {
    x = frame.left() - size.width();
    if (x < area.left()) {
      const QScreen* neighbour = nullptr;
      for (const QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->availableGeometry();
        // Only monitors lying wholly to the right or the left of this one count as neighbours.
        if (s != here && (g.left() > area.right() || g.right() < area.left())) {
          neighbour = s;
          if (g.left() > area.right()) break;  // the one on the right first
        }
      }
      if (neighbour) {
        target = neighbour->availableGeometry();
        // On a monitor to the right the tool goes to that monitor's left edge, and on one to the
        // left it goes to that monitor's right edge, so it sits next to the main window's monitor.
        x = target.left() > area.right() ? target.left() : target.right() + 1 - size.width();
      } else {
        // With no neighbour, the tool overlaps the main window at this area's right edge: 1920 -
        // 500 = 1420 in the example.
        x = std::max(area.left(), area.right() + 1 - size.width());
      }
    }
  }
  // Level with the SketchPad window's top, raised to keep the bottom on the monitor.
  const int top = sketch_->mapToGlobal(QPoint(0, 0)).y();
  const int y = std::min(top, target.bottom() + 1 - size.height());
  // When the tool is taller than the area, its top still stays on the area, and the bottom gives
  // way.
  tool.move(x, std::max(target.top(), y));
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A running engine is stopped first; the window closes once it has ended.
  if (engine_->busy()) {
    closeAfterRun_ = true;
    engine_->cancel();
    // Ignoring the event keeps the window open; afterRun closes it once the run has ended.
    event->ignore();
    return;
  }
  // The window closes only when the commands agree to close.
  if (commands_->closeRequested()) {
    navigator_->hide();
    problems_->hide();
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::showAtStart() {
  if (session_.config.maximizeAtStart == 1) {
    showMaximized();
  } else {
    // The window is sized before it is shown, so it first appears at the size that fits the grid.
    sizeToGrid();
    show();
    activateWindow();
  }
  // A project opened from the command line was placed in a window not yet shown, whose size was
  // not the one it has now.
  showDrawing();
}

void MainWindow::showDrawing() {
  // The viewport is set from the sketch pad's current pixel size first, so the drawing is placed
  // for the size it will actually be shown at.
  commands_->setViewport(sketch_->width(), sketch_->height());
  commands_->showDrawing();
  repaint();
}

void MainWindow::sizeToGrid() {
  GridFit fit;
  fit.cellSize = session_.cellSize;
  fit.columns = life_.pad().columns();
  fit.rows = life_.pad().rows();
  fit.menuBarHeight =
      QMainWindow::menuBar()->sizeHint().height() + (toolbar_ ? toolbar_->sizeHint().height() : 0);
  const QRect frame = frameGeometry();
  const QRect client = geometry();
  // The frame's thickness is the outer size minus the client size: a 1216x839 frame around a
  // 1200x800 client gives 16x39.
  fit.frame = {frame.width() - client.width(), frame.height() - client.height()};
  const QScreen* where = screen();
  const QRect area = where ? where->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
  fit.workArea = {area.left(), area.top(), area.width(), area.height()};
  fit.left = frame.left();
  fit.top = frame.top();
  const WindowSize outer = sizeMainWindowToGrid(fit);
  // resize takes the client size, so the frame's thickness is taken back off the outer size that
  // the fit returns.
  resize(outer.width - fit.frame.width, outer.height - fit.frame.height);
}

}  // namespace mz

// The main window's bindings, shown without a display.

#include "MainWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTextBrowser>
#include <cstdlib>
#include <map>

#include "FloatingStatus.h"
#include "HelpWindow.h"
#include "OffscreenTest.h"
#include "ProblemsDialog.h"
#include "QtUi.h"
#include "SketchPadWidget.h"
#include "TextFileWindow.h"
#include "app/session/Session.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

// Sends a key press straight to the widget, synchronously and with no modifiers; no key release
// follows.
void press(QWidget* w, int key) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

// Sends a left-button press at a widget-local point, with its global position mapped from the
// widget; no release follows.
void click(QWidget* w, QPoint at) {
  const QPointF local(at);
  QMouseEvent event(QEvent::MouseButtonPress, local, w->mapToGlobal(local), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

// Members are initialised in declaration order: session takes ui, and life takes session, so this
// order must be kept.
class MainWindowTest : public test::OffscreenTest {
 protected:
  QtUi ui;
  Session session{ui};
  ProjectLife life{session};
};

TEST_F(MainWindowTest, ShowsTheUntitledTitleAndReadyAndBindsTheStatusText) {
  MainWindow window(session, ui, life);
  window.showAtStart();
  EXPECT_EQ(window.windowTitle(), "MULZONW3 - (untitled)");
  EXPECT_EQ(window.statusLabel()->text(), "Ready");
  EXPECT_EQ(window.levelLabel()->text(), " Level <1>: 1 of 1");
  // Status text set through the session's ui shows on the window's status label at once.
  session.ui.setStatusText("Zone: Office");
  EXPECT_EQ(window.statusLabel()->text(), "Zone: Office");
  // A save under a name gives the window its title.
  test::TempDir dir;
  // Saving to house.prj titles the window with the file's name without its extension.
  ASSERT_TRUE(life.saveProjectTo((dir / "house.prj").string()));
  EXPECT_EQ(window.windowTitle(), "MULZONW3 - house");
  EXPECT_TRUE(window.close());
}

TEST_F(MainWindowTest, TheItemUnderTheCursorHasItsOwnPartAndFloatingStatusRepeatsIt) {
  test::TempDir dir;
  const std::string prj = (dir / "office.prj").string();
  // The project is copied into a temporary directory, so the test never writes beside the test
  // data.
  test::writeFile(
      prj, test::readFile(std::filesystem::path(MULZON_TEST_DATA_DIR) / "prj" / "office.prj"));
  MainWindow window(session, ui, life);
  window.show();
  ASSERT_TRUE(window.commands().openProjectFile(prj));
  window.commands().goToCell({3, 7});
  // goToCell takes {row, column}, while the status text names the column first.
  EXPECT_EQ(window.statusLabel()->text(), "Col 7, Row 3");
  EXPECT_EQ(window.itemLabel()->text(),
            " Path(3): crack; Mult: 1; Flt: <none>; Sched: <none>; (0, 0, 1.5) m");
  FloatingStatus* floating = window.floatingStatus();
  EXPECT_FALSE(floating->isVisible());
  window.action(cmd::kFloatingStatus)->trigger();
  ASSERT_TRUE(floating->isVisible());
  EXPECT_EQ(floating->lines(), (QStringList{" Path(3): crack", " Mult: 1", " Flt: <none>",
                                            " Sched: <none>", " (0, 0, 1.5) m"}));
  EXPECT_EQ(floating->palette().color(QPalette::Window), QColor(255, 255, 225));
  EXPECT_EQ(floating->font().pointSize(), 8);
  // Two cells right of and below the cursor, as far as the screen lets it.
  const QPoint anchor = window.sketchPad()->mapToGlobal(QPoint((7 + 2) * 8, (3 + 2) * 8));
  const QRect screen = floating->screen()->geometry();
  // The position is clamped so the right and bottom edges stay on the screen; QRect's right and
  // bottom are inclusive, hence the + 1.
  EXPECT_EQ(floating->pos(),
            QPoint(std::min(anchor.x(), screen.right() + 1 - floating->width()),
                   std::min(anchor.y(), screen.bottom() + 1 - floating->height())));
  // The ambient cell is no item of its own, so the floating status hides even while it is switched
  // on.
  window.commands().goToCell({10, 20});
  EXPECT_EQ(window.itemLabel()->text(), " Zone: Ambt");
  EXPECT_FALSE(floating->isVisible()) << "ambient is no item of its own";
  // A second trigger switches the floating status off, so it stays hidden as the cursor moves.
  window.action(cmd::kFloatingStatus)->trigger();
  window.commands().goToCell({3, 3});
  EXPECT_FALSE(floating->isVisible()) << "switched off";
}

TEST_F(MainWindowTest, TheEnginesLogOpensInTheProgramsOwnViewerOncePerFile) {
  MainWindow window(session, ui, life);
  test::TempDir dir;
  // The log file sits beside the saved project and is named after it, with the .xlog extension.
  ASSERT_TRUE(life.saveProjectTo((dir / "house.prj").string()));
  test::writeFile(dir / "house.xlog", "NOTE: steady airflow: 3 iterations\n");
  // Collects the visible top-level TextFileWindow viewers, so a second window would be caught.
  const auto viewers = [] {
    std::vector<TextFileWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* v = dynamic_cast<TextFileWindow*>(w); v && v->isVisible()) found.push_back(v);
    return found;
  };
  // After refresh, action 4161 must be enabled for the project saved above.
  window.refresh();
  ASSERT_TRUE(window.action(4161)->isEnabled());
  window.action(4161)->trigger();
  ASSERT_EQ(viewers().size(), 1u);
  EXPECT_EQ(viewers()[0]->windowTitle(), "house.xlog");
  EXPECT_EQ(viewers()[0]->text(), "NOTE: steady airflow: 3 iterations\n");
  // The same entry again shows the file as a later run left it, in the same window.
  test::writeFile(dir / "house.xlog", "ERROR: the run failed\n");
  // Triggering again after the file is rewritten still leaves one viewer, now holding the new
  // text, so the file is read afresh.
  window.action(4161)->trigger();
  ASSERT_EQ(viewers().size(), 1u);
  EXPECT_EQ(viewers()[0]->text(), "ERROR: the run failed\n");
  // The ERROR line in the log is only shown; it is not counted by the session's reporter.
  EXPECT_EQ(session.reporter.errorCount(), 0);
}

TEST_F(MainWindowTest, WindowFitsTheGridWithinItsScreen) {
  // maximizeAtStart is set before each window is built and shown, so each window follows the value
  // it was given.
  session.config.maximizeAtStart = 0;
  MainWindow window(session, ui, life);
  // The sketch pad asks for 66 x 58 cells of 8 px, which is 528 x 464.
  EXPECT_EQ(window.sketchPad()->sizeHint(), QSize(8 * 66, 8 * 58));
  window.showAtStart();
  EXPECT_FALSE(window.isMaximized());
  const QRect area = window.screen()->availableGeometry();
  // The width is the grid's 528 px plus 25, that is 553, unless the screen's available width is
  // smaller.
  EXPECT_EQ(window.width(), std::min(8 * 66 + 25, area.width()));
  // Every toolbar button shows without the overflow menu.
  EXPECT_LE(window.toolBar()->sizeHint().width(), window.width());
  session.config.maximizeAtStart = 1;
  MainWindow maximized(session, ui, life);
  maximized.showAtStart();
  EXPECT_TRUE(maximized.isMaximized());
}

TEST_F(MainWindowTest, MenusAndToolbarComeFromTheCommandTableWithTheirState) {
  MainWindow window(session, ui, life);
  const QList<QAction*> menus = window.menuBar()->actions();
  // Nine top-level menus are built from the command table, from File through Help.
  ASSERT_EQ(menus.size(), 9);
  EXPECT_EQ(menus.front()->text(), "File");
  EXPECT_EQ(menus.back()->text(), "Help");
  QAction* open = window.action(cmd::kOpenProject);
  ASSERT_NE(open, nullptr);
  // The shortcut is shown after a tab in the entry's text.
  EXPECT_EQ(open->text(), "Open Project...\tCtrl+O");
  // The menu spells the key as the program does; Qt binds its own name for it.
  EXPECT_EQ(window.action(cmd::kSmallerIcons)->text(), "Smaller Icons\tCtrl+PgDwn");
  EXPECT_EQ(open->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_EQ(window.action(cmd::kSmallerIcons)->shortcut(), QKeySequence("Ctrl+PgDown"));
  EXPECT_FALSE(window.action(cmd::kLevelAbove)->isEnabled());
  EXPECT_TRUE(window.action(cmd::kFind)->isEnabled());
  // Find opens beside the drawing without blocking it, once.
  const auto findWindows = [] {
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == "Find" && !w->isModal()) ++shown;
    return shown;
  };
  window.action(cmd::kFind)->trigger();
  // Two triggers still leave exactly one visible, non-modal Find window.
  window.action(cmd::kFind)->trigger();
  EXPECT_EQ(findWindows(), 1);
  // A submenu is enabled when one of its entries is.
  window.refresh();
  std::map<QString, bool> levelSubmenus;
  for (QAction* a : menus[3]->menu()->actions())
    if (a->menu()) levelSubmenus[a->text()] = a->isEnabled();
  EXPECT_EQ(levelSubmenus,
            (std::map<QString, bool>{
                {"Paste Level", false}, {"Insert Blank Level", true}, {"Go to", true}}));
  EXPECT_TRUE(window.action(cmd::kNormalMode)->isChecked());
  EXPECT_EQ(window.toolAction(13)->toolTip(), "Area Delete");
  // A toolbar button and a menu entry show the same tool state.
  window.toolAction(8)->trigger();
  EXPECT_TRUE(window.action(cmd::kDrawWalls)->isChecked());
  EXPECT_TRUE(window.toolAction(8)->isChecked());
  window.action(cmd::kDrawBoxes)->trigger();
  EXPECT_FALSE(window.toolAction(8)->isChecked());
  EXPECT_TRUE(window.toolAction(9)->isChecked());
}

TEST_F(MainWindowTest, KeysAndClicksReachTheSketchPadAndItShowsTheRenderedCells) {
  MainWindow window(session, ui, life);
  window.show();
  SketchPadWidget* pad = window.sketchPad();
  // From the starting cursor, Right and then Down reach {2, 2}.
  press(pad, Qt::Key_Right);
  press(pad, Qt::Key_Down);
  EXPECT_EQ(life.pad().cursor(), (CellPos{2, 2}));
  EXPECT_EQ(window.statusLabel()->text(), "Col 2, Row 2");
  // Pixel (43, 35) lies in column 43 / 8 = 5 and row 35 / 8 = 4, so the cursor moves to {4, 5}.
  click(pad, QPoint(8 * 5 + 3, 8 * 4 + 3));
  EXPECT_EQ(life.pad().cursor(), (CellPos{4, 5}));
  // The widget's picture is the renderer's, colour for colour.
  const QImage shown = pad->grab().toImage();
  // Renders 8 x 8 cells from the origin {0, 0} and compares their 64 x 64 px with the widget's
  // picture, masking off the alpha byte.
  const PixelBuffer cells = renderView(life.pad(), window.commands().scene(), {0, 0}, 8, 8);
  const QImage expected = indexedImage(cells);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFF, expected.pixel(x, y) & 0xFFFFFF) << x << "," << y;
}

TEST_F(MainWindowTest, AProjectOpensWithItsDrawingInView) {
  // The tutorial's ground floor drawn at rows 143 to 161, columns 153 to 177 of a 200 x 200 grid,
  // its outdoors at row 170, column 180.
  const std::string prj =
      (std::filesystem::path(MULZON_TEST_DATA_DIR) / "prj" / "far-drawing.prj").string();
  // Runs twice: once opening the project before the window shows, as from the command line, and
  // once after it shows.
  enum class When { BeforeTheWindowShows, AfterItShows };
  for (const When when : {When::BeforeTheWindowShows, When::AfterItShows}) {
    SCOPED_TRACE(when == When::BeforeTheWindowShows ? "opened from the command line"
                                                    : "opened in a shown window");
    QtUi freshUi;
    Session freshSession{freshUi};
    ProjectLife fresh{freshSession};
    MainWindow window(freshSession, freshUi, fresh);
    if (when == When::AfterItShows) window.showAtStart();
    ASSERT_TRUE(window.commands().openProjectFile(prj));
    if (when == When::BeforeTheWindowShows) window.showAtStart();
    // Processing events lets pending layout and resizes settle before the view state is read.
    QApplication::processEvents();
    const ViewState& view = window.commands().view();
    SketchPadWidget* pad = window.sketchPad();
    // The visible rows and columns are the pad's size in whole 8 px cells.
    EXPECT_EQ(view.visibleRows, pad->height() / 8);
    EXPECT_EQ(view.visibleColumns, pad->width() / 8);
    // These minimums leave room for the drawing's 19 rows and 25 columns.
    ASSERT_GT(view.visibleRows, 20);
    ASSERT_GT(view.visibleColumns, 26);
    // Rows 143..161, columns 153..177 lie in the view, and the cursor with them.
    EXPECT_LE(view.origin.row, 143);
    // The view's end is exclusive, so origin.row + visibleRows must reach 162 for row 161 to be
    // inside it.
    EXPECT_GE(view.origin.row + view.visibleRows, 162);
    EXPECT_LE(view.origin.column, 153);
    EXPECT_GE(view.origin.column + view.visibleColumns, 178);
    const CellPos at = fresh.pad().cursor();
    EXPECT_TRUE(at.row >= view.origin.row && at.row < view.origin.row + view.visibleRows &&
                at.column >= view.origin.column &&
                at.column < view.origin.column + view.visibleColumns)
        << at.row << "," << at.column;
    // What the widget shows is the renderer's picture of the view, with the drawing's walls in it:
    // the cells of the wall's corner hold a dark pixel.
    const QImage shown = pad->grab().toImage();
    const QImage expected =
        indexedImage(renderView(fresh.pad(), window.commands().scene(), view.origin,
                                view.visibleRows, view.visibleColumns));
    // The 16 x 16 px square covers the 2 x 2 cells at the drawing's top-left corner, row 143 and
    // column 153, placed relative to the view origin.
    const QRect corner(8 * (153 - view.origin.column), 8 * (143 - view.origin.row), 16, 16);
    int dark = 0;
    for (int y = corner.top(); y <= corner.bottom(); ++y)
      for (int x = corner.left(); x <= corner.right(); ++x) {
        ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFF, expected.pixel(x, y) & 0xFFFFFF) << x << "," << y;
        // A pixel with a grey level below 128 counts as dark.
        if (qGray(shown.pixel(x, y)) < 128) ++dark;
      }
    EXPECT_GT(dark, 0) << "a wall, not the empty grid";
    // Both scroll bars must stand at the view origin.
    EXPECT_EQ(window.verticalScrollBar()->value(), view.origin.row);
    EXPECT_EQ(window.horizontalScrollBar()->value(), view.origin.column);
    window.close();
  }
}

TEST_F(MainWindowTest, TheProblemsWindowListsTheCheckAndAClickTakesTheCursorToItsCell) {
  MainWindow window(session, ui, life);
  window.resize(300, 400);  // leaves room on the screen's right for the window beside it
  window.show();
  // A closed box without a zone icon is one problem of the level check.
  MainCommands& commands = window.commands();
  life.pad().setCursor(3, 3);
  // Zero marks where the box is drawn, between the two Draw Boxes commands: Enter at the cursor
  // (3, 3), three Down, four Right, then Enter at the opposite corner.
  for (const int id : {cmd::kDrawBoxes, 0, cmd::kDrawBoxes}) {
    if (id != 0) {
      commands.dispatchCommand(id);
      continue;
    }
    commands.key(SketchKey::Enter, false, false);
    for (int i = 0; i < 3; ++i) commands.key(SketchKey::Down, false, false);
    for (int i = 0; i < 4; ++i) commands.key(SketchKey::Right, false, false);
    commands.key(SketchKey::Enter, false, false);
  }
  // Moving the cursor away lets the click below be seen to bring it back.
  life.pad().setCursor(20, 20);
  window.action(cmd::kCheckLevel)->trigger();
  ProblemsDialog* dialog = window.problemsDialog();
  ASSERT_TRUE(dialog->isVisible());
  // It opens beside the SketchPad window, level with its top.
  EXPECT_EQ(dialog->frameGeometry().left(), window.frameGeometry().right() + 1);
  EXPECT_EQ(dialog->frameGeometry().top(), window.sketchPad()->mapToGlobal(QPoint(0, 0)).y());
  // Exactly one problem is listed, and its text equals the first row of the commands' problem
  // list.
  ASSERT_EQ(dialog->list()->count(), 1);
  EXPECT_EQ(dialog->list()->item(0)->text().toStdString(),
            commands.problemsWindow().rows().front());
  EXPECT_FALSE(dialog->runButton()->isEnabled());
  EXPECT_TRUE(dialog->rerunButton()->isEnabled());
  const Problem problem = life.problems()[0];
  // Emitting itemClicked acts as a click: the cursor and the highlight go to the problem's cell,
  // and the status text names it.
  emit dialog->list()->itemClicked(dialog->list()->item(0));
  EXPECT_EQ(life.pad().cursor(), (CellPos{problem.row, problem.column}));
  EXPECT_EQ(commands.scene().highlight, (CellPos{problem.row, problem.column}));
  EXPECT_EQ(window.statusLabel()->text().toStdString(),
            "Col " + std::to_string(problem.column) + ", Row " + std::to_string(problem.row));
  // Closing the window removes the mark.
  dialog->reject();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(commands.problemsWindow().isOpen());
  EXPECT_FALSE(commands.scene().highlight);
}

// Help Contents and a dialog's help show the manual's pages in the help window, and a link
// leads from the contents to another page.
TEST_F(MainWindowTest, HelpShowsTheManualsPagesInTheHelpWindow) {
  MainWindow window(session, ui, life);
  window.show();
  window.action(cmd::kHelpContents)->trigger();
  HelpWindow* help = window.helpWindow();
  ASSERT_TRUE(help);
  ASSERT_TRUE(help->isVisible());
  QTextBrowser* browser = help->browser();
  // Help Contents opens the manual's index.md page.
  EXPECT_TRUE(browser->source().path().endsWith("/index.md"));
  EXPECT_TRUE(browser->toPlainText().startsWith("MulzonW user manual"));
  EXPECT_TRUE(browser->toPlainText().contains("Help topic 1000"));

  // A link as a click follows it: resolved against the page, its kind told by its name.
  browser->setSource(browser->source().resolved(QUrl("getting-started.md")));
  EXPECT_TRUE(browser->source().path().endsWith("/getting-started.md"));
  EXPECT_TRUE(browser->toPlainText().contains("Help topic 1001"));
  EXPECT_FALSE(browser->toPlainText().contains("# Getting started")) << "shown as plain text";

  // A help topic key reuses the same help window, opens the page mapped to it, and leaves back
  // history from the earlier pages.
  window.commands().showHelp("path_properties");
  EXPECT_EQ(window.helpWindow(), help);
  EXPECT_TRUE(browser->source().path().endsWith("/airflow-path-properties.md"));
  EXPECT_TRUE(browser->toPlainText().contains("Help topic 1102"));
  EXPECT_TRUE(browser->isBackwardAvailable());
}

}  // namespace
}  // namespace mz

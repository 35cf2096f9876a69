// The SketchPad window and the Sketch Navigator inside the main window, shown without a display.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QWheelEvent>
#include <cstdlib>

#include "MainWindow.h"
#include "NavigatorWindow.h"
#include "OffscreenTest.h"
#include "QtUi.h"
#include "SketchPadWidget.h"
#include "app/session/Session.h"

namespace mz {
namespace {

// Drives a MainWindow shown offscreen to check the Sketch Navigator's view-menu entry, the grey
// margin around its grid, navigator clicks that move the pad cursor, wheel scrolling of the sketch
// pad and the pad's mapping of points to cells. SetUp builds a fresh window for each test from the
// ui, session and life members. Those members must stay declared in this order, since the session
// takes the ui and the life takes the session in their initializers. Wheel events go straight to
// the pad through sendEvent, so they need no event loop.
class SketchViewsTest : public test::OffscreenTest {
 protected:
  void SetUp() override {
    // Not maximizing keeps the window at the sizes the tests set, so a resize gives a known number
    // of visible rows.
    session.config.maximizeAtStart = 0;
    window = std::make_unique<MainWindow>(session, ui, life);
    window->show();
  }

  void wheel(QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    SketchPadWidget* pad = window->sketchPad();
    const QPointF at(10, 10);
    // The pixel delta stays empty and only the angle delta carries the step, where 120 is one
    // notch by Qt's convention.
    QWheelEvent event(at, pad->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(pad, &event);
  }

  QtUi ui;
  Session session{ui};
  ProjectLife life{session};
  std::unique_ptr<MainWindow> window;
};

TEST_F(SketchViewsTest, TheNavigatorClosedFromItsOwnFrameIsOffInTheViewMenu) {
  QAction* entry = window->action(cmd::kSketchNavigator);
  entry->trigger();
  NavigatorWindow* navigator = window->navigatorWindow();
  EXPECT_TRUE(navigator->isVisible());
  EXPECT_TRUE(entry->isChecked());
  navigator->reject();  // Escape or the frame's close button
  EXPECT_FALSE(navigator->isVisible());
  // The view state itself, and not only the widget, must record the navigator as off, and the menu
  // entry's check follows it.
  EXPECT_FALSE(window->commands().view().navigator);
  EXPECT_FALSE(entry->isChecked());
  // One choice of the entry shows it again.
  entry->trigger();
  EXPECT_TRUE(navigator->isVisible());
  // A second trigger hides it again, so the entry toggles from whatever state the frame's close
  // left.
  entry->trigger();
  EXPECT_FALSE(navigator->isVisible());
  EXPECT_FALSE(entry->isChecked());
}

TEST_F(SketchViewsTest, TheNavigatorGreysWhatLiesOutsideTheGrid) {
  window->action(cmd::kSketchNavigator)->trigger();
  NavigatorWindow* navigator = window->navigatorWindow();
  navigator->resize(150, 120);
  // Processing events lets the resize lay out and paint before the grab, which would otherwise
  // capture the old size.
  QApplication::processEvents();
  const QImage shown = navigator->grab().toImage();
  // Both right-hand corners, at this size beyond the grid and its frame, show the grey fill.
  EXPECT_EQ(QColor(shown.pixel(140, 110)), QColor(Qt::gray));
  EXPECT_EQ(QColor(shown.pixel(140, 10)), QColor(Qt::gray));
  // Inside the grid and its frame: the background of the cells.
  EXPECT_NE(QColor(shown.pixel(20, 20)), QColor(Qt::gray));
}

TEST_F(SketchViewsTest, AClickInTheNavigatorMovesTheCursorWithinTheEditableArea) {
  window->action(cmd::kSketchNavigator)->trigger();
  // The picture is the widget inside the navigator's scroll area, and clicks are sent to it in its
  // own coordinates.
  QWidget* picture = window->navigatorWindow()->findChild<QScrollArea*>()->widget();
  auto click = [&](QPoint at) {
    const QPointF local(at);
    QMouseEvent event(QEvent::MouseButtonPress, local, picture->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &event);
  };
  click({20, 9});
  // CellPos holds the row first and the column second, so a click at x 20, y 9 gives row 9, column
  // 20, and the status label names the same cell column first.
  EXPECT_EQ(life.pad().cursor(), (CellPos{9, 20}));
  EXPECT_EQ(window->statusLabel()->text(), "Col 20, Row 9");
  click({0, 57});
  // A click at x 0, y 57 lies outside the editable area, and the cursor is held to its nearest
  // cell, row 56, column 1.
  EXPECT_EQ(life.pad().cursor(), (CellPos{56, 1}));
}

TEST_F(SketchViewsTest, TheWheelScrollsThreeCellsANotchAndAddsUpSmallSteps) {
  window->resize(200, 200);
  QApplication::processEvents();
  // Scrolling down needs the 200 by 200 window to show fewer rows than the pad holds, or the
  // origin would have nowhere to go.
  ASSERT_LT(window->commands().view().visibleRows, life.pad().rows());
  // One notch down, an angle of -120, moves the origin three rows.
  wheel({0, -120});
  EXPECT_EQ(window->commands().view().origin, (CellPos{3, 0}));
  // A fine-grained wheel: four small steps make one cell's worth and then some.
  for (int i = 0; i < 4; ++i) wheel({0, -15});
  // At 40 per cell, four steps of 15 make 60, which is one cell and a half, so the origin moves
  // one row and the remaining 20 is kept for later steps.
  EXPECT_EQ(window->commands().view().origin, (CellPos{4, 0}));
  wheel({0, -120}, Qt::ShiftModifier);
  // With Shift the same notch scrolls three columns instead of rows.
  EXPECT_EQ(window->commands().view().origin, (CellPos{4, 3}));
  wheel({0, 240});
  // Two notches up would be six rows back from row 4, but the origin stops at row 0 rather than
  // going negative.
  EXPECT_EQ(window->commands().view().origin.row, 0);
}

TEST_F(SketchViewsTest, APointLeftOfOrAboveTheWindowNamesTheCellThere) {
  window->resize(200, 200);
  QApplication::processEvents();
  window->commands().scrollTo({5, 5});
  ASSERT_EQ(window->commands().view().origin, (CellPos{5, 5}));
  // s is the cell size in pixels, which lets the points step exactly one cell at a time.
  const int s = window->commands().cellSize();
  EXPECT_EQ(window->sketchPad()->cellAt({0, 0}), (CellPos{5, 5}));
  // From origin 5, 5, the point one pixel left and one cell up falls in row 4, column 4, so
  // negative coordinates round down to the cell before the origin and not toward zero.
  EXPECT_EQ(window->sketchPad()->cellAt({-1, -s}), (CellPos{4, 4}));
  // Here x is minus s minus 1, which rounds down two columns to column 3, and y is s, one row down
  // to row 6.
  EXPECT_EQ(window->sketchPad()->cellAt({-s - 1, s}), (CellPos{6, 3}));
}

}  // namespace
}  // namespace mz

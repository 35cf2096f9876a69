/*
 * Draws the whole SketchPad grid at one pixel per cell inside a scroll area and frames the part
 * the SketchPad window shows. A left click sends the view to that cell through the shared
 * MainCommands and can hand the focus back. refresh() must be called whenever the grid's size or
 * the view changes, since it both resizes the picture and repaints it.
 */
#include "NavigatorWindow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "SketchPadWidget.h"
#include "app/commands/WndProc.h"

namespace mz {

class NavigatorWindow::Picture final : public QWidget {
 public:
  explicit Picture(NavigatorWindow& owner) : owner_(owner) {}
  // One pixel per cell, so the picture is exactly columns by rows pixels; refresh() resizes to
  // this.
  QSize sizeHint() const override {
    const SketchPad& pad = owner_.commands_.pad();
    return {pad.columns(), pad.rows()};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const SketchPad& pad = owner_.commands_.pad();
    RenderScene scene = owner_.commands_.scene();
    // Matches sizeHint: with cellSize 1 the rendered image is columns by rows pixels.
    scene.cellSize = 1;
    // Clears the cursor in this copy of the scene only; the scene is held by value.
    scene.cursor.reset();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::gray);
    painter.drawImage(0, 0, indexedImage(renderGrid(pad, scene)));
    // The part of the grid the SketchPad window shows, framed in inverting ink.
    const ViewState& view = owner_.commands_.view();
    // The frame is cut at the grid's edge: with 100 columns, origin column 90 and 30 visible
    // columns, it is 10 wide.
    const QRect shown(view.origin.column, view.origin.row,
                      std::min(view.visibleColumns, pad.columns() - view.origin.column),
                      std::min(view.visibleRows, pad.rows() - view.origin.row));
    // XOR ink stays visible over cells of any colour.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawRect(shown.adjusted(1, 1, -1, -1));
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    const QPoint cell = owner_.cellAt(event->position().toPoint());
    // goToCell takes the row first, so the point's y comes before its x.
    owner_.commands_.goToCell({cell.y(), cell.x()});
    if (owner_.focusBack) owner_.focusBack();
  }

 private:
  NavigatorWindow& owner_;
};

NavigatorWindow::NavigatorWindow(MainCommands& commands, QWidget* parent)
    : QDialog(parent, Qt::Tool), commands_(commands) {
  setObjectName("SketchNavigator");
  setWindowTitle("Sketch Navigator");
  picture_ = new Picture(*this);
  scroll_ = new QScrollArea;
  scroll_->setWidget(picture_);
  scroll_->setFrameShape(QFrame::NoFrame);
  // Outside the grid the window is grey, also when it is larger than the grid.
  QPalette outside = scroll_->viewport()->palette();
  outside.setColor(QPalette::Window, Qt::gray);
  scroll_->viewport()->setPalette(outside);
  scroll_->viewport()->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll_);
  refresh();
}

// Keeps a clicked point off the outer ring of cells. With 100 columns, x 150 becomes 98 and x 0
// becomes 1. The max keeps the upper bound at least 1, so clamp's low never exceeds its high on a
// grid of 2 or fewer.
QPoint NavigatorWindow::cellAt(QPoint p) const {
  const SketchPad& pad = commands_.pad();
  return {std::clamp(p.x(), 1, std::max(1, pad.columns() - 2)),
          std::clamp(p.y(), 1, std::max(1, pad.rows() - 2))};
}

void NavigatorWindow::done(int result) {
  // While the view still records the navigator as shown, the close goes through the command table
  // before the dialog ends.
  if (commands_.view().navigator) commands_.dispatchCommand(cmd::kSketchNavigator);
  QDialog::done(result);
}

void NavigatorWindow::refresh() {
  const QSize grid = picture_->sizeHint();
  // Resizes only when the grid's size has changed. The window then fits the grid plus 4 pixels,
  // capped at 280 by 350; beyond that the scroll area scrolls.
  if (picture_->size() != grid) {
    picture_->resize(grid);
    resize(std::min(grid.width() + 4, 280), std::min(grid.height() + 4, 350));
  }
  picture_->update();
}

}  // namespace mz

/*
 * Draws the sketch pad and turns the user's keys, clicks, moves and wheel turns into calls on the
 * shared MainCommands, always in cells rather than pixels. Each paint asks the commands for the
 * scene, view origin and cell size, renders that view into an indexed pixel buffer, converts it to
 * a QImage through the colour table and draws the duct legend over it when there is one. Resizes
 * report the pixel viewport back to the commands. Wheel movement smaller than a cell is kept in
 * wheelRest_ between events.
 */
#include "SketchPadWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "app/commands/WndProc.h"
#include "app/session/Configuration.h"

namespace mz {

// Pads to 256 entries so that every index an 8-bit indexed image can hold has a colour.
QList<QRgb> qtColourTable() {
  QList<QRgb> table;
  for (const Rgb& c : colourTable()) table.push_back(qRgb(c.red, c.green, c.blue));
  // Indexes past the table show its last colour.
  while (table.size() < 256) table.push_back(table.back());
  return table;
}

// Copies one row at a time because the buffer's rows are packed at width bytes, while QImage scan
// lines are padded to 32-bit boundaries; a width of 10 gives 12-byte scan lines.
QImage indexedImage(const PixelBuffer& buffer) {
  QImage image(buffer.width, buffer.height, QImage::Format_Indexed8);
  image.setColorTable(qtColourTable());
  for (int y = 0; y < buffer.height; ++y)
    std::copy_n(
        &buffer.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(buffer.width)],
        buffer.width, image.scanLine(y));
  return image;
}

SketchPadWidget::SketchPadWidget(MainCommands& commands, QWidget* parent)
    : QWidget(parent), commands_(commands) {
  setObjectName("SketchPadWindow");
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // Qt no longer clears the widget before painting, so paintEvent must cover every pixel itself,
  // which the background fill does.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Asks for room for the whole pad at the current cell size.
QSize SketchPadWidget::sizeHint() const {
  const int s = commands_.cellSize();
  return {s * commands_.pad().columns(), s * commands_.pad().rows()};
}

CellPos SketchPadWidget::cellAt(QPoint point) const {
  const int s = std::max(1, commands_.cellSize());
  const CellPos origin = commands_.view().origin;
  // Rounded down, so that a point left of or above the window names the cell there.
  auto cells = [s](int pixels) { return pixels >= 0 ? pixels / s : -((s - 1 - pixels) / s); };
  return {origin.row + cells(point.y()), origin.column + cells(point.x())};
}

void SketchPadWidget::paintEvent(QPaintEvent*) {
  const int s = std::max(1, commands_.cellSize());
  // Whole cells and the partly visible ones at the right and bottom edges.
  const int rows = height() / s + 1;
  const int columns = width() / s + 1;
  const RenderScene scene = commands_.scene();
  const PixelBuffer buffer =
      renderView(commands_.pad(), scene, commands_.view().origin, rows, columns);
  QPainter painter(this);
  const QColor background = qtColourTable()[scene.palette.background];
  // Fills the margin the buffer may leave uncovered, since the widget is marked opaque.
  painter.fillRect(rect(), background);
  painter.drawImage(0, 0, indexedImage(buffer));
  if (const std::optional<DuctLegend> legend = commands_.ductLegend())
    paintLegend(painter, *legend);
}

// The legend of the duct colouring in the top right corner, over the drawing: a title, then a
// swatch and a range per band.
void SketchPadWidget::paintLegend(QPainter& painter, const DuctLegend& legend) {
  const QFontMetrics metrics = painter.fontMetrics();
  const int line = metrics.height() + 2;
  const int swatch = metrics.height();
  constexpr int kMargin = 6;
  int width = metrics.horizontalAdvance(QString::fromStdString(legend.title));
  for (const LegendEntry& e : legend.entries)
    width = std::max(width,
                     swatch + kMargin + metrics.horizontalAdvance(QString::fromStdString(e.text)));
  const int height = line * (static_cast<int>(legend.entries.size()) + 1);
  // Puts the box's right edge kMargin in from the widget's edge: its left is W - width - 3·kMargin
  // and its width is width + 2·kMargin.
  const QRect box(this->width() - width - 3 * kMargin, kMargin, width + 2 * kMargin,
                  height + 2 * kMargin);
  painter.fillRect(box, QColor(255, 255, 255, 230));
  painter.setPen(Qt::black);
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  const QList<QRgb> colours = qtColourTable();
  int y = box.top() + kMargin;
  const int x = box.left() + kMargin;
  painter.drawText(QRect(x, y, width, line), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(legend.title));
  for (const LegendEntry& e : legend.entries) {
    y += line;
    const QRect patch(x, y + 1, swatch, swatch - 2);
    painter.fillRect(patch, QColor(colours[e.colour]));
    painter.drawRect(patch);
    painter.drawText(QRect(x + swatch + kMargin, y, width, line), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(e.text));
  }
}

void SketchPadWidget::resizeEvent(QResizeEvent*) {
  // Gives the commands the pixel size of the visible area.
  commands_.setViewport(width(), height());
}

void SketchPadWidget::keyPressEvent(QKeyEvent* event) {
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Up:
      commands_.key(SketchKey::Up, shift, ctrl);
      break;
    case Qt::Key_Down:
      commands_.key(SketchKey::Down, shift, ctrl);
      break;
    case Qt::Key_Left:
      commands_.key(SketchKey::Left, shift, ctrl);
      break;
    case Qt::Key_Right:
      commands_.key(SketchKey::Right, shift, ctrl);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      commands_.key(SketchKey::Enter, shift, ctrl);
      break;
    case Qt::Key_Escape:
      commands_.key(SketchKey::Escape, shift, ctrl);
      break;
    // Keys other than these six are left to QWidget's default handling, so they are not accepted
    // here.
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

void SketchPadWidget::mousePressEvent(QMouseEvent* event) {
  const CellPos cell = cellAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton) {
    commands_.leftClick(cell);
  } else if (event->button() == Qt::RightButton) {
    // The item menu opens at the screen position only when the commands report that the right
    // click hit something and a handler is set.
    if (commands_.rightClick(cell) && itemMenuRequested)
      itemMenuRequested(event->globalPosition().toPoint());
  }
}

void SketchPadWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) commands_.doubleClick(cellAt(event->position().toPoint()));
}

void SketchPadWidget::mouseMoveEvent(QMouseEvent* event) {
  commands_.mouseMove(cellAt(event->position().toPoint()));
}

void SketchPadWidget::wheelEvent(QWheelEvent* event) {
  // Three cells per notch of 120; Shift turns the vertical wheel sideways.
  constexpr int kPerCell = 40;
  QPoint delta = event->angleDelta();
  if (event->modifiers() & Qt::ShiftModifier) delta = {delta.y() + delta.x(), 0};
  // Keeps the remainder between events, so small deltas add up. Deltas of 50 and then 50 give one
  // row and leave 10, then one row and leave 20. Division truncates toward zero, so -50 gives -1
  // and leaves -10.
  wheelRest_ += delta;
  const int rows = wheelRest_.y() / kPerCell;
  const int columns = wheelRest_.x() / kPerCell;
  wheelRest_ -= QPoint(columns * kPerCell, rows * kPerCell);
  // Negated, so turning the wheel away from the user (a positive delta) scrolls toward earlier
  // rows and columns.
  if (rows != 0 || columns != 0) commands_.scrollBy(-rows, -columns);
  event->accept();
}

}  // namespace mz

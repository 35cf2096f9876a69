/*
 * Shows a frameless tooltip-kind window holding status text split into lines, sized to fit those
 * lines and placed beside a screen point. showText splits and measures the text only when it
 * differs from the last text or the window is hidden, but places the window within the nearest
 * screen's geometry on every call. paintEvent then draws the stored lines with the same font
 * metrics that sized the window.
 */
#include "FloatingStatus.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace mz {

namespace {

// The tooltip window kind's background.
const QColor kBackground(255, 255, 225);

// The screen that holds the point, else the one nearest to it.
QScreen* nearestScreen(QPoint point) {
  // A point that lies on no screen, such as one between or beyond monitors, goes to the closest
  // screen by squared distance to its rectangle. The primary screen is returned when there are no
  // screens to loop over.
  if (QScreen* screen = QGuiApplication::screenAt(point)) return screen;
  QScreen* nearest = QGuiApplication::primaryScreen();
  long best = -1;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect g = screen->geometry();
    // Each axis gets its distance outside the rectangle, or zero when the point is within the
    // rectangle's span: for x = -50 against a screen spanning 0..1919, dx is 50.
    const long dx = point.x() < g.left()    ? g.left() - point.x()
                    : point.x() > g.right() ? point.x() - g.right()
                                            : 0;
    const long dy = point.y() < g.top()      ? g.top() - point.y()
                    : point.y() > g.bottom() ? point.y() - g.bottom()
                                             : 0;
    // A best of -1 marks that no screen has been seen yet. Squared distances sort the same way as
    // real distances, so no square root is needed.
    if (best < 0 || dx * dx + dy * dy < best) {
      best = dx * dx + dy * dy;
      nearest = screen;
    }
  }
  return nearest;
}

}  // namespace

FloatingStatus::FloatingStatus(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName("FloatingStatus");
  // The window is shown without being activated and takes no focus, so the main window keeps the
  // keyboard while this window follows the cursor.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  QFont font("Arial");
  font.setPointSize(8);
  setFont(font);
  QPalette p = palette();
  p.setColor(QPalette::Window, kBackground);
  setPalette(p);
  setAutoFillBackground(true);
}

void FloatingStatus::showText(const std::string& text, QPoint anchor) {
  if (text.empty()) {
    text_.clear();
    hide();
    return;
  }
  // A hidden window counts as changed even when the text is the same, so that it is shown again.
  const bool changed = text != text_ || !isVisible();
  if (changed) {
    text_ = text;
    lines_.clear();
    std::vector<int> widths;
    const QFontMetrics metrics(font());
    for (const std::string& line : floatingStatusLines(text)) {
      lines_.push_back(QString::fromStdString(line));
      widths.push_back(metrics.horizontalAdvance(lines_.back()));
    }
    // The line height is the font height plus leading, the same step that paintEvent moves down by
    // for each line.
    const ScreenSize size = floatingStatusSize(widths, metrics.height() + metrics.leading());
    resize(size.width, size.height);
  }
  // The window is placed on every call, even when the text is the same, so it follows the anchor
  // as the cursor moves.
  QScreen* screen = nearestScreen(anchor);
  // With no screen at all, the window's own rectangle at the anchor serves as the bounds.
  const QRect g = screen ? screen->geometry() : QRect(anchor, size());
  const ScreenPoint at = placeFloatingStatus({anchor.x(), anchor.y()}, {width(), height()},
                                             {g.x(), g.y(), g.width(), g.height()});
  move(at.x, at.y);
  // The window is shown and repainted only when its lines changed; a move alone leaves the painted
  // lines as they were.
  if (changed) {
    show();
    update();
  }
}

void FloatingStatus::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(Qt::black);
  const QFontMetrics metrics(font());
  const int lineHeight = metrics.height() + metrics.leading();
  // The first baseline sits one pixel below the top plus the font's ascent, and text starts 2
  // pixels from the left edge.
  int y = 1 + metrics.ascent();
  for (const QString& line : lines_) {
    painter.drawText(2, y, line);
    y += lineHeight;
  }
}

}  // namespace mz

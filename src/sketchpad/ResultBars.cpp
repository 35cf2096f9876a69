/*
 * Turns one time step's path results into coloured bars in a pixel buffer. drawPathResults walks
 * every entry and fills an out-of-limits cell with the error colour. For each nonzero value it
 * then takes a pen from the cell size, a direction that is turned round for negative values, and a
 * length scaled to the run's largest value. It hands these to drawBar, which clips the bar along
 * its axis and paints it through fillRect. barArrow applies the same direction rule for status
 * text.
 */
#include "sketchpad/ResultBars.h"

#include <algorithm>
#include <cmath>

#include "sketchpad/Output.h"

namespace mz {

BarPen barPen(int s) {
  switch (s) {
    case 1:
      return {1, -1};
    case 2:
    case 3:
      return {1, 0};
    case 4:
      return {2, 1};
    case 5:
      return {2, 2};
    // Cell sizes not listed here, such as 8, take the default pen: width 2, offset 3.
    case 16:
      return {4, 6};
    default:
      return {2, 3};
  }
}

int barLength(float value, float scale, int cellSize) {
  // A zero, negative or NaN scale, or a NaN or infinite value, gives no bar.
  if (!(scale > 0.0f) || !std::isfinite(value)) return 0;
  // In reals: an integer cellSize / 4 would erase every bar below size 4.
  const double length = std::fabs(double(value)) * 40.5 / double(scale) * double(cellSize) / 4.0;
  // Worked example: a value equal to the scale at cell size 8 gives 40.5 x 8 / 4 = 81 pixels,
  // about ten cells. Lengths of a million or more are capped so the int conversion cannot
  // overflow.
  return length < 1e6 ? int(length) : 1000000;
}

int barDirection(int dir, float value) {
  if (value >= 0.0f) return dir;
  // Worked example: 2 (right) becomes 5 (left), and 5 becomes 8, which wraps to 2.
  const int turned = dir + 3;
  return turned > 6 ? turned - 6 : turned;
}

const char* barArrow(int dir, float value) {
  switch (barDirection(dir, value)) {
    case 2:
      return ">";
    case 5:
      return "<";
    case 4:
    case 6:
      return "v";
    default:
      return "^";
  }
}

namespace {

void fillRect(PixelBuffer& b, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  // Clipping here covers the cross axis that drawBar leaves unchecked, including the `side`
  // offset.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, b.width);
  y1 = std::min(y1, b.height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) b.at(x, y) = colour;
}

// One bar of `length` pixels from the anchor (ax, ay), `side` pixels beside the flow bars' line.
void drawBar(PixelBuffer& b, int ax, int ay, int dir, int length, int side, int w,
             std::uint8_t colour) {
  if (length <= 0) return;
  const bool horizontal = dir == 2 || dir == 5;
  const int along = horizontal ? ax : ay;
  const int extent = horizontal ? b.width : b.height;
  if (along < 0 || along >= extent) return;
  // Forward bars run toward larger coordinates and stop 4 pixels short of the far edge; backward
  // bars run toward 0. Worked example: width 100, anchor 90, length 20 forward fills 90..96.
  const int limit = extent - 4;
  const bool forward = dir == 2 || dir == 4 || dir == 6;
  const int from = forward ? along : std::max(0, along - length);
  const int to = forward ? std::min(limit, along + length) : along;
  if (to <= from) return;
  if (horizontal)
    fillRect(b, from, ay + side, to, ay + side + w, colour);
  else
    fillRect(b, ax + side, from, ax + side + w, to, colour);
}

}  // namespace

void drawPathResults(const ResultBars& bars, int s, CellPos origin, PixelBuffer& buffer) {
  const BarPen pen = barPen(s);
  for (const PathResult& e : bars.entries) {
    const int cx = s * (e.column - origin.column), cy = s * (e.row - origin.row);
    // The error square is drawn only when the cell's top left corner lies in the buffer; fillRect
    // cuts the rest.
    if (e.outOfLimits && cx >= 0 && cy >= 0 && cx < buffer.width && cy < buffer.height)
      fillRect(buffer, cx, cy, cx + s, cy + s, bars.errorColour);
    const int ax = pen.offset + cx, ay = pen.offset + cy;
    // The pressure bar sits 2 pen widths beside the flow line so the two do not overlap.
    if (bars.resultLines != 0 && e.dP != 0.0f)
      drawBar(buffer, ax, ay, barDirection(e.dir, e.dP), barLength(e.dP, bars.dPScale, s),
              2 * pen.width, pen.width, bars.pressureColour);
    // Both flows share one line, and each takes its own sign's direction.
    if (bars.resultLines < 2) {
      if (e.flow0 != 0.0f)
        drawBar(buffer, ax, ay, barDirection(e.dir, e.flow0), barLength(e.flow0, bars.flowScale, s),
                0, pen.width, bars.flowColour);
      if (e.flow1 != 0.0f)
        drawBar(buffer, ax, ay, barDirection(e.dir, e.flow1), barLength(e.flow1, bars.flowScale, s),
                0, pen.width, bars.flowColour);
    }
  }
}

}  // namespace mz

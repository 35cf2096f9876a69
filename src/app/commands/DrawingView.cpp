#include "app/commands/DrawingView.h"

#include <algorithm>

namespace mz {
namespace {

// One axis: the first visible index that shows first..last.
int axisOrigin(int first, int last, int current, int visible, int extent) {
  const int highest = std::max(0, extent - visible);
  if (first >= current && last < current + visible) return std::clamp(current, 0, highest);
  const int size = last - first + 1;
  const int start = size + 2 <= visible ? first - (visible - size) / 2 : first - 1;
  return std::clamp(start, 0, highest);
}

}  // namespace

std::optional<CellBox> drawingBox(const LevelLayers& layers) {
  std::optional<CellBox> box;
  const int rows = layers.sketch.rows();
  const int columns = layers.sketch.columns();
  // Row 0 holds the ambient marker and its "Ambt" on every level, and nothing is ever drawn
  // on the first or last row: counting them would stretch every box to the grid's corner.
  for (int r = 1; r + 1 < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const bool drawn = layers.sketch.at(r, c) || layers.walls.at(r, c) || layers.ducts.at(r, c) ||
                         layers.links.at(r, c);
      if (!drawn) continue;
      if (!box) {
        box = CellBox{{r, c}, {r, c}};
        continue;
      }
      box->topLeft = {std::min(box->topLeft.row, r), std::min(box->topLeft.column, c)};
      box->bottomRight = {std::max(box->bottomRight.row, r), std::max(box->bottomRight.column, c)};
    }
  return box;
}

CellPos originShowing(const CellBox& box, CellPos current, int visibleRows, int visibleColumns,
                      int rows, int columns) {
  return {axisOrigin(box.topLeft.row, box.bottomRight.row, current.row, visibleRows, rows),
          axisOrigin(box.topLeft.column, box.bottomRight.column, current.column, visibleColumns,
                     columns)};
}

}  // namespace mz

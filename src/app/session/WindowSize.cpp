/*
 * Computes main window sizes from the SketchPad grid: a plain client size, and an outer size
 * fitted to the monitor's work area.
 */
#include "app/session/WindowSize.h"

#include <algorithm>

namespace mz {

WindowSize initialWindowSize(int cellSize, int columns, int rows) {
  return {cellSize * columns + 25, cellSize * rows + 100};
}

WindowSize sizeMainWindowToGrid(const GridFit& fit) {
  int width = fit.cellSize * fit.columns + 25 + fit.frame.width;
  int height = fit.cellSize * fit.rows + fit.menuBarHeight + 100 + fit.frame.height;
  // The limit keeps the far edge inside the work area, because the corner stays put. The minimum
  // is applied afterwards, so it wins; for example 8 x 66 + 25 = 553 wide.
  width = std::min(width, fit.workArea.left + fit.workArea.width - fit.left);
  height = std::min(height, fit.workArea.top + fit.workArea.height - fit.top);
  return {std::max(width, kMinimumWindowWidth), std::max(height, kMinimumWindowHeight)};
}

}  // namespace mz

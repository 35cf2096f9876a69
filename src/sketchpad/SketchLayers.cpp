/*
 * Builds, resizes and clears the SketchPad's layers, and keeps the view's marks and colours in
 * step with them. installLayers is the shared path for allocateLayers and resizeLayers: it checks
 * the size, builds every layer aside, moves them in, then clears both copies. releaseLayers
 * empties all layers. mark and unmark set a cell's mark and its shown colour together, so
 * clearMarks and anyMarked can go by the marks alone.
 */
#include "sketchpad/SketchLayers.h"

#include <new>

#include <algorithm>
#include <string>

#include "foundation/Heap.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

std::uint8_t checkedColourIndex(int value, int tableSize, std::uint8_t fallback) {
  // Worked example: 300 against a table of 400 fails the 255 test and gives `fallback`; -1 gives
  // `fallback` too.
  return value >= 0 && value < tableSize && value <= 255 ? static_cast<std::uint8_t>(value)
                                                         : fallback;
}

SketchPad::SketchPad(ErrorReporter& reporter, DrawingColours colours)
    : reporter_(reporter), drawingColours_(colours) {}

namespace {

LevelLayers makeLayers(int rows, int columns) {
  LevelLayers l;
  l.sketch = Layer<std::uint8_t>(rows, columns, 0);
  l.walls = Layer<std::uint8_t>(rows, columns, 0);
  l.ducts = Layer<std::uint8_t>(rows, columns, 0);
  l.links = Layer<std::uint8_t>(rows, columns, 0);
  l.paths = Layer<std::int32_t>(rows, columns, 0);
  l.ctrls = Layer<std::int32_t>(rows, columns, 0);
  // The zone map starts as ambient (-1); every other layer starts at 0.
  l.zones = Layer<std::int32_t>(rows, columns, zonemap::kAmbient);
  return l;
}

}  // namespace

bool SketchPad::installLayers(int rows, int columns) {
  if (!sizeFits(rows, columns)) {
    reporter_.report(Severity::Error, {"SketchPad size out of range: ", std::to_string(rows),
                                       " rows, ", std::to_string(columns), " columns"});
    return false;
  }
  // Built aside first: running out of memory half way leaves the layers in use untouched.
  try {
    LevelLayers current = makeLayers(rows, columns);
    LevelLayers sub = makeLayers(rows, columns);
    Layer<std::uint8_t> colours(rows, columns, drawingColours_.background);
    Layer<std::uint8_t> selection(rows, columns, 0);
    Layer<std::uint8_t> marks(rows, columns, 0);
    // The moves come only after all five layers are built, so a bad_alloc from any construction
    // leaves the layers in use untouched.
    current_ = std::move(current);
    sub_ = std::move(sub);
    colours_ = std::move(colours);
    selection_ = std::move(selection);
    marks_ = std::move(marks);
  } catch (const std::bad_alloc&) {
    reporter_.report(Severity::Error,
                     {"Not enough memory for the SketchPad: ", std::to_string(rows), " rows, ",
                      std::to_string(columns), " columns"});
    return false;
  }
  // Size and flags change only on success; on failure the old rows_, columns_ and allocated_
  // remain.
  rows_ = rows;
  columns_ = columns;
  allocated_ = true;
  hasSubLevel_ = false;
  // clearCopy writes row-0 cells up to column 5, which kMinColumns guarantees exist.
  clearCopy(SketchCopy::Current);
  clearCopy(SketchCopy::Sub);
  return true;
}

bool SketchPad::allocateLayers(int rows, int columns) {
  if (allocated_) {
    // Layers must be released first; resizeLayers is the path that replaces layers that exist.
    reporter_.report(Severity::Error, {"Clear SketchPad arrays"});
    return false;
  }
  if (!installLayers(rows, columns)) return false;
  // A fresh allocation always puts the cursor at row 1, column 1; a resize keeps it when it is
  // still editable.
  cursor_ = {1, 1};
  return true;
}

bool SketchPad::resizeLayers(int rows, int columns) {
  if (!installLayers(rows, columns)) return false;
  if (!editable(cursor_.row, cursor_.column)) cursor_ = {1, 1};
  return true;
}

void SketchPad::releaseLayers() {
  // The cursor and wallsChanged_ are left as they are.
  current_ = {};
  sub_ = {};
  colours_ = {};
  selection_ = {};
  marks_ = {};
  rows_ = columns_ = 0;
  allocated_ = false;
  hasSubLevel_ = false;
}

void SketchPad::mark(int row, int column) {
  // The cell must be inside the grid; the mark and the colour change together.
  marks_.at(row, column) = 1;
  colours_.at(row, column) = drawingColours_.drawLine;
}

void SketchPad::unmark(int row, int column) {
  marks_.at(row, column) = 0;
  colours_.at(row, column) = drawingColours_.background;
}

void SketchPad::clearMarks() {
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c)
      if (marked(r, c)) unmark(r, c);
}

bool SketchPad::anyMarked() const {
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c)
      if (marked(r, c)) return true;
  return false;
}

void SketchPad::clearCopy(SketchCopy copy) {
  LevelLayers& l = layers(copy);
  l.sketch.fill(0);
  l.walls.fill(0);
  l.ducts.fill(0);
  l.links.fill(0);
  l.paths.fill(0);
  l.ctrls.fill(0);
  l.zones.fill(zonemap::kAmbient);
  // Row 0 holds the ambient icon at column 0, the label's four characters in columns 1 to 4 and a
  // 0 in column 5. The paths value -1 gives the ambient marker.
  l.sketch.at(0, 0) = icon::kAmbient;
  l.paths.at(0, 0) = -1;
  const char* label = "Ambt";
  for (int c = 1; c <= 4; ++c) l.sketch.at(0, c) = static_cast<std::uint8_t>(label[c - 1]);
  l.sketch.at(0, 5) = 0;
  // Colours and marks are shared by both copies, so clearing either copy resets them.
  colours_.fill(drawingColours_.background);
  marks_.fill(0);
}

void SketchPad::setCursor(int row, int column) {
  // max(1, ...) keeps the clamp range valid on a grid smaller than 3; with rows_ 0 the row becomes
  // 1.
  cursor_.row = std::clamp(row, 1, std::max(1, rows_ - 2));
  cursor_.column = std::clamp(column, 1, std::max(1, columns_ - 2));
}

}  // namespace mz

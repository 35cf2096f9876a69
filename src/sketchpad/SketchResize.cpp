/*
 * Computes how far the drawn items reach, which grid sizes and whole-drawing shifts that reach
 * allows, and applies a change of size and shift. drawingExtents gathers the level items, which a
 * shift moves, and the super elements' drawings, which the grid must also hold. gridLimits turns
 * these extents into ranges at a given size. changeGrid stores the shown level, checks the change
 * against the limits of its own new size, then resizes or allocates the layers, shifts every level
 * item and loads the level again.
 */
#include "sketchpad/SketchResize.h"

#include <algorithm>
#include <string>

#include "foundation/Heap.h"
#include "sketchpad/SketchProject.h"

namespace mz {

void ItemExtent::add(const LevelItem& item) {
  // The first item sets every bound, so the zeros an empty extent starts with never count as a row
  // or column.
  if (empty) {
    empty = false;
    minRow = maxRow = item.row;
    minColumn = maxColumn = item.column;
    return;
  }
  minRow = std::min<int>(minRow, item.row);
  maxRow = std::max<int>(maxRow, item.row);
  minColumn = std::min<int>(minColumn, item.column);
  maxColumn = std::max<int>(maxColumn, item.column);
}

void ItemExtent::add(const std::vector<LevelItem>& items) {
  for (const LevelItem& item : items) add(item);
}

// Folding in another extent through its two corner cells widens this one as adding all of its
// items would; an empty extent adds nothing.
void ItemExtent::add(const ItemExtent& other) {
  if (other.empty) return;
  add(LevelItem{static_cast<std::int16_t>(other.minRow), static_cast<std::int16_t>(other.minColumn),
                0, 0});
  add(LevelItem{static_cast<std::int16_t>(other.maxRow), static_cast<std::int16_t>(other.maxColumn),
                0, 0});
}

DrawingExtents drawingExtents(const Project& project) {
  DrawingExtents extents;
  for (std::size_t i = 0; i < project.levels.size(); ++i)
    extents.levels.add(project.levels[i].items);
  // all starts as a copy of levels, so it always covers at least what levels covers.
  extents.all = extents.levels;
  for (const ControlSuperElement& element : project.superElements.all())
    extents.all.add(element.items);
  return extents;
}

GridMargins gridMargins(const ItemExtent& levels, int rows, int columns) {
  // With nothing drawn, every margin is the full editable span of rows - 2 or columns - 2.
  if (levels.empty) return {rows - 2, rows - 2, columns - 2, columns - 2};
  // Example: items on rows 5 to 50 of a 58-row grid leave a top margin of 4 and a bottom margin of
  // 6.
  return {levels.minRow - 1, rows - levels.maxRow - 2, levels.minColumn - 1,
          columns - levels.maxColumn - 2};
}

namespace {

// The largest extent along one axis that the layers hold with `other` cells along the other.
int largestExtent(int other) {
  // The cell budget divided by the other axis, capped by the per-axis maximum; max(1, other) keeps
  // a zero size from dividing by zero.
  const long byCells = SketchPad::kMaxCells / std::max(1, other);
  return static_cast<int>(std::min<long>(SketchPad::kMaxExtent, byCells));
}

IntRange shiftRange(bool empty, int smallest, int largest, int extent) {
  // With no items, only a zero shift is allowed.
  if (empty) return {0, 0};
  // The low end puts the smallest item on 1 and the high end puts the largest on extent - 2: rows
  // 5 to 50 on 58 rows give shifts from -4 to 6.
  return {1 - smallest, extent - largest - 2};
}

}  // namespace

GridLimits gridLimits(const DrawingExtents& extents, int rows, int columns) {
  const ItemExtent& all = extents.all;
  const ItemExtent& levels = extents.levels;
  GridLimits limits;
  // The lower size bound keeps the largest row plus the ring past it, so a super-element item on
  // row 70 raises it from 58 to 72; the upper bound depends on the other axis.
  limits.rows = {std::max(kMinGridRows, all.empty ? 0 : all.maxRow + 2), largestExtent(columns)};
  limits.columns = {std::max(kMinGridColumns, all.empty ? 0 : all.maxColumn + 2),
                    largestExtent(rows)};
  // Shifts are measured against the size passed in, so gridChangeFits, which passes the new size,
  // checks them against the new grid.
  limits.rowShift = shiftRange(levels.empty, levels.minRow, levels.maxRow, rows);
  limits.columnShift = shiftRange(levels.empty, levels.minColumn, levels.maxColumn, columns);
  return limits;
}

int evenShift(int shift) {
  // The sign of % follows shift, so 5 gives 4 and -5 gives -4.
  return shift - shift % 2;
}

bool gridChangeFits(const DrawingExtents& extents, const GridChange& change) {
  const GridLimits limits = gridLimits(extents, change.rows, change.columns);
  // sizeFits is required on top of the four ranges.
  return limits.rows.contains(change.rows) && limits.columns.contains(change.columns) &&
         limits.rowShift.contains(change.rowShift) &&
         limits.columnShift.contains(change.columnShift) &&
         SketchPad::sizeFits(change.rows, change.columns);
}

void shiftLevelItems(Levels& levels, int rowShift, int columnShift) {
  // A zero shift leaves the item lists untouched.
  if (rowShift == 0 && columnShift == 0) return;
  for (std::size_t i = 0; i < levels.size(); ++i)
    for (LevelItem& item : levels[i].items) {
      // The sum is narrowed back to the item's 16-bit cell fields.
      item.row = static_cast<std::int16_t>(item.row + rowShift);
      item.column = static_cast<std::int16_t>(item.column + columnShift);
    }
}

GridChangeResult changeGrid(SketchPad& pad, Project& project, const GridChange& change) {
  Level* current = project.current();
  // The layers may hold edits the item list does not have yet.
  if (current && pad.allocated()) storeLevel(pad, *current);
  // The extents are taken after the store, so edits that were only in the layers are checked as
  // well.
  if (!gridChangeFits(drawingExtents(project), change)) {
    pad.reporter().report(
        Severity::Error,
        {"The drawing does not fit a SketchPad of ", std::to_string(change.rows), " rows, ",
         std::to_string(change.columns), " columns shifted by ", std::to_string(change.rowShift),
         " rows, ", std::to_string(change.columnShift), " columns"});
    return {};
  }
  GridChangeResult result;
  if (!pad.allocated() || change.rows != pad.rows() || change.columns != pad.columns()) {
    // The cursor is compared before and after, so the caller learns whether the resize moved it.
    const CellPos before = pad.cursor();
    // Layers not yet allocated are allocated at the new size; existing ones are resized.
    const bool resized = pad.allocated() ? pad.resizeLayers(change.rows, change.columns)
                                         : pad.allocateLayers(change.rows, change.columns);
    // Refused: the old layers still show the level as it was stored.
    if (!resized) return {};
    result.resized = true;
    result.cursorReset = pad.cursor() != before;
  }
  // Items are shifted only once the layers exist at the new size, so a refused resize leaves them
  // where they were.
  shiftLevelItems(project.levels, change.rowShift, change.columnShift);
  result.shifted = change.rowShift != 0 || change.columnShift != 0;
  result.applied = true;
  // Reloading rebuilds the layers from the shifted items; its result does not reach the returned
  // value.
  if (current) showLevel(pad, project.levels, *current);
  return result;
}

}  // namespace mz

#pragma once
// A new SketchPad size and a shift of the whole drawing: the extent of the drawn items, the
// free margins around them, the sizes and shifts a grid allows, and the change itself over the
// project's levels and the layers.

#include <vector>

#include "model/Project.h"
#include "sketchpad/SketchLayers.h"

namespace mz {

// The smallest grid the SketchPad is given, whatever is drawn.
inline constexpr int kMinGridRows = 58;
inline constexpr int kMinGridColumns = 66;

// The smallest and largest row and column of the items added; empty while there are none.
struct ItemExtent {
  bool empty = true;
  int minRow = 0;
  int maxRow = 0;
  int minColumn = 0;
  int maxColumn = 0;

  void add(const LevelItem& item);
  void add(const std::vector<LevelItem>& items);
  void add(const ItemExtent& other);
};

struct DrawingExtents {
  ItemExtent levels;  // every item of every level: what a shift moves
  ItemExtent all;     // with the control super elements' own drawings: what the grid must hold
};
DrawingExtents drawingExtents(const Project& project);

// Free rows and columns of the editable area around the levels' items (top = smallest row - 1,
// bottom = rows - largest row - 2, likewise for the columns); with no items the whole area.
struct GridMargins {
  int top = 0;
  int bottom = 0;
  int left = 0;
  int right = 0;
  bool operator==(const GridMargins&) const = default;
};
GridMargins gridMargins(const ItemExtent& levels, int rows, int columns);

struct IntRange {
  int low = 0;
  int high = 0;
  bool contains(int value) const { return value >= low && value <= high; }
  bool operator==(const IntRange&) const = default;
};

// What a grid of `rows` by `columns` allows for the drawing: sizes from the larger of 58 rows
// (66 columns) and the largest item row (column) + 2 - the border ring lies past it - up to
// what the layers can hold at the other size; shifts that keep every level item inside the
// editable area of that grid (none with nothing drawn).
struct GridLimits {
  IntRange rows;
  IntRange columns;
  IntRange rowShift;
  IntRange columnShift;
};
GridLimits gridLimits(const DrawingExtents& extents, int rows, int columns);

// A shift moves the drawing by whole pairs of cells: an odd shift goes one step toward zero.
int evenShift(int shift);

struct GridChange {
  int rows = 0;
  int columns = 0;
  int rowShift = 0;
  int columnShift = 0;
};

// Whether the change lies within the limits of its own new size.
bool gridChangeFits(const DrawingExtents& extents, const GridChange& change);

// Adds the shift to the cells of every item of every level.
void shiftLevelItems(Levels& levels, int rowShift, int columnShift);

struct GridChangeResult {
  bool applied = false;      // false: refused, nothing changed
  bool resized = false;      // the layers have another size
  bool shifted = false;      // the items moved
  bool cursorReset = false;  // the cursor left the new editable area and went to 1,1
};

// Stores the current level, gives the layers the new size, shifts every level item, and loads
// the level below and the current level again (zone identification runs on them). A change
// outside gridLimits, or layers that cannot be made, is an error that changes nothing.
GridChangeResult changeGrid(SketchPad& pad, Project& project, const GridChange& change);

}  // namespace mz

#pragma once
// Where the SketchPad's view starts when a project opens: on its drawing, which may lie anywhere
// on a large grid. The cell size is not touched; only the view scrolls.

#include <optional>

#include "sketchpad/SketchLayers.h"

namespace mz {

// The smallest box holding every drawn cell (icons, walls, ducts, links), inclusive; the ambient
// marker that every level keeps on row 0 is not part of the drawing.
struct CellBox {
  CellPos topLeft;
  CellPos bottomRight;
};

// The drawn cells of a level; none for an empty level.
std::optional<CellBox> drawingBox(const LevelLayers& layers);

// The first visible cell of a view of visibleRows x visibleColumns on a grid of rows x columns
// that shows the box: the current origin when the box is in view already; else the box centred
// (its top left with a margin of one cell when it is larger than the view); always within the
// grid.
CellPos originShowing(const CellBox& box, CellPos current, int visibleRows, int visibleColumns,
                      int rows, int columns);

}  // namespace mz

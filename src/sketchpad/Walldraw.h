#pragma once
// Walls and boxes: drawing orthogonal wall polylines and rectangles on the wall lattice (odd
// rows and columns), committing them with the symbol rule, and deleting one wall stretch at a
// time between wall nodes.

#include "sketchpad/LatticeDraw.h"

namespace mz {

class SketchHost;

enum class WallMode { Walls, Boxes };

class WallDrawing final : public LatticeDrawing {
 public:
  WallDrawing(SketchPad& pad, SketchHost& host) : LatticeDrawing(pad, host) {}

  WallMode mode() const { return mode_; }
  void setMode(WallMode mode);

  // First click or Enter: the cursor snaps to the lattice, is marked and becomes the anchor.
  void start();

  // Marks one step from `previous` to `current`, or takes it back when it retraces the path.
  void extendWall(CellPos previous, CellPos current);
  // Marks the outline of the rectangle between the two corners.
  void extendBox(CellPos anchor, CellPos current);

  // Second click or Enter: validates and writes the marked walls; false when cells were invalid
  // (the drawing stays in progress, nothing is written).
  bool commit();

 private:
  void extend(CellPos previous, CellPos current) override;
  bool jump(CellPos to) override;
  int neighbourBits(int row, int column) const;

  WallMode mode_ = WallMode::Walls;
};

// Deletes the wall stretch at the cursor (asking for each branch when `ask` is set). True when
// a wall was deleted.
bool deleteWallAtCursor(SketchPad& pad, SketchHost& host, bool ask);

}  // namespace mz

#pragma once
// What the wall, duct and link tools share: a polyline drawn on a lattice, the cursor moving one
// lattice step at a time and each step marked as it is taken. Walls and ducts use every other
// cell (a step of two cells); links use every cell.

#include <optional>

#include "sketchpad/SketchLayers.h"

namespace mz {

class SketchHost;

// The cell `cells` cells away from `p` in a direction.
CellPos moved(CellPos p, int direction, int cells);

class LatticeDrawing {
 public:
  LatticeDrawing(const LatticeDrawing&) = delete;
  LatticeDrawing& operator=(const LatticeDrawing&) = delete;
  virtual ~LatticeDrawing() = default;

  bool drawing() const { return drawing_; }
  // The cells of one lattice step.
  int stride() const { return stride_; }
  CellPos anchor() const { return anchor_; }
  // The cell of the last refused commit.
  std::optional<CellPos> errorLocation() const { return errorLocation_; }

  // One cursor step of `steps` lattice steps in a direction while drawing; false (nothing
  // changes) when it would leave the editable area.
  bool step(int direction, int steps = 1);
  // Moves the cursor toward a cell one lattice step at a time, rows first.
  void moveToward(CellPos target);

  // Clears all marks and ends the drawing; the mode stays on.
  virtual void cancel();
  // Right click or Escape: cancels a drawing in progress; without one, true: the mode is to be
  // left.
  bool escape();

 protected:
  LatticeDrawing(SketchPad& pad, SketchHost& host, int stride = 2)
      : pad_(pad), host_(host), stride_(stride) {}

  // Marks one lattice step of the cursor from `previous` to `current`.
  virtual void extend(CellPos previous, CellPos current) = 0;
  // Takes a whole move of several steps at once (the box tool); false: step by step.
  virtual bool jump(CellPos to);
  // The drawing begins at `at`, which is marked and becomes the anchor.
  void begin(CellPos at);
  // The drawing is over (its marks already cleared).
  void finish();

  SketchPad& pad_;
  SketchHost& host_;
  int stride_ = 2;
  bool drawing_ = false;
  CellPos anchor_{};
  std::optional<CellPos> errorLocation_;
};

}  // namespace mz

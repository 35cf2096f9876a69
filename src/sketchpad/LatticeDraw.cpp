/*
 * Implements the shared cursor stepping of the lattice drawing tools. step and moveToward move the
 * SketchPad cursor in lattice strides and let the subclass's extend mark each stride. begin,
 * cancel and finish switch drawing_ and reset errorLocation_.
 */
#include "sketchpad/LatticeDraw.h"

#include "sketchpad/SketchSymbols.h"

namespace mz {

CellPos moved(CellPos p, int direction, int cells) {
  return {p.row + dir::rowStep(direction) * cells, p.column + dir::columnStep(direction) * cells};
}

bool LatticeDrawing::step(int direction, int steps) {
  if (!drawing_ || steps < 1) return false;
  const CellPos to = moved(pad_.cursor(), direction, stride_ * steps);
  // Only the final cell is tested for editability; the intermediate strides are taken without a
  // test.
  if (!pad_.editable(to.row, to.column)) return false;
  if (jump(to)) return true;
  for (int i = 0; i < steps; ++i) {
    const CellPos previous = pad_.cursor();
    const CellPos next = moved(previous, direction, stride_);
    pad_.setCursor(next.row, next.column);
    extend(previous, next);
  }
  return true;
}

void LatticeDrawing::moveToward(CellPos target) {
  while (drawing_) {
    const CellPos at = pad_.cursor();
    int direction = 0;
    if (target.row >= at.row + stride_)
      direction = dir::kDown;
    else if (target.row <= at.row - stride_)
      direction = dir::kUp;
    else if (target.column >= at.column + stride_)
      direction = dir::kRight;
    else if (target.column <= at.column - stride_)
      direction = dir::kLeft;
    if (direction == 0) return;
    const CellPos before = at;
    // The loop also stops when a step is refused or leaves the cursor where it was, so it cannot
    // run forever.
    if (!step(direction) || pad_.cursor() == before) return;
  }
}

void LatticeDrawing::cancel() {
  pad_.clearMarks();
  finish();
}

bool LatticeDrawing::escape() {
  if (!drawing_) return true;
  cancel();
  return false;
}

bool LatticeDrawing::jump(CellPos) {
  return false;
}

void LatticeDrawing::begin(CellPos at) {
  pad_.mark(at.row, at.column);
  anchor_ = at;
  drawing_ = true;
  errorLocation_.reset();
}

void LatticeDrawing::finish() {
  drawing_ = false;
  errorLocation_.reset();
}

}  // namespace mz

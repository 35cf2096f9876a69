#pragma once
// Control links: drawn cell by cell from a sensed item or a node to a controlled item or a node,
// committed with their end symbols, or refused with the notice that names the fault.

#include <vector>

#include "sketchpad/LatticeDraw.h"

namespace mz {

class Project;

class LinkDrawing final : public LatticeDrawing {
 public:
  LinkDrawing(SketchPad& pad, SketchHost& host, Project& project)
      : LatticeDrawing(pad, host, 1), project_(project) {}

  // First click or Enter: marks the cursor cell and begins.
  void startLink();
  // One step from `previous` to `current`. Stepping back onto the cell before `previous` takes
  // the last step back; a step that would bring the link beside itself is refused with a beep
  // and the cursor goes back to `previous`.
  void extendLink(CellPos previous, CellPos current);
  // Second click or Enter: validates and writes the link; false (after its notice or beep)
  // when it is refused, and the drawing stays in progress with nothing written.
  bool commitLink();
  void cancel() override;

  // The cells marked so far, in drawing order.
  const std::vector<CellPos>& path() const { return path_; }

 private:
  // Refused: invalid, and its notice was given.
  enum class End { Invalid, Refused, Node, Item, NewNode };
  void extend(CellPos previous, CellPos current) override { extendLink(previous, current); }
  End classifyStart(CellPos at) const;
  // The end cell, reached from its side `side`; Invalid when the link may not end there.
  End classifyEnd(CellPos at, int side) const;
  bool refuse(std::initializer_list<CellPos> cells, const char* notice);
  void write(End start, End end);

  Project& project_;
  std::vector<CellPos> path_;
};

}  // namespace mz

#pragma once
// The rules a junction or terminal cell must meet: its vertical pairing with the level below,
// its horizontal ducts and the top level. The level check lists them as problems; the junction
// sheet shows them as notices on OK. Also the direction code a terminal takes from its cell.

#include <cstdint>
#include <string_view>
#include <vector>

#include "sketchpad/SketchLayers.h"

namespace mz {

class ErrorReporter;

// What the checks look at: the cell's duct code on this level (`code`) and on the level below,
// the number of its four neighbours on this level that hold a duct, and whether this level is
// the highest.
struct JunctionCell {
  std::uint8_t code = 0;
  std::uint8_t below = 0;
  bool hasBelow = false;
  int horizontal = 0;
  bool highest = false;
};

// One broken rule: the level check's text, the notice's text and kind, and whether the notices
// go on after it.
struct JunctionProblem {
  std::string_view check;
  std::string_view notice;
  int kind = 1;
  bool goesOn = false;
};

// Every rule the cell breaks, in order.
std::vector<JunctionProblem> junctionProblems(const JunctionCell& cell);

// The rules as notices: each is shown until one that stops them; false when one stopped them.
bool junctionNotices(ErrorReporter& reporter, const JunctionCell& cell);

// The cell (row, column) of the current level with `code` in place of its own duct code.
JunctionCell junctionCellAt(const SketchPad& pad, CellPos at, std::uint8_t code, bool highest);

// The direction code of a terminal icon at `at` from the side its duct leaves it on (162), or
// from its vertical duct (163, 164); 0 for a same-level terminal without a duct beside it.
std::uint8_t terminalDirectionAt(const LevelLayers& l, std::uint8_t code, CellPos at);

}  // namespace mz

#pragma once
// Ducts: orthogonal duct polylines drawn on the duct lattice (even rows and columns), committed
// with the duct symbol rule and the conversions of the duct cells they meet, and traced along
// their runs through crossings to the junctions or terminals at their ends.

#include <cstdint>
#include <vector>

#include "sketchpad/LatticeDraw.h"

namespace mz {

// The duct code a drawn cell takes from its four neighbour bits; 0 for a tee, which cannot be
// drawn in one stroke.
std::uint8_t ductCodeForBits(int bits);

// The junction and terminal codes.
namespace duct {
inline constexpr std::uint8_t kJunction = 158;
inline constexpr std::uint8_t kJunctionUp = 159;
inline constexpr std::uint8_t kJunctionDown = 160;
inline constexpr std::uint8_t kJunctionUpDown = 161;
inline bool isSegmentIcon(std::uint8_t code) {
  return code >= 154 && code <= 157;
}
}  // namespace duct

// Whether a junction or terminal code goes on through a vertical segment to the level above
// (junctions 159 and 161, terminal 163) or below (160, 161, 164).
bool connectsUp(std::uint8_t code);
bool connectsDown(std::uint8_t code);
// The junction or terminal code without its duct to the level below (`down`) or above.
std::uint8_t withoutVerticalDuct(std::uint8_t code, bool down);

class DuctDrawing final : public LatticeDrawing {
 public:
  DuctDrawing(SketchPad& pad, SketchHost& host) : LatticeDrawing(pad, host) {}

  // First click or Enter: the cursor snaps to the duct lattice; false (after the notice) when
  // the cell belongs to a defined duct, and nothing is drawn.
  bool startDuct();
  // Marks one step from `previous` to `current` or takes back the last one; a step onto the
  // path drawn so far is refused with a beep and the cursor goes back to `previous`.
  void extendDuct(CellPos previous, CellPos current);
  // Second click or Enter: validates and writes the marked duct; false when it ends on a defined
  // duct (a notice) or cells were invalid (shown in the error colour, a beep); the drawing then
  // stays in progress and nothing is written.
  bool commitDuct();
  // Clears the marks and ends the drawing.
  void cancel() override;
  void cancelDrawing() { cancel(); }

  // The cells marked so far, in drawing order.
  const std::vector<CellPos>& path() const { return path_; }

 private:
  void extend(CellPos previous, CellPos current) override { extendDuct(previous, current); }
  // The code a marked cell gets, 0 when it cannot take the drawn duct.
  std::uint8_t committedCode(CellPos at) const;

  std::vector<CellPos> path_;
};

enum class TraceAction { Follow, Mark, Write };

// The end of a duct trace: the cell where it stopped and the number it carries.
struct DuctEnd {
  CellPos at;
  std::int32_t number = 0;
  bool junction = false;  // it stopped at a junction or terminal (not a dead end)
};

// Follows the duct from (row, column) in `direction`, through crossings, to the junction or
// terminal that ends it (or to a dead end). Mark marks every cell passed, the end included;
// Write writes `number` into the cells passed (at a crossing 0 only while neither of its other
// arms carries a number); the end cell's number is left to the caller.
DuctEnd traceDuct(SketchPad& pad, int direction, int row, int column,
                  TraceAction action = TraceAction::Follow, std::int32_t number = 0);

// The ends of a segment: the numbers of its first and second junction (0: none there).
struct SegmentEnds {
  std::int32_t first = 0;
  std::int32_t second = 0;
};

// The direction a new segment on a plain run cell starts with: 1 (flow upward) when the cell's
// duct connects upward, 2 (flow to the right) when it connects to the right, else 3.
std::uint8_t newSegmentDirection(std::uint8_t code);

// Puts segment `number` with its direction (1 to 6) on the run through `at`, when its sheet
// is confirmed, defined anew or edited: the icon of a direction 1, 2, 4 or 5 goes on the cell
// and the number along the run both ways; a vertical duct to the level below (3, 6) has no icon
// and ends at the junctions of the cell on both levels. Returns its ends, first the one its
// positive flow comes from.
SegmentEnds placeSegment(SketchPad& pad, CellPos at, std::int32_t number, int direction);

}  // namespace mz

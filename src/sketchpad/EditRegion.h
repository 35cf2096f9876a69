#pragma once
// Multiple deletion: the selection outline (a box, a region drawn cell by cell, or a rectangle
// given by its corners) kept in the selection layer, and the deletion of chosen kinds inside it
// on chosen levels.

#include <cstdint>
#include <functional>
#include <vector>

#include "model/Project.h"
#include "sketchpad/SketchLayers.h"

namespace mz {

class SketchHost;

// The kinds of "Multiple Icon Deletion Options", in its order.
namespace delkind {
inline constexpr unsigned kWall = 1u << 0;
inline constexpr unsigned kZone = 1u << 1;
inline constexpr unsigned kPath = 1u << 2;
inline constexpr unsigned kAhs = 1u << 3;
inline constexpr unsigned kSupply = 1u << 4;
inline constexpr unsigned kReturn = 1u << 5;
inline constexpr unsigned kDuct = 1u << 6;
inline constexpr unsigned kSourceSink = 1u << 7;
inline constexpr unsigned kOccupant = 1u << 8;
inline constexpr unsigned kControl = 1u << 9;
inline constexpr unsigned kAnnotation = 1u << 10;
inline constexpr unsigned kAll = (1u << 11) - 1;
inline constexpr int kCount = 11;
// The labels of the options, bit k first.
inline constexpr const char* kLabels[kCount] = {
    "Wall", "Zone",        "Airflow Path", "Simple AHS", "AHS Supply", "AHS Return",
    "Duct", "Source/Sink", "Occupant",     "Control",    "Annotation"};
// Ticked kinds with the ones they take along: a wall takes its zone, a simple AHS its supply
// and return points.
unsigned withLocked(unsigned kinds);
}  // namespace delkind

// The selection layer's outline of the rectangle between two corners (either order).
void selectBox(SketchPad& pad, CellPos a, CellPos b);

// A region outline drawn one cell step at a time.
class RegionOutline {
 public:
  enum class Step { Marked, Retraced, Closed, Refused };
  explicit RegionOutline(SketchPad& pad) : pad_(pad) {}
  // The first mark; clears any earlier selection.
  void start(CellPos at);
  // One step from the last cell to a neighbour `to`: an unmarked cell is marked when neither of
  // its side neighbours nor (unless the start lies straight ahead) the three cells beyond it are
  // marked; a step back onto the previous cell unmarks the last; a step onto the start closes
  // the outline. A refused step and the closing step beep; the cursor stays on the last cell
  // for a refused one.
  Step step(CellPos to);
  bool closed() const { return closed_; }
  const std::vector<CellPos>& cells() const { return cells_; }

 private:
  bool selected(CellPos at) const;
  SketchPad& pad_;
  std::vector<CellPos> cells_;
  bool closed_ = false;
};

// What the deletion options chose: the kinds (delkind bits) and the levels, each once.
struct DeletionChoice {
  unsigned kinds = 0;
  std::vector<Ref<Level>> levels;
};

// Deletes the chosen kinds inside the selection outline on every chosen level, highest first,
// without questions, records included; the level current before comes back and the selection
// is cleared. `seconds` gives the time of each level's work for its log line.
void deleteInSelection(SketchPad& pad, Project& project, SketchHost& host,
                       const DeletionChoice& choice,
                       const std::function<double()>& seconds = nullptr);

// The inside of the outline on the selection layer filled with `key` from the cell diagonally
// below and to the right of the outline's first cell in row order; the filled cells, none when
// that cell is on the outline or there is no outline.
std::vector<CellPos> fillSelection(SketchPad& pad, std::uint8_t key);

}  // namespace mz

/*
 * Gives a cell size's cursor name and steps the current size through a list of allowed sizes,
 * falling back to kDefaultCellSize when the mode picks nothing.
 */
#include "app/session/CellSize.h"

#include <algorithm>

#include "app/session/Configuration.h"
#include "foundation/Heap.h"

namespace mz {

std::string cellCursorName(ErrorReporter& reporter, int size) {
  // A size outside kAllCellSizes is fatal; any other gives "IDC_CELL" and the number, 4 giving
  // "IDC_CELL4".
  if (std::find(kAllCellSizes.begin(), kAllCellSizes.end(), size) == kAllCellSizes.end())
    reporter.fatal({"Invalid font number"});
  return "IDC_CELL" + std::to_string(size);
}

bool setCellSize(int& current, std::span<const int> sizes, int mode, int size) {
  int chosen = kDefaultCellSize;
  switch (mode) {
    case static_cast<int>(CellSizeStep::Select):
      if (std::find(sizes.begin(), sizes.end(), size) != sizes.end()) chosen = size;
      break;
    case static_cast<int>(CellSizeStep::Smaller): {
      chosen = current;
      for (int s : sizes)
        if (s < current) chosen = s;  // sizes increase: the last smaller one is the next
      break;
    }
    case static_cast<int>(CellSizeStep::Larger): {
      chosen = current;
      // Walking down from the largest, the last larger size seen is the next: with 1 2 4 8 16 and
      // current 4, it ends on 8.
      for (auto it = sizes.rbegin(); it != sizes.rend(); ++it)
        if (*it > current) chosen = *it;
      break;
    }
    default:
      break;
  }
  // Compared before assigning, so the result tells whether current changed.
  const bool changed = chosen != current;
  current = chosen;
  return changed;
}

}  // namespace mz

#pragma once
// Deleting control links and nodes from the SketchPad, and the node records with them, so that
// no record is left naming a node that is gone.

#include <vector>

#include "sketchpad/SketchLayers.h"

namespace mz {

class Project;
class SketchHost;
struct Level;

// Frees node `number` and clears every reference to it: other nodes' inputs, the controlled
// items, the super element copies that mirror it, and the phantom icons on every level (each
// becomes an undefined node). An instance takes its own sub-node copies with it.
void freeControlNode(Project& project, int number);

// Delete on a link or node cell at the cursor of `level` (the current level), with the
// questions when `ask`. A link goes from end to end (a crossing only beeps); a node goes with
// the links attached to it, or is only undefined. While a super element's own SketchPad is
// edited its sub-nodes cannot be deleted (a NOTE). True when anything changed.
bool deleteControl(SketchPad& pad, Project& project, SketchHost& host, Level& level, bool ask,
                   bool superEditing = false);

// Delete Network on a link cell: "Delete this control network?", then every link and node
// reachable from the cell on this level, with their records.
bool deleteControlNetwork(SketchPad& pad, Project& project, SketchHost& host, Level& level);

// The multiple deletion's control rule for one cell of `level`: a sensor end or node is deleted
// with its links without questions unless a link still arrives at it; false then, and it is to
// be tried again once the other cells went.
bool deleteControlInSelection(SketchPad& pad, Project& project, SketchHost& host, Level& level,
                              CellPos at);

}  // namespace mz

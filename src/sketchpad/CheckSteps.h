#pragma once
// Steps of the building check that have modules of their own.

#include "sketchpad/Levelw.h"

namespace mz {

struct Level;

// Stores the current-level layers into the current level's item list.
void storeCurrent(CheckContext& context);
// Makes the level current in the project and shows it in the layers, without storing first.
void showCurrent(CheckContext& context, Level& level);

// Re-derives the records' links from the current level's drawing: the zones and direction of
// every path, the level of paths and zones, the zone of sources, junctions and terminals, and
// the ends of duct segments.
void rederiveLinks(CheckContext& context);

// The full check's pass over every level that turns each terminal toward the side its duct
// lies on (a terminal linked to the level above or below takes that direction). The level
// current before it is current again after it.
void orientTerminals(CheckContext& context);

// The control links of the current level. Link items without their node are listed (a link
// cell that carries none only when no icon of the level names the cause).
CheckResult checkUndefinedLinks(CheckContext& context);
// Every sensor end must sense the item beside it (or the zone it lies in), every actuator end
// must lie beside a controllable item or a node; then the level's links are connected, their
// refusals listed at the ends.
CheckResult checkLevelLinks(CheckContext& context);
// Every numbered control node and super node of the current level that takes at most two inputs
// must have as many links arriving as it takes; a super node's phantom sub-nodes must mirror a
// node.
CheckResult checkNodeInputs(CheckContext& context);

// Orders the control network and keeps its sequence numbers; each node left out of the order
// (part of a circular network) is listed at its icon.
CheckResult checkControlNetwork(CheckContext& context);

// Every zone and junction must reach ambient through links that let the pressure float. The
// nodes that do not are written to the log and listed on the highest level that shows one,
// which becomes current.
CheckResult checkConnectivity(CheckContext& context);

// With the short time step method and its one-dimensional zones: every 1D zone's axis and cells
// must be long enough, and every source, junction, terminal, 1D-cell sensor, path, supply and
// return point and occupant position in such a zone must lie on its axis. Each finding is a
// notice; the first that fails ends the step.
CheckResult checkOneDimensionalZones(CheckContext& context);

// With CFD coupling on: the contaminant method and species the coupling can exchange (no cyclic
// method; with contaminants, trace species only and at most five). Each breach is a notice.
CheckResult checkCfdContaminants(CheckContext& context);

// With a WPC file in use: every opening to the outdoors needs X, Y other than 0, 0 and a location
// the file maps; those that fail are listed at their icons, and those the file lacks are logged.
// A file that cannot be read, or that maps none of the openings, is a notice.
CheckResult checkWpcOpenings(CheckContext& context);

}  // namespace mz

#pragma once
// What lies at the far side of a link end: the kinds of item a link may sense or act on.

#include "sketchpad/SketchLayers.h"

namespace mz {

enum class LinkTarget { None, Node, Zone, Path, Ahs, Source, Segment, Junction };

// The controllable item or node at a cell (zones: the zone icon only).
LinkTarget targetAt(const LevelLayers& l, CellPos at);

}  // namespace mz

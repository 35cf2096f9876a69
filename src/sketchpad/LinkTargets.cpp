/*
 * Classifies a cell for a link end in fixed order. A node in the links layer comes first, then the
 * sketch icons (path, supply and return all count as Path), then a duct segment icon or junction
 * flag, and None otherwise.
 */
#include "sketchpad/LinkTargets.h"

#include "sketchpad/DuctDraw.h"
#include "sketchpad/LinkConnect.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

LinkTarget targetAt(const LevelLayers& l, CellPos at) {
  if (link::isNode(l.links.at(at.row, at.column))) return LinkTarget::Node;
  const std::uint8_t code = l.sketch.at(at.row, at.column);
  if (code == icon::kZone) return LinkTarget::Zone;
  if (isPathIcon(code) || code == icon::kSupply || code == icon::kReturn) return LinkTarget::Path;
  if (code == icon::kAhs) return LinkTarget::Ahs;
  if (code == icon::kSourceSink) return LinkTarget::Source;
  const std::uint8_t d = l.ducts.at(at.row, at.column);
  if (duct::isSegmentIcon(d)) return LinkTarget::Segment;
  if (hasFlag(d, flag::kJunction)) return LinkTarget::Junction;
  return LinkTarget::None;
}

}  // namespace mz

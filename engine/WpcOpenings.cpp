/*
 * Turns a network link into the point where it meets the outdoors and finds that point among a WPC
 * file's locations. The wind and contaminant loaders both call openingLocationOf, then
 * wpcLocationAt, and use locationText in their error messages.
 */
#include "engine/WpcOpenings.h"

#include "foundation/Formats.h"
#include "model/Project.h"

namespace mz {

std::optional<OpeningLocation> openingLocationOf(const Project& project, const Network& net,
                                                 const Link& link) {
  // Exactly one end must be the ambient node; a link between two indoor nodes, or one with ambient
  // at both ends, is not an opening.
  if ((link.from == net.ambient) == (link.to == net.ambient)) return std::nullopt;
  if (link.kind == LinkKind::NoFlow) return std::nullopt;
  const Network::Record& record = net.records[std::size_t(link.record)];
  if (record.kind == 0) {
    const AirflowPath* path = project.paths.at(record.number);
    if (!path) return std::nullopt;
    const Level* level = project.levels.find(path->level);
    // With a level at reference height 3, a relative height of 0.5 and a door 2 high, Z = 3 + 0.5
    // + 1 = 4.5; a missing level counts as height 0.
    OpeningLocation at{OpeningKind::Path, record.number, path->X, path->Y,
                       (level ? level->refHt : 0.0) + double(path->relHt)};
    if (const AirflowElement* e = project.airflowElements.find(path->element)) {
      if (const auto* d = std::get_if<DoorData>(&e->typeData)) at.Z += 0.5 * d->h;
      if (const auto* d = std::get_if<TwoOpeningData>(&e->typeData)) at.Z += 0.5 * d->h;
    }
    return at;
  }
  if (record.kind == 2) {
    const Junction* j = project.junctions.at(record.number);
    if (!j) return std::nullopt;
    return OpeningLocation{OpeningKind::Terminal, record.number, j->X, j->Y,
                           net.nodes[std::size_t(link.from)].z};
  }
  return std::nullopt;
}

std::optional<std::size_t> wpcLocationAt(const WpcFile& file, const OpeningLocation& at) {
  const auto& locations = file.locations;
  for (std::size_t i = 0; i < locations.size(); ++i)
    if (sameLocation(at, locations[i].X, locations[i].Y, locations[i].Z)) return i;
  return std::nullopt;
}

std::string locationText(const OpeningLocation& at) {
  return concat({"(", formatG(at.X), ", ", formatG(at.Y), ", ", formatG(at.Z), ")"});
}

}  // namespace mz

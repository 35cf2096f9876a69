#include "engine/WpcWind.h"

#include <cmath>

#include "engine/Transient.h"
#include "foundation/Formats.h"
#include "model/Project.h"

namespace mz {

namespace {

constexpr double kSameLocation = 0.0015;  // m, in each coordinate

struct Location {
  double X = 0.0, Y = 0.0, Z = 0.0;
};

std::string locationText(const Location& at) {
  return concat({"(", formatG(at.X), ", ", formatG(at.Y), ", ", formatG(at.Z), ")"});
}

// The location of a link's opening, or nothing for a link that does not open to the outdoors or
// whose flow does not depend on the pressures.
std::optional<Location> openingOf(const Project& project, const Network& net, const Link& link) {
  if ((link.from == net.ambient) == (link.to == net.ambient)) return std::nullopt;
  if (link.constant || link.kind == LinkKind::NoFlow) return std::nullopt;
  const Network::Record& record = net.records[std::size_t(link.record)];
  if (record.kind == 0) {
    const AirflowPath* path = project.paths.at(record.number);
    if (!path) return std::nullopt;
    const Level* level = project.levels.find(path->level);
    Location at{path->X, path->Y, (level ? level->refHt : 0.0) + double(path->relHt)};
    if (const AirflowElement* e = project.airflowElements.find(path->element)) {
      if (const auto* d = std::get_if<DoorData>(&e->typeData)) at.Z += 0.5 * d->h;
      if (const auto* d = std::get_if<TwoOpeningData>(&e->typeData)) at.Z += 0.5 * d->h;
    }
    return at;
  }
  if (record.kind == 2) {
    const Junction* j = project.junctions.at(record.number);
    if (!j) return std::nullopt;
    return Location{j->X, j->Y, net.nodes[std::size_t(link.from)].z};
  }
  return std::nullopt;
}

}  // namespace

std::optional<WpcWind> WpcWind::of(EngineLog& log, ErrorReporter& reporter, const Project& project,
                                   const Network& network,
                                   const std::filesystem::path& projectFile) {
  std::filesystem::path file(project.settings.files.wpc);
  if (file.is_relative()) file = (projectFile.parent_path() / file).lexically_normal();
  WpcWind wind;
  wind.fileName_ = file.string();
  std::optional<WpcFile> read = readWpcFile(reporter, file, 3);
  if (!read) {
    log.error(concat({"the WPC file ", wind.fileName_, " could not be read"}));
    return std::nullopt;
  }
  wind.file_ = std::move(*read);
  if (!wind.file_.pressures) {
    log.error(concat({"the WPC file ", wind.fileName_, " holds no wind pressures"}));
    return std::nullopt;
  }
  bool ok = true;
  for (std::size_t k = 0; k < network.links.size(); ++k) {
    const std::optional<Location> at = openingOf(project, network, network.links[k]);
    if (!at) continue;
    std::optional<std::size_t> found;
    const auto& locations = wind.file_.locations;
    for (std::size_t i = 0; i < locations.size() && !found; ++i)
      if (std::fabs(locations[i].X - at->X) < kSameLocation &&
          std::fabs(locations[i].Y - at->Y) < kSameLocation &&
          std::fabs(locations[i].Z - at->Z) < kSameLocation)
        found = i;
    if (!found) {
      log.error(concat({network.linkLabel(int(k)), " at ", locationText(*at),
                        " is not a location of the WPC file ", wind.fileName_}));
      ok = false;
      continue;
    }
    wind.links_.emplace_back(int(k), *found);
  }
  if (!ok) return std::nullopt;
  return wind;
}

bool WpcWind::apply(EngineLog& log, Network& network, int day, std::int32_t time) const {
  const std::optional<RecordSpan> span = recordSpan(file_.records, day, time);
  if (!span) {
    log.error(concat({"the WPC file ", fileName_, " holds no wind pressures for ",
                      formatMonthDay(day), " ", formatTime(time)}));
    return false;
  }
  const auto a = file_.records.values(span->i);
  const auto b = span->u > 0.0 ? file_.records.values(span->i + 1) : a;
  for (const auto& [k, location] : links_) {
    const std::size_t v = 2 + location;
    const double Pw = a[v] + span->u * (b[v] - a[v]);
    Link& link = network.links[std::size_t(k)];
    link.wind = link.from == network.ambient ? Pw : -Pw;
  }
  updateOffsets(network);
  return true;
}

}  // namespace mz

/*
 * Reads the WPC file once while the run is set up and keeps, for each pressure-dependent opening,
 * the index of its file location. At each step it interpolates the wind pressure at each kept
 * location, writes it onto the link, and then recomputes the network's offsets. of() must succeed
 * before apply(), which reads only the links and locations that of() kept.
 */
#include "engine/WpcWind.h"

#include "engine/Transient.h"
#include "engine/WpcOpenings.h"
#include "foundation/Formats.h"
#include "model/Project.h"

namespace mz {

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
    // Only openings whose flow depends on the pressures take the wind.
    const Link& link = network.links[k];
    if (link.constant) continue;
    const std::optional<OpeningLocation> at = openingLocationOf(project, network, link);
    if (!at) continue;
    const std::optional<std::size_t> found = wpcLocationAt(wind.file_, *at);
    // Each missing location is logged and the loop goes on, so a failure lists every unmatched
    // opening before the load gives up.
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
    // A record's values hold two entries before the location pressures, so location 0 is read at
    // index 2.
    const std::size_t v = 2 + location;
    const double Pw = a[v] + span->u * (b[v] - a[v]);
    Link& link = network.links[std::size_t(k)];
    // A link that runs from ambient gets Pw and any other link gets -Pw, so the sign follows the
    // link's direction relative to the outdoors: Pw = 30 gives 30 or -30.
    link.wind = link.from == network.ambient ? Pw : -Pw;
  }
  // Offsets depend on every link's wind, so they are recomputed once, after all the links are set.
  updateOffsets(network);
  return true;
}

}  // namespace mz

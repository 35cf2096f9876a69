/*
 * Builds, once per run, the list of outdoor openings that take concentrations from the WPC file
 * and a map from each project contaminant to a species column of that file. At each step it
 * interpolates the file's records and hands each opening's values to the contaminant balance. of()
 * does all the checking and logs every unmatched opening before it fails. apply() reads only the
 * file_, links_ and speciesOf_ that of() kept, so of() must succeed first.
 */
#include "engine/WpcContaminants.h"

#include <cmath>

#include "engine/Transient.h"
#include "engine/WpcOpenings.h"
#include "foundation/Formats.h"
#include "model/Project.h"

namespace mz {

std::optional<WpcContaminants> WpcContaminants::of(EngineLog& log, ErrorReporter& reporter,
                                                   const Project& project, const Network& network,
                                                   const std::filesystem::path& projectFile) {
  const std::string& name = project.settings.files.wpc;
  if (name.empty() || name == kNoFile) {
    log.error("outdoor concentrations are to come from a WPC file, but the project names none");
    return std::nullopt;
  }
  std::filesystem::path file(name);
  // A relative name is taken from the project's folder, as the desktop program takes it.
  if (file.is_relative()) file = (projectFile.parent_path() / file).lexically_normal();
  WpcContaminants out;
  out.fileName_ = file.string();
  std::optional<WpcFile> read = readWpcFile(reporter, file, 4);
  if (!read) {
    log.error(concat({"the WPC file ", out.fileName_, " could not be read"}));
    return std::nullopt;
  }
  out.file_ = std::move(*read);
  if (!out.file_.contaminants || out.file_.locations.empty()) {
    log.error(concat({"the WPC file ", out.fileName_, " holds no outdoor concentrations"}));
    return std::nullopt;
  }
  // speciesOf_ gets one entry per project contaminant, in the project's order, which is the order
  // in which apply() fills each opening's values. A contaminant whose species is missing or absent
  // from the file gets -1. The inner loop does not stop at a match, so if the file names a species
  // twice the later column is used.
  int matched = 0;
  for (Ref<Species> ref : project.contaminants) {
    const Species* s = project.species.find(ref);
    int column = -1;
    for (std::size_t c = 0; s && c < out.file_.species.size(); ++c)
      if (out.file_.species[c] == s->name) column = int(c);
    out.speciesOf_.push_back(column);
    if (column >= 0) ++matched;
  }
  // Each unmatched opening is logged and the loop goes on, so one failed run names them all.
  bool ok = true;
  for (std::size_t k = 0; k < network.links.size(); ++k) {
    const Link& link = network.links[k];
    const Network::Record& record = network.records[std::size_t(link.record)];
    // An exhaust only ever takes air out.
    if (record.kind == 0)
      if (const AirflowPath* path = project.paths.at(record.number);
          path && (path->flags & PathFlag::AhsExhaust))
        continue;
    const std::optional<OpeningLocation> at = openingLocationOf(project, network, link);
    // A link that is not a path or terminal between a node and ambient has no location and takes
    // no file values.
    if (!at) continue;
    const std::optional<std::size_t> found = wpcLocationAt(out.file_, *at);
    if (!found) {
      log.error(concat({network.linkLabel(int(k)), " at ", locationText(*at),
                        " is not a location of the WPC file ", out.fileName_}));
      ok = false;
      continue;
    }
    out.links_.emplace_back(int(k), *found);
  }
  if (!ok) return std::nullopt;
  const std::string summary =
      concat({std::to_string(matched), " of ", std::to_string(project.nctm()), " contaminants at ",
              std::to_string(out.links_.size()), " openings from the WPC file ", out.fileName_});
  if (matched == 0)
    log.warning(concat(
        {"the WPC file names none of the contaminants: outdoor concentrations of ", summary}));
  else
    log.note(concat({"outdoor concentrations of ", summary,
                     "; the others at the run's ambient concentrations"}));
  return out;
}

bool WpcContaminants::apply(EngineLog& log, ContaminantBalance& balance, int day,
                            std::int32_t time) const {
  const std::optional<RecordSpan> span = recordSpan(file_.concentrations, day, time);
  if (!span) {
    log.error(concat({"the WPC file ", fileName_, " holds no outdoor concentrations for ",
                      formatMonthDay(day), " ", formatTime(time)}));
    return false;
  }
  const auto a = file_.concentrations.values(span->i);
  // The next record is read only when the moment lies strictly between two records, so a moment on
  // the last record never reads past it.
  const auto b = span->u > 0.0 ? file_.concentrations.values(span->i + 1) : a;
  const std::size_t locations = file_.locations.size();
  std::vector<double> values(speciesOf_.size());
  for (const auto& [k, location] : links_) {
    for (std::size_t s = 0; s < speciesOf_.size(); ++s) {
      // NaN marks a contaminant that the file does not name.
      if (speciesOf_[s] < 0) {
        values[s] = std::nan("");
        continue;
      }
      // A record's values are laid out species by species, each a block of one value per location.
      // With 4 locations, species column 2 and location 1, v = 9; with u = 0.25, a[v] = 10 and
      // b[v] = 14, the opening gets 11.
      const std::size_t v = std::size_t(speciesOf_[s]) * locations + location;
      values[s] = a[v] + span->u * (b[v] - a[v]);
    }
    balance.setOpeningAmbient(k, values);
  }
  return true;
}

}  // namespace mz

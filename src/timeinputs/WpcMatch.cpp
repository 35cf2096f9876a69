/*
 * Matches openings to the outdoors against a WPC file's locations by coordinates alone, through
 * sameLocation. unmatchedOpenings checks each listed opening against every file location and logs
 * the ones with no match. unmappedOpenings starts from that result and adds the openings standing
 * at any location that the file's mappingErrors names.
 */
#include "timeinputs/WpcMatch.h"

#include <algorithm>

#include "foundation/Formats.h"
#include "foundation/Heap.h"

namespace mz {

namespace {

// Openings are the same here when kind and number agree; their coordinates are not compared.
bool listed(const std::vector<OpeningLocation>& all, const OpeningLocation& o) {
  return std::any_of(all.begin(), all.end(), [&o](const OpeningLocation& l) {
    return l.kind == o.kind && l.number == o.number;
  });
}

}  // namespace

std::vector<OpeningLocation> unmatchedOpenings(ErrorReporter& reporter,
                                               const std::vector<OpeningLocation>& listed,
                                               const WpcFile& file) {
  std::vector<OpeningLocation> missing;
  for (const OpeningLocation& o : listed) {
    bool found = false;
    // Once found is true, the || skips sameLocation for the remaining locations.
    for (const WpcLocation& l : file.locations) found = found || sameLocation(o, l.X, l.Y, l.Z);
    if (!found) missing.push_back(o);
  }
  if (!missing.empty()) {
    reporter.logText("Paths/Terminals/Junctions not found in WPC file.\n");
    // Lines are numbered from 1 in the order the openings were listed.
    for (std::size_t i = 0; i < missing.size(); ++i) {
      const OpeningLocation& o = missing[i];
      reporter.logText(cformat("%3d : %s %d at (%f %f %f) not in WPC file.\n", int(i + 1),
                               std::string(openingWord(o.kind)).c_str(), o.number, o.X, o.Y, o.Z));
    }
  }
  return missing;
}

std::vector<OpeningLocation> unmappedOpenings(ErrorReporter& reporter,
                                              const std::vector<OpeningLocation>& all,
                                              const WpcFile& file) {
  std::vector<OpeningLocation> unmapped = unmatchedOpenings(reporter, all, file);
  // mappingErrors holds positions into file.locations. An opening that sits at several error
  // locations is still added once, because listed checks kind and number.
  for (std::size_t i : file.mappingErrors) {
    const WpcLocation& l = file.locations[i];
    for (const OpeningLocation& o : all)
      if (sameLocation(o, l.X, l.Y, l.Z) && !listed(unmapped, o)) unmapped.push_back(o);
  }
  return unmapped;
}

}  // namespace mz

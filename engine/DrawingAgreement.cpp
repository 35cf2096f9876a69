/*
 * Checks that the building check left each stored path's number and zones as the project file
 * gives them. storedPaths records every path's id, number and zone numbers before the check.
 * pathsAgreeWithDrawing looks up each id in the checked project and logs an error for each path
 * that differs, then a closing error.
 */
#include "engine/DrawingAgreement.h"

#include <string>

#include "engine/EngineLog.h"
#include "model/Project.h"

namespace mz {

namespace {

std::int32_t zoneNumber(const Project& project, Ref<Zone> zone) {
  return zone.isAmbient() ? -1 : project.zones.numberOf(zone);
}

std::string zoneText(std::int32_t number) {
  // Any number below 1 other than -1 reads as "no zone".
  return number == -1 ? "ambient" : number >= 1 ? "zone " + std::to_string(number) : "no zone";
}

std::string joins(std::int32_t from, std::int32_t to) {
  return concat({zoneText(from), " to ", zoneText(to)});
}

}  // namespace

std::vector<StoredPath> storedPaths(const Project& project) {
  std::vector<StoredPath> paths;
  // Empty slots, for which at gives null, are passed over.
  for (int n = 1; n <= project.paths.count(); ++n)
    if (const AirflowPath* p = project.paths.at(n))
      paths.push_back({p->id, n, zoneNumber(project, p->from), zoneNumber(project, p->to)});
  return paths;
}

bool pathsAgreeWithDrawing(EngineLog& log, const Project& checked,
                           const std::vector<StoredPath>& stored) {
  bool agree = true;
  for (const StoredPath& was : stored) {
    const Ref<AirflowPath> ref{was.id};
    const AirflowPath* path = checked.paths.find(ref);
    // A path no longer found in the checked project is skipped, not reported.
    if (!path) continue;
    const std::int32_t number = checked.paths.numberOf(ref);
    const std::int32_t from = zoneNumber(checked, path->from), to = zoneNumber(checked, path->to);
    if (number == was.number && from == was.from && to == was.to) continue;
    agree = false;
    std::string text = concat({"path ", std::to_string(was.number), ": the project file joins ",
                               joins(was.from, was.to), ", its drawing "});
    // Example: "path 3: the project file joins zone 1 to ambient, its drawing makes it path 4 and
    // joins zone 2 to ambient".
    text += number != was.number ? concat({"makes it path ", std::to_string(number), " and joins "})
                                 : std::string("joins ");
    text += joins(from, to);
    log.error(std::move(text));
  }
  // One closing error follows all the per-path errors.
  if (!agree)
    log.error(
        "the project file's paths do not agree with its drawing, and its results would be shown "
        "against the file's: run it through mulzon run or the desktop program, which check the "
        "building and save the project first");
  return agree;
}

}  // namespace mz

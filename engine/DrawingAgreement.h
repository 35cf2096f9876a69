#pragma once
// The building check gives each path its zones and number from the drawing, and the engine
// runs on those; the export and the plots of the results read them from the project file. A
// file whose stored paths say otherwise (edited by hand, or written by another program) would
// have its results shown against the wrong zones, so the run refuses it, naming each path,
// until a run through mulzon run or the desktop program, which check the building and save the
// project first, has made the file agree with its drawing.

#include <cstdint>
#include <vector>

#include "foundation/Lists.h"

namespace mz {

class EngineLog;
class Project;

// A path as the file gives it: its number and the numbers of its zones (-1 ambient).
struct StoredPath {
  RecordId id = 0;
  std::int32_t number = 0, from = 0, to = 0;
};

std::vector<StoredPath> storedPaths(const Project& project);

// After the building check: false after an error for each path whose number or zones the check
// changed.
bool pathsAgreeWithDrawing(EngineLog& log, const Project& checked,
                           const std::vector<StoredPath>& stored);

}  // namespace mz

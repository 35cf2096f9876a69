#pragma once
// The openings to the outdoors looked up among the locations of a WPC file: the ones it has no
// location for, and the ones at a location the translator could not map.

#include <vector>

#include "timeinputs/WindPressures.h"
#include "timeinputs/WpcFile.h"

namespace mz {

class ErrorReporter;
class Project;

// The openings whose location the WPC file does not hold, logged after "Paths/Terminals/Junctions
// not found in WPC file.".
std::vector<OpeningLocation> unmatchedOpenings(ErrorReporter& reporter,
                                               const std::vector<OpeningLocation>& listed,
                                               const WpcFile& file);

// Those openings, then the ones at a location the file holds with a mapping error (a file read
// with WpcMapping::Highlight), each once.
std::vector<OpeningLocation> unmappedOpenings(ErrorReporter& reporter,
                                              const std::vector<OpeningLocation>& listed,
                                              const WpcFile& file);

}  // namespace mz

#pragma once
// Where the links of a network open to the outdoors, and which location of a WPC file each
// opening is: a path's location is its X and Y and its height on the level (the middle of a
// door's opening), a terminal's that of its junction; locations match within 1.5 mm in each
// coordinate. The wind pressures and the outdoor concentrations of a WPC file both reach the
// openings through these.

#include <cstddef>
#include <optional>
#include <string>

#include "engine/Network.h"
#include "timeinputs/WindPressures.h"
#include "timeinputs/WpcFile.h"

namespace mz {

class Project;

// The location of a link that joins a node to the outdoors through a path or a terminal (the
// location the desktop program lists for that opening), or nothing for any other link. Whether the
// flow of the link depends on pressures is the caller's concern.
std::optional<OpeningLocation> openingLocationOf(const Project& project, const Network& network,
                                                 const Link& link);

// The index of the file's location at `at`, or nothing.
std::optional<std::size_t> wpcLocationAt(const WpcFile& file, const OpeningLocation& at);

// "(X, Y, Z)" for messages.
std::string locationText(const OpeningLocation& at);

}  // namespace mz

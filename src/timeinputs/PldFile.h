#pragma once
// The path location data file (PLD) that the external translator takes to make a WPC file from
// an EWC file: the project's openings to the outdoors at their unique locations, with the WPC
// settings, the site and the contaminants to map.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "timeinputs/WindPressures.h"

namespace mz {

class ErrorReporter;
class Project;

struct PldList {
  std::vector<OpeningLocation> locations;  // unique, in path then terminal order
  int duplicates = 0;
};

inline constexpr std::string_view kPldListFailed =
    "PLD list creation failed. X,Y coordinates of all envelope paths and terminals must not be "
    "0,0.";

// The list, logged as it is made ("Creating PLDlist:" ... "  end PLDlist"); duplicates are named
// in the log when `echo` is on. Nothing, after the ERROR kPldListFailed, when an opening lies at
// X = Y = 0.
std::optional<PldList> makePldList(ErrorReporter& reporter, const Project& project, bool echo);

// The file's text for the project's WPC settings.
std::string pldText(const Project& project, const PldList& list);

// The project's name with ".pld" in the project's folder.
std::filesystem::path pldPath(const Project& project);

}  // namespace mz

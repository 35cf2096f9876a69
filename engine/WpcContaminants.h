#pragma once
// Outdoor concentrations from a WPC file in a transient or cyclic contaminant run: every link
// through which outdoor air can come in (a path or terminal to the outdoors, an air handling
// system's outdoor-air intake) takes, at each step, the file's concentrations at its location
// for the contaminants the file names; the others keep the run's ambient concentrations. The
// openings match the file's locations as the WPC wind pressures do (engine/WpcOpenings.h), and
// between two records the concentrations change linearly in time.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Contaminants.h"
#include "engine/Network.h"
#include "timeinputs/WpcFile.h"

namespace mz {

class Project;

class WpcContaminants {
 public:
  // Nothing, after an error, when the project names no WPC file, the file cannot be read,
  // holds no species values, or lacks the location of an opening (each missing one named).
  static std::optional<WpcContaminants> of(EngineLog& log, ErrorReporter& reporter,
                                           const Project& project, const Network& network,
                                           const std::filesystem::path& projectFile);

  // Gives the balance the concentrations of every opening at day of year `day`, `time`; false,
  // after an error naming the file and the moment, when the file holds no record then.
  bool apply(EngineLog& log, ContaminantBalance& balance, int day, std::int32_t time) const;

  std::size_t openings() const { return links_.size(); }

 private:
  WpcFile file_;
  std::string fileName_;
  std::vector<std::pair<int, std::size_t>> links_;  // link, location
  std::vector<int> speciesOf_;  // per contaminant: its species in the file, or -1
};

}  // namespace mz

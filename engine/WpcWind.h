#pragma once
// Wind pressures from a WPC file in a transient run: every opening to the outdoors whose flow
// depends on the pressures (a flow path to ambient, or a terminal opening to ambient) takes, at
// each step, the file's wind pressure at its location, in place of its profile's. A path's location
// is its X and Y and its height on the level (the middle of a door's opening), a terminal's that of
// its junction; locations match within 1.5 mm in each coordinate. Between two records the pressures
// change linearly in time.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Network.h"
#include "timeinputs/WpcFile.h"

namespace mz {

class Project;

class WpcWind {
 public:
  // Nothing, after an error, when the file cannot be read, holds no wind pressures, or lacks
  // the location of an opening (each missing one named with its location).
  static std::optional<WpcWind> of(EngineLog& log, ErrorReporter& reporter, const Project& project,
                                   const Network& network,
                                   const std::filesystem::path& projectFile);

  // Sets the wind pressure of every opening at day of year `day`, `time`; false, after an error
  // naming the file and the moment, when the file holds no record then.
  bool apply(EngineLog& log, Network& network, int day, std::int32_t time) const;

  std::size_t openings() const { return links_.size(); }

 private:
  WpcFile file_;
  std::string fileName_;
  std::vector<std::pair<int, std::size_t>> links_;  // link, location
};

}  // namespace mz

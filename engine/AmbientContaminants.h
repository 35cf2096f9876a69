#pragma once
// The outdoor concentrations of a run: each species' default, or in a transient or cyclic run
// the contaminant file's record of the moment (linear between two records) for the species the
// file names.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineLog.h"
#include "timeinputs/ValueFile.h"

namespace mz {

class Project;

class AmbientContaminants {
 public:
  // `fromFile`: whether the run takes the contaminant file the project names. Nothing, after an
  // error, when that file cannot be read.
  static std::optional<AmbientContaminants> of(EngineLog& log, ErrorReporter& reporter,
                                               const Project& project,
                                               const std::filesystem::path& projectFile,
                                               bool fromFile);
  // The concentrations at day of year `day` and `time`; nothing, after an error naming the file
  // and the moment, when the file holds no record then.
  std::optional<std::vector<double>> at(EngineLog& log, int day, std::int32_t time) const;
  const std::vector<double>& defaults() const { return defaults_; }

 private:
  std::vector<double> defaults_;
  std::optional<ValueFile> file_;
  std::string fileName_;
  std::vector<int> columnOf_;  // per contaminant: its column in the file, or -1
};

}  // namespace mz

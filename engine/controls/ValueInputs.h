#pragma once
// The continuous and discrete values files that cvf and dvf nodes read: each node's column,
// checked at load to exist over the whole run, and its value at a moment (a continuous value
// linear between the records around it, a discrete one held from the record at or before it).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/controls/ControlNetwork.h"
#include "timeinputs/ValueFile.h"

namespace mz {
class ErrorReporter;
class Project;
}  // namespace mz

namespace mz::controls {

// The moments a run reads: from `firstDay` at `firstTime` to the end of `lastDay` (days of the
// year; the run may cross the year end).
struct RunDays {
  int firstDay = 1;
  std::int32_t firstTime = 0;
  int lastDay = 1;
};

class ValueInputs {
 public:
  // Reads the files the network's cvf and dvf nodes need (none when no node reads one). Nothing,
  // after an error naming each node, when a node's name is not in its file, the project names no
  // such file, the file cannot be read, or it does not cover `days`.
  static std::optional<ValueInputs> of(EngineLog& log, ErrorReporter& reporter,
                                       const Project& project, const ControlNetwork& network,
                                       const std::filesystem::path& projectFile,
                                       const RunDays& days);

  // Sets the value of each cvf and dvf node (by node index) at day of year `day` and `time`.
  void read(int day, std::int32_t time, std::span<double> outside) const;

 private:
  struct Reader {
    int node = 0;
    bool continuous = true;
    std::size_t column = 0;
  };
  std::optional<ValueFile> continuous_, discrete_;
  std::vector<Reader> readers_;
};

}  // namespace mz::controls

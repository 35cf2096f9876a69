#pragma once
// The controls log PROJECT.log: the values of the report nodes at each output time, a text table
// (tab-separated, one row per output time) written beside the results only on success.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/controls/ControlNetwork.h"

namespace mz {
class DiskWriter;
class ErrorReporter;
}  // namespace mz

namespace mz::controls {

class ControlLog {
 public:
  ControlLog(const std::filesystem::path& projectFile, std::vector<ReportColumn> columns);
  // The row of an output time with the node outputs `y`: each report node's (x - offset) * gain.
  void row(int day, std::int32_t time, std::span<const double> y);
  const std::string& text() const { return text_; }
  // Replaces PROJECT.log beside the project; false after a report naming the file.
  bool write(ErrorReporter& reporter, DiskWriter& disk) const;

  static std::filesystem::path pathOf(std::filesystem::path projectFile);

 private:
  std::filesystem::path target_;
  std::vector<ReportColumn> columns_;
  std::string text_;
};

}  // namespace mz::controls

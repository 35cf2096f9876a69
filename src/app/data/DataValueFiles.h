#pragma once
// Data > Controls > Continuous Values File and Discrete Values File: the file whose named values
// drive the control nodes, chosen or cleared, with what its header says (description, first and
// last day, the names). A file is taken only when its header is read; OK stores the choice and
// what is kept of the header.

#include <string>
#include <string_view>

#include "model/Settings.h"
#include "sheets/Sheet.h"
#include "timeinputs/DataFiles.h"

namespace mz {

class Project;

namespace value_file_sheet {
inline constexpr std::string_view kClearing =
    "Clearing the existing file may\n require fixing some control nodes";
inline constexpr std::string_view kReplacing =
    "Replacing the existing file may\n require fixing some control nodes";
}  // namespace value_file_sheet

// The caption of the kind's dialog: "Continuous Values File" or "Discrete Values File".
std::string_view valueFileCaption(DataFileKind kind);

class ValueFileSheet final : public Sheet {
 public:
  // `kind` is ContinuousValues or DiscreteValues.
  ValueFileSheet(ErrorReporter& reporter, Project& project, DataFileKind kind);

  const std::string& path() const { return path_; }
  const ValueFileData& data() const { return data_; }

 private:
  bool commit() override;
  // Takes a file whose header reads; false keeps the previous one.
  bool choose(const std::string& path);
  bool clear();

  Project& project_;
  DataFileKind kind_;
  std::string path_;
  ValueFileData data_;
};

}  // namespace mz

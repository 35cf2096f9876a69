#pragma once
// Weather > Create WPC File: the WPC file to make, the EWC file it is made from and the
// translator program that makes it (kept in the configuration), what the file is to hold, and
// "Generate PLD File", which writes only the path location file the translator reads. OK makes
// the file; a failure keeps the dialog open and leaves the project's WPC path and flags as they
// were.

#include <string>
#include <vector>

#include "model/Settings.h"
#include "sheets/Sheet.h"
#include "simulation/WpcCreate.h"

namespace mz {

class EnginePort;
class Project;

class WpcCreateSheet final : public Sheet {
 public:
  // `translator` is the configuration's translator path; it takes the one a made file used.
  WpcCreateSheet(ErrorReporter& reporter, Project& project, EnginePort& port,
                 std::string& translator);

  // The openings the new file does not hold (after OK).
  const std::vector<OpeningLocation>& unmatched() const { return unmatched_; }

 private:
  bool commit() override;
  bool generatePld();

  Project& project_;
  EnginePort& port_;
  std::string& translator_;
  CreateWpcRequest request_;
  std::string description_;
  std::vector<OpeningLocation> unmatched_;
};

}  // namespace mz

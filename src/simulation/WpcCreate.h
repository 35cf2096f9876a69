#pragma once
// "Create WPC File" and "Generate PLD File": the path location file written for the project's
// openings, the external translator run on it with an argument vector, and the new WPC file read
// back and its locations checked against the openings.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "timeinputs/WindPressures.h"
#include "timeinputs/WpcFile.h"
#include "timeinputs/WpcMatch.h"

namespace mz {

class EnginePort;
class ErrorReporter;
class Project;
struct PldList;

inline constexpr std::string_view kNeedThreeInputs =
    "Cannot create new WPC file.  Three inputs are needed: the WPC file, the EWC file, and the "
    "EWC to WPC program.";
inline constexpr std::string_view kNeedPressuresOrContaminants =
    "Cannot create new WPC file.  At least one of wind pressures or contaminants must be "
    "selected to be included in the WPC file.";
inline constexpr std::string_view kNoOpeningsForWpc =
    "Cannot create new WPC file.  No paths or termianls are present in the project.";
inline constexpr std::string_view kNoOpeningsForPld =
    "Cannot create PLD file.  No paths or termianls are present in the project.";
inline constexpr std::string_view kNoProperWpc = "A proper WPC file could not be created.";
inline constexpr std::string_view kLocationDiscrepancies =
    "There are path location discrepancies between the project and the new WPC.";
inline constexpr std::string_view kBuildingCheckWillSay =
    "The MulzonW Building Check will specify those problems when trying to run a simulation.";

// Makes the PLD list and writes the file beside the project ("Created new PLD file"); nothing
// after the reason when there are no openings, the list fails or the file cannot be written.
std::optional<std::filesystem::path> generatePldFile(ErrorReporter& reporter, Project& project,
                                                     bool echo);

// Runs the translator on the PLD file: `"program" "pld"` as an argument vector, waited for
// without a time limit. Exit status 0 or 1 made the file ("Created new WPC file"); otherwise bit 0
// reports flow path and bit 1 species mapping errors, then "Failed to create new WPC file"; a
// translator that could not be started "Could not begin to make WPC file".
bool runTranslator(ErrorReporter& reporter, EnginePort& port, const std::filesystem::path& program,
                   const std::filesystem::path& pld);

struct CreateWpcRequest {
  std::string wpc, ewc, translator;
  bool pressures = true, contaminants = false;
};
// The whole of "Create WPC File". On success the project takes the new path and the flags of the
// new file; on failure both the previous path and the previous flags are kept. The openings the
// file does not hold are returned in `unmatched` (the caller marks them).
bool createWpcFile(ErrorReporter& reporter, Project& project, EnginePort& port,
                   const CreateWpcRequest& request, std::vector<OpeningLocation>* unmatched,
                   bool echo = false);

}  // namespace mz

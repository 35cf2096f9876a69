#pragma once
// "Create TRNSYS Input File": the project's airflow network as the ".air" file that the TRNSYS
// building simulation reads to solve it inside a coupled thermal simulation. The file holds the
// solver settings, the wind pressure profiles, the powerlaw elements, the zones and the paths,
// the zone-to-zone flows the coupled program may ask for and, for the person wiring the two
// programs together, the numbered list of inputs it must supply and outputs it can read. Only
// powerlaw elements, two-opening doors, constant mass flow fans and simple-AHS supply and return
// points can be written; any other path is reported and left out.

#include <filesystem>
#include <string>
#include <string_view>

namespace mz {

class DiskWriter;
class ErrorReporter;
class Project;

namespace trnsysmsg {
inline constexpr std::string_view kNoProjectName = "Project name must be defined.";
inline constexpr std::string_view kNoLevelName = "Building level must be defined (F8)";
inline constexpr std::string_view kInvalidElement = "Invalid flow element in path ";
}  // namespace trnsysmsg

// PROJECT.air beside the project file.
std::filesystem::path trnsysFilePath(const Project& project);

// The project needs a name and its current level one; false after the report.
bool trnsysReady(ErrorReporter& reporter, const Project& project);

// The text of the file, ending with the `target` path it is written to. Each path that cannot
// be written is reported (an ERROR naming the path) and left out; the rest is complete.
std::string trnsysText(ErrorReporter& reporter, const Project& project,
                       const std::filesystem::path& target);

// The checks of trnsysReady, then the text written through a fresh file that replaces `target`
// only when complete, with the progress in the status bar. True when the file was written.
bool writeTrnsysFile(ErrorReporter& reporter, const Project& project,
                     const std::filesystem::path& target, DiskWriter& disk);

}  // namespace mz

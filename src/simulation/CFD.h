#pragma once
// Coupling zones with a CFD program: the rules a building must keep before a coupled run, the
// boundary condition each element allows on a path into a CFD zone, and the coupling file
// ("CPL0") that the CFD side writes for each CFD zone, checked against the project so that both
// programs name the same paths and sources.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace mz {

class ErrorReporter;
class Project;
class ProblemList;
struct Zone;

namespace cfdmsg {
inline constexpr std::string_view kAdjacentZones =
    "Adjacent CFD Zones are not allowed.  Two adjacent CFD zones are connected by this path.";
inline constexpr std::string_view kDuctsInZone = "Ducts are not allowed in CFD zones.";
inline constexpr std::string_view kPathWithoutId =
    "Path connected to a CFD zone does not have an ID.";
inline constexpr std::string_view kSourceWithoutId =
    "A Source/Sink inside of a CFD zone does not have a CFD ID.";
inline constexpr std::string_view kSourceNotConstant =
    "Only constant coefficient sources are allowed inside of a CFD zone.";
inline constexpr std::string_view kQuadratic =
    "Quadratic Model airflow elements cannot be used for CFD interface paths.";
inline constexpr std::string_view kTwoWay =
    "Two way airflow elements cannot be used for CFD interface paths.";
inline constexpr std::string_view kPerformanceFan =
    "Performance Curve fans cannot be used for CFD interface paths.";
inline constexpr std::string_view kSpline =
    "Cubic Spline airflow elements cannot be used for CFD interface paths.";
inline constexpr std::string_view kSuper =
    "Super airflow elements cannot be used for CFD interface paths.";
inline constexpr std::string_view kPathIdUsed =
    "The CFD Path ID given is already used by another path.";
inline constexpr std::string_view kZoneIdBlank = "The CFD Zone ID cannot be blank for a CFD zone.";
inline constexpr std::string_view kZoneIdUsed =
    "The CFD Zone ID given is already used by another zone.";
inline constexpr std::string_view kSourceIdUsed =
    "The CFD ID given is already used by another Source/sink.";
inline constexpr std::string_view kCannotOpen = "Unable to open the CPL0 file:";
inline constexpr std::string_view kBadHeader = "Invalid header in the CPL0 file:";
inline constexpr std::string_view kCutShort = "The CPL0 file is cut short or damaged:";
}  // namespace cfdmsg

// The coupling methods (the run control's ctype).
inline constexpr std::int16_t kCouplingOff = 0;
inline constexpr std::int16_t kCouplingOneWay = 1;  // "MULZON -> CFD"

// The boundary condition handed to the CFD side at a path (the first value beside its CFD id).
enum class CfdBoundary : std::int16_t { MassFlowRate = 0, Pressure = 1 };

// What an airflow element of `type` allows on a path into a CFD zone when the CFD side answers
// back: the boundary condition it imposes, or why it cannot be used.
struct CfdInterfaceRule {
  std::optional<CfdBoundary> boundary;
  std::string_view refusal;
};
CfdInterfaceRule cfdInterfaceRule(std::int16_t elementType);

// The coupling rules, in order, stopping after the first that finds anything: no path joins two
// CFD zones, no duct junction or terminal lies in one, every path into one has a CFD id, every
// source in one has a CFD id and a constant coefficient element. When they pass and the CFD
// side answers back (ctype 2 or more), the interface paths' elements (checkCfdInterfacePaths).
// Each violation is a problem at the item's cell; true when any was found.
bool checkCfdBuilding(Project& project, ProblemList& problems);

// Every path with a CFD id takes the boundary condition its element imposes; with `problems`
// given, each element that cannot be used is a problem at the path's cell. True when any could
// not be used.
bool checkCfdInterfacePaths(Project& project, ProblemList* problems);

// PROJECT_ZONEID.cpl0 beside the project file.
std::filesystem::path couplingFilePath(const Project& project, const Zone& zone);

// Whether the coupling file holds the header "CPL0file MulzonW 3.0" and only path and
// source/sink CFD ids that the project has. Each failure is an ERROR naming the file.
bool checkCouplingFile(ErrorReporter& reporter, const Project& project,
                       const std::filesystem::path& path);

// checkCouplingFile for every CFD zone in zone order; true when all match.
bool checkCouplingFiles(ErrorReporter& reporter, const Project& project);

}  // namespace mz

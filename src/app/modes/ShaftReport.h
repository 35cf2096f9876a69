#pragma once
// The shaft report: a vertical shaft (a zone icon repeated on the levels above and below at the
// same cell) chosen by three clicks, and a small text chart of it at the shown time step: for
// each level, the pressure drop and the net flow through two paths of the shaft wall (taken at
// the cells of the two clicked flow icons), with the zones on their far sides.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Lists.h"
#include "sketchpad/SketchLayers.h"

namespace mz {

class ErrorReporter;
class Project;
class Resultsw;
struct Level;

inline constexpr const char* kShaftSteps =
    "1. Left-click on the shaft zone icon.\n2. Left-click on first path icon.\n3. Left-click on "
    "second path icon.\n\nNOTE: Esc or Right-click to cancel during steps 1 and 2\n or to "
    "select no path during step 3.";
inline constexpr const char* kShaftStepsTitle = "Steps to Creating a Shaft Report\n";
// Border and level separator lines of the report.
inline constexpr const char* kShaftBorder =
    "                    +---------------------------+                 ";
inline constexpr const char* kShaftSeparator =
    "                    |------               ------|                 ";
inline constexpr const char* kShaftColumns =
    " Level / Zone            Press. Drop      Airflow Rate                                 "
    "Press. Drop    Airflow Rate           Zone";

enum class ShaftStep { Idle = -1, Finished = 0, ShaftZone = 1, FirstPath = 2, SecondPath = 3 };

struct Shaft {
  CellPos cell{0, 0};  // the shaft zone's icon
  std::optional<CellPos> first, second;
  Ref<Level> level;  // the level it was chosen on
  // Every level the shaft passes through, from the top down (known once the selection ended).
  std::vector<Ref<Level>> levels;
};

// The three clicks. Each click is on the shown level; a click that does not fit its step
// changes nothing and the caller beeps.
class ShaftSelection {
 public:
  ShaftStep step() const { return step_; }
  bool selecting() const { return int(step_) > 0; }
  // Clears the shaft and waits for the zone.
  void start();
  // False when the cell does not fit the step; the step moves on otherwise, and ends
  // (Finished) with the shaft's extent found after the second path.
  bool click(const Project& project, const Level& shown, CellPos cell);
  // Esc or a right click: steps 1 and 2 are cancelled (Idle, false); step 3 ends without a
  // second path (Finished, true).
  bool escape(const Project& project);
  const Shaft& shaft() const { return shaft_; }

 private:
  void finish(const Project& project);

  ShaftStep step_ = ShaftStep::Idle;
  Shaft shaft_;
};

// The zone number of the zone or phantom icon at a cell of a level; 0 where there is none.
int shaftZoneAt(const Level& level, CellPos cell);

// The display units of the report: a mass flow unit index (kg/s .. kg/h) and the unit system of
// pressure differences (0 Pa, 1 in. H2O).
struct ShaftUnits {
  int flow = 0;
  int pressure = 0;
};

// 2 x levels + 1 lines at the reader's current time step. A path record that cannot be read
// stops the building after its report; the lines built so far are returned.
std::vector<std::string> buildShaftReport(ErrorReporter& reporter, const Project& project,
                                          Resultsw& reader, const Shaft& shaft, ShaftUnits units);

// The text of the saved report: the project's name, the heading with the units, the lines.
std::string shaftReportText(std::string_view projectName, const std::vector<std::string>& lines,
                            ShaftUnits units);
// Writes it through a fresh file renamed over the target; false after an ERROR.
bool saveShaftReport(ErrorReporter& reporter, const std::filesystem::path& path,
                     std::string_view projectName, const std::vector<std::string>& lines,
                     ShaftUnits units);

}  // namespace mz

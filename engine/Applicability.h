#pragma once
// The run-control methods as they apply to a run. The sheet keeps the values of a parameter group
// that does not apply to the chosen methods (it only disables them), so a project can hold, say,
// the short time step method with no contaminant simulation. The engine decides what applies by
// the same rules: a parameter that does not apply is ignored, with one note saying why; only a
// method that applies and is not built is refused.

#include <string>
#include <vector>

namespace mz {

class Project;

struct MethodStates {
  bool shortTimeStep = false;         // sim_sts with transient or cyclic contaminants
  bool oneDimensionalZones = false;   // a zone with an axis, sim_1dz and the short time step
  bool oneDimensionalDucts = false;   // sim_1dd and the short time step
  bool junctionTemperatures = false;  // sim_vjt, junctions and the short time step
  bool wpcTrigger = false;  // "Only allow WPC and DVF files to trigger airflow calculations"
  bool restart = false;
  // The parameters set that do not apply, each with what happens instead.
  std::vector<std::string> ignored;

  static MethodStates of(const Project& project);
};

}  // namespace mz

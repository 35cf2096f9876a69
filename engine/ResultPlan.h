#pragma once
// Which result files beside the results file a run writes: those whose output flag is set and
// whose parameter group applies to the run's methods (the same four masks by which the run
// control's sheet enables the flags). A flag set where its group does not apply is kept in the
// project, noted once and ignored.

#include <string>
#include <vector>

namespace mz {

class Project;
struct RunControl;

// The parameter groups that apply to a run control, with or without contaminants, as bits.
unsigned applicableGroups(const RunControl& rc, bool hasContaminants);

struct ResultPlan {
  bool achDetailed = false, achBoxWhisker = false;
  bool standardDensity = false;  // air change rates at the standard density
  bool ageDetailed = false, ageBoxWhisker = false;
  bool concentrationBoxWhisker = false;
  bool contaminantSummary = false;  // whenever contaminants are simulated
  bool exposureDetailed = false, exposureBoxWhisker = false;
  // The flags set that do not apply, each as the note says.
  std::vector<std::string> ignored;

  bool airChange() const { return achDetailed || achBoxWhisker; }
  bool ages() const { return ageDetailed || ageBoxWhisker; }
  bool exposures() const { return exposureDetailed || exposureBoxWhisker; }
  bool any() const {
    return airChange() || ages() || concentrationBoxWhisker || contaminantSummary || exposures();
  }

  static ResultPlan of(const Project& project);
};

// The extensions of the files a plan may write, for clearing those a run did not write.
inline constexpr const char* kPlannedExtensions[] = {".ach", ".age", ".cbw", ".csm", ".ebw"};

}  // namespace mz

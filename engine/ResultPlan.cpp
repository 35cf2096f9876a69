/*
 * Decides, from the run control's output flags and its airflow and contaminant methods, which
 * extra result files a run writes. It collects a note for each set flag that cannot apply.
 */
#include "engine/ResultPlan.h"

#include <array>

#include "model/Project.h"

namespace mz {

namespace {

// One mask per airflow method, indexed by sim_af, and one per contaminant method, indexed by
// sim_mf. The named constants below are single group bits tested against their combination.
constexpr std::array<unsigned, 5> kAirflowMasks = {0x1D6F, 0x0FEF, 0x000C, 0x0018, 0x200C};
constexpr std::array<unsigned, 4> kContaminantMasks = {0x3650, 0x36FD, 0x3FFD, 0x3FFF};
constexpr unsigned kDetailedConcentrations = 0x0020, kDetailedAirflow = 0x0040,
                   kTransientAirflow = 0x0200, kContaminantMethod = 0x0400,
                   kTransientContaminants = 0x0800;

template <std::size_t N>
unsigned pick(const std::array<unsigned, N>& table, int index) {
  // An index outside the table gives 0, so no group applies; sim_af 7 against five entries is one
  // such case.
  return index >= 0 && std::size_t(index) < N ? table[std::size_t(index)] : 0u;
}

}  // namespace

unsigned applicableGroups(const RunControl& rc, bool hasContaminants) {
  // A group bit survives only if the airflow mask, the contaminant mask and the masks chosen by
  // hasContaminants and sim_sts all keep it.
  return pick(kAirflowMasks, rc.sim_af) & pick(kContaminantMasks, rc.sim_mf) &
         (hasContaminants ? 0x3FFFu : 0x22D0u) & (rc.sim_sts ? 0x3FF1u : 0x3FFEu);
}

ResultPlan ResultPlan::of(const Project& project) {
  const RunControl& rc = project.settings.runControl;
  const bool contaminants = project.nctm() > 0;
  const bool occupants = project.exposures.count() > 0;
  const unsigned groups = applicableGroups(rc, contaminants);
  ResultPlan plan;
  auto flag = [&](std::size_t i, bool applies, const char* what, const char* when) {
    // An unset flag gives false with no note. A set flag whose group does not apply is noted and
    // gives false.
    if (rc.outputFlags[i] == 0) return false;
    if (!applies)
      plan.ignored.push_back(std::string(what) + " is not written: it applies only to " + when);
    return applies;
  };
  const bool airflow = groups & kDetailedAirflow, transient = groups & kTransientAirflow;
  const bool concentrations = groups & kDetailedConcentrations;
  const bool dynamics = groups & kTransientContaminants;
  // Unlike the others, flag 0, when set where it does not apply, is dropped without a note.
  plan.standardDensity = airflow && rc.outputFlags[0] != 0;
  plan.achDetailed =
      flag(1, airflow, "the building air change rate (.ach)", "steady and transient airflow");
  plan.achBoxWhisker =
      flag(2, transient, "the box-whisker data of the air change rate (.ach)", "transient airflow");
  plan.concentrationBoxWhisker =
      flag(3, dynamics, "the box-whisker data of the concentrations (.cbw)",
           "transient and cyclic contaminant runs with contaminants");
  plan.exposureDetailed = flag(4, concentrations && occupants, "the occupant exposures (.ebw)",
                               "contaminant runs with contaminants and occupants");
  plan.exposureBoxWhisker =
      flag(5, dynamics && occupants, "the box-whisker data of the exposures (.ebw)",
           "transient and cyclic contaminant runs with contaminants and occupants");
  plan.ageDetailed = flag(6, airflow, "the ages of air (.age)", "steady and transient airflow");
  plan.ageBoxWhisker =
      flag(7, transient, "the box-whisker data of the ages of air (.age)", "transient airflow");
  // Needs no flag of its own: it is written whenever its group applies and contaminants are
  // simulated.
  plan.contaminantSummary = (groups & kContaminantMethod) && rc.sim_mf > 0 && contaminants;
  return plan;
}

}  // namespace mz

/*
 * Decides which run-control methods take effect for a project and gathers a note for each setting
 * that does not. The short time step is decided first, because the one-dimensional zone and duct
 * options, junction temperatures and the short-step result files depend on it. The WPC trigger and
 * the restart depend instead on the date entry giving a period. Each flag is true only when all
 * its conditions hold, and a parameter that is set while its flag stays false adds a note to
 * `ignored`.
 */
#include "engine/Applicability.h"

#include "engine/EngineLog.h"
#include "model/Project.h"
#include "simulation/RnCtlDlg.h"

namespace mz {

namespace {

// The further output flags of the short time step's result files, and the trigger flag.
constexpr std::size_t kShortStepFiles[] = {8 + 1, 8 + 2, 8 + 3};
// These names line up, entry by entry, with kShortStepFiles.
constexpr const char* kShortStepFileNames[] = {".RZF", ".RZM", ".RZ1"};
constexpr std::size_t kWpcTriggerFlag = 8 + 20;

}  // namespace

MethodStates MethodStates::of(const Project& project) {
  const RunControl& rc = project.settings.runControl;
  MethodStates m;
  // As the note below says, sim_af 0 or 1 is steady or transient airflow, and sim_mf 2 or 3 is
  // transient or cyclic contaminants; ctype 0 is no CFD coupling.
  const bool airflow = rc.sim_af == 0 || rc.sim_af == 1;
  const bool dynamics = rc.sim_mf == 2 || rc.sim_mf == 3;
  m.shortTimeStep = rc.sim_sts != 0 && airflow && dynamics && project.nctm() > 0 && rc.ctype == 0;
  // Empty when the short time step applies, so the notes built with it then carry no reason
  // suffix.
  const char* withoutSts = m.shortTimeStep ? "" : " without the short time step method";
  if (rc.sim_sts != 0 && !m.shortTimeStep)
    m.ignored.emplace_back(
        "the short time step method has no effect: it applies only to transient and cyclic "
        "contaminants, with contaminants, steady or transient airflow and no CFD coupling");

  std::string flat;
  int flatCount = 0;
  for (int n = 1; n <= project.zones.count(); ++n) {
    const Zone* z = project.zones.at(n);
    // Only zones with an axis from 1 to 4 are one-dimensional; missing zones and other axes are
    // skipped.
    if (!z || z->axis < 1 || z->axis > 4) continue;
    // With the short time step and sim_1dz, the zone runs one-dimensional and is left out of the
    // list; otherwise it joins the zones noted as run well-mixed.
    if (m.shortTimeStep && rc.sim_1dz != 0) {
      m.oneDimensionalZones = true;
      continue;
    }
    if (flatCount++ > 0) flat += ", ";
    flat += concat({"zone ", std::to_string(n), " (", z->name, ")"});
  }
  if (flatCount > 0) {
    std::string note = "one-dimensional zones run as well-mixed zones";
    // The reason differs: the short time step applies but the zone option is off, or there is no
    // short time step.
    note += m.shortTimeStep ? " (the one-dimensional zone option is off)" : withoutSts;
    note += ": ";
    note += flat;
    m.ignored.push_back(std::move(note));
  }
  m.oneDimensionalDucts = m.shortTimeStep && rc.sim_1dd != 0;
  if (rc.sim_1dd != 0 && !m.oneDimensionalDucts)
    m.ignored.push_back(concat({"one-dimensional ducts have no effect", withoutSts}));
  // This also needs at least one junction, so when the short time step applies the note blames the
  // missing junctions instead.
  m.junctionTemperatures = m.shortTimeStep && rc.sim_vjt != 0 && project.junctions.count() > 0;
  if (rc.sim_vjt != 0 && !m.junctionTemperatures)
    m.ignored.push_back(concat({"variable junction temperatures have no effect",
                                m.shortTimeStep ? " (the project has no junctions)" : withoutSts}));
  for (std::size_t i = 0; i < std::size(kShortStepFiles); ++i)
    if (rc.outputFlags[kShortStepFiles[i]] != 0 && !m.shortTimeStep)
      m.ignored.push_back(
          concat({"the ", kShortStepFileNames[i], " file is not written", withoutSts}));

  const int mode = dateEntryMode(rc);
  const bool period = mode == 2 || mode == 3;
  const std::string& wpc = project.settings.files.wpc;
  const bool wpcNamed = !wpc.empty() && wpc != kNoFile;
  // The trigger needs a period of dates, a named WPC file and sim_af 1, which the note calls
  // transient airflow.
  m.wpcTrigger = rc.outputFlags[kWpcTriggerFlag] != 0 && period && wpcNamed && rc.sim_af == 1;
  if (rc.outputFlags[kWpcTriggerFlag] != 0 && !m.wpcTrigger)
    m.ignored.emplace_back(
        "\"Only allow WPC and DVF files to trigger airflow calculations\" has no effect: it "
        "applies only to transient airflow with a WPC file");
  // A restart needs a period and either some airflow setting other than 0 or sim_mf of 2 or more.
  m.restart = rc.restart != 0 && period && (rc.sim_af != 0 || rc.sim_mf >= 2);
  if (rc.restart != 0 && !m.restart)
    m.ignored.emplace_back(
        "the restart file is not used: a restart applies only to runs through a period of "
        "time (transient airflow, or transient or cyclic contaminants)");
  // The CFD page's restart of the coupling belongs to a coupled run only.
  if (rc.var != 0 && rc.ctype == 0)
    m.ignored.emplace_back("\"Restart Coupling\" has no effect without CFD coupling");
  return m;
}

}  // namespace mz

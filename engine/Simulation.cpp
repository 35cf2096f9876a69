/*
 * Runs one project file from reading to results. runProjectFile takes the project's run lock and
 * reads the file. It refuses the project on a failed building check, paths that disagree with the
 * drawing, a refused feature or a run control that breaks a rule. It then lays out the results and
 * either hands the run to runTransient for transient airflow, or solves one steady or design
 * airflow, optionally balances ducts, and runs steady, transient or cyclic contaminants over that
 * held airflow. In both paths writeChecked writes the results file, and its callback builds,
 * records and logs the block of each output time. A failing stage returns Failed at once, and a
 * stop request is checked between stages and inside the writing.
 */
#include "engine/Simulation.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <utility>

#include "engine/AirflowSolver.h"
#include "engine/Applicability.h"
#include "engine/BalanceFile.h"
#include "engine/ContaminantRun.h"
#include "engine/DensityCoupling.h"
#include "engine/DrawingAgreement.h"
#include "engine/FiniteResults.h"
#include "engine/Network.h"
#include "engine/ResultRecorder.h"
#include "engine/RunControlCheck.h"
#include "engine/RunFiles.h"
#include "engine/SimWriter.h"
#include "engine/Transient.h"
#include "engine/WpcWind.h"
#include "engine/controls/ControlLog.h"
#include "engine/controls/ControlRun.h"
#include "engine/controls/SteadyControls.h"
#include "foundation/AtomicFile.h"
#include "foundation/Formats.h"
#include "model/Project.h"
#include "prjfile/PrjFile.h"
#include "sketchpad/Levelw.h"
#include "sketchpad/SketchLayers.h"
#include "sketchpad/SketchProject.h"

namespace mz {

// Lists every refused feature rather than stopping at the first, so one run names them all. Null
// entries of the table are the airflow methods sim_af 0 to 2, which run; 3 and 4 are named, and a
// value outside 0..4 is named by its number.
std::vector<std::string> unsupportedFeatures(const Project& project) {
  const RunControl& rc = project.settings.runControl;
  std::vector<std::string> missing;
  static constexpr const char* kAirflow[] = {nullptr, nullptr, nullptr,
                                             "the building airflow test (sim_af 3)",
                                             "the building pressurization test (sim_af 4)"};
  if (rc.sim_af < 0 || rc.sim_af > 4)
    missing.push_back(concat({"the airflow method sim_af ", std::to_string(rc.sim_af)}));
  else if (kAirflow[rc.sim_af])
    missing.push_back(kAirflow[rc.sim_af]);
  // The contaminant method applies only with steady or transient airflow and contaminants.
  if (rc.sim_mf < 0 || rc.sim_mf > 3) {
    missing.push_back(concat({"the contaminant method sim_mf ", std::to_string(rc.sim_mf)}));
  } else if (rc.sim_mf != 0 && rc.sim_af >= 0 && rc.sim_af <= 1 && project.nctm() > 0) {
    if (rc.sim_af == 1 && rc.sim_mf == 1)
      missing.push_back("steady contaminants with transient airflow (sim_af 1, sim_mf 1)");
    if (rc.sim_af == 1 && rc.sim_mf == 3)
      missing.push_back("cyclic contaminants with transient airflow (sim_af 1, sim_mf 3)");
    // Non-trace species change the densities, which a steady airflow would hold.
    if (rc.sim_af == 0 && rc.sim_mf != 1)
      for (Ref<Species> ref : project.contaminants)
        if (const Species* s = project.species.find(ref); s && s->t != 0) {
          missing.push_back(
              "non-trace contaminants over a steady airflow with transient or cyclic "
              "contaminants (they change the densities the airflow holds)");
          // One non-trace species is enough; the break keeps the message from repeating for each
          // species.
          break;
        }
  }
  // Only what applies to the run's methods is refused; the rest is noted and ignored.
  const MethodStates methods = MethodStates::of(project);
  if (methods.shortTimeStep) missing.push_back("the short time step method");
  if (methods.oneDimensionalZones) missing.push_back("one-dimensional zones");
  if (methods.oneDimensionalDucts) missing.push_back("one-dimensional ducts (sim_1dd 1)");
  if (methods.junctionTemperatures) missing.push_back("variable junction temperatures (sim_vjt 1)");
  if (methods.restart) missing.push_back("starting from a restart file");
  // The flag makes the airflow hold between the records of those files.
  if (methods.wpcTrigger)
    missing.push_back("airflow calculated only when WPC and DVF files change");
  bool cfd = false;
  // Zone numbers run from 1 to count; a number whose lookup gives null is skipped.
  for (int n = 1; n <= project.zones.count(); ++n)
    if (const Zone* z = project.zones.at(n)) cfd = cfd || (z->flags & ZoneFlag::Cfd);
  if (cfd) missing.push_back("CFD zones");
  return missing;
}

// Gives the names of the listed files whose output flag is set, and nothing when the short time
// step method does not apply.
std::vector<std::string> resultsNotWritten(const Project& project) {
  // Those files belong to the short time step method; where it does not apply they are ignored.
  if (!MethodStates::of(project).shortTimeStep) return {};
  static constexpr std::pair<std::size_t, const char*> kFiles[] = {
      {8 + 1, "the .RZF file"}, {8 + 2, "the .RZM file"}, {8 + 3, "the .RZ1 file"}};
  std::vector<std::string> left;
  for (const auto& [flag, what] : kFiles)
    if (project.settings.runControl.outputFlags[flag] != 0) left.emplace_back(what);
  return left;
}

namespace {

// A species with nonzero t counts as non-trace, as in the check of unsupportedFeatures; a
// reference whose species is missing is skipped.
bool hasNonTrace(const Project& project) {
  return std::any_of(project.contaminants.begin(), project.contaminants.end(), [&](auto ref) {
    const Species* s = project.species.find(ref);
    return s && s->t != 0;
  });
}

// The building check of a simulation, on a SketchPad of the file's grid.
bool checkBuilding(EngineLog& log, ErrorReporter& reporter, Project& project,
                   const ProjectFileInfo& info) {
  // Fails before any layout when there are no levels, since the lowest level is shown below.
  if (project.levels.empty()) {
    log.error("the project has no levels");
    return false;
  }
  SketchPad pad(reporter);
  if (!pad.allocateLayers(info.rows, info.cols)) {
    log.error("the project's SketchPad grid could not be laid out");
    return false;
  }
  // Makes the lowest level the project's current one and draws it on the pad, so the check starts
  // from it; this changes the project that the run goes on to use.
  Level* lowest = project.levels.lowest();
  project.currentLevel = Levels::ref(lowest);
  showLevel(pad, project.levels, *lowest);
  ProblemList problems;
  CheckContext context{project, pad, problems, nullptr};
  const CheckResult result = mz::checkBuilding(context, CheckMode::Full);
  for (const Problem& problem : problems.displayed())
    log.error(concat({"building check: ", problemLine(project, problem)}));
  // Passing needs both a Passed result and an empty problem list; only the displayed problems are
  // logged.
  if (result == CheckResult::Passed && problems.empty()) return true;
  log.error("the building check found problems; the project is not simulated");
  return false;
}

// The tables of the results file: zones, then junctions (terminals kind 2), then ambient; the
// records of paths, segments, terminals and leaks.
SimTables tablesOf(const Network& network) {
  SimTables t;
  for (const Node& node : network.nodes) {
    // Zones and the ambient node are kind 0, junctions 1 and terminal junctions 2; the ambient
    // node's number is written as 0.
    t.nodeKinds.push_back(node.kind != NodeKind::Junction ? 0 : node.terminal ? 2 : 1);
    t.nodeNumbers.push_back(node.kind == NodeKind::Ambient ? 0 : node.number);
  }
  for (const Network::Record& r : network.records) {
    t.pathKinds.push_back(r.kind);
    t.pathNumbers.push_back(r.number);
  }
  return t;
}

// The block of an output time: its weather and the network's state.
SimBlock blockOf(const Project& project, const Network& network, const Moment& moment,
                 const AirflowSolution& solution) {
  // Leaves day and time to the caller. Ambient concentrations come from the project's defaults and
  // node concentrations from each zone's or junction's CC0, which a contaminant run's fill
  // replaces; the ambient node is skipped, giving the NZ - 1 node and NC - 1 concentration records
  // the writer reads.
  SimBlock b;
  b.dayType = std::int16_t(moment.dayType);
  b.Ta = float(moment.Ta);
  b.Pb = float(moment.Pb);
  b.Ws = float(moment.Ws);
  b.Wd = float(moment.Wd);
  b.ambientC = project.contaminantDefaults;
  for (const PathFlow& p : solution.paths)
    b.paths.push_back({float(p.dP), float(p.flow0), float(p.flow1)});
  for (const Node& node : network.nodes) {
    if (node.kind == NodeKind::Ambient) continue;
    b.nodes.push_back({float(node.T), float(node.P), float(node.rho)});
    if (node.kind == NodeKind::Zone) {
      const Zone* zone = project.zones.at(node.number);
      b.conc.push_back(zone ? zone->CC0 : std::vector<float>{});
    } else {
      const Junction* junction = project.junctions.at(node.number);
      b.conc.push_back(junction ? junction->CC0 : std::vector<float>{});
    }
  }
  return b;
}

// The steady date and time as text, shown with the progress.
std::string steadyTime(const RunControl& rc) {
  return formatMonthDay(rc.date_st) + " " + formatTime(rc.time_st);
}

// Runs transient airflow over the period: the network is built at the period's first moment; WPC
// wind, transient contaminants coupled to each airflow step, and controls are attached to the
// airflow; each output time's block comes from advancing the airflow to that time.
RunOutcome runTransient(EngineLog& log, ErrorReporter& reporter, const Project& project,
                        const std::filesystem::path& file, const SimLayout& layout,
                        const std::filesystem::path& target, const RunHooks& hooks,
                        ContaminantMethod method) {
  const RunControl& rc = project.settings.runControl;
  // The note is given only when neither output flag is set and no species is non-trace; the run
  // goes on either way.
  if (rc.tsdens != 0 && rc.outputFlags[kPressureDensityFlag] == 0 &&
      rc.outputFlags[kIsothermalFlag] == 0 && !hasNonTrace(project))
    log.note(
        "\"Vary density during time step\" has no effect: the densities follow only the "
        "temperatures and the barometric pressure, which hold through a step");
  const std::optional<RunWeather> weather = RunWeather::of(log, reporter, project, file);
  if (!weather) return RunOutcome::Failed;
  const SimHeader& h = layout.header();
  const std::optional<Moment> start = weather->at(log, h.day0, h.time0);
  if (!start) return RunOutcome::Failed;
  std::optional<Network> network = buildNetwork(log, reporter, project, *start);
  if (!network) return RunOutcome::Failed;
  std::optional<WpcWind> wind;
  // With wind pressures from a WPC file, an empty name or kNoFile fails the run before any file is
  // read.
  if (project.settings.wpc.wp != 0) {
    const std::string& name = project.settings.files.wpc;
    if (name.empty() || name == kNoFile) {
      log.error("wind pressures are to come from a WPC file, but the project names none");
      return RunOutcome::Failed;
    }
    wind = WpcWind::of(log, reporter, project, *network, file);
    if (!wind) return RunOutcome::Failed;
    log.note(concat({"wind pressures of ", std::to_string(wind->openings()),
                     " openings from the WPC file ", name}));
  }
  TransientAirflow airflow(log, project, *network, *weather, layout, rc, wind ? &*wind : nullptr);
  std::optional<RunContaminants> contaminants;
  if (method == ContaminantMethod::Transient) {
    contaminants = RunContaminants::of(log, reporter, project, *network, file, true);
    if (!contaminants) return RunOutcome::Failed;
    // Each contaminant step covers the airflow step that ends at its moment.
    airflow.onStep(coupledSteps(log, airflow, *network, *contaminants, contaminants->mixture(),
                                Coupling::of(rc)));
  }
  std::optional<controls::ControlRun> controls;
  std::optional<controls::ControlLog> controlLog;
  if (project.controls.count() > 0) {
    controls = controls::ControlRun::of(log, project, *network, double(rc.t_step));
    // The value files are read for the whole period, from date_0 and time_0 to date_1.
    if (!controls ||
        !controls->readValueFiles(log, reporter, project, file, {rc.date_0, rc.time_0, rc.date_1}))
      return RunOutcome::Failed;
    // The controls get the contaminant balance only when contaminants run; the settle-start output
    // flag is passed through.
    airflow.controlledBy(&*controls, contaminants ? &contaminants->balance() : nullptr,
                         rc.outputFlags[kSettleStartFlag] != 0);
    if (contaminants) controls->driveSources(&contaminants->balance());
    if (!controls->network().reports().empty())
      controlLog.emplace(file, controls->network().reports());
  }
  RunOutcome ended = RunOutcome::Finished;
  SystemDisk disk;
  const auto recorder = startRecorder(log, reporter, disk, file, project, *network, layout);
  if (!recorder) return RunOutcome::Failed;
  const bool written =
      writeChecked(log, *network, reporter, disk, target, layout, tablesOf(*network),
                   [&](int day, std::int32_t time) -> std::optional<SimBlock> {
                     // k counts days from day0 and wraps at the year's end: for day 1 in a period
                     // that began on day0, k = kDaysPerYear - day0 + 1.
                     const int k = (day - h.day0 + kDaysPerYear) % kDaysPerYear;
                     switch (airflow.advanceTo(k, time, hooks)) {
                       case TransientAirflow::Step::Stopped:
                         ended = RunOutcome::Stopped;
                         return std::nullopt;
                       case TransientAirflow::Step::Failed:
                         ended = RunOutcome::Failed;
                         return std::nullopt;
                       case TransientAirflow::Step::Solved:
                         break;
                     }
                     // The block takes the airflow's moment for its weather and day type; its day
                     // and time are then set to the output time's.
                     SimBlock b = blockOf(project, *network, airflow.moment(), airflow.solution());
                     if (contaminants) contaminants->fill(b, *network);
                     b.day = std::int16_t(day);
                     b.time = time;
                     if (controlLog) controlLog->row(day, time, controls->state().y);
                     // Each block is also given to the recorder; a refused record ends the run as
                     // Failed.
                     if (!recorder->record(b)) {
                       ended = RunOutcome::Failed;
                       return std::nullopt;
                     }
                     return b;
                   });
  // A stop or failure inside the callback also makes writeChecked return false; `ended` is checked
  // first so that those are not reported as an unwritable results file.
  if (ended != RunOutcome::Finished) return ended;
  if (!written) {
    log.error(concat({"the results file ", target.string(), " could not be written"}));
    return RunOutcome::Failed;
  }
  // The recorder is finished only after the results file is written.
  if (!recorder->finish()) return RunOutcome::Failed;
  if (controls) controls->summarise(log);
  if (controlLog && !controlLog->write(reporter, disk)) return RunOutcome::Failed;
  log.note(concat({"transient airflow: ", std::to_string(airflow.steps()), " steps, at most ",
                   std::to_string(airflow.largestIterations()), " iterations in one"}));
  return RunOutcome::Finished;
}

}  // namespace

RunOutcome runProjectFile(const std::filesystem::path& file, EngineLog& log,
                          ErrorReporter& reporter, const RunHooks& hooks) {
  // The hooks are optional: progress and stopRequested are called only when set.
  auto progress = [&](int percent, std::string_view text) {
    if (hooks.progress) hooks.progress(percent, text);
  };
  auto stopped = [&] { return hooks.stopRequested && hooks.stopRequested(); };
  // Held until this function returns; when no other run holds the lock, its constructor has
  // already removed the project's stale temporaries.
  const ProjectRunLock running(file, log);
  progress(0, "reading the project");
  auto project = std::make_unique<Project>();
  ProjectFileInfo info;
  if (readProject(reporter, project, info, file) != 0) {
    log.error(concat({"the project file ", file.string(), " could not be read"}));
    return RunOutcome::Failed;
  }
  if (stopped()) return RunOutcome::Stopped;
  // The stored paths are taken as read, before the building check is given the project, and then
  // compared with the drawing.
  const std::vector<StoredPath> stored = storedPaths(*project);
  if (!checkBuilding(log, reporter, *project, info)) return RunOutcome::Failed;
  if (!pathsAgreeWithDrawing(log, *project, stored)) return RunOutcome::Failed;
  const std::vector<std::string> missing = unsupportedFeatures(*project);
  for (const std::string& what : missing) log.error(concat({"not supported yet: ", what}));
  if (!missing.empty()) return RunOutcome::Failed;
  if (!checkRunControl(log, *project)) return RunOutcome::Failed;
  // Settings that the run's methods do not use are only noted.
  for (const std::string& what : MethodStates::of(*project).ignored) log.note(what);
  for (const std::string& what : resultsNotWritten(*project))
    log.warning(concat({"not written yet: ", what, "; the run goes on without it"}));
  if (stopped()) return RunOutcome::Stopped;

  const RunControl& rc = project->settings.runControl;
  if (rc.Tadj != 0)
    log.note(
        "\"Adjust temperatures in flow elements\" has no effect: the air's viscosity is "
        "the constant the element coefficients were derived with");
  // No layout means the output step and period give no output time, which is why the error names
  // t_list and the days.
  const std::optional<SimLayout> layout = SimLayout::of(simHeaderOf(*project));
  if (!layout) {
    log.error(concat({"the run control's output step and period give no results (t_list ",
                      std::to_string(rc.t_list), " s, days ", std::to_string(rc.date_0), " to ",
                      std::to_string(rc.date_1), ")"}));
    return RunOutcome::Failed;
  }
  std::filesystem::path target = file;
  // The results go beside the project, with the extension .sim.
  target.replace_extension(".sim");
  SystemDisk disk;
  const ContaminantMethod method = contaminantMethodOf(log, *project);
  // Transient airflow takes its own path; the rest of this function solves one airflow and holds
  // it.
  if (rc.sim_af == 1)
    return runTransient(log, reporter, *project, file, *layout, target, hooks, method);

  if (project->settings.wpc.wp != 0)
    log.note(
        "the WPC file's wind pressures serve transient runs; this steady run takes each "
        "opening's own wind pressure");
  progress(10, steadyTime(rc));
  // The duct balance sizes the systems at their design: no schedule acts.
  const bool balancing = rc.sim_af == 2;
  std::optional<Network> network = buildNetwork(
      log, reporter, *project, balancing ? Moment::designOf(rc) : Moment::steadyOf(rc));
  if (!network) return RunOutcome::Failed;
  AirflowSolver solver(*network);
  AirflowSolution solution;
  // The density iterations are at least 1, so a zero or negative tsmaxi still gives one solve.
  const BalanceSettings settings{AirflowSettings::of(rc), std::max<int>(1, rc.tsmaxi), rc.tsrelax};
  auto solveAirflow = [&] {
    return solveWithDensities(log, solver, *network, settings.airflow, settings.densityIterations,
                              settings.densityRelax, solution);
  };
  std::optional<RunContaminants> contaminants;
  std::optional<controls::ControlRun> controls;
  std::optional<RunWeather> weather;
  std::vector<PathFlow> links;
  // Steady contaminants solved with their densities, with the airflow the flows carry.
  const auto solveSteadyContaminants = [&](const Moment& moment) {
    // The link flows are taken before the coupled solve and kept in `links` for the contaminant
    // methods that later run over the held airflow.
    links = solver.linkFlows();
    return solveSteadyCoupled(log, solver, *network, settings.airflow, Coupling::of(rc),
                              *contaminants, contaminants->mixture(), moment, solution, links);
  };
  // True once settling the controls has already solved the steady contaminants, so that they are
  // not solved again below.
  bool steadySolved = false;
  // Neither the duct balance nor the pressurization test has a moment for the controls to act at.
  if (project->controls.count() > 0 && (rc.sim_af == 2 || rc.sim_af == 4))
    log.note("the control network is not evaluated in this run: no date or time applies");
  if (project->controls.count() > 0 && rc.sim_af != 2 && rc.sim_af != 4) {
    // The network starts at the first moment the run reads: the steady one, the period's first
    // (transient contaminants) or the cyclic day's midnight.
    Moment start = Moment::steadyOf(rc);
    // By default the value files cover the steady date alone, from the steady time.
    controls::RunDays days{rc.date_st, rc.time_st, rc.date_st};
    if (method == ContaminantMethod::Transient) {
      weather = RunWeather::of(log, reporter, *project, file);
      if (!weather) return RunOutcome::Failed;
      const std::optional<Moment> first =
          weather->at(log, layout->header().day0, layout->header().time0);
      if (!first) return RunOutcome::Failed;
      start = *first;
      days = {rc.date_0, rc.time_0, rc.date_1};
    } else if (method == ContaminantMethod::Cyclic) {
      start.time = 0;
      days.firstTime = 0;
    }
    controls = controls::ControlRun::of(log, *project, *network, double(rc.t_step));
    if (!controls || !controls->readValueFiles(log, reporter, *project, file, days))
      return RunOutcome::Failed;
    // Contaminants are made before settling so that the controls can drive their sources; the
    // transient and cyclic methods get the flag that the steady one does not.
    if (method != ContaminantMethod::None) {
      contaminants = RunContaminants::of(log, reporter, *project, *network, file,
                                         method != ContaminantMethod::Steady);
      if (!contaminants) return RunOutcome::Failed;
      controls->driveSources(&contaminants->balance());
    }
    // Each settling solve redoes the airflow and, for steady contaminants, the coupled contaminant
    // solve at the start moment.
    const auto solve = [&] {
      return solveAirflow() &&
             (method != ContaminantMethod::Steady || solveSteadyContaminants(start));
    };
    if (!controls::settleSteady(log, *controls, *project, *network, solution,
                                contaminants ? &contaminants->balance() : nullptr, start, solve))
      return RunOutcome::Failed;
    steadySolved = method == ContaminantMethod::Steady;
  } else if (!solveAirflow()) {
    return RunOutcome::Failed;
  }
  log.note(concat({"steady airflow: ", std::to_string(solution.iterations),
                   " iterations, largest imbalance ", formatG(solution.maxResidual), " kg/s"}));
  if (stopped()) return RunOutcome::Stopped;
  std::optional<DuctBalance> balance;
  if (balancing) {
    // The duct balance starts from the solved airflow; its status is logged as a number.
    balance = balanceDucts(log, *project, *network, solver, settings, solution);
    if (!balance) return RunOutcome::Failed;
    log.note(concat({"duct balance: status ", std::to_string(int(balance->status))}));
    if (stopped()) return RunOutcome::Stopped;
  }

  // Without controls the contaminants are made only here, after the airflow is solved.
  if (method != ContaminantMethod::None && !contaminants) {
    contaminants = RunContaminants::of(log, reporter, *project, *network, file,
                                       method != ContaminantMethod::Steady);
    if (!contaminants) return RunOutcome::Failed;
  }
  // If settling did not already do it, steady contaminants are solved now at the steady moment;
  // the other methods only take the link flows they run over.
  if (!steadySolved) {
    if (method == ContaminantMethod::Steady) {
      if (!solveSteadyContaminants(Moment::steadyOf(rc))) return RunOutcome::Failed;
    } else {
      links = solver.linkFlows();
    }
  }
  // One block from the steady moment serves every output time; steady contaminants fill it once,
  // and the callback below copies it for each time.
  SimBlock block = blockOf(*project, *network, Moment::steadyOf(rc), solution);
  if (method == ContaminantMethod::Steady) contaminants->fill(block, *network);
  const bool overTime =
      method == ContaminantMethod::Transient || method == ContaminantMethod::Cyclic;
  std::optional<controls::ControlLog> controlLog;
  if (controls && !controls->network().reports().empty())
    controlLog.emplace(file, controls->network().reports());
  // Over the held airflow the network runs once per contaminant step and drives the sources; the
  // outputs of the cyclic day are kept by time of day for the controls log, the last day's
  // overwriting the earlier ones.
  std::map<std::int32_t, std::vector<double>> cyclicOutputs;
  BeforeStep controlStep;
  if (controls && overTime) {
    // The entry at time 0 holds the state before any step, so a lookup for any time of day finds
    // an entry at or before it.
    cyclicOutputs[0] = controls->state().y;
    // Called before each contaminant step with the step's moment, length and elapsed time; it
    // returns false when the moment's ambient concentrations cannot be had.
    controlStep = [&](const Moment& m, std::int64_t length, std::int64_t elapsed) {
      // Sensors of the outdoors read the moment's concentrations.
      if (!contaminants->ambientAt(log, m.day, std::int32_t(m.time))) return false;
      controls->sense({*project, *network, solution.paths, &contaminants->balance(), m});
      std::string when = formatMonthDay(m.day);
      when += ' ';
      when += formatTime(long(m.time));
      controls->evaluate(log, {double(length), double(elapsed), false}, when);
      controls->actOnSources(log);
      if (method == ContaminantMethod::Cyclic)
        cyclicOutputs[std::int32_t(m.time)] = controls->state().y;
      return true;
    };
  }
  std::optional<CyclicDay> cyclic;
  if (method == ContaminantMethod::Cyclic) {
    bool halted = false;
    cyclic =
        CyclicDay::run(log, *contaminants, *project, *network, links, hooks, halted, controlStep);
    // The halt is checked before the missing result, so a stopped cyclic day returns Stopped
    // rather than Failed.
    if (halted) return RunOutcome::Stopped;
    if (!cyclic) return RunOutcome::Failed;
  }
  std::optional<ContaminantClock> clock;
  if (method == ContaminantMethod::Transient) {
    // The airflow holds; the schedules of the sources follow the day types and times.
    if (!weather) weather = RunWeather::of(log, reporter, *project, file);
    if (!weather) return RunOutcome::Failed;
    // The clock takes the link flows by move; `links` is not used after this.
    clock.emplace(*contaminants, *project, *network, std::move(links), *weather, *layout);
    clock->beforeEachStep(controlStep);
  }
  // A controls-log row per output time: the state of the moment, or the last cyclic day's at or
  // before the time of day.
  auto logRow = [&](int day, std::int32_t time) {
    if (clock) controlLog->row(day, time, controls->state().y);
    if (cyclic) controlLog->row(day, time, std::prev(cyclicOutputs.upper_bound(time))->second);
  };
  const auto recorder = startRecorder(log, reporter, disk, file, *project, *network, *layout);
  if (!recorder) return RunOutcome::Failed;
  RunOutcome ended = RunOutcome::Finished;
  const SimHeader& h = layout->header();
  // The airflow took the first tenth of the progress; the contaminant steps share the rest, so
  // that the percentage never goes back.
  RunHooks stepping = hooks;
  // The contaminant steps' percentages map onto 10..100: 0 gives 10, 50 gives 55 and 100 gives
  // 100.
  if (hooks.progress)
    stepping.progress = [&hooks](int percent, std::string_view text) {
      hooks.progress(10 + percent * 90 / 100, text);
    };
  const bool written =
      writeChecked(log, *network, reporter, disk, target, *layout, tablesOf(*network),
                   [&](int day, std::int32_t time) -> std::optional<SimBlock> {
                     // Each output time starts from the steady block; the clock advances the
                     // transient contaminants to the time and refills their records, with the
                     // moment's day type.
                     SimBlock b = block;
                     if (clock) {
                       const int k = (day - h.day0 + kDaysPerYear) % kDaysPerYear;
                       switch (clock->advanceTo(log, k, time, stepping)) {
                         case ContaminantClock::Step::Stopped:
                           ended = RunOutcome::Stopped;
                           return std::nullopt;
                         case ContaminantClock::Step::Failed:
                           ended = RunOutcome::Failed;
                           return std::nullopt;
                         case ContaminantClock::Step::Solved:
                           break;
                       }
                       b.dayType = std::int16_t(clock->moment().dayType);
                       contaminants->fill(b, *network);
                     }
                     // Filled from the time of day alone, so every day of the period reads the
                     // same cyclic day.
                     if (cyclic) cyclic->fill(b, time);
                     b.day = std::int16_t(day);
                     b.time = time;
                     if (controlLog) logRow(day, time);
                     if (!recorder->record(b)) {
                       ended = RunOutcome::Failed;
                       return std::nullopt;
                     }
                     return b;
                   });
  // As in runTransient, a stop or failure in the callback is returned before any write failure is
  // reported.
  if (ended != RunOutcome::Finished) return ended;
  if (!written) {
    log.error(concat({"the results file ", target.string(), " could not be written"}));
    return RunOutcome::Failed;
  }
  if (!recorder->finish()) return RunOutcome::Failed;
  // The balance file is written only for a duct balance, after the results.
  if (balance && !writeBalanceFile(reporter, disk, file, *balance)) {
    log.error("the balance file could not be written");
    return RunOutcome::Failed;
  }
  if (controls) controls->summarise(log);
  if (controlLog) {
    // A steady run's controls log gets a single row, at the steady date and time.
    if (!overTime) controlLog->row(rc.date_st, rc.time_st, controls->state().y);
    if (!controlLog->write(reporter, disk)) return RunOutcome::Failed;
  }
  // The contaminant steps ended on the period's last moment at 100 already.
  if (!clock) progress(100, steadyTime(rc));
  return RunOutcome::Finished;
}

}  // namespace mz

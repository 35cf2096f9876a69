// The "Simulation Parameters" sheet: the work copy, the masks and date modes that enable its
// fields, the side effects of choices, the page checks, OK and Run. The pages' fields are built
// in RnCtlPages.cpp.

#include "simulation/RnCtlDlg.h"

#include "app/data/DataDialogs.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "sheets/ValueFields.h"

namespace mz {

namespace {

// The airflow table is indexed by sim_af, one entry per afMethod choice, and the contaminant table
// by sim_mf, one per mfMethod choice. runControlMask ANDs one entry of each, so a group applies
// only when both methods allow it.
constexpr std::array<unsigned, 5> kAirflowMasks = {0x1D6F, 0x0FEF, 0x000C, 0x0018, 0x200C};
constexpr std::array<unsigned, 4> kContaminantMasks = {0x3650, 0x36FD, 0x3FFD, 0x3FFF};
// Rows are sim_af and columns sim_mf. For example, Transient airflow (1) with Transient
// contaminants (2) reads row {2, 0, 2, 3} at column 2 and gives mode 2, the transient period.
constexpr std::array<std::array<int, 4>, 5> kDateModes = {
    {{1, 1, 2, 3}, {2, 0, 2, 3}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}}};

// A bounds-checked lookup: an index outside the table gives 0, so an out-of-range method clears
// every group from the mask instead of reading past the array.
template <class Table>
unsigned pick(const Table& table, int index) {
  if (index < 0 || std::size_t(index) >= table.size()) return 0;
  return table[std::size_t(index)];
}

}  // namespace

// Each of the four factors must keep a bit for its group to apply. Without contaminants only bits
// of 0x22D0 can survive. With sim_sts set, 0x3FF1 drops the cyclic, non-trace and trace solver
// sets (0x000E); with it clear, 0x3FFE drops kOneDimensional (0x0001).
unsigned runControlMask(const RunControl& rc, bool hasContaminants) {
  return pick(kAirflowMasks, rc.sim_af) & pick(kContaminantMasks, rc.sim_mf) &
         (hasContaminants ? 0x3FFFu : 0x22D0u) & (rc.sim_sts ? 0x3FF1u : 0x3FFEu);
}

// Both indices are range-checked first, so an unknown method gives mode 0 and no date fields.
int dateEntryMode(const RunControl& rc) {
  if (rc.sim_af < 0 || rc.sim_af > 4 || rc.sim_mf < 0 || rc.sim_mf > 3) return 0;
  return kDateModes[std::size_t(rc.sim_af)][std::size_t(rc.sim_mf)];
}

void resetSourceInitialValues(Project& project, InitialReset reset) {
  if (reset == InitialReset::None) return;
  // Source/sinks are numbered from 1 through count(); a missing entry is skipped.
  for (int s = 1; s <= project.sourceSinks.count(); ++s) {
    SourceSink* css = project.sourceSinks.at(s);
    if (!css) continue;
    // A source whose element or species cannot be found keeps its CC0 unchanged.
    const SourceElement* element = project.sourceElements.find(css->element);
    // A super element's sources carry their own values in its sub-elements.
    if (!element || element->type == SourceType::Sup) continue;
    const Species* species = project.species.find(element->species);
    if (!species) continue;
    // Zero keeps a non-trace species at its default: it is part of the air's mixture.
    const bool keep = reset != InitialReset::Zero || species->t == 1;
    css->CC0 = keep ? species->CCdef : 0.0f;
  }
  // Set for any reset other than None, even when no source changed.
  project.marks.modified = true;
}

void resetInitialConcentrations(Project& project, InitialReset reset) {
  // Only Zero and Ambient touch zones and junctions; apply() handles CurrentResults through its
  // callback instead.
  if (reset != InitialReset::Zero && reset != InitialReset::Ambient) return;
  // Each zone's and junction's CC0 is resized to the project's contaminant count, so a vector of
  // stale length is trimmed or padded.
  const std::size_t n = std::size_t(project.nctm());
  auto setAll = [&](std::vector<float>& cc) {
    cc.resize(n);
    // Defaults are used only as far as they reach. With 3 contaminants and 2 defaults, Ambient
    // gives {d0, d1, 0}.
    for (std::size_t k = 0; k < n; ++k)
      cc[k] = reset == InitialReset::Ambient && k < project.contaminantDefaults.size()
                  ? project.contaminantDefaults[k]
                  : 0.0f;
  };
  for (int z = 1; z <= project.zones.count(); ++z)
    if (Zone* zone = project.zones.at(z)) setAll(zone->CC0);
  for (int j = 1; j <= project.junctions.count(); ++j)
    if (Junction* junction = project.junctions.at(j)) setAll(junction->CC0);
  // Source/sinks follow with the same reset, after zones and junctions.
  resetSourceInitialValues(project, reset);
}

RnCtlDlg::RnCtlDlg(ErrorReporter& reporter, Project& project,
                   std::function<void(Project&)> currentResults)
    : Sheet(reporter, "Simulation Parameters", "RunControl"),
      project_(project),
      currentResults_(std::move(currentResults)),
      units_(reporter),
      work_(project.settings) {
  // Read once here. The contaminant count and exposures do not change while the sheet is open, and
  // update() relies on these flags.
  hasContaminants_ = project.nctm() > 0;
  hasExposures_ = project.exposures.count() > 0;
  // The cyclic set's unit binds to this separate int16, not to rc. apply() copies it back into
  // rc.cyclic.ucc.
  cyclicUcc_ = work_.runControl.cyclic.ucc;
  // Restart needs the project's own restart file with the same components.
  if (!isUntitledName(work_.name)) restartDays_ = checkRestartFile(restartFileOf(work_), project);
  // Clears the restart flag before the pages are built, so the check box never starts on without a
  // restart file.
  if (!restartDays_) work_.runControl.restart = 0;
  days_.restart = restartDays_;
  // Fills days_ before the first showAll(), which writes the weather and contaminant date texts
  // from it.
  readFileDays();

  // The build order makes page 0 Run Control and page 1 Weather, as kRunControlPages lists them;
  // checkPage depends on those indices.
  buildRunControlPage();
  buildWeatherPage();
  buildOutputPage();
  buildAirflowPage();
  buildContaminantPage();
  buildCfdPage();
  // Check boxes, radio groups and texts follow the side effects of other fields' choices.
  for (std::size_t p = 0; p < pageCount(); ++p)
    for (const auto& f : page(p).fields)
      if (f->kind == FieldKind::Check || f->kind == FieldKind::Radio ||
          f->kind == FieldKind::ReadOnly)
        derived_.push_back(findField(f->id));
  // Collected once every page exists, so findField resolves each id. settle() runs before the
  // first display, so the starting values already carry their side effects.
  settle();
  showAll();
}

bool RnCtlDlg::isUntitledName(std::string_view name) {
  // An empty name, or one starting with a space, counts as untitled.
  return name.empty() || name.front() == ' ';
}

void RnCtlDlg::readFileDays() {
  // The days each chosen file declares; 1 to 365 when none is chosen or it cannot be read.
  auto daysOf = [this](const std::string& chosen, HeaderKind kind, bool& isChosen, DayRange& days) {
    // isChosen stays true when the chosen file is missing or its header fails. Only the days fall
    // back, and daysText later shows " N/A" for a missing file.
    isChosen = fileChosen(chosen);
    days = DayRange{};
    if (!isChosen) return;
    const auto path = dataFilePath(work_, chosen);
    std::error_code ec;
    // The error_code overload keeps filesystem errors from throwing; any error counts as not a
    // regular file.
    if (!path || !std::filesystem::is_regular_file(*path, ec)) return;
    if (const auto range = checkDataFileHeader(reporter(), *path, kind)) days = *range;
  };
  daysOf(work_.files.weather, HeaderKind::Weather, days_.weatherChosen, days_.weather);
  daysOf(work_.files.contaminant, HeaderKind::Contaminant, days_.contaminantChosen,
         days_.contaminant);
}

void RnCtlDlg::settle() {
  RunControl& rc = work_.runControl;
  // Transient airflow (sim_af 1) with Steady contaminants (sim_mf 1) is not kept: the contaminant
  // method falls back to None.
  if (rc.sim_af == 1 && rc.sim_mf == 1) rc.sim_mf = 0;
  // Any CFD coupling turns off the short time step method; update() also disables its box while
  // ctype is nonzero.
  if (rc.ctype != 0) rc.sim_sts = 0;
  const int mode = dateEntryMode(rc);
  // In modes 2 and 3 without a contaminant method, detailed concentration output is cleared. Mode
  // 2 arises, for example, with sim_af 1 and sim_mf 0.
  if ((mode == 2 || mode == 3) && rc.sim_mf == 0) rc.zcsave = 0;
  // The WPC trigger flag can stay on only while a WPC file is chosen.
  if (!fileChosen(work_.files.wpc)) rc.outputFlags[outflag::kWpcTrigger] = 0;
  // restartDays_ is fixed at construction. Repeating this at every settle keeps restart off
  // whenever there is no restart file, whatever was checked.
  if (!restartDays_) rc.restart = 0;
}

void RnCtlDlg::enable(std::string_view id, bool on) {
  // An id with no field is ignored.
  if (Field* f = findField(id)) f->enabled = on;
}

void RnCtlDlg::enableClock(const std::string& id, bool on) {
  // A clock is three fields named after its id, as addClock builds them: "time0" becomes time0H,
  // time0M and time0S.
  for (const char* part : {"H", "M", "S"}) enable(std::string(id).append(part), on);
}

void RnCtlDlg::update() {
  // The order matters. settle() first changes the copy, the derived fields are then re-shown from
  // it, and the mask and mode are computed from the settled values.
  settle();
  for (Field* f : derived_)
    if (f && f->show) f->show(*f);
  const RunControl& rc = work_.runControl;
  const unsigned mask = runControlMask(rc, hasContaminants_);
  auto has = [mask](unsigned bit) { return (mask & bit) != 0; };
  const int mode = dateEntryMode(rc);
  const bool transient = mode == 2 || mode == 3;

  // Run Control
  enable("mfMethod", has(rcgroup::kContaminantMethod));
  // The unavailable list holds choice indices that onChoose refuses. Rebuilt on each update, it
  // refuses Steady (index 1) only while the mask lacks kSteadyContaminants.
  if (Field* f = findField("mfMethod")) {
    f->unavailable.clear();
    if (!has(rcgroup::kSteadyContaminants)) f->unavailable.push_back(1);
  }
  enable("Pbldg", has(rcgroup::kPressurizationTest));
  enable("dateSt", mode == 1 || mode == 3);
  enableClock("timeSt", mode == 1);
  for (const char* id : {"date0", "date1"}) enable(id, mode == 2);
  enableClock("time0", mode == 2);
  enableClock("time1", mode == 2);
  for (const char* id : {"tStep", "tList", "tScrn"}) enableClock(id, transient);
  // Restart needs a transient or cyclic mode and a restart file. The restart date further needs
  // the box checked.
  enable("restart", transient && restartDays_.has_value());
  enable("rstdate", transient && restartDays_.has_value() && rc.restart != 0);
  enable("initial", has(rcgroup::kContaminantMethod));
  if (Field* f = findField("initial")) {
    f->unavailable.clear();
    // Without the callback, "Current Results Concentrations" (index 2) is refused; the selection
    // is re-synced from reset_ each time.
    if (!currentResults_) f->unavailable.push_back(int(InitialReset::CurrentResults));
    f->selected = int(reset_);
  }

  // Weather
  for (const char* id : {"weatherFile", "useWth", "steadyWeather"})
    enable(id, has(rcgroup::kWeatherFile));
  enableDialogButton(findField("editWeather"), dataDialogs(*this).editWeather,
                     unbound_note::kWeather);
  for (const char* id : {"ctmFile", "useCtm", "steadyCtm"})
    enable(id, has(rcgroup::kContaminantFile));
  for (const char* id : {"wpcFile", "useWpc", "useTransient"}) enable(id, transient);
  // The same condition under which settle() keeps the trigger flag, plus a transient mode.
  enable("wpcTrigger", transient && fileChosen(work_.files.wpc));

  // Output
  enable("pfsave", has(rcgroup::kDetailedAirflow));
  for (const char* id : {"standardDensity", "ach", "age"})
    enable(id, has(rcgroup::kDetailedAirflow));
  for (const char* id : {"achBw", "ageBw"}) enable(id, has(rcgroup::kWeatherFile));
  enable("zcsave", has(rcgroup::kDetailedConcentrations));
  enable("exposure", has(rcgroup::kDetailedConcentrations) && hasExposures_);
  enable("cbw", has(rcgroup::kShortTimeStep));
  enable("exposureBw", has(rcgroup::kShortTimeStep) && hasExposures_);
  for (const char* id : {"valZ", "valD", "valC"}) enable(id, has(rcgroup::kAirflowTest));
  for (const char* id : {"rzf", "rzm", "rz1"}) enable(id, has(rcgroup::kOneDimensional));

  // Airflow Numerics: the relaxation belongs to SUR, the linear settings to PCG.
  enable("afrelax", rc.afcalc == 0);
  // slae 1 is PCG and afcalc 0 is SUR, in the order of their radio choices.
  for (const char* id : {"aflmaxi", "aflcnvg"}) enable(id, rc.slae == 1);
  // Iterations per time step matter only while density varies during the time step.
  enable("tsmaxi", rc.tsdens != 0);

  // Contaminant Numerics
  auto enableSet = [this](const char* prefix, bool on) {
    // The cyclic set has no slae, rs or gamma fields, so those three enables find nothing for the
    // "cyclic." prefix and are ignored.
    for (const char* f : {"slae", "rs", "maxi", "relcnvg", "abscnvg", "relax", "gamma"})
      enable(std::string(prefix).append(f), on);
  };
  enableSet("cyclic.", has(rcgroup::kCyclicSet));
  enableSet("nonTrace.", has(rcgroup::kNonTraceSet));
  enableSet("trace.", has(rcgroup::kTraceSet));
  // Short time step and the 1D models need the mask bit and no CFD coupling, matching settle(),
  // which clears sim_sts when ctype is nonzero.
  enable("sim_sts", has(rcgroup::kShortTimeStep) && rc.ctype == 0);
  const bool oneD = has(rcgroup::kOneDimensional) && rc.ctype == 0;
  for (const char* id : {"sim_1dz", "sim_1dd", "sim_vjt"}) enable(id, oneD);
  // The cell size applies only while the 1D duct model is on.
  enable("celldx", oneD && rc.sim_1dd != 0);

  // CFD Numerics: the coupling is the CFD program's, which this system does not run yet.
  for (const char* id : {"conv", "var", "imax", "dtcmo"}) enable(id, rc.ctype != 0);
  // Overrides the loop's setting for "var": Restart Coupling also needs Steady or Transient
  // contaminants (sim_mf 1 or 2).
  enable("var", rc.ctype != 0 && rc.sim_mf != 0 && rc.sim_mf != 3);
}

bool RnCtlDlg::checkPage(std::size_t page) {
  bool modified = false;
  if (page == 0) {
    // Returns the first field that failed its check, or None when the page passes.
    const RunControlField focus =
        checkRunControlPage(reporter(), work_.runControl, days_, &modified);
    return focus == RunControlField::None;
  }
  if (page == 1) {
    const bool ok = checkWeatherPage(reporter(), work_.runControl, work_, days_, &modified);
    showAll();  // the coverage question may have moved the period
    return ok;
  }
  // Pages 2 to 5 have no checks.
  return true;
}

void RnCtlDlg::apply() {
  RunControl& rc = work_.runControl;
  // zfsave has no field of its own and always takes pfsave's value on apply.
  rc.zfsave = rc.pfsave;
  // The flag becomes seconds: restart 1 gives rsttime = kSecondsPerDay, and 0 gives 0.
  rc.rsttime = rc.restart ? kSecondsPerDay : 0;
  rc.cyclic.ucc = cyclicUcc_;
  // The trace set's unit binds to nonTrace.ucc in addSolverSet, so that unit is copied into
  // trace.ucc here.
  rc.trace.ucc = rc.nonTrace.ucc;
  // Dropping the WPC file also drops its pressure and contaminant use, so no WPC data is asked for
  // without a file.
  if (!fileChosen(work_.files.wpc)) {
    work_.wpc.wp = 0;
    work_.wpc.mf = 0;
    rc.outputFlags[outflag::kWpcTrigger] = 0;
  }
  // Only the run control, the three file names and the WPC settings go back to the project; the
  // rest of work_ is not copied.
  ProjectSettings& s = project_.settings;
  s.runControl = rc;
  s.files.weather = work_.files.weather;
  s.files.contaminant = work_.files.contaminant;
  s.files.wpc = work_.files.wpc;
  s.wpc = work_.wpc;
  // The callback sets the concentrations from the results shown. Sources then get their species'
  // defaults, because CurrentResults is not Zero.
  if (reset_ == InitialReset::CurrentResults) {
    if (currentResults_) currentResults_(project_);
    resetSourceInitialValues(project_, reset_);
  } else {
    resetInitialConcentrations(project_, reset_);
  }
  // Marks the project modified on every apply, even when nothing changed.
  project_.marks.modified = true;
  applied_ = true;
}

bool RnCtlDlg::commit() {
  // Always succeeds; the page checks have already run through checkPage before OK reaches here.
  apply();
  return true;
}

bool RnCtlDlg::pressHelpButton() {
  // Run applies what is there without the page's checks: the run sequence checks the run
  // control itself before anything reads it.
  apply();
  // Read by the caller after the sheet closes, through runRequested().
  runRequested_ = true;
  accept();
  return true;
}

}  // namespace mz

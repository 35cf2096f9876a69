// The six pages of the "Simulation Parameters" sheet: their fields, bound to the work copy with
// the ranges of the run control, the choices' side effects and the file choosers.

#include "app/data/DataDialogs.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "sheets/ValueFields.h"
#include "simulation/RnCtlDlg.h"
#include "timeinputs/WpcFile.h"

namespace mz {

namespace {

// Lower bound 0 with no upper bound, used for convergence factors, cell size and the coupling
// factor.
constexpr FieldBounds kAtLeastZero{0.0, kNoBound};

// Connects a radio to a getter and setter. Any refused choice returns false and leaves the
// selection as it was.
void bindRadio(Field& field, std::vector<std::string> choices, std::function<int()> get,
               std::function<bool(int)> set) {
  field.choices = std::move(choices);
  // Shows whatever get() returns, so the radio follows changes to the copy made elsewhere.
  field.show = [get](Field& f) { f.selected = get(); };
  // Refuses an index listed in unavailable, or one that set rejects.
  field.onChoose = [set, get](Field& f, int index) {
    if (std::find(f.unavailable.begin(), f.unavailable.end(), index) != f.unavailable.end())
      return false;
    if (!set(index)) return false;
    // Re-reads get() rather than trusting index, so selected shows what set actually stored.
    f.selected = get();
    return true;
  };
}

// Gives an empty text when no file is chosen, " N/A" when it cannot be read, or "first to last"
// through formatMonthDay.
std::string daysText(bool chosen, const DayRange& days, bool readable) {
  if (!chosen) return {};
  if (!readable) return " N/A";
  std::string text = formatMonthDay(days.first);
  text += " to ";
  text += formatMonthDay(days.last);
  return text;
}

}  // namespace

// Three ClockPart fields with the suffixes H, M and S share one seconds value. The earliest and
// latest bounds go to bindClock with it.
void RnCtlDlg::addClock(Page& page, const std::string& id, const char* label, std::int32_t& seconds,
                        long earliest, long latest) {
  Field& h = addField(page, std::string(id).append("H"), label, FieldKind::ClockPart);
  Field& m = addField(page, std::string(id).append("M"), ":", FieldKind::ClockPart);
  Field& s = addField(page, std::string(id).append("S"), ":", FieldKind::ClockPart);
  // Binds the three parts together, so the clock is edited as one seconds value.
  bindClock(h, m, s, reporter(), seconds, earliest, latest);
}

// stored is captured by reference and must outlive the field. Every caller passes a member of
// work_, which lives as long as the sheet.
void RnCtlDlg::addFlag(Page& page, const char* id, const char* label, std::int16_t& stored) {
  Field& f = addField(page, id, label, FieldKind::Check);
  // Any nonzero value shows as checked; checking the box writes exactly 1 or 0.
  f.show = [&stored](Field& field) { field.checked = stored != 0; };
  f.onCheck = [&stored](Field& field, bool on) {
    stored = on ? 1 : 0;
    field.checked = on;
    return true;
  };
}

// index is a position in outputFlags from the outflag constants.
void RnCtlDlg::addOutputFlag(Page& page, const char* id, const char* label, std::size_t index) {
  addFlag(page, id, label, work_.runControl.outputFlags[index]);
}

// ---- Run Control ----

void RnCtlDlg::buildRunControlPage() {
  // rc refers into work_, so every lambda on this page writes the copy and never the project.
  RunControl& rc = work_.runControl;
  Page& page = addPage(std::string(kRunControlPages[0]));
  bindRadio(
      addField(page, "afMethod", "Airflow Simulation:", FieldKind::Radio),
      {"Steady", "Transient", "Duct Balance", "Building Airflow Test",
       "Building Pressurization Test"},
      [&rc] { return int(rc.sim_af); },
      [&rc](int i) {
        // Steady or Transient airflow turns on detailed airflow output, and Airflow Test turns on
        // zone output. Choosing another method later clears neither.
        rc.sim_af = std::int16_t(i);
        if (i == 0 || i == 1) rc.pfsave = 1;
        if (i == 3) rc.valZ = 1;
        return true;
      });
  bindRadio(
      addField(page, "mfMethod", "Contaminant Simulation:", FieldKind::Radio),
      {"None", "Steady", "Transient", "Cyclic"}, [&rc] { return int(rc.sim_mf); },
      [&rc](int i) {
        rc.sim_mf = std::int16_t(i);
        // Detailed concentration output is on for any contaminant method and off for None.
        rc.zcsave = i > 0 ? 1 : 0;
        // None or Cyclic clears Restart Coupling, which update() also disables for those methods.
        if (i == 0 || i == 3) rc.var = 0;
        return true;
      });
  bindReal(addField(page, "Pbldg", "Pressure Difference:", FieldKind::Real), units_, rc.Pbldg,
           UnitType::PressureDifference, rc.uPb);

  bindDate(addField(page, "dateSt", "Steady / cyclic date:", FieldKind::Date), reporter(),
           rc.date_st);
  // Times of day run from 0 to kSecondsPerDay. The calculation step is at least 1 s, and the
  // output interval runs from 0 to 3600 s.
  addClock(page, "timeSt", "Time:", rc.time_st, 0, kSecondsPerDay);
  bindDate(addField(page, "date0", "Start date:", FieldKind::Date), reporter(), rc.date_0);
  addClock(page, "time0", "Start time:", rc.time_0, 0, kSecondsPerDay);
  bindDate(addField(page, "date1", "End date:", FieldKind::Date), reporter(), rc.date_1);
  addClock(page, "time1", "End time:", rc.time_1, 0, kSecondsPerDay);
  addClock(page, "tStep", "Calculation:", rc.t_step, 1, kSecondsPerDay);
  addClock(page, "tList", "Output:", rc.t_list, 0, 3600);
  addClock(page, "tScrn", "Status:", rc.t_scrn, 0, kSecondsPerDay);

  addFlag(page, "restart", "Use restart file", rc.restart);
  Field& from = addField(page, "restartDays", "Restart data from", FieldKind::ReadOnly);
  // The text is fixed, because restartDays_ does not change after construction.
  from.show = [this](Field& f) {
    f.text = restartDays_ ? daysText(true, *restartDays_, true) : std::string(" N/A");
  };
  // The restart date is bounded by the restart file's days only when one was found. The branch is
  // taken once, at build time.
  if (restartDays_)
    bindDate(addField(page, "rstdate", "Restart date:", FieldKind::Date), reporter(), rc.rstdate,
             restartDays_->first, restartDays_->last);
  else
    bindDate(addField(page, "rstdate", "Restart date:", FieldKind::Date), reporter(), rc.rstdate);

  // Not bound through bindRadio because choices toggle. The selection lives in reset_, not in
  // work_, and apply() acts on it.
  Field& initial = addField(page, "initial", "Initial Concentrations:", FieldKind::Radio);
  initial.choices = {"Zero", "Ambient Concentrations", "Current Results Concentrations"};
  initial.show = [this](Field& f) { f.selected = int(reset_); };
  initial.onChoose = [this](Field& f, int index) {
    if (std::find(f.unavailable.begin(), f.unavailable.end(), index) != f.unavailable.end())
      return false;
    // Each choice is a toggle: choosing the chosen one again leaves none.
    reset_ = int(reset_) == index ? InitialReset::None : InitialReset(index);
    // With Ambient (1) chosen, choosing 1 again gives None; choosing 0 gives Zero.
    f.selected = int(reset_);
    return true;
  };
}

// ---- Weather ----

bool RnCtlDlg::chooseDataFile(HeaderKind kind) {
  const bool weather = kind == HeaderKind::Weather;
  FileRequest request;
  request.title = weather ? "Use Weather File" : "Use Contaminant File";
  request.filters = {weather ? FileFilter{"Weather Files (*.wth)", {"*.wth"}}
                             : FileFilter{"Contaminant Files (*.ctm)", {"*.ctm"}},
                     FileFilter{"All Files (*.*)", {"*"}}};
  // The file dialog opens at the project's path.
  request.initialPath = work_.path;
  const auto chosen = reporter().ui().chooseOpenFile(request);
  if (!chosen) return false;
  // The header check gives the file's day range. Only a readable header stores the path, the
  // chosen flag and the days together.
  const auto range = checkDataFileHeader(reporter(), *chosen, kind);
  // A file whose header cannot be read is refused; the previous choice stays.
  if (!range) return false;
  (weather ? work_.files.weather : work_.files.contaminant) = *chosen;
  (weather ? days_.weatherChosen : days_.contaminantChosen) = true;
  (weather ? days_.weather : days_.contaminant) = *range;
  return true;
}

bool RnCtlDlg::chooseWpcFile() {
  FileRequest request;
  request.title = "Use WPC File";
  request.filters = {{"WPC Files (*.wpc)", {"*.wpc"}}, {"All Files (*.*)", {"*"}}};
  request.initialPath = work_.path;
  const auto chosen = reporter().ui().chooseOpenFile(request);
  if (!chosen) return false;
  // An unreadable WPC file is refused and the previous choice stays.
  const auto wpc = readWpcFile(reporter(), *chosen, 1);
  if (!wpc) return false;
  work_.files.wpc = *chosen;
  // Records whether the file carries pressures and contaminants; the file pages then show "WPC
  // file will be used." for those.
  work_.wpc.wp = wpc->pressures ? 1 : 0;
  work_.wpc.mf = wpc->contaminants ? 1 : 0;
  // The file's first and last days are narrowed to int16.
  work_.wpc.dStart = std::int16_t(wpc->firstDay);
  work_.wpc.dEnd = std::int16_t(wpc->lastDay);
  return true;
}

void RnCtlDlg::buildWeatherPage() {
  Page& page = addPage(std::string(kRunControlPages[1]));
  auto fileField = [&](const char* id, const char* label, bool weather) {
    Field& f = addField(page, id, label, FieldKind::ReadOnly);
    // A WPC file that supplies this kind of data takes precedence over a chosen file. Without
    // either, the text names the steady state.
    f.show = [this, weather](Field& field) {
      const std::string& chosen = weather ? work_.files.weather : work_.files.contaminant;
      const bool fromWpc = fileChosen(work_.files.wpc) && (weather ? work_.wpc.wp : work_.wpc.mf);
      if (fromWpc)
        field.text = "WPC file will be used.";
      else if (!fileChosen(chosen))
        field.text = weather ? "None: Use Steady State Weather"
                             : "None: Use Steady State Outdoor Contaminants";
      else
        field.text = chosen;
    };
  };
  auto daysField = [&](const char* id, bool weather) {
    Field& f = addField(page, id, "Dates:", FieldKind::ReadOnly);
    f.show = [this, weather](Field& field) {
      const std::string& chosen = weather ? work_.files.weather : work_.files.contaminant;
      const auto path = dataFilePath(work_, chosen);
      std::error_code ec;
      // Readability is checked at each display, so a file that disappears after being chosen shows
      // " N/A" while its days are still held.
      const bool readable = path && std::filesystem::is_regular_file(*path, ec);
      field.text =
          daysText(fileChosen(chosen), weather ? days_.weather : days_.contaminant, readable);
    };
  };
  auto button = [&](const char* id, const char* caption, std::function<bool()> press) {
    Field& b = addField(page, id, "", FieldKind::Button);
    b.text = caption;
    // The button's result is whatever its action returns.
    b.onPress = [press = std::move(press)](Field&) { return press(); };
  };

  fileField("weatherFile", "Weather file:", true);
  daysField("weatherDays", true);
  button("useWth", "Use WTH File...", [this] { return chooseDataFile(HeaderKind::Weather); });
  // Clears the same three things chooseDataFile sets.
  button("steadyWeather", "Use Steady State", [this] {
    work_.files.weather = kNoFile;
    days_.weatherChosen = false;
    days_.weather = DayRange{};
    return true;
  });
  // The steady weather's own dialog changes the project at once; its OK is taken into this
  // sheet's copy too, so that this sheet's OK does not put the old weather back.
  button("editWeather", "Edit Weather Data...", [this] {
    const DataDialogs& dialogs = dataDialogs(*this);
    // Fails when there is no host or edit dialog, or when the dialog is not confirmed.
    if (!host() || !dialogs.editWeather || !dialogs.editWeather(*host())) return false;
    // Only the steady weather and the wind test values are taken over; the rest of the copy stays
    // as edited.
    const RunControl& stored = project_.settings.runControl;
    work_.runControl.steady = stored.steady;
    work_.runControl.windTest = stored.windTest;
    return true;
  });

  fileField("ctmFile", "Contaminant file:", false);
  daysField("ctmDays", false);
  button("useCtm", "Use CTM File...", [this] { return chooseDataFile(HeaderKind::Contaminant); });
  button("steadyCtm", "Use Steady State", [this] {
    work_.files.contaminant = kNoFile;
    days_.contaminantChosen = false;
    days_.contaminant = DayRange{};
    return true;
  });

  Field& wpc = addField(page, "wpcFile", "WPC file:", FieldKind::ReadOnly);
  wpc.show = [this](Field& f) {
    f.text = fileChosen(work_.files.wpc) ? work_.files.wpc : std::string("None");
  };
  button("useWpc", "Use WPC File...", [this] { return chooseWpcFile(); });
  // Clears the file and its pressure and contaminant use, but leaves dStart and dEnd as they were.
  button("useTransient", "Use Transient Data", [this] {
    work_.files.wpc = kNoFile;
    work_.wpc.wp = 0;
    work_.wpc.mf = 0;
    return true;
  });
  // Enabled only in a transient mode with a WPC file, and cleared on apply without one.
  addOutputFlag(page, "wpcTrigger", "Only allow WPC and DVF files to trigger airflow calculations",
                outflag::kWpcTrigger);
}

// ---- Output ----

void RnCtlDlg::buildOutputPage() {
  RunControl& rc = work_.runControl;
  Page& page = addPage(std::string(kRunControlPages[2]));
  // The choice index is stored directly as list.
  bindRadio(
      addField(page, "list", "Listing:", FieldKind::Radio),
      {"Minimum output ( list = 0 )", "Dump matrix analysis ( list > 0 )",
       "Dump .SIM output ( list = 2 )", "Dump .LOG notes ( list > 2 )"},
      [&rc] { return int(rc.list); },
      [&rc](int i) {
        rc.list = std::int16_t(i);
        return true;
      });
  bindRadio(
      addField(page, "doDlg", "Simulation display:", FieldKind::Radio),
      {"Windows dialog box", "Console window"}, [&rc] { return rc.doDlg ? 0 : 1; },
      [&rc](int i) {
        // The choices run opposite to the flag: index 0 stores doDlg 1, and index 1 stores 0.
        rc.doDlg = i == 0 ? 1 : 0;
        return true;
      });
  // The results in groups under their headings, each a short run of check boxes.
  auto heading = [&](const char* id, const char* label) {
    // A heading is a read-only field with no show, so its text never changes.
    addField(page, id, label, FieldKind::ReadOnly);
  };
  heading("airflowRates", "Airflow Rates:");
  addFlag(page, "pfsave", "Detailed", rc.pfsave);
  addOutputFlag(page, "standardDensity", "Use Standard Density", outflag::kStandardDensity);
  heading("airChange", "Building Air Change Rate:");
  addOutputFlag(page, "ach", "Detailed", outflag::kAch);
  addOutputFlag(page, "achBw", "Box-Whisker", outflag::kAchBoxWhisker);
  heading("ageOfAir", "Age of Air:");
  addOutputFlag(page, "age", "Detailed", outflag::kAge);
  addOutputFlag(page, "ageBw", "Box-Whisker", outflag::kAgeBoxWhisker);
  heading("concentrations", "Contaminant Concentrations:");
  addFlag(page, "zcsave", "Detailed", rc.zcsave);
  addOutputFlag(page, "cbw", "Box-Whisker", outflag::kConcentrationBoxWhisker);
  heading("exposures", "Occupant Exposure:");
  addOutputFlag(page, "exposure", "Detailed", outflag::kExposure);
  addOutputFlag(page, "exposureBw", "Box-Whisker", outflag::kExposureBoxWhisker);
  heading("airflowTest", "Building Airflow Test:");
  addFlag(page, "valZ", "Zones", rc.valZ);
  addFlag(page, "valD", "Ducts", rc.valD);
  addFlag(page, "valC", "Classified Flows", rc.valC);
  heading("shortStep", "Short Time Step:");
  addOutputFlag(page, "rzf", ".RZF File", outflag::kRzf);
  addOutputFlag(page, "rzm", ".RZM File", outflag::kRzm);
  addOutputFlag(page, "rz1", ".RZ1 File", outflag::kRz1);
  heading("options", "Simulation:");
  addOutputFlag(page, "steadyInit", "Run steady state initialization to convergence",
                outflag::kSteadyInit);
  // One box sets both flags.
  Field& density = addField(page, "varyDensity",
                            "Vary density with zone pressure and Use advanced hydrostatic equation",
                            FieldKind::Check);
  // Shows only the vary-density flag; both flags change together through this box.
  density.show = [&rc](Field& f) { f.checked = rc.outputFlags[outflag::kVaryDensity] != 0; };
  density.onCheck = [&rc](Field& f, bool on) {
    rc.outputFlags[outflag::kVaryDensity] = on ? 1 : 0;
    rc.outputFlags[outflag::kAdvancedHydrostatics] = on ? 1 : 0;
    f.checked = on;
    return true;
  };
  addOutputFlag(page, "dmdt", "Include dM/dt in transient simulation", outflag::kDmDt);
}

// ---- Airflow Numerics ----

void RnCtlDlg::buildAirflowPage() {
  RunControl& rc = work_.runControl;
  Page& page = addPage(std::string(kRunControlPages[3]));
  bindRadio(
      addField(page, "afcalc", "Non-linear solver:", FieldKind::Radio),
      {"SUR", "Simple Trust Region"}, [&rc] { return int(rc.afcalc); },
      [&rc](int i) {
        rc.afcalc = std::int16_t(i);
        return true;
      });
  bindShort(addField(page, "afmaxi", "Maximum iterations:", FieldKind::Integer), reporter(),
            rc.afmaxi, 1);
  bindReal(addField(page, "afrcnvg", "Relative convergence factor:", FieldKind::Real), units_,
           rc.afrcnvg, UnitType::Dimensionless, noUnit_, kAtLeastZero);
  bindReal(addField(page, "afacnvg", "Absolute convergence factor:", FieldKind::Real), units_,
           rc.afacnvg, UnitType::MassFlowRate, rc.uac, kAtLeastZero);
  // The relaxation coefficient is held between 0.5 and 1.0.
  bindReal(addField(page, "afrelax", "Relaxation coefficient:", FieldKind::Real), units_,
           rc.afrelax, UnitType::Dimensionless, noUnit_, {0.5, 1.0});
  bindRadio(
      addField(page, "slae", "Linear solver:", FieldKind::Radio), {"Skyline", "PCG"},
      [&rc] { return int(rc.slae); },
      [&rc](int i) {
        rc.slae = std::int16_t(i);
        return true;
      });
  // Enabled only with PCG (slae 1).
  bindShort(addField(page, "aflmaxi", "Linear maximum iterations:", FieldKind::Integer), reporter(),
            rc.aflmaxi, 1);
  bindReal(addField(page, "aflcnvg", "Linear relative convergence factor:", FieldKind::Real),
           units_, rc.aflcnvg, UnitType::Dimensionless, noUnit_, kAtLeastZero);
  addFlag(page, "rs", "Resequence Linear Equations", rc.rs);
  addFlag(page, "aflinit", "Linear Airflow Initialization", rc.aflinit);
  addFlag(page, "Tadj", "Adjust temperatures in flow elements", rc.Tadj);
  addFlag(page, "tsdens", "Vary density during time step", rc.tsdens);
  bindShort(addField(page, "tsmaxi", "Max iterations per time step:", FieldKind::Integer),
            reporter(), rc.tsmaxi, 1);
}

// ---- Contaminant Numerics ----

void RnCtlDlg::addSolverSet(Page& page, const char* prefix, SolverSet& set, bool cyclic) {
  auto id = [prefix](const char* name) { return std::string(prefix).append(name); };
  // The cyclic set has no linear solver, resequencing or integration factor fields.
  if (!cyclic) {
    bindRadio(
        addField(page, id("slae"), "Linear solver:", FieldKind::Radio),
        {"Skyline", "BCG", "SOR", "LU"}, [&set] { return int(set.slae); },
        [&set](int i) {
          set.slae = std::int16_t(i);
          return true;
        });
    addFlag(page, id("rs").c_str(), "Resequence Linear Equations", set.rs);
  }
  bindShort(addField(page, id("maxi"), "Maximum iterations:", FieldKind::Integer), reporter(),
            set.maxi, 1);
  bindReal(addField(page, id("relcnvg"), "Relative convergence factor (e1):", FieldKind::Real),
           units_, set.relcnvg, UnitType::Dimensionless, noUnit_, kAtLeastZero);
  // The cyclic set binds its unit to cyclicUcc_. The other two share nonTrace.ucc, which apply()
  // copies to trace.ucc.
  bindReal(addField(page, id("abscnvg"), "Absolute convergence factor (e2):", FieldKind::Real),
           units_, set.abscnvg, UnitType::ConcentrationMass,
           cyclic ? cyclicUcc_ : work_.runControl.nonTrace.ucc, kAtLeastZero);
  // The relaxation coefficient here runs from 1.0 to 2.0.
  bindReal(addField(page, id("relax"), "Relaxation coefficient (w):", FieldKind::Real), units_,
           set.relax, UnitType::Dimensionless, noUnit_, {1.0, 2.0});
  if (!cyclic)
    bindReal(addField(page, id("gamma"), "Trapezoidal Integration Factor:", FieldKind::Real),
             units_, set.gamma, UnitType::Dimensionless, noUnit_, kAtLeastZero);
}

void RnCtlDlg::buildContaminantPage() {
  RunControl& rc = work_.runControl;
  Page& page = addPage(std::string(kRunControlPages[4]));
  // These prefixes are the ones update() enables by mask through enableSet.
  addSolverSet(page, "cyclic.", rc.cyclic, true);
  addSolverSet(page, "nonTrace.", rc.nonTrace, false);
  addSolverSet(page, "trace.", rc.trace, false);
  // Enabled only with the kShortTimeStep bit and no CFD coupling; settle() clears it under any
  // coupling.
  addFlag(page, "sim_sts", "Short Time Step Method", rc.sim_sts);
  addFlag(page, "sim_1dz", "1D Zone Model", rc.sim_1dz);
  addFlag(page, "sim_1dd", "1D Duct Model", rc.sim_1dd);
  bindReal(addField(page, "celldx", "1D cell size:", FieldKind::Real), units_, rc.celldx,
           UnitType::Length, rc.udx, kAtLeastZero);
  addFlag(page, "sim_vjt", "Variable Junction Temperatures", rc.sim_vjt);
}

// ---- CFD Numerics ----

void RnCtlDlg::buildCfdPage() {
  RunControl& rc = work_.runControl;
  Page& page = addPage(std::string(kRunControlPages[5]));
  // Any choice but the first enables the CFD fields below and turns off the short time step.
  bindRadio(
      addField(page, "ctype", "Coupling method:", FieldKind::Radio),
      {"MULZON Only", "MULZON -> CFD", "MULZON -> CFD -> MULZON", "MULZON <-> CFD"},
      [&rc] { return int(rc.ctype); },
      [&rc](int i) {
        rc.ctype = std::int16_t(i);
        return true;
      });
  bindReal(addField(page, "conv", "Convergence Factor for Airflow Coupling:", FieldKind::Real),
           units_, rc.conv, UnitType::Dimensionless, noUnit_, kAtLeastZero);
  // Also needs sim_mf 1 or 2 to be enabled; see update().
  addFlag(page, "var", "Restart Coupling", rc.var);
  bindShort(addField(page, "imax", "Maximum Coupling Iterations:", FieldKind::Integer), reporter(),
            rc.imax, 0);
  bindShort(addField(page, "dtcmo", "Output Frequency of Coupling Results:", FieldKind::Integer),
            reporter(), rc.dtcmo, 0);
  Field& coupled = addField(page, "coupledZones", "Coupled zones:", FieldKind::ReadOnly);
  // Counted on each display from the zones' CFD flag; the count is not stored.
  coupled.show = [this](Field& f) {
    int count = 0;
    for (int z = 1; z <= project_.zones.count(); ++z)
      if (const Zone* zone = project_.zones.at(z); zone && (zone->flags & ZoneFlag::Cfd) != 0)
        ++count;
    f.text = std::to_string(count);
  };
}

}  // namespace mz

#pragma once
// The "Simulation Parameters" sheet: the run control on six pages, worked on a copy of
// RunControl and of the weather, contaminant and WPC selections. Which groups of fields apply
// follows four masks (airflow method, contaminant method, whether there are contaminants, short
// time step) and the date-entry mode of the two methods; choices have their side effects at
// once. OK leaves the page through its checks and applies the copy; the third button, "Run",
// applies it without them and asks for a run; Cancel drops it.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Settings.h"
#include "sheets/Sheet.h"
#include "simulation/RunChecks.h"
#include "units/Units.h"

namespace mz {

class Project;

inline constexpr std::array<std::string_view, 6> kRunControlPages = {
    "Run Control", "Weather", "Output", "Airflow Numerics", "Contaminant Numerics", "CFD Numerics"};

// The groups of fields, one bit each, that the masks switch on.
namespace rcgroup {
inline constexpr unsigned kOneDimensional = 0x0001;
inline constexpr unsigned kCyclicSet = 0x0002;
inline constexpr unsigned kNonTraceSet = 0x0004;
inline constexpr unsigned kTraceSet = 0x0008;
inline constexpr unsigned kAirflowTest = 0x0010;
inline constexpr unsigned kDetailedConcentrations = 0x0020;
inline constexpr unsigned kDetailedAirflow = 0x0040;
inline constexpr unsigned kContaminantFile = 0x0100;
inline constexpr unsigned kWeatherFile = 0x0200;
inline constexpr unsigned kContaminantMethod = 0x0400;
inline constexpr unsigned kShortTimeStep = 0x0800;
inline constexpr unsigned kSteadyContaminants = 0x1000;
inline constexpr unsigned kPressurizationTest = 0x2000;
}  // namespace rcgroup

// The groups that apply to a run control with or without contaminants.
unsigned runControlMask(const RunControl& rc, bool hasContaminants);
// 0: no dates; 1: the steady date and time; 2: the transient period, time steps and restart;
// 3: the cyclic day, time steps and restart.
int dateEntryMode(const RunControl& rc);

enum class InitialReset { None = -1, Zero = 0, Ambient = 1, CurrentResults = 2 };

// Sets the initial concentrations of zones, junctions and source/sinks (super elements' excluded)
// as "Zero" or "Ambient Concentrations" say.
void resetInitialConcentrations(Project& project, InitialReset reset);
// The source/sinks' part alone: their species' default, or 0 for a trace species on "Zero".
void resetSourceInitialValues(Project& project, InitialReset reset);

// Indices in RunControl::outputFlags: the eight of the first output line, then the 21 further
// flags (position p at 7 + p).
namespace outflag {
inline constexpr std::size_t kStandardDensity = 0, kAch = 1, kAchBoxWhisker = 2,
                             kConcentrationBoxWhisker = 3, kExposure = 4, kExposureBoxWhisker = 5,
                             kAge = 6, kAgeBoxWhisker = 7;
inline constexpr std::size_t kRzf = 9, kRzm = 10, kRz1 = 11, kSteadyInit = 18, kVaryDensity = 19,
                             kAdvancedHydrostatics = 20, kDmDt = 21, kWpcTrigger = 28;
}  // namespace outflag

class RnCtlDlg final : public Sheet {
 public:
  // `currentResults`, when given, sets the initial concentrations from the results step shown
  // (results mode with concentration records); without it that reset cannot be chosen.
  RnCtlDlg(ErrorReporter& reporter, Project& project,
           std::function<void(Project&)> currentResults = nullptr);

  std::string_view helpButtonLabel() const override { return "Run"; }
  bool pressHelpButton() override;

  // After the sheet closed: whether the copy was applied, and whether a run was asked for.
  bool applied() const { return applied_; }
  bool runRequested() const { return runRequested_; }

  const RunControl& work() const { return work_.runControl; }
  const ProjectSettings& workSettings() const { return work_; }
  const RunFileDays& fileDays() const { return days_; }
  InitialReset reset() const { return reset_; }
  bool restartUsable() const { return restartDays_.has_value(); }

 protected:
  bool checkPage(std::size_t page) override;
  bool commit() override;
  void update() override;

 private:
  void buildRunControlPage();
  void buildWeatherPage();
  void buildOutputPage();
  void buildAirflowPage();
  void buildContaminantPage();
  void buildCfdPage();
  void addClock(Page& page, const std::string& id, const char* label, std::int32_t& seconds,
                long earliest, long latest);
  void addFlag(Page& page, const char* id, const char* label, std::int16_t& stored);
  void addOutputFlag(Page& page, const char* id, const char* label, std::size_t index);
  void addSolverSet(Page& page, const char* prefix, SolverSet& set, bool cyclic);
  // Sets the applicability of a field and its clock parts or unit.
  void enable(std::string_view id, bool on);
  void enableClock(const std::string& id, bool on);
  // A weather or contaminant file chosen through the ui port, its header checked.
  bool chooseDataFile(HeaderKind kind);
  bool chooseWpcFile();
  void apply();
  void readFileDays();
  static bool isUntitledName(std::string_view name);
  // Side effects that hold whatever was chosen.
  void settle();

  Project& project_;
  std::function<void(Project&)> currentResults_;
  UnitConverter units_;
  ProjectSettings work_;
  RunFileDays days_;
  std::optional<DayRange> restartDays_;
  InitialReset reset_ = InitialReset::None;
  bool hasContaminants_ = false;
  bool hasExposures_ = false;
  bool applied_ = false;
  bool runRequested_ = false;
  // Unit indices held as ints for the binders that need them.
  std::int16_t cyclicUcc_ = 0;
  std::int16_t noUnit_ = 0;
  std::vector<Field*> derived_;  // the unit index of the plain numbers
};

}  // namespace mz

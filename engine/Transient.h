#pragma once
// The time loop of a transient airflow run. The airflow is quasi-steady: at every calculation
// step the weather, the day type, the zone temperatures, the schedules of paths and ducts, the
// air handling systems' flows and the wind pressures are set for that moment, and the network is
// solved from the previous step's pressures.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/AirflowSolver.h"
#include "engine/Network.h"
#include "engine/Simulation.h"
#include "results/SimLayout.h"
#include "timeinputs/WeatherFile.h"

namespace mz {

class Project;
class WpcWind;
class ContaminantBalance;
namespace controls {
class ControlRun;
}

// Where a moment falls among the records of a data file: the record at or before it and the
// fraction of the way to the next (0 on a record).
struct RecordSpan {
  std::size_t i = 0;
  double u = 0.0;
};
std::optional<RecordSpan> recordSpan(const TimeSeries& records, int day, std::int32_t time);

// The end of the calculation step after day k of the period (from 0) at `time`, on the way to
// day `toK` at `toTime`. 24:00:00 of one day and 00:00:00 of the next are one instant, each day
// holding both (the step between them has no length); an output time between two calculation
// steps (a step that does not divide the output step) ends a step of its own.
struct StepEnd {
  int k = 0;
  std::int32_t time = 0;
};
StepEnd nextStepEnd(int k, std::int32_t time, int toK, std::int32_t toTime, std::int32_t step);

// The outdoor conditions and day types of a run: the weather file's records, changing linearly
// in time between two records (the wind direction along the shorter arc), with each day's type
// from the first integer of its day line; or, without a file, the steady weather, its day type
// on the first simulated day and the week going on from there (types 8 to 12 stay).
class RunWeather {
 public:
  // Nothing, after an error, when the project names a weather file that cannot be read.
  static std::optional<RunWeather> of(EngineLog& log, ErrorReporter& reporter,
                                      const Project& project,
                                      const std::filesystem::path& projectFile);
  // The moment of day of year `day` at `time`; nothing, after an error naming the file and the
  // moment, when the file holds no weather then or gives the day no day type of 1 to 12.
  std::optional<Moment> at(EngineLog& log, int day, std::int32_t time) const;
  bool fromFile() const { return file_.has_value(); }

 private:
  std::optional<WeatherFile> file_;
  std::string fileName_;
  Moment steady_;
  int firstDay_ = 1;
};

// Sets the network to a moment: ambient, node temperatures and densities from their schedules,
// constant zone pressures, path and duct schedules, the air handling systems' flows, the wind
// pressures and the stack pressures. False after an error naming the node or link.
bool applyMoment(EngineLog& log, Network& network, const Project& project, const Moment& moment);

// Steps a transient run through the period of its results layout at the calculation step.
class TransientAirflow {
 public:
  enum class Step { Solved, Stopped, Failed };

  // `wind`, when given, sets the wind pressures of the openings at every step.
  TransientAirflow(EngineLog& log, const Project& project, Network& network,
                   const RunWeather& weather, const SimLayout& layout, const RunControl& rc,
                   const WpcWind* wind = nullptr);

  // Solves every calculation step from the last one solved up to day k of the period (from 0)
  // at `time`, the first call solving the period's start. Progress goes to the hooks at each
  // status step, at most ten times a second; a stop request ends the stepping.
  Step advanceTo(int k, std::int32_t time, const RunHooks& hooks);

  // Called after every solved step with the step's length and the time since the period's
  // start (s), the period's start itself with a length of 0; false fails the run (the hook has
  // said why). The contaminants follow the airflow through it.
  using StepHook = std::function<bool(std::int64_t length, std::int64_t elapsed)>;
  void onStep(StepHook hook) { hook_ = std::move(hook); }
  // The control network evaluated at every instant before the airflow, reading the last solved
  // state (and `balance`'s concentrations when given). With `settleStart`, the first instant
  // repeats its passes and solves until the signals settle.
  void controlledBy(controls::ControlRun* controls, const ContaminantBalance* balance,
                    bool settleStart) {
    controls_ = controls;
    balance_ = balance;
    settleStart_ = settleStart;
  }
  // Each link's flows at the last solved step.
  std::vector<PathFlow> linkFlows() const { return solver_.linkFlows(); }
  // Solves the last step again at the densities the network holds now (non-trace species
  // changed them). False after an error naming the moment.
  bool resolve();

  const Moment& moment() const { return moment_; }
  int day() const { return layout_.dayOfYear(k_); }
  const AirflowSolution& solution() const { return solution_; }
  long steps() const { return steps_; }
  int largestIterations() const { return largestIterations_; }

 private:
  bool solveAt(int k, std::int32_t time);
  void sense(const Moment& moment);
  bool settleStart(const Moment& moment, std::int64_t now, const std::string& when);
  void report(const RunHooks& hooks, bool force);
  // Seconds from the period's start to day k at `time`.
  std::int64_t elapsed(int k, std::int32_t time) const;

  EngineLog& log_;
  const Project& project_;
  Network& network_;
  const RunWeather& weather_;
  const SimLayout& layout_;
  const WpcWind* wind_ = nullptr;
  StepHook hook_;
  controls::ControlRun* controls_ = nullptr;
  const ContaminantBalance* balance_ = nullptr;
  bool settleStart_ = false;
  AirflowSolver solver_;
  AirflowSettings first_, warm_;
  std::int32_t step_ = 300, status_ = 3600;
  bool tsdens_ = false;
  bool massChange_ = false;
  std::vector<double> masses_;  // each node's density times volume after the last step
  std::vector<double> before_;  // the same before the last step, and that step's length
  std::int64_t length_ = 0;
  int tsmaxi_ = 20;
  double tsrelax_ = 0.75;
  int k_ = -1;
  std::int32_t time_ = 0;
  Moment moment_;
  AirflowSolution solution_;
  long steps_ = 0;
  int largestIterations_ = 0;
  std::int64_t total_ = 1;
  std::chrono::steady_clock::time_point lastReport_{};
  bool reported_ = false;
};

}  // namespace mz

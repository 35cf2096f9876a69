#pragma once
// The contaminant half of a run: which method applies, the balance with its outdoor
// concentrations, and the stepping of contaminants over a steady airflow (transient through the
// period, or cyclic: the one day repeated until two days agree).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "engine/AirMixture.h"
#include "engine/AmbientContaminants.h"
#include "engine/Contaminants.h"
#include "engine/Network.h"
#include "engine/SimWriter.h"
#include "engine/Simulation.h"
#include "engine/WpcContaminants.h"
#include "results/SimLayout.h"

namespace mz {

class Project;
class RunWeather;

enum class ContaminantMethod { None, Steady, Transient, Cyclic };

// The method of the run control as it applies: none without contaminants, and none (with a note)
// with the airflow methods that run no contaminant simulation (sim_af 2, 3, 4).
ContaminantMethod contaminantMethodOf(EngineLog& log, const Project& project);

class RunContaminants {
 public:
  // `fromFile`: transient and cyclic runs take the outdoor concentrations of the contaminant
  // file the project names, and those at each opening of its WPC file when the project takes
  // contaminants from it. Nothing after an error.
  static std::optional<RunContaminants> of(EngineLog& log, ErrorReporter& reporter,
                                           const Project& project, const Network& network,
                                           const std::filesystem::path& projectFile, bool fromFile);

  bool steady(EngineLog& log, const Network& network, std::span<const PathFlow> links,
              const Moment& moment);
  // Sets the outdoor concentrations of day of year `day` at `time`.
  bool ambientAt(EngineLog& log, int day, std::int32_t time);
  // A step of `length` seconds ending at the moment (day of year `day`, `time`), `elapsed`
  // seconds after the period's start; a step of no length only sets the outdoor concentrations.
  bool step(EngineLog& log, const Network& network, std::span<const PathFlow> links,
            const Moment& moment, int day, std::int32_t time, std::int64_t length,
            std::int64_t elapsed);
  // The block's outdoor and node concentrations.
  void fill(SimBlock& block, const Network& network) const;
  ContaminantBalance& balance() { return balance_; }
  // The non-trace species, through which the contaminants change the air's density.
  const AirMixture& mixture() const { return mixture_; }

 private:
  RunContaminants(ContaminantBalance balance, AirMixture mixture, AmbientContaminants ambient,
                  std::optional<WpcContaminants> openings)
      : balance_(std::move(balance)),
        mixture_(std::move(mixture)),
        ambient_(std::move(ambient)),
        openings_(std::move(openings)) {}
  ContaminantBalance balance_;
  AirMixture mixture_;
  AmbientContaminants ambient_;
  std::optional<WpcContaminants> openings_;
};

// What runs at each instant of the contaminant steps, before its step: the moment, the step's
// length in seconds (0 at a repeated instant) and the seconds since the start. False fails the
// run.
using BeforeStep =
    std::function<bool(const Moment& moment, std::int64_t length, std::int64_t elapsed)>;

// Transient contaminants over a steady airflow: steps at the calculation step through the
// period, with the day types and times of the run's weather for the schedules.
class ContaminantClock {
 public:
  enum class Step { Solved, Stopped, Failed };
  ContaminantClock(RunContaminants& contaminants, const Project& project, const Network& network,
                   std::vector<PathFlow> links, const RunWeather& weather, const SimLayout& layout);
  Step advanceTo(EngineLog& log, int k, std::int32_t time, const RunHooks& hooks);
  const Moment& moment() const { return moment_; }
  // Runs at every instant after the first (the start is set up before the clock runs).
  void beforeEachStep(BeforeStep before) { before_ = std::move(before); }

 private:
  bool stepTo(EngineLog& log, int k, std::int32_t time);
  // A progress line at a status step, at most ten a second (the last one always).
  void report(const RunHooks& hooks, bool last);
  RunContaminants& contaminants_;
  const Project& project_;
  const Network& network_;
  std::vector<PathFlow> links_;
  const RunWeather& weather_;
  const SimLayout& layout_;
  std::int32_t step_ = 300, status_ = 3600;
  std::int64_t total_ = 1;
  std::chrono::steady_clock::time_point lastReport_{};
  BeforeStep before_;
  int k_ = -1;
  std::int32_t time_ = 0;
  Moment moment_;
};

// The cyclic method over a steady airflow: the day of the run control, repeated from the initial
// concentrations until the concentrations of two days agree at every calculation step within the
// cyclic set's tolerances, at most its maxi days (then a warning, and the last day stands). The
// block of each output time takes the last day's concentrations at or before its time of day.
class CyclicDay {
 public:
  // Nothing after an error.
  static std::optional<CyclicDay> run(EngineLog& log, RunContaminants& contaminants,
                                      const Project& project, const Network& network,
                                      std::span<const PathFlow> links, const RunHooks& hooks,
                                      bool& stopped, const BeforeStep& beforeStep = {});
  void fill(SimBlock& block, std::int32_t time) const;

 private:
  struct Snapshot {
    std::vector<float> ambient;
    std::vector<std::vector<float>> nodes;
  };
  std::map<std::int32_t, Snapshot> day_;
};

}  // namespace mz

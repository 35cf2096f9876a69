/*
 * Decides which contaminant method a run uses, then drives the contaminant balance over one fixed
 * set of link flows. RunContaminants bundles the balance with its outdoor concentrations and the
 * optional per-opening WPC values; ambientAt sets an instant's outdoor values before the balance
 * steps to it. ContaminantClock advances the transient method one calculation step at a time up to
 * each requested output instant, keeping the last solved day index and time between calls.
 * CyclicDay repeats one day from the present state until two days in a row agree, then keeps the
 * last day's snapshots by time of day to fill output blocks.
 */
#include "engine/ContaminantRun.h"

#include <algorithm>
#include <cmath>

#include "engine/Transient.h"
#include "foundation/Formats.h"
#include "model/Project.h"

namespace mz {

ContaminantMethod contaminantMethodOf(EngineLog& log, const Project& project) {
  const RunControl& rc = project.settings.runControl;
  // A sim_mf of zero or less turns contaminants off without a note; only the cases below log one.
  if (rc.sim_mf <= 0) return ContaminantMethod::None;
  if (project.nctm() == 0) {
    log.note("the project simulates no contaminants: the contaminant method has no effect");
    return ContaminantMethod::None;
  }
  if (rc.sim_af >= 2) {
    log.note(concat({"the airflow method sim_af ", std::to_string(rc.sim_af),
                     " runs no contaminant simulation: the contaminant method has no effect"}));
    return ContaminantMethod::None;
  }
  // Any sim_mf above 2 is taken as cyclic.
  switch (rc.sim_mf) {
    case 1:
      return ContaminantMethod::Steady;
    case 2:
      return ContaminantMethod::Transient;
    default:
      return ContaminantMethod::Cyclic;
  }
}

std::optional<RunContaminants> RunContaminants::of(EngineLog& log, ErrorReporter& reporter,
                                                   const Project& project, const Network& network,
                                                   const std::filesystem::path& projectFile,
                                                   bool fromFile) {
  std::optional<AmbientContaminants> ambient =
      AmbientContaminants::of(log, reporter, project, projectFile, fromFile);
  // A failed ambient setup returns before the balance is built. Balance and mixture are both
  // attempted before either is checked, so both can log their errors.
  if (!ambient) return std::nullopt;
  std::optional<ContaminantBalance> balance = ContaminantBalance::prepare(
      log, project, network, TransportNumerics::of(log, project.settings.runControl.trace));
  std::optional<AirMixture> mixture = AirMixture::of(log, project);
  if (!balance || !mixture) return std::nullopt;
  // The species' defaults seed the balance, so a steady solve, which does not go through ambientAt
  // here, still has outdoor values.
  balance->setAmbient(ambient->defaults());
  std::optional<WpcContaminants> openings;
  // Per-opening concentrations are read only when fromFile is set; otherwise only a note is
  // logged.
  if (project.settings.wpc.mf != 0) {
    if (fromFile) {
      openings = WpcContaminants::of(log, reporter, project, network, projectFile);
      if (!openings) return std::nullopt;
    } else {
      log.note(
          "the WPC file's outdoor concentrations serve transient and cyclic contaminants; this "
          "steady balance takes the species' default concentrations");
    }
  }
  return RunContaminants(std::move(*balance), std::move(*mixture), std::move(*ambient),
                         std::move(openings));
}

bool RunContaminants::steady(EngineLog& log, const Network& network,
                             std::span<const PathFlow> links, const Moment& moment) {
  if (balance_.solveSteady(log, network, links, moment)) return true;
  log.error("the steady contaminant balance could not be solved");
  return false;
}

bool RunContaminants::ambientAt(EngineLog& log, int day, std::int32_t time) {
  const std::optional<std::vector<double>> values = ambient_.at(log, day, time);
  if (!values) return false;
  balance_.setAmbient(*values);
  // The WPC openings, when present, are applied after the general outdoor values; a failure there
  // fails the call.
  return !openings_ || openings_->apply(log, balance_, day, time);
}

bool RunContaminants::step(EngineLog& log, const Network& network, std::span<const PathFlow> links,
                           const Moment& moment, int day, std::int32_t time, std::int64_t length,
                           std::int64_t elapsed) {
  if (!ambientAt(log, day, time)) return false;
  // A zero-length step only refreshes the outdoor values; the balance is not advanced.
  if (length <= 0) return true;
  if (balance_.step(log, network, links, moment, double(length), double(elapsed))) return true;
  log.error(concat(
      {"the contaminants could not be solved at ", formatMonthDay(day), " ", formatTime(time)}));
  return false;
}

void RunContaminants::fill(SimBlock& block, const Network& network) const {
  const int ns = balance_.species();
  // Node rows skip ambient nodes, so block.conc follows the order of the non-ambient nodes.
  block.ambientC.assign(balance_.ambient().begin(), balance_.ambient().end());
  block.conc.clear();
  for (std::size_t i = 0; i < network.nodes.size(); ++i) {
    if (network.nodes[i].kind == NodeKind::Ambient) continue;
    std::vector<float> c(static_cast<std::size_t>(ns));
    for (int a = 0; a < ns; ++a) c[std::size_t(a)] = float(balance_.concentration(int(i), a));
    block.conc.push_back(std::move(c));
  }
}

// Step, status and total are held at 1 s or more, so report's division and advanceTo's modulus
// never meet zero; without t_scrn the listing interval sets the status step. The period runs from
// time0 of the first day to time1 of the last: 2 days from 0 to 86400 give 1 × 86400 + 86400 − 0 =
// 172800 s.
ContaminantClock::ContaminantClock(RunContaminants& contaminants, const Project& project,
                                   const Network& network, std::vector<PathFlow> links,
                                   const RunWeather& weather, const SimLayout& layout)
    : contaminants_(contaminants),
      project_(project),
      network_(network),
      links_(std::move(links)),
      weather_(weather),
      layout_(layout),
      step_(std::max<std::int32_t>(1, project.settings.runControl.t_step)),
      status_(std::max<std::int32_t>(1, project.settings.runControl.t_scrn > 0
                                            ? project.settings.runControl.t_scrn
                                            : project.settings.runControl.t_list)),
      total_(std::max<std::int64_t>(1, std::int64_t(layout.dayCount() - 1) * kSecondsPerDay +
                                           layout.header().time1 - layout.header().time0)) {}

void ContaminantClock::report(const RunHooks& hooks, bool last) {
  if (!hooks.progress) return;
  const auto now = std::chrono::steady_clock::now();
  // At most one report per 100 ms; the last report skips this check, so the end of the period is
  // always reported.
  if (!last && now - lastReport_ < std::chrono::milliseconds(100)) return;
  lastReport_ = now;
  const std::int64_t elapsed = std::int64_t(k_) * kSecondsPerDay + time_ - layout_.header().time0;
  // Percent of the period elapsed, held within 0..100.
  hooks.progress(int(std::clamp<std::int64_t>(100 * elapsed / total_, 0, 100)),
                 concat({formatMonthDay(layout_.dayOfYear(k_)), " ", formatTime(time_)}));
}

bool ContaminantClock::stepTo(EngineLog& log, int k, std::int32_t time) {
  const int day = layout_.dayOfYear(k);
  const std::optional<Moment> m = weather_.at(log, day, time);
  if (!m) return false;
  auto elapsed = [&](int kk, std::int32_t t) {
    return std::int64_t(kk) * kSecondsPerDay + t - layout_.header().time0;
  };
  // The first instant (k_ = -1) has length 0, so it only sets outdoor values. Later lengths are
  // the seconds since the previous instant, counted across days.
  const std::int64_t length = k_ < 0 ? 0 : elapsed(k, time) - elapsed(k_, time_);
  if (k_ >= 0 && before_ && !before_(*m, length, elapsed(k, time))) return false;
  if (!contaminants_.step(log, network_, links_, *m, day, time, length, elapsed(k, time)))
    return false;
  // The clock's state moves only after a successful step, so a failure leaves it at the last
  // solved instant.
  moment_ = *m;
  k_ = k;
  time_ = time;
  return true;
}

ContaminantClock::Step ContaminantClock::advanceTo(EngineLog& log, int k, std::int32_t time,
                                                   const RunHooks& hooks) {
  // The first call solves the start instant before taking any step.
  if (k_ < 0 && !stepTo(log, 0, layout_.header().time0)) return Step::Failed;
  const int lastDay = layout_.dayCount() - 1;
  // The calculation steps of the transient airflow.
  while (k_ < k || (k_ == k && time_ < time)) {
    if (hooks.stopRequested && hooks.stopRequested()) return Step::Stopped;
    const auto [nk, nt] = nextStepEnd(k_, time_, k, time, step_);
    // An instant past the last day ends the loop as solved rather than failing it.
    if (nk > lastDay) break;
    if (!stepTo(log, nk, nt)) return Step::Failed;
    const bool last = nk == lastDay && nt >= layout_.header().time1;
    // Reports fall on multiples of the status step in the time of day (every whole hour with
    // 3600), and at the period's end.
    if (nt % status_ == 0 || last) report(hooks, last);
  }
  return Step::Solved;
}

std::optional<CyclicDay> CyclicDay::run(EngineLog& log, RunContaminants& contaminants,
                                        const Project& project, const Network& network,
                                        std::span<const PathFlow> links, const RunHooks& hooks,
                                        bool& stopped, const BeforeStep& beforeStep) {
  const RunControl& rc = project.settings.runControl;
  // The cyclic day is the run control's start date; each pass runs it from time 0 to midnight.
  const int day = rc.date_st;
  const std::int32_t step = std::max<std::int32_t>(1, rc.t_step);
  const int maxi = std::max<int>(1, rc.cyclic.maxi);
  const double rel = std::max(0.0, double(rc.cyclic.relcnvg));
  const double abs = std::max(0.0, double(rc.cyclic.abscnvg));
  Moment moment = Moment::steadyOf(rc);
  const int ns = contaminants.balance().species();
  // Every node's concentrations in a flat row, ambient included.
  auto state = [&] {
    std::vector<double> row;
    row.reserve(network.nodes.size() * std::size_t(ns));
    for (std::size_t i = 0; i < network.nodes.size(); ++i)
      for (int a = 0; a < ns; ++a) row.push_back(contaminants.balance().concentration(int(i), a));
    return row;
  };
  stopped = false;
  // Outdoor values at time 0 are set once, before the loop, and stored as the ambient of the
  // time-0 snapshot.
  if (!contaminants.ambientAt(log, day, 0)) return std::nullopt;
  std::map<std::int32_t, std::vector<double>> previous, current;
  std::map<std::int32_t, std::vector<double>> outdoor;
  outdoor[0].assign(contaminants.balance().ambient().begin(),
                    contaminants.balance().ambient().end());
  bool converged = false;
  int days = 0;
  double worst = 0.0;
  for (days = 1; days <= maxi && !converged; ++days) {
    current.clear();
    // Each day stores its starting state at time 0, so the comparison includes the start of the
    // day.
    current[0] = state();
    for (std::int32_t t = 0; t < kSecondsPerDay;) {
      if (hooks.stopRequested && hooks.stopRequested()) {
        stopped = true;
        return std::nullopt;
      }
      // The last step is cut to end at 86400: a 7000 s step gives steps ending at 7000, …, 84000,
      // then 86400.
      const std::int32_t next = std::min<std::int32_t>(t + step, kSecondsPerDay);
      moment.time = next;
      // Elapsed time runs on across the repeated days: on the second day a 3600 s step first ends
      // at 86400 + 3600.
      const std::int64_t elapsed = std::int64_t(days - 1) * kSecondsPerDay + next;
      if (beforeStep && !beforeStep(moment, next - t, elapsed)) return std::nullopt;
      if (!contaminants.step(log, network, links, moment, day, next, next - t, elapsed))
        return std::nullopt;
      current[next] = state();
      const auto ambient = contaminants.balance().ambient();
      outdoor[next].assign(ambient.begin(), ambient.end());
      t = next;
    }
    // Agreement needs two whole days; the first day only sets previous.
    if (!previous.empty()) {
      worst = 0.0;
      converged = true;
      for (const auto& [time, row] : current) {
        // Every day steps the same instants, so each time in current is already a key of previous.
        const std::vector<double>& before = previous[time];
        for (std::size_t i = 0; i < row.size(); ++i) {
          const double diff = std::fabs(row[i] - before[i]);
          worst = std::max(worst, diff);
          // Each value must lie within abs + rel·|value|: with abs 1e-6 and rel 0.01, a value of
          // 0.5 may differ by up to 0.005001.
          if (diff > abs + rel * std::fabs(row[i])) converged = false;
        }
      }
    }
    previous = current;
    if (hooks.progress)
      hooks.progress(std::min(99, 10 + 89 * days / maxi),
                     concat({"cyclic day ", std::to_string(days)}));
  }
  // The loop's increment runs once after the last day, so this brings days back to the number of
  // days run.
  --days;
  if (converged)
    log.note(
        concat({"cyclic contaminants: two days agreed after ", std::to_string(days), " days"}));
  else
    log.warning(
        concat({"cyclic contaminants: the days still differed by ", formatG(worst), " kg/kg after ",
                std::to_string(days), " days (the cyclic set's maxi); the last day is written"}));
  CyclicDay out;
  // Only the last day is kept. Ambient nodes are dropped from the node rows, which matches the row
  // layout of RunContaminants::fill.
  for (const auto& [time, row] : current) {
    Snapshot snap;
    const std::vector<double>& ambient = outdoor[time];
    snap.ambient.assign(ambient.begin(), ambient.end());
    for (std::size_t i = 0; i < network.nodes.size(); ++i) {
      if (network.nodes[i].kind == NodeKind::Ambient) continue;
      std::vector<float> c(static_cast<std::size_t>(ns));
      for (int a = 0; a < ns; ++a)
        c[std::size_t(a)] = float(row[i * std::size_t(ns) + std::size_t(a)]);
      snap.nodes.push_back(std::move(c));
    }
    out.day_[time] = std::move(snap);
  }
  return out;
}

void CyclicDay::fill(SimBlock& block, std::int32_t time) const {
  // Takes the latest snapshot at or before time: with snapshots at 0 and 3600, time 3599 takes the
  // one at 0. Before the first snapshot the block is left as it is.
  auto it = day_.upper_bound(time);
  if (it == day_.begin()) return;
  --it;
  block.ambientC = it->second.ambient;
  block.conc = it->second.nodes;
}

}  // namespace mz

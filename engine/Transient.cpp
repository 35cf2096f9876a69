/*
 * Steps a quasi-steady airflow network through a run's period. RunWeather::of reads the project's
 * weather file or keeps the steady weather, and RunWeather::at turns a day and time into a Moment.
 * applyMoment then writes that Moment into the Network's ambient, node, link and wind state.
 * TransientAirflow::advanceTo walks the step ends given by nextStepEnd; for each one, solveAt
 * fetches the moment, lets the controls sense the last solved state and act, sets the mass-change
 * sources, solves and calls the step hook. k_ and time_ mark the last solved instant, and a k_ of
 * -1 means nothing has been solved yet.
 */
#include "engine/Transient.h"

#include <algorithm>
#include <cmath>

#include "engine/Hydrostatics.h"
#include "engine/WpcWind.h"
#include "engine/controls/ControlRun.h"
#include "foundation/Formats.h"
#include "model/Project.h"

namespace mz {

namespace {

constexpr std::int32_t kDay = kSecondsPerDay;

// Joins the formatted day of year and clock time with a space; this labels errors, control
// evaluations and progress lines.
std::string momentText(int day, std::int32_t time) {
  std::string text = formatMonthDay(day);
  text += ' ';
  text += formatTime(time);
  return text;
}

// Seconds from (day0, time0) to (day1, time1), counting across the year end; 24:00:00 of a
// day is 00:00:00 of the next.
std::int64_t secondsBetween(int day0, std::int32_t time0, int day1, std::int32_t time1) {
  // Moves 24:00:00 to 00:00:00 of the next day; day % kDaysPerYear + 1 wraps the year's last day
  // to day 1.
  auto normal = [](int& day, std::int32_t& time) {
    if (time < kDay) return;
    day = day % kDaysPerYear + 1;
    time -= kDay;
  };
  normal(day0, time0);
  normal(day1, time1);
  // Counting days forward modulo the year lets a later day1 that lies before day0 cross the year
  // end; on the same day an earlier time1 gives a negative result, e.g. 3600 s to 0 s is -3600.
  const int days = (day1 - day0 + kDaysPerYear) % kDaysPerYear;
  return std::int64_t(days) * kDay + time1 - time0;
}

}  // namespace

// At 24:00:00 the next end is 00:00:00 of day k+1, a step of no length. Otherwise the step is
// capped at toTime on the target day and at 24:00:00 on other days, e.g. step 300 from 86100 gives
// 86400.
StepEnd nextStepEnd(int k, std::int32_t time, int toK, std::int32_t toTime, std::int32_t step) {
  if (time >= kDay) return {k + 1, 0};
  return {k, std::min(time + step, k == toK ? toTime : kDay)};
}

// u stays 0 on the last record, or when the next record is not later than this one.
std::optional<RecordSpan> recordSpan(const TimeSeries& records, int day, std::int32_t time) {
  const std::optional<std::size_t> i = records.find(day, time);
  if (!i) return std::nullopt;
  RecordSpan span{*i, 0.0};
  if (*i + 1 < records.size()) {
    const std::int64_t length = secondsBetween(records.day(*i), records.time(*i),
                                               records.day(*i + 1), records.time(*i + 1));
    const std::int64_t into = secondsBetween(records.day(*i), records.time(*i), day, time);
    // e.g. records 3600 s apart and a moment 900 s after the first give u = 0.25; the min keeps u
    // at 1 or below.
    if (length > 0 && into > 0) span.u = std::min(1.0, double(into) / double(length));
  }
  return span;
}

std::optional<RunWeather> RunWeather::of(EngineLog& log, ErrorReporter& reporter,
                                         const Project& project,
                                         const std::filesystem::path& projectFile) {
  const RunControl& rc = project.settings.runControl;
  RunWeather w;
  // The steady moment comes from the run control and is the base of every moment, file or not.
  w.steady_ = Moment::steadyOf(rc);
  w.firstDay_ = rc.date_0;
  const std::string& name = project.settings.files.weather;
  // Without a named file the steady weather is returned with no error.
  if (name.empty() || name == kNoFile) return w;
  std::filesystem::path file(name);
  // A relative name is taken from the project's folder, as the desktop program takes it.
  if (file.is_relative()) file = (projectFile.parent_path() / file).lexically_normal();
  w.fileName_ = file.string();
  w.file_ = readWeatherFile(reporter, file);
  if (!w.file_) {
    log.error(concat({"the weather file ", w.fileName_, " could not be read"}));
    return std::nullopt;
  }
  return w;
}

// Copies the steady moment and then overwrites its day and time; with a file, the weather values
// and day type are overwritten as well.
std::optional<Moment> RunWeather::at(EngineLog& log, int day, std::int32_t time) const {
  Moment m = steady_;
  m.day = day;
  m.time = time;
  if (!file_) {
    // Types 1 to 7 roll on weekly from the first day, e.g. type 3 with firstDay_ 10 on day 14:
    // days 4, (2+4)%7+1 = 7. Other types stay as they are.
    if (m.dayType >= 1 && m.dayType <= 7) {
      const int days = (day - firstDay_ + kDaysPerYear) % kDaysPerYear;
      m.dayType = (m.dayType - 1 + days) % 7 + 1;
    }
    return m;
  }
  const TimeSeries& records = file_->records;
  const std::optional<RecordSpan> span = recordSpan(records, day, time);
  const std::optional<int> dayIndex = file_->header.dayIndex(day);
  if (!span || !dayIndex) {
    log.error(
        concat({"the weather file ", fileName_, " holds no weather for ", momentText(day, time)}));
    return std::nullopt;
  }
  // The day's type is the first integer of its day line in the file.
  const int type = file_->days[std::size_t(*dayIndex)].integers[0];
  if (type < 1 || type > int(kDayTypes)) {
    log.error(concat({"the weather file ", fileName_, " gives ", formatMonthDay(day),
                      " the day type ", std::to_string(type), "; day types are 1 to 12"}));
    return std::nullopt;
  }
  m.dayType = type;
  const auto a = records.values(span->i);
  m.Ta = a[0];
  m.Pb = a[1];
  m.Ws = a[2];
  m.Wd = a[3];
  if (span->u > 0.0) {
    const double u = span->u;
    const auto b = records.values(span->i + 1);
    m.Ta += u * (b[0] - a[0]);
    m.Pb += u * (b[1] - a[1]);
    m.Ws += u * (b[2] - a[2]);
    // The wind turns along the shorter arc, e.g. 350 to 10 gives turn 20, and u = 0.5 gives 0.
    double turn = std::fmod(b[3] - a[3], 360.0);
    if (turn > 180.0) turn -= 360.0;
    if (turn < -180.0) turn += 360.0;
    m.Wd = std::fmod(a[3] + u * turn + 360.0, 360.0);
  }
  return m;
}

bool applyMoment(EngineLog& log, Network& net, const Project& project, const Moment& moment) {
  // The negated comparisons also reject NaN temperatures and pressures.
  if (!(moment.Ta > 0.0) || !(moment.Pb > 0.0) || !std::isfinite(moment.Ws) || moment.Ws < 0.0) {
    log.error(
        concat({"the weather at ", formatTime(long(moment.time)), " (", formatG(moment.Ta), " K, ",
                formatG(moment.Pb), " Pa, ", formatG(moment.Ws), " m/s) cannot be simulated"}));
    return false;
  }
  // Node and link errors do not stop the loops, so every bad schedule is logged before false is
  // returned.
  bool ok = true;
  net.ambientT = moment.Ta;
  net.Pb = moment.Pb;
  net.windSpeed = moment.Ws;
  net.windDirection = moment.Wd;
  Node& outdoor = net.nodes[std::size_t(net.ambient)];
  outdoor.T = net.ambientT;
  // The outdoor air's gas constant is dry air's unless non-trace species set it.
  outdoor.rho = net.Pb / (outdoor.R * net.ambientT);
  // The ambient density is kept for the wind pressures of every link.
  const double rhoAmbient = outdoor.rho;
  for (std::size_t i = 0; i < net.nodes.size(); ++i) {
    Node& node = net.nodes[i];
    if (node.kind == NodeKind::Ambient) continue;
    if (node.schedule) {
      const std::string label = net.nodeLabel(int(i));
      const std::optional<double> T =
          scheduleValue(log, project, node.schedule, moment, label, false);
      if (!T || !(*T > 0.0)) {
        if (T)
          log.error(concat({label, " has the temperature ", formatG(*T),
                            " K; a simulation needs a positive absolute temperature"}));
        ok = false;
        continue;
      }
      node.T = *T;
    }
    // A known-pressure node sits at the ambient pressure at its height plus its constant offset
    // P0, so it has to follow the new barometric pressure.
    if (node.known()) node.P = net.ambientPressureAt(node.z) + node.P0;
    node.rho = net.densityOf(node);
  }
  for (std::size_t k = 0; k < net.links.size(); ++k) {
    Link& link = net.links[k];
    if (link.schedule) {
      const std::optional<double> s =
          scheduleValue(log, project, link.schedule, moment, net.linkLabel(int(k)), true);
      if (!s) {
        ok = false;
        continue;
      }
      link.s = *s;
      // A prescribed flow is its base flow scaled by the schedule value.
      if (link.kind == LinkKind::Prescribed) link.prescribed = link.base * link.s;
    }
    if (link.windProfile >= 0) {
      const double Pw =
          windPressure(net.windCurves[std::size_t(link.windProfile)], link.windModifier,
                       link.windAzimuth, rhoAmbient, net.windSpeed, net.windDirection);
      // The wind pressure's sign depends on whether the link leaves the ambient node.
      link.wind = link.from == net.ambient ? Pw : -Pw;
    }
  }
  // The call comes before && ok, so the air handlers are balanced even after an earlier error.
  ok = balanceAirHandlers(log, net) && ok;
  // The offsets come last, after every density and pressure has been set.
  updateOffsets(net);
  return ok;
}

TransientAirflow::TransientAirflow(EngineLog& log, const Project& project, Network& network,
                                   const RunWeather& weather, const SimLayout& layout,
                                   const RunControl& rc, const WpcWind* wind)
    : log_(log),
      project_(project),
      network_(network),
      weather_(weather),
      layout_(layout),
      wind_(wind),
      solver_(network),
      first_(AirflowSettings::of(rc)),
      warm_(first_),
      step_(std::max<std::int32_t>(1, rc.t_step)),
      status_(std::max<std::int32_t>(1, rc.t_scrn > 0 ? rc.t_scrn : rc.t_list)),
      tsdens_(rc.tsdens != 0),
      massChange_(rc.outputFlags[kMassChangeFlag] != 0),
      tsmaxi_(std::max<int>(1, rc.tsmaxi)),
      tsrelax_(rc.tsrelax) {
  // Each step starts from the last step's pressures, which the linear network would only spoil.
  warm_.aflinit = false;
  const SimHeader& h = layout.header();
  // A whole year ends where it began on the clock, and the clock alone gives it no length: the
  // layout's days measure every period.
  total_ = std::max<std::int64_t>({1, secondsBetween(h.day0, h.time0, h.day1, h.time1),
                                   elapsed(layout.dayCount() - 1, h.time1)});
}

// e.g. time0 3600 on day k = 1 at 0 s gives 86400 - 3600 = 82800.
std::int64_t TransientAirflow::elapsed(int k, std::int32_t time) const {
  return std::int64_t(k) * kDay + time - layout_.header().time0;
}

bool TransientAirflow::solveAt(int k, std::int32_t time) {
  const int day = layout_.dayOfYear(k);
  const std::optional<Moment> m = weather_.at(log_, day, time);
  if (!m) return false;
  // The first step settles the densities to the start's pressures; later steps do so when the
  // densities vary during a step, and otherwise take them from the last step's pressures.
  const bool settle = k_ < 0 || tsdens_;
  const std::int64_t now = elapsed(k, time);
  // The controls read the state solved at the last instant, before this moment replaces it.
  if (controls_ && k_ >= 0) sense(*m);
  bool set = applyMoment(log_, network_, project_, *m) &&
             (!wind_ || wind_->apply(log_, network_, day, time));
  if (set && controls_) {
    // At the first instant there is no earlier solved state, so the controls sense only after this
    // moment has been applied.
    if (k_ < 0) sense(*m);
    controls_->momentSet(network_);
    // The first instant evaluates with dt 0 and its initial flag set.
    const double dt = k_ < 0 ? 0.0 : double(now - elapsed(k_, time_));
    controls_->evaluate(log_, {dt, double(now), k_ < 0}, momentText(day, time));
    set = controls_->act(log_, network_);
  }
  if (set && massChange_ && k_ >= 0) {
    // The air a zone's mass gives up since the last step flows out through its paths.
    const std::int64_t dt = elapsed(k, time) - elapsed(k_, time_);
    for (std::size_t i = 0; i < network_.nodes.size(); ++i) {
      Node& node = network_.nodes[i];
      // The zero-length step from 24:00:00 to 00:00:00 gives no source, which avoids a division by
      // zero.
      node.source = dt > 0 ? (masses_[i] - node.rho * node.volume) / double(dt) : 0.0;
    }
  }
  // The first instant uses first_, whose aflinit is as the run control set it; later steps use
  // warm_. Passing 0 density passes skips the settling.
  const bool solved = set && solveWithDensities(log_, solver_, network_, k_ < 0 ? first_ : warm_,
                                                settle ? tsmaxi_ : 0, tsrelax_, solution_);
  if (!solved ||
      (k_ < 0 && controls_ && settleStart_ && !settleStart(*m, now, momentText(day, time)))) {
    log_.error(concat({"the airflow could not be solved at ", momentText(day, time)}));
    return false;
  }
  // The start has length 0, as the step hook expects.
  const std::int64_t length = k_ < 0 ? 0 : elapsed(k, time) - elapsed(k_, time_);
  if (massChange_) {
    // The swap keeps the masses from before this step in before_, so that resolve can recompute
    // the sources over length_.
    before_.swap(masses_);
    masses_.resize(network_.nodes.size());
    for (std::size_t i = 0; i < network_.nodes.size(); ++i)
      masses_[i] = network_.nodes[i].rho * network_.nodes[i].volume;
  }
  length_ = length;
  moment_ = *m;
  k_ = k;
  time_ = time;
  ++steps_;
  largestIterations_ = std::max(largestIterations_, solution_.iterations);
  // A hook returning false fails the run like a solver failure does.
  return !hook_ || hook_(length, elapsed(k, time));
}

void TransientAirflow::sense(const Moment& moment) {
  controls_->sense({project_, network_, solution_.paths, balance_, moment});
}

// The start's further passes: no time passes, so each reads the state just solved with the
// initial rules, and the applied signals move toward the new ones until they settle.
bool TransientAirflow::settleStart(const Moment& moment, std::int64_t now,
                                   const std::string& when) {
  using controls::Settling;
  std::vector<double> applied(controls_->applied().begin(), controls_->applied().end());
  Settling settling;
  // The solve in solveAt was the first pass, so at most kMaxPasses - 1 further passes follow.
  for (int k = 1; k < Settling::kMaxPasses; ++k) {
    sense(moment);
    controls_->evaluate(log_, {0.0, double(now), true}, when);
    const std::vector<double> raw = controls_->signals();
    // The change is measured between the raw new signals and the signals applied so far, and the
    // loop returns as soon as it is within tolerance.
    const double r = Settling::change(raw, applied, nullptr);
    if (r <= Settling::kTolerance) return true;
    settling.relax(k, r, raw, applied);
    if (!controls_->act(log_, network_, applied) ||
        !solveWithDensities(log_, solver_, network_, warm_, tsmaxi_, tsrelax_, solution_))
      return false;
  }
  // Signals that do not settle only bring a warning, and the run goes on.
  log_.warning(concat({"control signals did not settle in ", std::to_string(Settling::kMaxPasses),
                       " passes at the start, ", when}));
  return true;
}

bool TransientAirflow::resolve() {
  // The sources are recomputed against the densities the network holds now; the size check skips
  // this before any second step has been solved.
  if (massChange_ && length_ > 0 && before_.size() == network_.nodes.size())
    for (std::size_t i = 0; i < network_.nodes.size(); ++i) {
      Node& node = network_.nodes[i];
      node.source = (before_[i] - node.rho * node.volume) / double(length_);
    }
  if (!solveWithDensities(log_, solver_, network_, warm_, tsdens_ ? tsmaxi_ : 0, tsrelax_,
                          solution_)) {
    log_.error(
        concat({"the airflow could not be solved at ", momentText(layout_.dayOfYear(k_), time_)}));
    return false;
  }
  // masses_ takes the re-solved densities, so the next step's sources start from them.
  if (massChange_)
    for (std::size_t i = 0; i < network_.nodes.size() && i < masses_.size(); ++i)
      masses_[i] = network_.nodes[i].rho * network_.nodes[i].volume;
  largestIterations_ = std::max(largestIterations_, solution_.iterations);
  return true;
}

void TransientAirflow::report(const RunHooks& hooks, bool force) {
  if (!hooks.progress) return;
  const auto now = std::chrono::steady_clock::now();
  // Unforced reports are dropped if they come within 100 ms of the last one.
  if (!force && reported_ && now - lastReport_ < std::chrono::milliseconds(100)) return;
  lastReport_ = now;
  reported_ = true;
  // e.g. 43200 s elapsed of total_ 86400 gives 50.
  const int percent = int(std::clamp<std::int64_t>(100 * elapsed(k_, time_) / total_, 0, 100));
  hooks.progress(percent, momentText(layout_.dayOfYear(k_), time_));
}

TransientAirflow::Step TransientAirflow::advanceTo(int k, std::int32_t time,
                                                   const RunHooks& hooks) {
  // The first call solves the period's start before stepping.
  if (k_ < 0) {
    if (!solveAt(0, layout_.header().time0)) return Step::Failed;
    report(hooks, true);
  }
  const int lastDay = layout_.dayCount() - 1;
  // 24:00:00 of one day and 00:00:00 of the next are one instant; each day's blocks hold both,
  // and each is solved with its own day's type and schedules.
  while (k_ < k || (k_ == k && time_ < time)) {
    if (hooks.stopRequested && hooks.stopRequested()) return Step::Stopped;
    const auto [nk, nt] = nextStepEnd(k_, time_, k, time, step_);
    // Steps beyond the layout's last day are not solved.
    if (nk > lastDay) break;
    if (!solveAt(nk, nt)) return Step::Failed;
    const bool last = nk == lastDay && nt >= layout_.header().time1;
    // Status reports fall where the time of day is a multiple of status_, and the final step is
    // always reported.
    if (nt % status_ == 0 || last) report(hooks, last);
  }
  return Step::Solved;
}

}  // namespace mz

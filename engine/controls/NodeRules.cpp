/*
 * Evaluates one control node per call. `evaluate` picks a rule by the node's code from a table of
 * 50 functions and runs it on the node's parameters, its persistent state and its input values.
 * The result is stored in state.y. Most rules read inputs 1 and 2 through first and second, which
 * give 0 for a missing input. Stateful rules set themselves up on the init pass and then step by
 * pass.dt. A rule returns an Event when it gives a defined result in place of an undefined one,
 * and evaluate adds NotFinite and substitutes 0 for any non-finite output.
 */
#include "engine/controls/NodeRules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mz::controls {

namespace {

using Rule = Outcome (*)(const NodeParams&, NodeState&, std::span<const double>, const Pass&);

// A missing input reads as 0, so a node with fewer inputs than its rule uses still evaluates.
double first(std::span<const double> x) {
  return x.empty() ? 0.0 : x[0];
}
double second(std::span<const double> x) {
  return x.size() < 2 ? 0.0 : x[1];
}
Outcome value(double y) {
  return {y, Event::None};
}
Outcome fault(Event event) {
  return {0.0, event};
}
double flag(bool b) {
  return b ? 1.0 : 0.0;
}
// The share of the way a first-order lag of time constant tau moves in dt; all of it without lag.
double lagShare(double dt, double tau) {
  // expm1 keeps the share accurate when dt is far below tau: dt 1 s with tau 600 s gives about
  // 0.001665.
  return tau > 0.0 ? -std::expm1(-dt / tau) : 1.0;
}

Outcome sensor(const NodeParams& p, NodeState& s, std::span<const double> x, const Pass& pass) {
  const double v = first(x);
  // The init pass starts the lagged reading at the input, so there is no start-up transient; p.a
  // serves as the lag's time constant.
  if (pass.init)
    s.previous = v;
  else
    s.previous += (v - s.previous) * lagShare(pass.dt, p.a);
  return value((s.previous - p.offset) * p.gain);
}

Outcome pass(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(first(x));
}

Outcome modifier(const NodeParams& p, NodeState&, std::span<const double> x, const Pass&) {
  return value((first(x) - p.offset) * p.gain);
}

// Play of total width `slack`: the output stays while the input moves inside it.
Outcome hysteresis(const NodeParams& p, NodeState& s, std::span<const double> x, const Pass& pass) {
  const double v = first(x);
  // The output is clamped into a window of width a around the input. With a = 2 and output 5, an
  // input of 5.8 keeps 5, while an input of 7 moves the output to 6.
  s.y = pass.init ? v : std::clamp(s.y, v - p.a / 2.0, v + p.a / 2.0);
  return value(s.y);
}

Outcome absolute(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(std::abs(first(x)));
}

Outcome binary(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(flag(truth(first(x))));
}

// The two day schedules are response shapes over the time since the transition began, so a
// change of direction starts afresh from where the output is, without a jump.
Outcome scheduledDelay(const NodeParams& p, NodeState& s, std::span<const double> x,
                       const Pass& pass) {
  const double v = first(x);
  if (pass.init) {
    s.y = s.start = s.target = v;
    s.direction = 0;
    return value(v);
  }
  // Only a change of target restarts the shape; a steady input leaves since and start alone, so
  // the shape keeps advancing with time.
  if (v != s.target) {
    s.start = s.y;
    s.target = v;
    s.since = pass.time;
    // Direction compares against the current output, not the old target, so a reversal
    // mid-transition is measured from where the output is.
    s.direction = v > s.start ? 1 : v < s.start ? -1 : 0;
  }
  const double tau = pass.time - s.since;
  const double span = s.target - s.start;
  if (s.direction > 0)
    s.y = s.start + span * p.rising.at(tau);
  else if (s.direction < 0)
    s.y = s.start + span * (1.0 - p.falling.at(tau));
  else
    s.y = s.target;
  return value(s.y);
}

Outcome exponentialDelay(const NodeParams& p, NodeState& s, std::span<const double> x,
                         const Pass& pass) {
  const double v = first(x);
  if (pass.init) {
    s.y = v;
    return value(v);
  }
  // `a` is used when rising and `b` when falling; a non-positive constant jumps straight to the
  // input.
  const double tau = v > s.y ? p.a : p.b;
  s.y = tau > 0.0 ? s.y + (v - s.y) * lagShare(pass.dt, tau) : v;
  return value(s.y);
}

// Trapezoid rule over each step; a true second input resets and holds the integral at 0.
Outcome integrator(const NodeParams&, NodeState& s, std::span<const double> x, const Pass& pass) {
  const double v = first(x);
  // Each step adds dt times the mean of the previous and current inputs: previous 2, current 4 and
  // dt 10 add 30.
  if (pass.init)
    s.y = 0.0;
  else if (truth(second(x)))
    s.y = 0.0;
  else
    s.y += pass.dt * (s.previous + v) / 2.0;
  // The input is stored on init and reset too, so the next step integrates from the current value.
  s.previous = v;
  return value(s.y);
}

// The mean of the newest N samples; a repeated instant replaces the newest instead of adding one.
Outcome runningAverage(const NodeParams& p, NodeState& s, std::span<const double> x,
                       const Pass& pass) {
  const double v = first(x);
  // A sample count below 1 is treated as 1.
  const std::size_t n = std::size_t(std::max(1, p.samples));
  if (pass.init) {
    // The ring starts with one sample and grows to n before it wraps; next matters only once the
    // ring is full.
    s.ring.assign(1, v);
    s.ring.reserve(n);
    s.next = 0;
    s.sum = v;
  } else if (pass.dt == 0.0) {
    // A zero dt is the same instant again. While the ring is growing, the newest sample is the
    // last one pushed; once it is full, the newest is the slot before next (n 4, next 0 gives slot
    // 3).
    const std::size_t newest = s.ring.size() < n ? s.ring.size() - 1 : (s.next + n - 1) % n;
    s.sum += (long double)(v)-s.ring[newest];
    s.ring[newest] = v;
  } else if (s.ring.size() < n) {
    s.ring.push_back(v);
    s.sum += v;
  } else {
    // The sum is kept in long double, and a full recount each time next wraps to 0 keeps rounding
    // drift from building up.
    s.sum += (long double)(v)-s.ring[s.next];
    s.ring[s.next] = v;
    s.next = (s.next + 1) % n;
    if (s.next == 0) {
      s.sum = 0.0L;
      for (double r : s.ring) s.sum += r;
    }
  }
  // Divides by the samples held, so the first passes average fewer than n.
  return value(double(s.sum / (long double)(s.ring.size())));
}

Outcome invert(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(flag(!truth(first(x))));
}
Outcome both(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(flag(truth(first(x)) && truth(second(x))));
}
Outcome either(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(flag(truth(first(x)) || truth(second(x))));
}
Outcome exclusive(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(flag(truth(first(x)) != truth(second(x))));
}

Outcome add(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(first(x) + second(x));
}
Outcome subtract(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(first(x) - second(x));
}
Outcome multiply(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(first(x) * second(x));
}
Outcome divide(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  if (second(x) == 0.0) return fault(Event::DivideByZero);
  return value(first(x) / second(x));
}

Outcome sum(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  double total = 0.0;
  for (double v : x) total += v;
  return value(total);
}
Outcome average(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  // No inputs average to 0, with no event.
  if (x.empty()) return value(0.0);
  double total = 0.0;
  for (double v : x) total += v;
  return value(total / double(x.size()));
}
Outcome maximum(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(x.empty() ? 0.0 : *std::max_element(x.begin(), x.end()));
}
Outcome minimum(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(x.empty() ? 0.0 : *std::min_element(x.begin(), x.end()));
}

Outcome lowerSwitch(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(flag(first(x) < second(x)));
}
Outcome upperSwitch(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(flag(first(x) > second(x)));
}
// Thermostats: strict comparisons, so a signal sitting on a threshold keeps the state.
Outcome lowerBand(const NodeParams& p, NodeState& s, std::span<const double> x, const Pass&) {
  const double v = first(x), limit = second(x);
  // Turns on below the limit and off only above limit + a. Sitting exactly on either threshold
  // keeps the current state.
  if (!s.on && v < limit)
    s.on = true;
  else if (s.on && v > limit + p.a)
    s.on = false;
  return value(flag(s.on));
}
Outcome upperBand(const NodeParams& p, NodeState& s, std::span<const double> x, const Pass&) {
  const double v = first(x), limit = second(x);
  // Mirror of lowerBand: turns on above the limit and off below limit - a.
  if (!s.on && v > limit)
    s.on = true;
  else if (s.on && v < limit - p.a)
    s.on = false;
  return value(flag(s.on));
}
Outcome lowerLimit(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(std::max(first(x), second(x)));
}
Outcome upperLimit(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(std::min(first(x), second(x)));
}

Outcome proportional(const NodeParams& p, NodeState&, std::span<const double> x, const Pass&) {
  // The output is a times the input, clamped to 0..1.
  return value(std::clamp(p.a * first(x), 0.0, 1.0));
}
// The integral is held within the output's range, so it never winds beyond what the output shows.
Outcome proportionalIntegral(const NodeParams& p, NodeState& s, std::span<const double> x,
                             const Pass& pass) {
  const double e = first(x);
  if (pass.init) {
    s.integral = 0.0;
    return value(std::clamp(p.a * e, 0.0, 1.0));
  }
  // The integral grows by b·dt·e and is clamped to 0..1 before the proportional part is added.
  // With a 2, b 0.01, dt 10 and e 0.3 from an integral of 0, the integral becomes 0.03 and the
  // output 0.63.
  s.integral = std::clamp(s.integral + p.b * pass.dt * e, 0.0, 1.0);
  return value(std::clamp(p.a * e + s.integral, 0.0, 1.0));
}

// An instance computes nothing in its place; the network copies its output sub-node afterwards.
Outcome instance(const NodeParams&, NodeState& s, std::span<const double>, const Pass&) {
  // Returns the stored y, which evaluate then writes back unchanged.
  return value(s.y);
}

Outcome exponential(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(std::exp(first(x)));
}
Outcome naturalLog(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  // The negated test also catches NaN, giving a Domain event instead of a NaN.
  if (!(first(x) > 0.0)) return fault(Event::Domain);
  return value(std::log(first(x)));
}
Outcome decimalLog(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  if (!(first(x) > 0.0)) return fault(Event::Domain);
  return value(std::log10(first(x)));
}
Outcome power(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  const double base = first(x), exponent = second(x);
  // A negative base with a fractional exponent, or zero with a negative exponent, is refused:
  // (-8)^(1/3) gives 0 with a Domain event, while (-8)^2 gives 64.
  if ((base < 0.0 && exponent != std::trunc(exponent)) || (base == 0.0 && exponent < 0.0))
    return fault(Event::Domain);
  return value(std::pow(base, exponent));
}
Outcome squareRoot(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  if (first(x) < 0.0) return fault(Event::Domain);
  return value(std::sqrt(first(x)));
}
Outcome polynomial(const NodeParams& p, NodeState&, std::span<const double> x, const Pass&) {
  const double v = first(x);
  double y = 0.0;
  // Horner's rule from the last coefficient, so coefficients[0] is the constant term: {1, 2, 3} at
  // 2 gives 17. No coefficients give 0.
  for (auto a = p.coefficients.rbegin(); a != p.coefficients.rend(); ++a) y = y * v + *a;
  return value(y);
}
Outcome sine(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(std::sin(first(x)));
}
Outcome cosine(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(std::cos(first(x)));
}
Outcome tangent(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(std::tan(first(x)));
}
// Floored: the result takes the sign of the divisor.
Outcome modulo(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  const double v = first(x), d = second(x);
  if (d == 0.0) return fault(Event::DivideByZero);
  // With v 7 and d -3: floor(-2.33) is -3, so the result is 7 - 9 = -2.
  return value(v - d * std::floor(v / d));
}
Outcome ceiling(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(std::ceil(first(x)));
}
Outcome floorOf(const NodeParams&, NodeState&, std::span<const double> x, const Pass&) {
  return value(std::floor(first(x)));
}
// Codes the load refuses; never evaluated.
Outcome refused(const NodeParams&, NodeState&, std::span<const double>, const Pass&) {
  return value(0.0);
}

// Indexed by node code, with each comment marking the last five indices of its row; code 36 maps
// to refused.
constexpr std::array<Rule, 50> kRules{
    sensor,
    pass,
    pass,
    pass,
    pass,  // 0-4
    pass,
    pass,
    modifier,
    hysteresis,
    absolute,  // 5-9
    binary,
    scheduledDelay,
    exponentialDelay,
    integrator,
    runningAverage,  // 10-14
    invert,
    both,
    either,
    exclusive,
    add,  // 15-19
    subtract,
    multiply,
    divide,
    sum,
    average,  // 20-24
    maximum,
    minimum,
    lowerSwitch,
    upperSwitch,
    lowerBand,  // 25-29
    upperBand,
    lowerLimit,
    upperLimit,
    proportional,
    proportionalIntegral,  // 30-34
    instance,
    refused,
    exponential,
    naturalLog,
    decimalLog,  // 35-39
    power,
    squareRoot,
    polynomial,
    sine,
    cosine,  // 40-44
    tangent,
    modulo,
    ceiling,
    floorOf,
    pass,  // 45-49
};

}  // namespace

// Interpolates linearly between points and holds flat before the first time and after the last;
// values is read at the same indices as times. upper_bound finds the first time above t, so j is
// at least 1 here. Times 0 and 60 with values 0 and 1 give 0.25 at t = 15.
double Shape::at(double t) const {
  if (times.empty()) return 0.0;
  if (t <= times.front()) return values.front();
  if (t >= times.back()) return values.back();
  const auto upper = std::upper_bound(times.begin(), times.end(), t);
  const std::size_t j = std::size_t(upper - times.begin());
  const double t0 = times[j - 1], t1 = times[j];
  if (t1 <= t0) return values[j];
  return values[j - 1] + (values[j] - values[j - 1]) * (t - t0) / (t1 - t0);
}

Outcome evaluate(const NodeParams& params, NodeState& state, std::span<const double> x,
                 const Pass& pass) {
  // A code outside the table falls back to refused, giving 0 rather than reading out of range.
  const Rule rule =
      params.code >= 0 && std::size_t(params.code) < kRules.size() ? kRules[params.code] : refused;
  Outcome out = rule(params, state, x, pass);
  // Every signal stays finite, so what it drives never sees a NaN.
  if (!std::isfinite(out.y)) out = {0.0, Event::NotFinite};
  // state.y always holds the last output, which the instance, hysteresis and scheduled delay rules
  // read back on the next pass.
  state.y = out.y;
  state.initialised = true;
  return out;
}

}  // namespace mz::controls

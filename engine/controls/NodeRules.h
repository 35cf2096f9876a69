#pragma once
// The update of one control node: a pure function of its constants, its state, its input values
// and the pass (the step's length, and whether it is an initialisation pass). Every result is a
// finite number; a domain error or an overflow gives 0 and names the event, so the caller can warn.

#include <cstdint>
#include <span>
#include <vector>

namespace mz::controls {

// Type codes the engine singles out (each rule is named in the table of NodeRules.cpp).
namespace Code {
inline constexpr std::int16_t Sensor = 0, Schedule = 1, Constant = 2, Cvf = 3, Dvf = 4, Report = 5,
                              ProportionalIntegral = 34, Super = 35, Phantom = 49;
}  // namespace Code

// True for the nodes whose value comes from outside the network: sensors and time functions.
constexpr bool readsOutside(std::int16_t code) {
  return code >= Code::Sensor && code <= Code::Dvf;
}

// A response shape of the scheduled delay: a trapezoidal day schedule read over elapsed seconds.
struct Shape {
  std::vector<double> times, values;
  double at(double t) const;
};

// What a node of a type keeps from the project file, in SI.
struct NodeParams {
  std::int16_t code = 0;
  // offset and gain (sns, log, mod); value (set); slack (hys); band (lbs, ubs); Kp (pc1);
  // Kp and Ki (pi1); the time constants (sns: a = tau; dlx: a = tau_inc, b = tau_dec).
  double offset = 0.0, gain = 1.0;
  double a = 0.0, b = 0.0;
  std::vector<double> coefficients;  // ply: a0, a1, ...
  Shape rising, falling;             // dls
  int samples = 1;                   // rav: N
};

// What a node carries from pass to pass; each type uses its own part.
struct NodeState {
  double y = 0.0;
  double start = 0.0, target = 0.0, since = 0.0;  // dls: y_s, target, t_c
  int direction = 0;                              // dls
  double previous = 0.0;                          // int: x_prev; sns: the lagged value z
  double integral = 0.0;                          // pi1
  bool on = false;                                // lbs, ubs
  // rav: the newest samples in a ring and their sum, recomputed whenever the ring wraps so that
  // rounding does not drift over a long run.
  std::vector<double> ring;
  std::size_t next = 0;
  long double sum = 0.0L;
  bool initialised = false;

  friend bool operator==(const NodeState&, const NodeState&) = default;
};

struct Pass {
  double dt = 0.0;    // s since the last pass; 0 on a repeated instant
  double time = 0.0;  // s since the run's start (dls)
  bool init = false;  // the start of a run or a steady pass: no time passes
};

enum class Event : std::uint8_t { None, DivideByZero, Domain, NotFinite };

struct Outcome {
  double y = 0.0;
  Event event = Event::None;
};

// The node's output for the inputs `x` (for sensors and time functions, x[0] is the value read
// outside), updating its state.
Outcome evaluate(const NodeParams& params, NodeState& state, std::span<const double> x,
                 const Pass& pass);

// The signal of a boolean use: one threshold for every logical node.
constexpr bool truth(double v) {
  return v > 0.5;
}

}  // namespace mz::controls

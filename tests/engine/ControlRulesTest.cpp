// Each control node type's rule alone, on the worked values of its group: stateless arithmetic
// with its defined results, logic, the switches, delays and integrators over a scripted input,
// and the controllers. Expected values are closed forms computed here.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/controls/NodeRules.h"

namespace mz::controls {
namespace {

// Relative agreement to 1e-9 (absolute near 0).
void expectClose(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, 1e-9 * std::max(1e-6, std::abs(expected))) << what;
}

Outcome once(NodeParams p, std::vector<double> x) {
  NodeState s;
  return evaluate(p, s, x, Pass{});
}

NodeParams of(std::int16_t code) {
  NodeParams p;
  p.code = code;
  return p;
}

TEST(ControlRules, ArithmeticGivesDefinedResultsForUndefinedInputs) {
  struct Case {
    std::int16_t code;
    std::vector<double> x;
    double y;
    Event event;
  };
  const double e = std::numbers::e;
  const std::vector<Case> cases{
      {22, {1, 4}, 0.25, Event::None},
      {22, {1, 0}, 0, Event::DivideByZero},
      {38, {e}, 1, Event::None},
      {38, {0}, 0, Event::Domain},
      {39, {1000}, 3, Event::None},
      {39, {-1}, 0, Event::Domain},
      {41, {2.25}, 1.5, Event::None},
      {41, {-4}, 0, Event::Domain},
      {40, {2, 10}, 1024, Event::None},
      {40, {-8, 1.0 / 3.0}, 0, Event::Domain},
      {40, {0, -1}, 0, Event::Domain},
      {40, {-2, 3}, -8, Event::None},
      {37, {1}, e, Event::None},
      {37, {1000}, 0, Event::NotFinite},
      {21, {1e200, 1e200}, 0, Event::NotFinite},
      {19, {1e308, 1e308}, 0, Event::NotFinite},
      {46, {7, 3}, 1, Event::None},
      {46, {-7, 3}, 2, Event::None},
      {46, {7, -3}, -2, Event::None},
      {46, {5.5, 2}, 1.5, Event::None},
      {46, {5, 0}, 0, Event::DivideByZero},
      {47, {-1.5}, -1, Event::None},
      {48, {-1.5}, -2, Event::None},
      {43, {std::numbers::pi / 6}, 0.5, Event::None},
      {44, {0}, 1, Event::None},
      {45, {std::numbers::pi / 4}, 1, Event::None},
      {23, {1, 2, 3.5}, 6.5, Event::None},
      {24, {1, 2, 3.5}, 6.5 / 3, Event::None},
      {25, {1, 2, 3.5}, 3.5, Event::None},
      {26, {1, 2, 3.5}, 1, Event::None},
      {23, {}, 0, Event::None},
      {24, {}, 0, Event::None},
      {31, {0.05, 0.1}, 0.1, Event::None},
      {32, {1.3, 1}, 1, Event::None},
      {9, {-3}, 3, Event::None},
      {20, {1, 4}, -3, Event::None},
      {27, {1, 2}, 1, Event::None},
      {27, {2, 2}, 0, Event::None},
      {28, {3, 2}, 1, Event::None},
      {28, {2, 2}, 0, Event::None},
  };
  for (const Case& c : cases) {
    const Outcome out = once(of(c.code), c.x);
    const std::string what = concat({"code ", std::to_string(c.code)});
    expectClose(out.y, c.y, what);
    EXPECT_EQ(out.event, c.event) << what;
  }
  NodeParams ply = of(42);
  ply.coefficients = {1, -2, 0.5};
  EXPECT_EQ(once(ply, {2}).y, -1.0);
  NodeParams mod = of(7);
  mod.offset = 273.15;
  mod.gain = 1.8;
  expectClose(once(mod, {293.15}).y, 36.0, "modifier");
  // A NaN that reaches a node (it never should) still leaves a finite output.
  EXPECT_EQ(once(of(6), {std::nan("")}).y, 0.0);
}

TEST(ControlRules, LogicTakesTruthAboveOneHalf) {
  struct Row {
    double a, b;
    double bin, inv, conj, disj, excl;
  };
  const std::vector<Row> rows{{0, 0, 0, 1, 0, 0, 0},     {1, 0, 1, 0, 0, 1, 1},
                              {1, 1, 1, 0, 1, 1, 0},     {0, 1, 0, 1, 0, 1, 1},
                              {0.6, 0.5, 1, 0, 0, 1, 1}, {0.4, 0.51, 0, 1, 0, 1, 1}};
  for (const Row& r : rows) {
    const std::string what = concat({std::to_string(r.a), " ", std::to_string(r.b)});
    EXPECT_EQ(once(of(10), {r.a}).y, r.bin) << what;
    EXPECT_EQ(once(of(15), {r.a}).y, r.inv) << what;
    EXPECT_EQ(once(of(16), {r.a, r.b}).y, r.conj) << what;
    EXPECT_EQ(once(of(17), {r.a, r.b}).y, r.disj) << what;
    EXPECT_EQ(once(of(18), {r.a, r.b}).y, r.excl) << what;
  }
}

// Drives one node through a scripted input: x[n] (with a second input when given) at t_n = n dt.
std::vector<double> script(const NodeParams& p, const std::vector<std::vector<double>>& x,
                           double dt) {
  NodeState s;
  std::vector<double> y;
  for (std::size_t n = 0; n < x.size(); ++n)
    y.push_back(evaluate(p, s, x[n], Pass{n == 0 ? 0.0 : dt, double(n) * dt, n == 0}).y);
  return y;
}

std::vector<std::vector<double>> inputs(std::initializer_list<double> x) {
  std::vector<std::vector<double>> out;
  for (double v : x) out.push_back({v});
  return out;
}

void expectSeries(const std::vector<double>& actual, const std::vector<double>& expected,
                  const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t n = 0; n < actual.size(); ++n)
    expectClose(actual[n], expected[n], concat({what, " n = ", std::to_string(n)}));
}

TEST(ControlRules, DelaysAndIntegratorsFollowTheirClosedForms) {
  // Sensor lag, tau 600 s, step 300 s: z moves a = 1 - e^-0.5 of the way each step.
  NodeParams sensor = of(0);
  sensor.a = 600;
  const double a = 1 - std::exp(-0.5);
  double z = 293;
  std::vector<double> lagged{z};
  for (double v : {296.0, 296.0, 296.0, 290.0}) lagged.push_back(z += (v - z) * a);
  expectSeries(script(sensor, inputs({293, 296, 296, 296, 290}), 300), lagged, "sensor lag");
  EXPECT_NEAR(lagged[1], 294.180408, 5e-7);
  EXPECT_NEAR(lagged[4], 293.233178, 5e-7);

  // Exponential delay: rising by a_i = 1 - e^-0.5, falling by a_d = 1 - e^-0.25.
  NodeParams dlx = of(12);
  dlx.a = 600;
  dlx.b = 1200;
  const double ai = 1 - std::exp(-0.5), ad = 1 - std::exp(-0.25);
  std::vector<double> delayed{0};
  double y = 0;
  for (double v : {1, 1, 1, 1, 0, 0, 0, 1}) delayed.push_back(y += (v - y) * (v > y ? ai : ad));
  expectSeries(script(dlx, inputs({0, 1, 1, 1, 1, 0, 0, 0, 1}), 300), delayed, "dlx");
  expectClose(delayed[4], 1 - std::pow(1 - ai, 4), "dlx rising");
  EXPECT_NEAR(delayed[8], 0.64119993, 5e-9);

  // Scheduled delay: a 600 s ramp up, a 1200 s ramp down.
  NodeParams dls = of(11);
  dls.rising = {{0, 600, 86400}, {0, 1, 1}};
  dls.falling = {{0, 1200, 86400}, {1, 0, 0}};
  expectSeries(script(dls, inputs({0, 1, 1, 1, 1, 0, 0, 1, 1, 1}), 300),
               {0, 0, 0.5, 1, 1, 1, 0.75, 0.75, 0.875, 1}, "dls");

  // Integrator of 2 with a reset at n = 4.
  expectSeries(script(of(13), {{2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 1}, {2, 0}}, 300),
               {0, 600, 1200, 1800, 0, 600}, "int");

  // Hysteresis of slack 0.2.
  NodeParams hys = of(8);
  hys.a = 0.2;
  expectSeries(script(hys, inputs({0, 0.3, 0.5, 0.4, 0.3, 0.35, 0.1, 0.1}), 300),
               {0, 0.2, 0.4, 0.4, 0.4, 0.4, 0.2, 0.2}, "hys");

  // Running average of N = 3 samples, over more than one wrap of its ring.
  NodeParams rav = of(14);
  rav.samples = 3;
  expectSeries(script(rav, inputs({1, 2, 3, 4, 10, 0, 2}), 300),
               {1, 1.5, 2, 3, 17.0 / 3, 14.0 / 3, 4}, "rav");
}

TEST(ControlRules, RepeatedInstantAdvancesNoDynamics) {
  // After four samples, the repeated midnight instant carries 5: it replaces the newest sample.
  NodeParams rav = of(14);
  rav.samples = 3;
  NodeState s;
  const double xs[] = {1, 2, 3, 4};
  for (int n = 0; n < 4; ++n)
    evaluate(rav, s, std::vector<double>{xs[n]}, {300, 300.0 * n, n == 0});
  expectClose(evaluate(rav, s, std::vector<double>{5}, {0, 900, false}).y, 10.0 / 3, "rav");

  // Lags, delays and integrals stay where they are at dt = 0.
  struct Case {
    NodeParams p;
    std::vector<double> x;
  };
  NodeParams sensor = of(0), dlx = of(12), pi = of(34);
  sensor.a = 600;
  dlx.a = dlx.b = 600;
  pi.a = 1;
  pi.b = 0.01;
  for (const Case& c : {Case{sensor, {1}}, Case{dlx, {1}}, Case{of(13), {1, 0}}, Case{pi, {0.2}}}) {
    NodeState state;
    evaluate(c.p, state, std::vector<double>{0, 0}, {0, 0, true});
    evaluate(c.p, state, c.x, {300, 300, false});
    const NodeState before = state;
    evaluate(c.p, state, c.x, {0, 300, false});
    EXPECT_EQ(state.y, before.y) << "code " << c.p.code;
    EXPECT_EQ(state.integral, before.integral) << "code " << c.p.code;
  }
}

TEST(ControlRules, BandSwitchesKeepTheirStateOnThresholds) {
  // Thermostat bands on the sensed temperatures of a scheduled zone (sensor lagging one step).
  const std::vector<double> x{293,    293, 293.75, 294.5, 295.25, 296, 296.75, 297.5,
                              298.25, 299, 298.25, 297.5, 296.75, 296, 295.25, 294.5};
  const std::vector<int> ubs{0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0};
  const std::vector<int> uls{0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0};
  const std::vector<int> lbs{1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  NodeParams upper = of(30), lower = of(29);
  upper.a = lower.a = 1.0;
  NodeState us, ls, none;
  for (std::size_t n = 0; n < x.size(); ++n) {
    const Pass pass{n == 0 ? 0.0 : 900.0, 900.0 * double(n), n == 0};
    EXPECT_EQ(evaluate(upper, us, std::vector<double>{x[n], 297}, pass).y, ubs[n]) << n;
    EXPECT_EQ(evaluate(of(28), none, std::vector<double>{x[n], 297}, pass).y, uls[n]) << n;
    EXPECT_EQ(evaluate(lower, ls, std::vector<double>{x[n], 295}, pass).y, lbs[n]) << n;
  }
}

TEST(ControlRules, ControllersGiveFractionsAndTheIntegralDoesNotWindUp) {
  NodeParams pc = of(33);
  pc.a = 1000;
  EXPECT_EQ(once(pc, {5e-4}).y, 0.5);
  EXPECT_EQ(once(pc, {-1e-3}).y, 0.0);
  EXPECT_EQ(once(pc, {2e-3}).y, 1.0);
  pc.a = -1000;  // reverse action
  EXPECT_EQ(once(pc, {-5e-4}).y, 0.5);

  NodeParams pi = of(34);
  pi.a = 500;
  pi.b = 0.5;
  // Negative errors keep the integral at 0; positive ones add Ki dt e; it stops at 1.
  const std::vector<double> e{-9e-4, -3.062550111e-6, 2.211718124e-4, 3.554690892e-4, 1.0};
  NodeState s;
  std::vector<double> integral, u;
  for (std::size_t n = 0; n < e.size(); ++n) {
    u.push_back(evaluate(pi, s, std::vector<double>{e[n]}, {n == 0 ? 0.0 : 300.0, 0, n == 0}).y);
    integral.push_back(s.integral);
  }
  const double i2 = 0.5 * 300 * e[2], i3 = i2 + 0.5 * 300 * e[3];
  expectSeries(integral, {0, 0, i2, i3, 1}, "pi integral");
  expectSeries(u, {0, 0, 500 * e[2] + i2, 500 * e[3] + i3, 1}, "pi output");
  EXPECT_NEAR(u[2], 0.143761678, 5e-10);
  EXPECT_NEAR(u[3], 0.264230680, 5e-10);
}

}  // namespace
}  // namespace mz::controls

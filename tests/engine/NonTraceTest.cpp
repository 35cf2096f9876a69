// Non-trace species against closed forms: a heavy gas in a zone with two openings at different
// heights makes the zone denser than the outdoor air at the same temperature, and the stack flow
// follows the orifice equation with that density. A source of the gas and the flow it drives
// settle together (steady), and step by step (transient, backward Euler), where every species
// closes its books to round-off.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/ContaminantRun.h"
#include "engine/DensityCoupling.h"
#include "engine/Transient.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Building;
using test::densityAt;

constexpr double kHeavy = 146.06;          // kg/kmol, sulphur hexafluoride
constexpr double kArea = 0.01;             // m2 of each opening
constexpr double kLow = 0.5, kHigh = 5.5;  // the openings' heights, m
constexpr double kVolume = 100.0;          // m3

// The zone's density with the mass fractions x of the heavy gas and a of the air species:
// 1/M = (1 - x - a)/M_air + a/M_a + x/M_heavy, so rho = rho_air / (1 + a (M_air/M_a - 1) +
// x (M_air/M_heavy - 1)). The molar masses are the stored floats: M_a differs from M_air in its
// eighth digit.
double zoneDensity(double x, double a = 1.0) {
  constexpr double kAir = 28.9645;
  return densityAt(293.15f) /
         (1.0 + a * (kAir / double(float(kAir)) - 1.0) + x * (kAir / double(float(kHeavy)) - 1.0));
}

// The stack flow through the two openings (C = 0.6 sqrt(2) A each) when the zone holds x. The
// zone's pressure P at its floor balances the flow out at the bottom (zone density rho_z) with
// the flow in at the top (outdoor density rho_a), with d = rho_z - rho_a:
//   out: F = C sqrt(rho_z) sqrt(P - d g z_low),   in: F = C sqrt(rho_a) sqrt(d g z_high - P).
// Equal flows give rho_z (P - d g z_low) = rho_a (d g z_high - P), so
//   P = d g (rho_a z_high + rho_z z_low) / (rho_z + rho_a),
//   P - d g z_low = d g rho_a H / (rho_z + rho_a),  H = z_high - z_low, and
//   F = C sqrt(rho_z rho_a d g H / (rho_z + rho_a)).
double stackFlow(double x, double a = 1.0) {
  const double ra = densityAt(293.15f), rz = zoneDensity(x, a);
  const double C = double(float(0.6 * std::sqrt(2.0) * kArea));
  return C * std::sqrt(rz * ra * (rz - ra) * test::kG * (kHigh - kLow) / (rz + ra));
}

// The root of a function rising through [lo, hi], by bisection to the last bit.
double rootOf(const std::function<double(double)>& f, double lo, double hi) {
  for (int i = 0; i < 200 && hi - lo > 1e-300; ++i) {
    const double mid = 0.5 * (lo + hi);
    (f(mid) > 0.0 ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}

// One zone at the outdoor temperature with an opening low and one high, and two non-trace
// species: air (outdoors all of it) and the heavy gas, released in the zone at G kg/s.
struct HeavyGasZone {
  Building b;
  int zone = 0;

  HeavyGasZone(double G, std::vector<float> initial, bool variable = true) {
    zone = b.zone(293.15f);
    b.project().zones.at(zone)->Vol = float(kVolume);
    const auto opening = b.orifice("O", float(kArea));
    b.path(zone, -1, opening, float(kLow));
    b.path(-1, zone, opening, float(kHigh));
    const Ref<Species> air = species("air", 28.9645f, 1.0f);
    const Ref<Species> heavy = species("SF6", float(kHeavy), 0.0f);
    (void)air;
    test::Diagnostics d;
    EXPECT_TRUE(b.project().setContaminants(d.reporter));
    Zone& z = *b.project().zones.at(zone);
    if (variable) z.flags |= ZoneFlag::VariableContaminants;
    z.CC0 = std::move(initial);
    if (G > 0.0) {
      SourceElement e;
      e.name = "release";
      e.species = heavy;
      e.type = SourceType::Ccf;
      e.typeData = TwoValueSource{float(G), 0.0f};
      SourceSink css;
      css.zone = b.zoneRef(zone);
      css.element = ElementList<SourceElement>::ref(&b.project().sourceElements.addElement(e));
      css.mult = 1.0f;
      b.project().addCss(css);
    }
  }
  Ref<Species> species(const std::string& name, float molwt, float CCdef) {
    Species s;
    s.name = name;
    s.s = 1;
    s.t = 1;
    s.molwt = molwt;
    s.CCdef = CCdef;
    return ElementList<Species>::ref(&b.project().species.addElement(s));
  }
};

std::string said(const EngineLog& log) {
  std::string all;
  for (const EngineMessage& m : log.messages()) all += messageLine(m) + "\n";
  return all;
}

// The books of one species: in + made - sunk - captured - out + reacted = held, to round-off.
void expectBooksClose(const SpeciesLedger& l, const std::string& what) {
  const double scale =
      std::max({std::fabs(l.from), std::fabs(l.to), std::fabs(l.generated), std::fabs(l.removed),
                std::fabs(l.captured), std::fabs(l.reacted), std::fabs(l.held), 1e-300});
  EXPECT_NEAR(l.from + l.generated - l.removed - l.captured - l.to + l.reacted, l.held,
              1e-12 * scale)
      << what;
}

// Steady airflow and steady contaminants. A zone that holds a fixed fraction x0 drives the flow
// of x0 directly; a source G makes the zone hold x = G/F (clean air comes in), while F follows x:
// the pair settles at the root of F - stackFlow(G/F). The variable zone starts at 3 %, so that
// the first flows are not nil.
TEST(NonTraceSpecies, HeavyGasShiftsTheStackFlowAsItsDensityPredicts) {
  struct Case {
    const char* what;
    double G;      // kg/s
    double fixed;  // the zone's constant fraction, or < 0 for a variable zone
  };
  const Case cases[] = {
      {"constant 5 %", 0.0, 0.05},
      {"constant 20 %", 0.0, 0.20},
      {"source 2e-4 kg/s", 2e-4, -1.0},
      {"source 1e-3 kg/s", 1e-3, -1.0},
  };
  for (const Case& c : cases) {
    const bool variable = c.fixed < 0.0;
    const float x0 = variable ? 0.03f : float(c.fixed);
    HeavyGasZone t(c.G, {1.0f - x0, x0}, variable);
    RunControl& rc = t.b.runControl();
    rc.sim_mf = 1;
    test::Diagnostics d;
    EngineLog log;
    std::optional<Network> net = buildNetwork(log, d.reporter, t.b.project());
    ASSERT_TRUE(net) << c.what;
    AirflowSolver solver(*net);
    AirflowSolution solution;
    const AirflowSettings settings = AirflowSettings::of(rc);
    ASSERT_TRUE(solver.solve(log, settings, solution)) << c.what;
    std::optional<RunContaminants> run =
        RunContaminants::of(log, d.reporter, t.b.project(), *net, "t.prj", false);
    ASSERT_TRUE(run) << c.what;
    std::vector<PathFlow> links = solver.linkFlows();
    ASSERT_TRUE(solveSteadyCoupled(log, solver, *net, settings, Coupling::of(rc), *run,
                                   run->mixture(), Moment::steadyOf(rc), solution, links))
        << c.what;
    // A variable zone holds the air species at 1 (all that comes in), a constant one 1 - x0.
    const double a = variable ? 1.0 : double(1.0f - x0);
    const double F = variable ? rootOf([&](double f) { return f - stackFlow(c.G / f); }, 1e-6, 1.0)
                              : stackFlow(double(x0), a);
    const double x = variable ? c.G / F : double(x0);
    if (!variable) {
      EXPECT_NEAR(c.fixed, x, 1e-7) << c.what;
    }
    EXPECT_NEAR(solution.paths[0].flow0, F, 1e-6 * F) << c.what;
    EXPECT_NEAR(solution.paths[1].flow0, F, 1e-6 * F) << c.what;
    EXPECT_NEAR(run->balance().concentration(0, 1), x, 1e-6 * x) << c.what;
    // The coupling stops once no density moves by more than 1e-9 relative in an iteration.
    EXPECT_NEAR(net->nodes[0].rho, zoneDensity(x, a), 1e-8 * zoneDensity(x, a)) << c.what;
    // The zone's pressure at its floor as the derivation gives it.
    const double ra = densityAt(293.15f), rz = zoneDensity(x, a);
    EXPECT_NEAR(net->nodes[0].P, (rz - ra) * test::kG * (ra * kHigh + rz * kLow) / (rz + ra),
                1e-6 * net->nodes[0].P)
        << c.what;
    EXPECT_FALSE(log.mentions("did not settle", Severity::Warning)) << c.what;
  }
}

// Transient airflow and contaminants, backward Euler at 5-minute steps, the zone starting at 2 %
// of the heavy gas with a source of 5e-4 kg/s, and the air species at 1 (where the air coming
// in holds it). Each step's fraction x_n solves
//   m(x_n) (x_n - x_(n-1)) = dt (G - F(x_n) x_n),  m(x) = zoneDensity(x) V,  F = stackFlow,
// as the airflow and the species are iterated to agreement within the step. Both species close
// their books.
TEST(NonTraceSpecies, TransientStepsIterateFlowAndSpeciesTogether) {
  constexpr double G = 5e-4, dt = 300.0;
  HeavyGasZone t(G, {1.0f, 0.02f});
  RunControl& rc = t.b.runControl();
  rc.sim_af = 1;
  rc.sim_mf = 2;
  rc.tsdens = 1;
  rc.date_0 = rc.date_1 = 1;
  rc.time_0 = 0;
  rc.time_1 = 86400;
  rc.t_step = std::int32_t(dt);
  rc.t_list = rc.t_scrn = 3600;
  test::Diagnostics d;
  EngineLog log;
  const std::optional<RunWeather> weather = RunWeather::of(log, d.reporter, t.b.project(), "t.prj");
  const std::optional<SimLayout> layout = SimLayout::of(simHeaderOf(t.b.project()));
  ASSERT_TRUE(weather && layout);
  std::optional<Network> net =
      buildNetwork(log, d.reporter, t.b.project(), *weather->at(log, 1, 0));
  ASSERT_TRUE(net);
  TransientAirflow airflow(log, t.b.project(), *net, *weather, *layout, rc);
  std::optional<RunContaminants> run =
      RunContaminants::of(log, d.reporter, t.b.project(), *net, "t.prj", true);
  ASSERT_TRUE(run);
  airflow.onStep(coupledSteps(log, airflow, *net, *run, run->mixture(), Coupling::of(rc)));
  double x = double(0.02f);
  for (int hour = 1; hour <= 6; ++hour) {
    ASSERT_EQ(airflow.advanceTo(0, hour * 3600, {}), TransientAirflow::Step::Solved) << said(log);
    for (int s = 0; s < 12; ++s) {
      const double before = x;
      x = rootOf(
          [&](double v) {
            return zoneDensity(v) * kVolume * (v - before) - dt * (G - stackFlow(v) * v);
          },
          before, 1.0);
    }
    EXPECT_NEAR(run->balance().concentration(0, 1), x, 1e-6 * x) << hour << " h";
    EXPECT_NEAR(airflow.solution().paths[0].flow0, stackFlow(x), 1e-6 * stackFlow(x))
        << hour << " h";
  }
  // Rising towards the steady state, not there yet.
  EXPECT_GT(x, 0.03);
  EXPECT_LT(x, G / rootOf([&](double f) { return f - stackFlow(G / f); }, 1e-6, 1.0));
  expectBooksClose(run->balance().ledger()[0], "air");
  expectBooksClose(run->balance().ledger()[1], "SF6");
  EXPECT_FALSE(log.mentions("did not settle", Severity::Warning));
}

// With too few iterations for the coupling to settle, the step says so and the run goes on.
TEST(NonTraceSpecies, UnsettledCouplingIsReported) {
  HeavyGasZone t(1e-3, {0.97f, 0.03f});
  RunControl& rc = t.b.runControl();
  rc.sim_mf = 1;
  rc.tsmaxi = 2;
  test::Diagnostics d;
  EngineLog log;
  std::optional<Network> net = buildNetwork(log, d.reporter, t.b.project());
  ASSERT_TRUE(net);
  AirflowSolver solver(*net);
  AirflowSolution solution;
  const AirflowSettings settings = AirflowSettings::of(rc);
  ASSERT_TRUE(solver.solve(log, settings, solution));
  std::optional<RunContaminants> run =
      RunContaminants::of(log, d.reporter, t.b.project(), *net, "t.prj", false);
  ASSERT_TRUE(run);
  std::vector<PathFlow> links = solver.linkFlows();
  EXPECT_TRUE(solveSteadyCoupled(log, solver, *net, settings, Coupling::of(rc), *run,
                                 run->mixture(), Moment::steadyOf(rc), solution, links));
  EXPECT_TRUE(log.mentions("airflow and contaminants did not settle in the steady state",
                           Severity::Warning));
}

// A non-trace species without a molar mass cannot make up air: refused, naming it.
TEST(NonTraceSpecies, NoMolarMassIsRefused) {
  HeavyGasZone t(0.0, {1.0f, 0.0f});
  for (Species& s : t.b.project().species.all())
    if (s.name == "SF6") s.molwt = 0.0f;
  EngineLog log;
  EXPECT_FALSE(AirMixture::of(log, t.b.project()));
  EXPECT_TRUE(log.mentions("species SF6 is non-trace but has the molar mass 0", Severity::Error));
}

}  // namespace
}  // namespace mz

// Networks without a sound solution end with an error that names the zone, path or element,
// never with numbers; the ones that have one (a zone held by balanced constant flows) solve.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "EngineFixture.h"

namespace mz {
namespace {

using test::Building;
using test::Diagnostics;
using test::Steady;

Ref<AirflowElement> massFan(Building& b, const std::string& name, float flow) {
  ConstantFlowData d;
  d.flow = flow;
  return b.element(name, kFanCmfType, d);
}

struct Fault {
  const char* what;
  std::function<void(Building&)> make;
  const char* named;  // a part of the error
};

TEST(NetworkFaults, EachEndsWithAnErrorNamingItsCause) {
  const Fault faults[] = {
      {"zone without any path",
       [](Building& b) {
         const int z = b.zone(293.15f);
         b.zone(293.15f);
         b.path(-1, z, b.orifice("O1", 0.01f));
       },
       "zone 2 (Z2) has no flow path"},
      {"zone fed by a fan with nowhere to go",
       [](Building& b) {
         const int z = b.zone(293.15f);
         b.path(-1, z, massFan(b, "in", 0.1f));
       },
       "zone 1 (Z1) is connected only by constant-flow elements whose flows do not balance"},
      {"two zones joined to each other only",
       [](Building& b) {
         const int z1 = b.zone(293.15f), z2 = b.zone(293.15f);
         b.path(z1, z2, b.orifice("O1", 0.01f));
         b.path(-1, z1, massFan(b, "in", 0.1f));
       },
       "zone 1 (Z1) is connected only by constant-flow elements whose flows do not balance"},
      {"orifice without area",
       [](Building& b) {
         const int z = b.zone(293.15f);
         OrificeData d;
         d.A = 0.0f;
         d.C = 0.0f;
         b.path(-1, z, b.element("shut", 0, d));
       },
       "path 1: element \"shut\" gives no usable flow"},
      {"no ambient temperature",
       [](Building& b) {
         b.runControl().steady.Ta = 0.0f;
         b.path(-1, b.zone(293.15f), b.orifice("O1", 0.01f));
       },
       "ambient temperature of the steady weather is 0 K"},
      {"no barometric pressure",
       [](Building& b) {
         b.runControl().steady.Pb = 0.0f;
         b.path(-1, b.zone(293.15f), b.orifice("O1", 0.01f));
       },
       "barometric pressure of the steady weather is 0 Pa"},
      {"zone at 0 K", [](Building& b) { b.path(-1, b.zone(0.0f), b.orifice("O1", 0.01f)); },
       "zone 1 (Z1) has the temperature 0 K"},
      {"path without element",
       [](Building& b) { b.path(-1, b.zone(293.15f), Ref<AirflowElement>{}); },
       "path 1 has no airflow element"},
      {"negative multiplier",
       [](Building& b) { b.path(-1, b.zone(293.15f), b.orifice("O1", 0.01f), 1.5f, -2.0f); },
       "path 1 has the multiplier -2"},
  };
  for (const Fault& f : faults) {
    Building b;
    f.make(b);
    Steady s(b.project());
    EXPECT_FALSE(s.solved) << f.what;
    EXPECT_FALSE(s.network) << f.what;
    EXPECT_TRUE(s.log.mentions(f.named, Severity::Error)) << f.what << "\n" << s.said();
  }
}

// A zone that only constant flows hold, in balance: tied to ground, it solves, and its flows
// are the prescribed ones.
TEST(NetworkFaults, BalancedConstantFlowsAloneStillSolve) {
  Building b;
  const int z = b.zone(293.15f);
  b.path(-1, z, massFan(b, "in", 0.1f));
  b.path(z, -1, massFan(b, "out", 0.1f));
  Steady s(b.project());
  ASSERT_TRUE(s.solved) << s.said();
  EXPECT_TRUE(s.log.mentions("zone 1 (Z1) is connected only by constant-flow elements"));
  EXPECT_NEAR(s.path(1).flow0, double(0.1f), 1e-12);
  EXPECT_NEAR(s.path(2).flow0, double(0.1f), 1e-12);
  EXPECT_TRUE(std::isfinite(s.P(z)));
}

// A zone whose only path is shut (its schedule's value 0 at this moment): no air moves through
// it, so it keeps the pressure it had, whether the solver starts afresh or goes on from the
// factorisation of the open network; the rest solves to its closed form. A fan still blowing
// into a zone so shut has no solution, and says which zone.
TEST(NetworkFaults, ZoneShutOffByItsPathKeepsItsPressure) {
  Building b;
  const int z1 = b.zone(293.15f), z2 = b.zone(303.15f);
  b.path(-1, z1, massFan(b, "in", 0.1f));
  const auto o1 = b.orifice("O1", 0.01f);
  b.path(z1, -1, o1);
  b.path(z1, z2, b.orifice("O2", 0.01f), 2.5f);  // the second zone's only path
  const double C = std::get<OrificeData>(b.project().airflowElements.find(o1)->typeData).C;
  const double rho = test::densityAt(293.15f);
  const double P1 = (0.1 / C) * (0.1 / C) / rho;  // F = C sqrt(rho dP)

  Diagnostics diagnostics;
  EngineLog log;
  std::optional<Network> net = buildNetwork(log, diagnostics.reporter, b.project());
  ASSERT_TRUE(net) << log.messages().size();
  AirflowSettings settings = AirflowSettings::of(b.runControl());
  Link& shut = net->links[2];
  auto expectShut = [&](const AirflowSolution& solution, double P2, const char* how) {
    EXPECT_NEAR(net->nodes[std::size_t(z1 - 1)].P, P1, 1e-6 * P1) << how;
    EXPECT_EQ(net->nodes[std::size_t(z2 - 1)].P, P2) << how;
    EXPECT_EQ(solution.paths[2].flow0, 0.0) << how;
    EXPECT_NEAR(solution.paths[1].flow0, 0.1, 1e-6) << how;
    EXPECT_TRUE(log.mentions("zone 2 (Z2) is shut off from every known pressure by closed paths"))
        << how;
  };
  {
    // Afresh: shut from the start, the zone keeps the pressure it was given.
    net->nodes[std::size_t(z2 - 1)].P = 2.5;
    shut.s = 0.0;
    AirflowSolver solver(*net);
    AirflowSolution solution;
    ASSERT_TRUE(solver.solve(log, settings, solution));
    expectShut(solution, 2.5, "afresh");
  }
  {
    // Open first, then shut, from the kept factorisation of the open network.
    shut.s = 1.0;
    AirflowSolver solver(*net);
    AirflowSolution solution;
    ASSERT_TRUE(solver.solve(log, settings, solution));
    const double open = net->nodes[std::size_t(z2 - 1)].P;
    // No flow through its only path: the two sides balance at the path's height.
    const double rho2 = test::densityAt(303.15f);
    EXPECT_NEAR(open, P1 - (rho - rho2) * test::kG * 2.5, 1e-6 * P1);
    shut.s = 0.0;
    settings.aflinit = false;
    ASSERT_TRUE(solver.solve(log, settings, solution));
    expectShut(solution, open, "kept");
  }
  {
    // A fan into the shut zone.
    Building f;
    const int a = f.zone(293.15f), c = f.zone(293.15f);
    f.path(-1, a, f.orifice("O1", 0.01f));
    f.path(a, c, f.orifice("O2", 0.01f));
    f.path(-1, c, massFan(f, "in", 0.05f));
    std::optional<Network> fed = buildNetwork(log, diagnostics.reporter, f.project());
    ASSERT_TRUE(fed);
    fed->links[1].s = 0.0;
    AirflowSolver solver(*fed);
    AirflowSolution solution;
    EXPECT_FALSE(solver.solve(log, AirflowSettings::of(f.runControl()), solution));
    EXPECT_TRUE(
        log.mentions("zone 2 (Z2) is shut off by closed paths while constant flows still "
                     "move 0.05 kg/s into it",
                     Severity::Error));
  }
}

// Too few iterations: close to the answer it is a warning; far from it, an error with the node.
TEST(NetworkFaults, IterationLimitWarnsNearAndFailsFar) {
  auto run = [](int maxIterations, float acnvg, float rcnvg) {
    Building b;
    const int z1 = b.zone(293.15f), z2 = b.zone(293.15f);
    b.path(-1, z1, massFan(b, "in", 1.0f));
    b.path(z1, z2, b.orifice("O1", 0.001f));
    b.path(z2, -1, b.orifice("O2", 0.002f));
    b.runControl().afmaxi = std::int16_t(maxIterations);
    b.runControl().aflinit = 0;
    b.runControl().afacnvg = acnvg;
    b.runControl().afrcnvg = rcnvg;
    return std::make_unique<Steady>(b.project());
  };
  const auto far = run(1, 1e-13f, 1e-12f);
  EXPECT_FALSE(far->solved);
  EXPECT_TRUE(far->log.mentions("the airflow did not converge in 1 iterations", Severity::Error))
      << far->said();
  EXPECT_TRUE(far->log.mentions("at zone", Severity::Error));
  EXPECT_TRUE(far->log.mentions("fails only when the largest imbalance exceeds 1000 x afacnvg",
                                Severity::Error));
  // Within a thousand times either tolerance the run goes on, warned, with the same rule; both
  // sides of each bound.
  const double residual = far->solution.maxResidual, relative = far->solution.relativeResidual;
  ASSERT_GT(residual, 0.0);
  const struct {
    double acnvg, rcnvg;
    bool solved;
  } sides[] = {{residual / 999, relative / 2000, true},
               {residual / 1001, relative / 2000, false},
               {residual / 2000, relative / 999, true},
               {residual / 2000, relative / 1001, false}};
  for (const auto& side : sides) {
    const auto near = run(1, float(side.acnvg), float(side.rcnvg));
    EXPECT_EQ(near->solved, side.solved) << side.acnvg << " " << side.rcnvg << near->said();
    EXPECT_FALSE(near->solution.converged);
    EXPECT_TRUE(near->log.mentions("the run fails only when",
                                   side.solved ? Severity::Warning : Severity::Error));
  }
  const auto enough = run(100, 1e-13f, 1e-12f);
  EXPECT_TRUE(enough->solved) << enough->said();
  EXPECT_TRUE(enough->solution.converged);
  EXPECT_LT(enough->solution.iterations, 60);
}

// Every path's multiplier and a super element's parent: the parent carries no flow itself,
// its sub-elements evaluated on it at their own elevations add up to its flow.
TEST(NetworkFaults, SuperElementWithoutImplicitPathsIsEvaluatedOnItsPath) {
  Building b;
  const int z = b.zone(293.15f);
  const auto o1 = b.orifice("O1", 0.01f), o2 = b.orifice("O2", 0.02f);
  SuperAirflowData super;
  super.subElements = {{o1, 0.0f, false, false}, {o2, 1.0f, false, false}};
  b.path(-1, z, massFan(b, "in", 0.1f));
  b.path(z, -1, b.element("both", kSuperAirflowType, super));
  Steady s(b.project());
  ASSERT_TRUE(s.solved) << s.said();
  EXPECT_TRUE(s.log.mentions("has no implicit paths"));
  EXPECT_NEAR(s.path(2).flow0, double(0.1f), 1e-9);
  EXPECT_EQ(s.path(2).flow1, 0.0);
}

}  // namespace
}  // namespace mz

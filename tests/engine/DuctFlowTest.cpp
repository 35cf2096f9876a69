// Duct segments by Darcy-Weisbach and Colebrook: the friction factor against the shared
// Colebrook solution with its derivative, the reference pressure drop and its inversion, the
// flow and its derivative at chosen points in every regime and both directions; and a duct run
// in a network against the sum of its losses.

#include "elements/models/flow/DuctFlow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "physics/FlowPhysics.h"

namespace mz {
namespace {

// D 0.2 m circle, eps 0.00009 m, L 10 m, sum K 1.5.
DarcyColebrook referenceDuct() {
  DarcyColebrook d;
  d.L = 10.0;
  d.sumK = 1.5;
  d.D = 0.2;
  d.A = 0.031415927;
  d.r = 0.00009 / 0.2;
  d.laminar = darcyLaminarCoefficient(d);
  return d;
}

TEST(DarcyColebrook, FrictionFactorAndItsDerivative) {
  for (double r : {4.5e-4, 1e-8, 0.01})
    for (double Re : {500.0, 2300.0, 2800.0, 3400.0, 3600.0, 70102.66, 2e5}) {
      const Friction f = frictionFactor(r, Re);
      // The shared factor stops Newton at a relative step of 1e-5, quadratically close.
      EXPECT_NEAR(f.f, darcyFrictionFactor(r, Re, 0.0), 1e-6 * f.f) << r << " " << Re;
      const double h = 1e-5 * Re;
      const double numeric = (frictionFactor(r, Re + h).f - frictionFactor(r, Re - h).f) / (2 * h);
      if (Re != 2300.0 && Re != 3500.0) {
        EXPECT_NEAR(f.dfdRe, numeric, 1e-5 * std::fabs(numeric)) << r << " " << Re;
      }
    }
  EXPECT_NEAR(frictionFactor(4.5e-4, 70102.66).f, 0.02119210, 1e-8);
}

TEST(DarcyColebrook, ReferencePressureDropAndItsInverse) {
  const DarcyColebrook d = referenceDuct();
  EXPECT_NEAR(d.laminar, 3.87253e-6, 1e-10);
  // F 0.2 kg/s at 1.2041 kg/m3: V 5.2871 m/s, Re 70102.66.
  const FlowValue drop = darcyPressureDrop(d, 0.2, 1.2041);
  EXPECT_NEAR(drop.F, 43.07652, 2e-5);
  EXPECT_NEAR(darcyPressureDrop(d, 0.2, 1.2040973).F, 43.07661, 2e-5);
  EXPECT_NEAR(darcyFlow(d, drop.F, 1.2041).F, 0.2, 1e-12);
  EXPECT_NEAR(darcyFlow(d, -drop.F, 1.2041).F, -0.2, 1e-12);
  // Laminar side: 64/Re friction and the fittings.
  EXPECT_NEAR(darcyPressureDrop(d, 0.002, 1.2041).F, 0.01020656, 1e-6 * 0.01020656);
  EXPECT_NEAR(darcyFlow(d, 0.01020656, 1.2041).F, 0.002, 1e-6 * 0.002);
}

TEST(DarcyColebrook, FlowAndDerivativeInEveryRegimeBothWays) {
  const DarcyColebrook d = referenceDuct();
  const double rho = 1.2041;
  // Pressure differences whose flows lie below Re 30 (laminar line), in laminar friction, in
  // the blend between Re 2300 and 3500, and turbulent.
  for (double dP : {1e-5, 0.005, 0.05, 0.09, 0.2, 5.0, 43.0, 400.0}) {
    for (double sign : {1.0, -1.0}) {
      const FlowValue v = darcyFlow(d, sign * dP, rho);
      // The flow reproduces the difference through the loss law (above the laminar line).
      const double Re = std::fabs(v.F) * d.D / (d.A * kAirViscosity);
      if (Re > 30.0) {
        EXPECT_NEAR(darcyPressureDrop(d, v.F, rho).F, sign * dP, 1e-10 * dP) << dP;
      }
      EXPECT_EQ(v.F < 0.0, sign < 0.0) << dP;
      const double h = 1e-7 * dP;
      const double numeric =
          (darcyFlow(d, sign * dP + h, rho).F - darcyFlow(d, sign * dP - h, rho).F) / (2 * h);
      EXPECT_NEAR(v.dFdP, numeric, 1e-5 * numeric) << dP;
      EXPECT_GT(v.dFdP, 0.0);
    }
  }
  EXPECT_GT(darcyFlow(d, 0.0, rho).dFdP, 0.0);  // finite and positive at no flow
}

// A fan blows 0.2 kg/s into a zone that empties through a terminal, a 10 m duct and a terminal
// to outdoors: the zone's pressure is the sum of the three losses.
TEST(DarcyColebrook, DuctRunInANetworkSumsItsLosses) {
  test::Building b;
  const int z = b.zone(293.15f);
  ConstantFlowData fan;
  fan.flow = 0.2f;
  b.path(-1, z, b.element("fan", kFanCmfType, fan));
  const float Ad = 0.031415927f;
  const int inlet = b.junction(293.15f, 1.5f, JunctionKind::Terminal, z, 0.5f, Ad);
  const int outlet = b.junction(293.15f, 1.5f, JunctionKind::AmbientTerminal, -1, 1.0f, Ad);
  DuctData data;
  data.model = DarcyColebrookData{0.2f, Ad, 0.00045f, 0.0f, 0.00009f, 4};
  data.shape.D = 0.2f;
  data.shape.A = Ad;
  b.duct(inlet, outlet, b.ductElement("round", 28, data), 10.0f, 1.5f);
  test::Steady s(b.project());
  ASSERT_TRUE(s.solved) << s.said();
  const double rho = test::densityAt(293.15f), F = double(0.2f);
  const double terminals = (0.5 + 1.0) * F * F / (2 * rho * double(Ad) * double(Ad));
  DarcyColebrook d = referenceDuct();
  d.A = double(Ad);
  d.r = double(0.00009f) / 0.2;
  const double duct = darcyPressureDrop(d, F, rho).F;
  EXPECT_NEAR(duct, 43.07661, 5e-6 * 43.07661);  // the reference at 293.15 K
  EXPECT_NEAR(s.P(z), terminals + duct, 1e-6 * (terminals + duct));
  // Records: the path, then the segment, the two terminal paths and the two junctions' leaks.
  ASSERT_EQ(s.solution.paths.size(), 6u);
  EXPECT_NEAR(s.solution.paths[1].flow0, F, 1e-9);   // the segment
  EXPECT_NEAR(s.solution.paths[2].flow0, -F, 1e-9);  // terminal 1: junction to zone is negative
  EXPECT_NEAR(s.solution.paths[3].flow0, F, 1e-9);   // terminal 2 out to ambient
  EXPECT_EQ(s.solution.paths[4].flow0, 0.0);         // no leakage rate
  EXPECT_NEAR(s.solution.paths[1].dP, duct, 1e-6 * duct);
}

// A leaky duct: each end junction leaks Q = CJ |dP|^0.65 into the zone around it, CJ half the
// segment's R 0.001 L P / dPr^0.65; the junctions and the zone still balance.
TEST(DarcyColebrook, LeakyDuctLeaksAtItsEndsAndBalances) {
  test::Building b;
  const int z = b.zone(293.15f);
  ConstantFlowData fan;
  fan.flow = 0.2f;
  b.path(-1, z, b.element("fan", kFanCmfType, fan));
  const float Ad = 0.031415927f;
  const int inlet = b.junction(293.15f, 1.5f, JunctionKind::Terminal, z, 0.5f, Ad);
  const int outlet = b.junction(293.15f, 1.5f, JunctionKind::AmbientTerminal, -1, 1.0f, Ad);
  DuctData data;
  data.model = DarcyColebrookData{0.2f, Ad, 0.00045f, 0.0f, 0.00009f, 4};
  data.shape.D = 0.2f;
  data.shape.A = Ad;
  data.shape.P = 0.6283185f;
  data.shape.leakageRate = 2.0f;  // L/s per m2 at 10 Pa
  data.shape.leakagePressure = 10.0f;
  b.duct(inlet, outlet, b.ductElement("leaky", 28, data), 10.0f, 1.5f);
  test::Steady s(b.project());
  ASSERT_TRUE(s.solved) << s.said();
  const auto& rec = s.solution.paths;  // path, segment, two terminals, two leaks
  ASSERT_EQ(rec.size(), 6u);
  const double CJ = 0.5 * 2.0 * 0.001 * 10.0 * double(0.6283185f) / std::pow(10.0, 0.65);
  for (int k : {4, 5}) {
    // One density throughout; the inlet junction lies below the zone's pressure and draws in.
    const double dP = rec[std::size_t(k)].dP;
    const double F =
        std::copysign(test::densityAt(293.15f) * CJ * std::pow(std::fabs(dP), 0.65), dP);
    EXPECT_NEAR(rec[std::size_t(k)].flow0, F, 1e-9) << k;
    EXPECT_GT(std::fabs(F), 1e-4) << k;
  }
  // Junction balances: terminal paths run junction -> zone.
  EXPECT_NEAR(-rec[2].flow0 - rec[1].flow0 - rec[4].flow0, 0.0, 1e-9);  // inlet junction
  EXPECT_NEAR(rec[1].flow0 - rec[3].flow0 - rec[5].flow0, 0.0, 1e-9);   // outlet junction
  EXPECT_NEAR(rec[0].flow0 + rec[2].flow0 + rec[4].flow0, 0.0, 1e-9);   // the zone
}

}  // namespace
}  // namespace mz

// The two-way openings at chosen points, both directions of the density difference and of the
// pressure difference: the one-opening door against a strip-by-strip integration of the orifice
// law over its height, the two-opening model against its two orifices, and every derivative
// against a central finite difference.

#include "elements/models/flow/TwoWayFlow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mz {
namespace {

constexpr double kG = 9.8055;
constexpr double kCold = 1.2922612, kWarm = 1.2040973;

// The door of 2 m by 0.8 m, Cd 0.78, n 0.5.
DoorOpening door() {
  DoorOpening d;
  d.h = 2.0;
  d.C = 0.78 * std::sqrt(2.0) * 2.0 * 0.8;
  d.n = 0.5;
  d.laminar = laminarCoefficient(d.C, d.n, 1.6, 2.0 * 1.6 / 2.8, 30.0, FlowForm::DensityRoot);
  d.dTmin = 0.01;
  return d;
}

// Midpoint rule over many strips: each carries (C/h) sqrt(rho_upwind) |dP(y)|^n dy.
TwoWayValue integrated(const DoorOpening& d, double dPb, OpeningSide a, OpeningSide b) {
  const int strips = 200000;
  const double dy = d.h / strips, G = kG * (a.rho - b.rho);
  double positive = 0.0, negative = 0.0;
  for (int k = 0; k < strips; ++k) {
    const double dP = dPb - G * (k + 0.5) * dy;
    const double f = d.C / d.h * std::pow(std::fabs(dP), d.n) * dy;
    if (dP >= 0.0)
      positive += f * std::sqrt(a.rho);
    else
      negative -= f * std::sqrt(b.rho);
  }
  if (positive > 0.0 && negative < 0.0) return {positive, negative, 0.0};
  return {positive + negative, 0.0, 0.0};
}

struct DoorCase {
  double dPb;
  OpeningSide first, second;
  const char* what;
};

TEST(DoorFlow, MatchesStripIntegrationWithFiniteDifferenceDerivatives) {
  const DoorOpening d = door();
  const OpeningSide cold{kCold, 273.15}, warm{kWarm, 293.15};
  const DoorCase cases[] = {
      {0.854309, cold, warm, "neutral plane inside, cold side first"},
      {1.5, cold, warm, "neutral plane near the top"},
      {3.0, cold, warm, "all forward"},
      {-2.5, cold, warm, "all backward"},
      {-0.854309, warm, cold, "neutral plane inside, warm side first"},
      {-0.5, warm, cold, "neutral plane inside, gradient reversed"},
      {-3.0, warm, cold, "all backward, gradient reversed"},
      {4.0, warm, cold, "all forward, gradient reversed"},
  };
  for (const DoorCase& c : cases) {
    const TwoWayValue v = doorFlow(d, c.dPb, c.first, c.second, kG);
    const TwoWayValue ref = integrated(d, c.dPb, c.first, c.second);
    EXPECT_NEAR(v.positive, ref.positive, 1e-7 * std::fabs(ref.positive) + 1e-9) << c.what;
    EXPECT_NEAR(v.negative, ref.negative, 1e-7 * std::fabs(ref.negative) + 1e-9) << c.what;
    const double h = 1e-6;
    const double numeric = (doorFlow(d, c.dPb + h, c.first, c.second, kG).net() -
                            doorFlow(d, c.dPb - h, c.first, c.second, kG).net()) /
                           (2 * h);
    EXPECT_GT(v.dFdP, 0.0) << c.what;
    EXPECT_NEAR(v.dFdP, numeric, 1e-6 * numeric) << c.what;
  }
  // The reference point of one door to outdoors: its derivative is 2.120155 kg/(s Pa).
  EXPECT_NEAR(doorFlow(d, 0.854309, cold, warm, kG).dFdP, 2.120155, 1e-5);
}

TEST(DoorFlow, NearlyIsothermalSidesFlowOneWayAtTheMidHeightDifference) {
  const DoorOpening d = door();
  const OpeningSide a{kWarm, 293.15}, b{kWarm * (1 - 1e-9), 293.155};  // 0.005 K < dTmin
  for (double dPb : {2.0, -2.0, 1e-7, -1e-7}) {
    const TwoWayValue v = doorFlow(d, dPb, a, b, kG);
    const double dPm = dPb - 0.5 * kG * (a.rho - b.rho) * d.h;
    const FlowValue pl =
        powerLawFlow({d.C, d.n, d.laminar, FlowForm::DensityRoot}, dPm, dPm >= 0 ? a.rho : b.rho);
    EXPECT_DOUBLE_EQ(v.positive, pl.F) << dPb;
    EXPECT_EQ(v.negative, 0.0) << dPb;
    EXPECT_DOUBLE_EQ(v.dFdP, pl.dFdP) << dPb;
    EXPECT_GT(v.dFdP, 0.0);  // finite and positive even at tiny differences
  }
}

TEST(TwoOpeningFlow, TwoOrificesAtTheirOwnHeightsBothWays) {
  TwoOpenings t;
  t.h = 2.0;
  t.dh = 2.0 * 2.0 / 9.0;
  t.half = {0.78 * std::sqrt(2.0) * 0.8, 0.5, 1e-4, FlowForm::DensityRoot};
  const OpeningSide cold{kCold, 273.15}, warm{kWarm, 293.15};
  const double G = kG * (kCold - kWarm);
  const double low = 1.0 - t.dh, high = 1.0 + t.dh;
  struct Case {
    double dPb;
    double positive, negative;  // closed forms
  };
  auto orifice = [&](double dP, double rho) {
    return (dP < 0 ? -1.0 : 1.0) * t.half.C * std::sqrt(rho) * std::sqrt(std::fabs(dP));
  };
  const double inside = G * 1.2;  // neutral plane between the two
  const Case cases[] = {
      {inside, orifice(inside - G * low, kCold), orifice(inside - G * high, kWarm)},
      {5.0, orifice(5.0 - G * low, kCold) + orifice(5.0 - G * high, kCold), 0.0},
      {-5.0, orifice(-5.0 - G * low, kWarm) + orifice(-5.0 - G * high, kWarm), 0.0},
  };
  for (const Case& c : cases) {
    const TwoWayValue v = twoOpeningFlow(t, c.dPb, cold, warm, kG);
    EXPECT_NEAR(v.positive, c.positive, 1e-12) << c.dPb;
    EXPECT_NEAR(v.negative, c.negative, 1e-12) << c.dPb;
    const double h = 1e-6;
    const double numeric = (twoOpeningFlow(t, c.dPb + h, cold, warm, kG).net() -
                            twoOpeningFlow(t, c.dPb - h, cold, warm, kG).net()) /
                           (2 * h);
    EXPECT_NEAR(v.dFdP, numeric, 1e-6 * numeric) << c.dPb;
  }
}

}  // namespace
}  // namespace mz

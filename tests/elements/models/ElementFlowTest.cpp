// The flow of every one-way airflow model: tables of F and dF/dP at chosen points against closed
// forms, both signs of the pressure difference, continuity where a model changes branch, and
// every derivative against a central finite difference.

#include "elements/models/flow/ElementFlow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "elements/models/AfeDlg.h"
#include "foundation/Heap.h"
#include "model/DataElements.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Diagnostics;

constexpr double kRho = kAirDensity;

using Flow = std::function<FlowValue(double)>;

// The derivative against (F(dP + h) - F(dP - h)) / 2h, with h small against dP but not lost in
// rounding; points must lie away from a branch change.
void expectDerivative(const Flow& flow, double dP, const char* what) {
  const double h = std::max(1e-6 * std::fabs(dP), 1e-9);
  const double numeric = (flow(dP + h).F - flow(dP - h).F) / (2 * h);
  const double analytic = flow(dP).dFdP;
  EXPECT_NEAR(analytic, numeric, 1e-5 * std::fabs(numeric) + 1e-12) << what << " at " << dP;
}

struct Point {
  double dP, F, dFdP;
};

// Closed-form values to `relative`; each derivative also against the finite difference.
void expectTable(const Flow& flow, std::initializer_list<Point> points, const char* what,
                 double relative = 1e-9) {
  for (const Point& p : points) {
    const FlowValue v = flow(p.dP);
    EXPECT_NEAR(v.F, p.F, relative * std::fabs(p.F) + 1e-15) << what << " F at " << p.dP;
    EXPECT_NEAR(v.dFdP, p.dFdP, relative * std::fabs(p.dFdP) + 1e-15)
        << what << " dF/dP at " << p.dP;
    if (p.dP != 0.0) expectDerivative(flow, p.dP, what);
  }
}

// The orifice of 0.01 m2, Cd 0.6, n 0.5, Re 30.
const PowerLawCoefficients kOrifice{0.0084852814, 0.5, 2.70811e-5, FlowForm::DensityRoot};

TEST(PowerLawFlow, TurbulentAndLaminarBranchesBothWays) {
  const Flow flow = [](double dP) { return powerLawFlow(kOrifice, dP, kRho); };
  // Turbulent: F = sqrt(rho) C sqrt(|dP|), dF/dP = F / 2dP; laminar: F = Cl rho dP / mu.
  expectTable(flow,
              {{10.0, 0.029444048724048735, 0.0014722024362024367},
               {1.0, 0.009311025750496858, 0.004655512875248429},
               {-4.0, -0.018622051500993716, 0.0023277564376242145},
               {1e-6, 1.7953669654507913e-06, 1.7953669654507913},
               {-1e-6, -1.7953669654507913e-06, 1.7953669654507913},
               {0.0, 0.0, 1.7953669654507913}},
              "orifice");
}

TEST(PowerLawFlow, TheFormsScaleWithDensityAsTheyShould) {
  const double rho = 1.1;
  const double dP = 25.0;
  const double turbulent = 0.01 * std::pow(dP, 0.65);
  // A laminar coefficient large enough that the turbulent branch is the smaller at 0.5 Pa.
  const PowerLawCoefficients volume{0.01, 0.65, 1e-3, FlowForm::Volume};
  const PowerLawCoefficients mass{0.01, 0.65, 1e-3, FlowForm::Mass};
  const PowerLawCoefficients root{0.01, 0.65, 1e-3, FlowForm::DensityRoot};
  EXPECT_NEAR(powerLawFlow(volume, dP, rho).F, rho * turbulent, 1e-12);
  EXPECT_NEAR(powerLawFlow(mass, dP, rho).F, turbulent, 1e-12);
  EXPECT_NEAR(powerLawFlow(root, -dP, rho).F, -std::sqrt(rho) * turbulent, 1e-12);
  for (const PowerLawCoefficients& law : {volume, mass, root})
    for (double p : {-30.0, -0.5, 0.5, 30.0})
      expectDerivative([&](double x) { return powerLawFlow(law, x, rho); }, p, "form");
}

TEST(PowerLawFlow, ContinuousAtTheLaminarTransition) {
  // At standard density the branches meet at dPt, where the laminar flow is Ft.
  const LaminarTransition t =
      laminarTransition(kOrifice.C, 0.5, 0.01, 0.1128379, 30.0, FlowForm::DensityRoot);
  const PowerLawCoefficients law{kOrifice.C, 0.5, t.laminar, FlowForm::DensityRoot};
  // (The stored factor 1.097315 differs from sqrt(1.2041) by 9e-8, which moves the crossing
  // by as much.)
  for (double sign : {1.0, -1.0}) {
    const double below = powerLawFlow(law, sign * t.dPt * (1 - 1e-9), kRho).F;
    const double above = powerLawFlow(law, sign * t.dPt * (1 + 1e-9), kRho).F;
    EXPECT_NEAR(below, above, 1e-8 * t.Ft);
    EXPECT_NEAR(below, sign * t.Ft, 2e-7 * t.Ft);
    // Laminar below, turbulent above: the slopes are Ft/dPt and n Ft/dPt.
    EXPECT_NEAR(powerLawFlow(law, sign * t.dPt * 0.5, kRho).dFdP, t.Ft / t.dPt,
                1e-6 * t.Ft / t.dPt);
    EXPECT_NEAR(powerLawFlow(law, sign * t.dPt * 2, kRho).dFdP,
                0.5 * std::sqrt(kRho) * law.C / std::sqrt(2 * t.dPt), 1e-9 * t.Ft / t.dPt);
  }
  // At another density the crossing moves but the flow stays continuous.
  const double rho = 0.9;
  double previous = powerLawFlow(law, 0.0, rho).F;
  for (int i = 1; i <= 2000; ++i) {
    const double now = powerLawFlow(law, i * 2e-3 * t.dPt, rho).F;
    EXPECT_LT(now - previous, 2e-3 * t.dPt * law.laminar * rho / kAirViscosity * 1.0001);
    EXPECT_GT(now, previous);
    previous = now;
  }
}

TEST(BackdraftFlow, EachSideHasItsOwnCoefficients) {
  const BackdraftCoefficients damper{3.529464e-05, 0.01, 0.5, 1e-4, 0.6, FlowForm::Volume};
  const Flow flow = [&](double dP) { return backdraftFlow(damper, dP, kRho); };
  // Volume form: F = rho C |dP|^n.
  expectTable(
      flow,
      {{16.0, kRho * 0.01 * 4.0, 0.5 * kRho * 0.01 * 4.0 / 16.0},
       {-32.0, -kRho * 1e-4 * std::pow(32.0, 0.6), 0.6 * kRho * 1e-4 * std::pow(32.0, 0.6) / 32.0},
       {0.0, 0.0, 3.529464e-05 * kRho / kAirViscosity}},
      "damper");
  // Rising through 0, continuous there.
  EXPECT_LT(flow(-1e-12).F, 0.0);
  EXPECT_GT(flow(1e-12).F, 0.0);
  EXPECT_NEAR(flow(-1e-12).F, 0.0, 1e-11);
  EXPECT_NEAR(flow(1e-12).F, 0.0, 1e-11);
}

TEST(QuadraticFlow, InvertsTheRelationBothWays) {
  // dP = 2 X + 3 X|X|: X = 0.5 at 1.75 Pa, slope 1 / (2 + 3); X = 2 at 16 Pa, slope 1/14.
  const QuadraticCoefficients mass{2.0, 3.0, QuadraticForm::Mass};
  expectTable(
      [&](double dP) { return quadraticFlow(mass, dP, 1.0); },
      {{1.75, 0.5, 0.2}, {-1.75, -0.5, 0.2}, {16.0, 2.0, 1.0 / 14.0}, {-16, -2.0, 1.0 / 14}},
      "mass");
  // Volume: F = rho Q.
  const QuadraticCoefficients volume{2.0, 3.0, QuadraticForm::Volume};
  expectTable([&](double dP) { return quadraticFlow(volume, dP, 1.1); },
              {{1.75, 0.55, 0.22}, {-16, -2.2, 1.1 / 14}}, "volume");
  // Derived at standard density: at half of it both coefficients double, dP = 4 X + 6 X|X|.
  const QuadraticCoefficients scaled{2.0, 3.0, QuadraticForm::DensityScaled};
  expectTable([&](double dP) { return quadraticFlow(scaled, dP, kRho / 2); },
              {{3.5, 0.5, 1.0 / 10.0}, {-3.5, -0.5, 0.1}}, "scaled");
  // Pure loss, b only: X = sqrt(dP / b).
  const QuadraticCoefficients loss{0.0, 4.0, QuadraticForm::Mass};
  expectTable([&](double dP) { return quadraticFlow(loss, dP, 1.0); },
              {{16.0, 2.0, 1.0 / 16.0}, {-1.0, -0.5, 0.25}}, "loss");
}

TEST(QuadraticFlow, SecantBelowTheFloorKeepsTheSlopeFinite) {
  const QuadraticCoefficients loss{0.0, 4.0, QuadraticForm::Mass};
  const double atFloor = std::sqrt(kQuadraticFloor / 4.0);
  const FlowValue zero = quadraticFlow(loss, 0.0, 1.0);
  EXPECT_EQ(zero.F, 0.0);
  EXPECT_NEAR(zero.dFdP, atFloor / kQuadraticFloor, 1e-12);
  EXPECT_NEAR(quadraticFlow(loss, -0.005, 1.0).F, -0.5 * atFloor, 1e-12);
  // Continuous at the floor from both sides.
  for (double sign : {1.0, -1.0})
    EXPECT_NEAR(quadraticFlow(loss, sign * kQuadraticFloor * (1 - 1e-12), 1.0).F,
                quadraticFlow(loss, sign * kQuadraticFloor * (1 + 1e-12), 1.0).F, 1e-9);
  EXPECT_FALSE(usableQuadratic({0.0, 0.0, QuadraticForm::Mass}));
  EXPECT_FALSE(usableQuadratic({-1.0, 3.0, QuadraticForm::Mass}));
  EXPECT_TRUE(usableQuadratic({0.0, 3.0, QuadraticForm::Mass}));
}

TEST(ConstantFlow, PrescribedWhateverThePressure) {
  for (double dP : {-50.0, 0.0, 50.0}) {
    const FlowValue m = constantFlow({0.3, ConstantFlowKind::Mass}, dP, 1.1);
    EXPECT_EQ(m.F, 0.3);
    EXPECT_EQ(m.dFdP, 0.0);
    const FlowValue v = constantFlow({0.3, ConstantFlowKind::Volume}, dP, 1.1);
    EXPECT_NEAR(v.F, 0.33, 1e-15);
    EXPECT_EQ(v.dFdP, 0.0);
  }
}

// p(x) = 170 - 100 x - 50 x^2 - 20 x^3: shut-off 170 Pa, free delivery 1 kg/s; p(0.5) = 105,
// p'(0.5) = -165, p'(1) = -260.
FanData cubicFan() {
  FanData d;
  d.c = {170.0f, -100.0f, -50.0f, -20.0f};
  d.freeFlow = 0.999f;  // solved again to full precision
  d.C = 0.0084852814f;
  d.n = 0.5f;
  d.laminar = 7.2e-6f;
  return d;
}

TEST(FanFlow, FollowsTheCurveAndItsExtensions) {
  const std::optional<FanCurve> fan = makeFanCurve(cubicFan());
  ASSERT_TRUE(fan);
  EXPECT_NEAR(fan->freeFlow, 1.0, 1e-12);
  // At the reference density (stored in single precision) the curve applies unscaled.
  const double rho = fan->rhoref;
  const double C = double(0.0084852814f);
  const double offLaminar = double(7.2e-6f) * rho / kAirViscosity;
  expectTable(
      [&](double dP) { return fanFlow(*fan, dP, rho); },
      {// On the curve: the pressure rise is -dP.
       {-105.0, 0.5, 1.0 / 165.0},
       // Beyond free delivery, the tangent: x = 1 + (-26)/(-260).
       {26.0, 1.1, 1.0 / 260.0},
       // Stalled: back through the fan-off orifice under 10 Pa above shut-off.
       {-180.0, -std::sqrt(rho) * C * std::sqrt(10.0), 0.5 * std::sqrt(rho) * C / std::sqrt(10.0)}},
      "fan");
  // At shut-off the flow is 0 with the curve's slope; just above, the orifice's laminar branch.
  const FlowValue shutOff = fanFlow(*fan, -170.0, rho);
  EXPECT_EQ(shutOff.F, 0.0);
  EXPECT_NEAR(shutOff.dFdP, 0.01, 1e-12);
  const FlowValue stalled = fanFlow(*fan, -170.0 - 1e-6, rho);
  EXPECT_NEAR(stalled.F, -offLaminar * 1e-6, 1e-6 * offLaminar * 1e-6);
  EXPECT_NEAR(stalled.dFdP, offLaminar, 1e-9 * offLaminar);
  // Continuous where the branches meet: shut-off and free delivery.
  for (double edge : {-170.0, 0.0})
    EXPECT_NEAR(fanFlow(*fan, edge - 1e-9, rho).F, fanFlow(*fan, edge + 1e-9, rho).F, 1e-8);
  // Free delivery: the tangent and the curve have the same slope there.
  EXPECT_NEAR(fanFlow(*fan, -1e-9, rho).dFdP, fanFlow(*fan, 1e-9, rho).dFdP, 1e-9);
}

TEST(FanFlow, FanLawsForDensityAndSpeedAndTheCutOff) {
  const std::optional<FanCurve> fan = makeFanCurve(cubicFan());
  ASSERT_TRUE(fan);
  const double rho = fan->rhoref;
  // Half the density: half the pressure rise at the same volume flow, so half the mass flow;
  // dF/dP = -1 / (s p'), the density cancels.
  expectTable([&](double dP) { return fanFlow(*fan, dP, rho / 2); }, {{-52.5, 0.25, 1.0 / 165.0}},
              "half density");
  // Half the speed: a quarter of the pressure at half the flow.
  expectTable([&](double dP) { return fanFlow(*fan, dP, rho, 0.5); },
              {{-26.25, 0.25, 1.0 / 82.5}, {6.5, 0.55, 1.0 / 130.0}}, "half speed");
  for (double dP : {-150.0, -60.0, -5.0, 20.0})
    expectDerivative([&](double x) { return fanFlow(*fan, x, 1.1, 0.7); }, dP, "scaled fan");
  // Below the cut-off ratio the fan is its orifice.
  const double orifice = std::sqrt(rho) * double(0.0084852814f) * std::sqrt(10.0);
  EXPECT_NEAR(fanFlow(*fan, 10.0, rho, 0.05).F, orifice, 1e-12);
  EXPECT_NEAR(fanFlow(*fan, -10.0, rho, 0.05).F, -orifice, 1e-12);
}

TEST(FanFlow, CurvesThatDoNotFallAreRefused) {
  FanData rising = cubicFan();
  rising.c = {10.0f, 5.0f, -20.0f, 0.0f};  // rises first, root at 0.84
  EXPECT_FALSE(makeFanCurve(rising));
  FanData none = cubicFan();
  none.c = {10.0f, 1.0f, 0.0f, 0.0f};  // no positive free delivery
  EXPECT_FALSE(makeFanCurve(none));
}

SplineData points(std::initializer_list<std::pair<float, float>> xy) {
  SplineData d;
  for (auto [x, y] : xy) {
    d.x.push_back(x);
    d.y.push_back(y);
  }
  return d;
}

TEST(SplineFlow, TheFourKindsOnAStraightLine) {
  // Points on y = 2x + 1: the spline is the line itself, and so are its extrapolations.
  const SplineData line = points({{0, 1}, {1, 3}, {2, 5}, {4, 9}});
  Diagnostics d;
  auto model = [&](SplineKind kind) { return *makeSplineModel(d.reporter, "line", line, kind); };
  const SplineModel fsp = model(SplineKind::FlowOfPressure);
  expectTable([&](double dP) { return splineFlow(fsp, dP, 1.1); },
              {{2.5, 6.0, 2.0}, {-1.0, -1.0, 2.0}, {6.0, 13.0, 2.0}}, "F vs P");
  const SplineModel qsp = model(SplineKind::VolumeOfPressure);
  expectTable([&](double dP) { return splineFlow(qsp, dP, 1.1); }, {{2.5, 6.6, 2.2}}, "Q vs P");
  // Inverted: F = (dP - 1) / 2.
  const SplineModel psf = model(SplineKind::PressureOfFlow);
  expectTable([&](double dP) { return splineFlow(psf, dP, 1.1); },
              {{6.0, 2.5, 0.5}, {-1.0, -1.0, 0.5}, {13.0, 6.0, 0.5}}, "P vs F");
  const SplineModel psq = model(SplineKind::PressureOfVolume);
  expectTable([&](double dP) { return splineFlow(psq, dP, 1.1); }, {{6.0, 2.75, 0.55}}, "P vs Q");
  EXPECT_TRUE(d.messages().empty());
}

TEST(SplineFlow, InverseKindsUndoTheForwardSpline) {
  // A curved, rising set of points: the inverse flow put back into the spline gives dP, and the
  // derivative is the reciprocal slope.
  const SplineData curve = points({{0, 0}, {0.1f, 2}, {0.25f, 6}, {0.5f, 15}, {1, 40}});
  Diagnostics d;
  const SplineModel psf = *makeSplineModel(d.reporter, "curve", curve, SplineKind::PressureOfFlow);
  for (double dP : {-3.0, 1.0, 4.0, 7.5, 14.0, 30.0, 55.0}) {
    const FlowValue v = splineFlow(psf, dP, kRho);
    std::size_t hint = 0;
    const SplineValue back = evaluateSpline(psf.table, v.F, hint);
    EXPECT_NEAR(back.y, dP, 1e-9 * std::max(1.0, std::fabs(dP))) << dP;
    EXPECT_NEAR(v.dFdP, 1.0 / back.slope, 1e-9) << dP;
    expectDerivative([&](double x) { return splineFlow(psf, x, kRho); }, dP, "P vs F");
  }
  const SplineModel fsp = *makeSplineModel(d.reporter, "curve", curve, SplineKind::FlowOfPressure);
  for (double dP : {-0.5, 0.05, 0.3, 0.7, 1.5})
    expectDerivative([&](double x) { return splineFlow(fsp, x, kRho); }, dP, "F vs P");
}

TEST(SplineFlow, PointsThatDoNotRiseGiveNoModel) {
  Diagnostics d;
  EXPECT_FALSE(makeSplineModel(d.reporter, "falling", points({{0, 5}, {1, 3}, {2, 1}}),
                               SplineKind::PressureOfFlow));
  EXPECT_FALSE(makeSplineModel(d.reporter, "repeated", points({{0, 0}, {0, 1}, {2, 3}}),
                               SplineKind::FlowOfPressure));
}

AirflowElement derived(std::int16_t type) {
  AirflowElement e;
  e.type = type;
  e.name = "af";
  e.typeData = defaultAirflowData(type);
  Diagnostics d;
  deriveAirflowElement(d.reporter, e);
  return e;
}

TEST(ElementFlow, DispatchesEveryOneWayType) {
  Diagnostics d;
  // The orifice through the dispatcher equals the power law on its stored coefficients.
  const AirflowElement orifice = derived(0);
  const std::optional<ElementFlow> flow = ElementFlow::prepare(d.reporter, orifice);
  ASSERT_TRUE(flow);
  EXPECT_NEAR((*flow)(10.0, kRho).F, 0.029444048724048735, 1e-8);
  // Every one-way type with its defaults (and a fitted fan, points for a spline, coefficients
  // for a quadratic) gives a flow that rises with the pressure difference, or stays constant.
  for (std::int16_t type = 0; type <= 26; ++type) {
    AirflowElement e = derived(type);
    if (auto* l = std::get_if<LeakageData>(&e.typeData)) {
      l->perItem = 0.001f;
      Diagnostics quiet;
      deriveAirflowElement(quiet.reporter, e);
    }
    if (auto* q = std::get_if<QuadraticData>(&e.typeData)) *q = {1.0f, 100.0f};
    if (auto* f = std::get_if<FanData>(&e.typeData)) *f = cubicFan();
    if (auto* s = std::get_if<SplineData>(&e.typeData)) *s = points({{-10, -1}, {0, 0}, {10, 1}});
    const std::optional<ElementFlow> model = ElementFlow::prepare(d.reporter, e);
    if (!hasOneWayFlow(type)) {
      EXPECT_FALSE(model) << type;
      continue;
    }
    ASSERT_TRUE(model) << type;
    for (double dP : {-20.0, -0.3, 0.3, 20.0}) {
      const FlowValue v = (*model)(dP, kRho);
      EXPECT_TRUE(std::isfinite(v.F) && std::isfinite(v.dFdP)) << type;
      EXPECT_GE(v.dFdP, 0.0) << type;
      expectDerivative([&](double x) { return (*model)(x, kRho); }, dP, "element");
    }
  }
}

TEST(ElementFlow, RepairsWhatAFileCanHold) {
  Diagnostics d;
  // A laminar coefficient of 0 is derived again.
  AirflowElement qcn = derived(5);
  std::get<PowerLawData>(qcn.typeData).laminar = 0.0f;
  const auto law = std::get<PowerLawCoefficients>(ElementFlow::prepare(d.reporter, qcn)->model());
  EXPECT_NEAR(law.laminar, 3.529464091383339e-05, 1e-10);
  // Two quadratic test points that solve to a < 0 are refitted with a = 0 by least squares.
  const AirflowElement test = derived(17);
  const auto q = std::get<QuadraticCoefficients>(ElementFlow::prepare(d.reporter, test)->model());
  EXPECT_EQ(q.a, 0.0);
  EXPECT_NEAR(q.b, 11764.537333960521, 1e-3);
  // Data without a flow: no leakage area, no quadratic coefficients, a fan without a curve.
  EXPECT_FALSE(ElementFlow::prepare(d.reporter, derived(1)));
  EXPECT_FALSE(ElementFlow::prepare(d.reporter, derived(15)));
  EXPECT_FALSE(ElementFlow::prepare(d.reporter, derived(22)));
}

}  // namespace
}  // namespace mz

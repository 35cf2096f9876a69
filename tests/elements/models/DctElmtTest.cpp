// The duct element model against values worked out by hand: the cross-sections, the leakage
// class both ways and in both unit systems, the derivations of OK, and what a segment takes from
// its element, with the summary that never shows inf or NaN.

#include "elements/models/DctElmt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "foundation/Heap.h"
#include "model/Ducts.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Diagnostics;
using ::testing::ElementsAre;

constexpr double kPi = 3.14159265358979;

void expectNear(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, 2e-6 * std::fabs(expected) + 1e-12) << what;
}

DuctElement ductElement(std::int16_t type) {
  DuctElement e;
  e.name = "duct";
  e.type = type;
  e.typeData = defaultDuctData(type);
  return e;
}

TEST(DuctShape, DerivedGeometryOfEachKind) {
  struct Case {
    const char* what;
    DuctShapeKind kind;
    float D, P, A, major, minor;  // the entered ones count
    double expectD, expectP, expectA;
  };
  const double rectA = 0.3 * 0.2;
  const double ovalP = kPi * 0.1 + 2.0 * 0.2;
  const double ovalA = kPi / 4.0 * 0.01 + 0.2 * 0.1;
  const Case cases[] = {
      {"circle 0.2", DuctShapeKind::Circle, 0.2f, 0, 0, 0, 0, 0.2, 0.6283185, 0.03141593},
      {"circle 0.5", DuctShapeKind::Circle, 0.5f, 0, 0, 0, 0, 0.5, kPi * 0.5, kPi * 0.0625},
      {"rectangle 0.3 x 0.2", DuctShapeKind::Rectangle, 0, 0, 0, 0.3f, 0.2f,
       1.3 * std::pow(rectA, 0.625) / std::pow(0.5, 0.25), 1.0, rectA},
      {"square 0.4", DuctShapeKind::Rectangle, 0, 0, 0, 0.4f, 0.4f,
       1.3 * std::pow(0.16, 0.625) / std::pow(0.8, 0.25), 1.6, 0.16},
      {"oval 0.3 x 0.1", DuctShapeKind::Oval, 0, 0, 0, 0.3f, 0.1f,
       1.55 * std::pow(ovalA, 0.625) / std::pow(ovalP, 0.25), ovalP, ovalA},
      // An oval of equal dimensions is a circle: 1.55 A^0.625 / P^0.25 comes near its diameter.
      {"oval as circle", DuctShapeKind::Oval, 0, 0, 0, 0.2f, 0.2f,
       1.55 * std::pow(kPi * 0.01, 0.625) / std::pow(kPi * 0.2, 0.25), kPi * 0.2, kPi * 0.01},
      {"other", DuctShapeKind::Other, 0, 0.8f, 0.03f, 0, 0, 4.0 * 0.03 / 0.8, 0.8, 0.03},
  };
  for (const Case& c : cases) {
    DuctShape s;
    s.shape = static_cast<std::int16_t>(c.kind);
    if (c.D > 0) s.D = c.D;
    if (c.P > 0) s.P = c.P;
    if (c.A > 0) s.A = c.A;
    if (c.major > 0) s.major = c.major;
    if (c.minor > 0) s.minor = c.minor;
    ASSERT_TRUE(updateDuctShape(s)) << c.what;
    expectNear(s.D, c.expectD, std::string(c.what) + " D");
    expectNear(s.P, c.expectP, std::string(c.what) + " P");
    expectNear(s.A, c.expectA, std::string(c.what) + " A");
  }
}

TEST(DuctShape, OvalWithMinorAboveMajorIsRefusedAndLeftAlone) {
  // 5 times the major dimension gave a negative area and a NaN diameter; 1.5 times a nonsense
  // area larger than the circle around the oval.
  for (float minor : {0.3f, 1.0f}) {
    DuctShape s;
    s.shape = static_cast<std::int16_t>(DuctShapeKind::Oval);
    s.major = 0.2f;
    s.minor = minor;
    const DuctShape before = s;
    EXPECT_FALSE(validDuctShape(s));
    EXPECT_FALSE(updateDuctShape(s));
    EXPECT_EQ(s.D, before.D);
    EXPECT_EQ(s.A, before.A);
    EXPECT_EQ(s.P, before.P);
  }
  DuctShape rectangle;
  rectangle.shape = static_cast<std::int16_t>(DuctShapeKind::Rectangle);
  rectangle.major = 0.2f;
  rectangle.minor = 0.5f;  // a rectangle may be taller than wide
  EXPECT_TRUE(validDuctShape(rectangle));
}

TEST(LeakageClass, BothWaysInBothUnitSystems) {
  DuctShape s;
  s.leakageRate = 1.0f;
  s.leakagePressure = 250.0f;
  expectNear(leakageClass(s), 1000.0 / std::pow(250.0, 0.65), "SI class");
  chooseLeakageUnits(s, true);
  EXPECT_EQ(s.units[5], 1);
  EXPECT_EQ(s.units[6], 1);
  // IP class: cfm/100ft2 at in. H20, the rate 19.685 cfm/100ft2 per L/s/m2.
  const double ipClass = 19.685 * 1.0 / std::pow(250.0 / 248.84, 0.65);
  EXPECT_NEAR(leakageClass(s), ipClass, 1e-3 * ipClass);
  expectNear(leakageClass(s), 710.37 / std::pow(250.0, 0.65), "IP class");

  // A class entered: the units' pressure and the rate that gives the class there.
  setLeakageClass(s, 6.0);
  EXPECT_FLOAT_EQ(s.leakagePressure, 248.84f);
  expectNear(s.leakageRate, std::pow(248.84, 0.65) * 6.0 / 710.37, "IP rate");
  expectNear(leakageClass(s), 6.0, "IP class back");
  chooseLeakageUnits(s, false);
  setLeakageClass(s, 3.0);
  EXPECT_FLOAT_EQ(s.leakagePressure, 1.0f);
  expectNear(s.leakageRate, 0.003, "SI rate");

  s.leakagePressure = 0.0f;
  EXPECT_EQ(leakageClass(s), 0.0);
}

TEST(DuctDerivation, EachModelAgainstItsFormula) {
  constexpr double mu = 1.81625e-5, rho = 1.2041;
  // The laminar coefficient of a power law C dP^n at Re 30 in an opening of area A and
  // diameter D, worked out from its definition: Ft the mass flow at Re 30, dPt where the power
  // law carries Ft, the line through the origin meeting it there.
  auto laminar = [&](double C, double n, double A, double D, bool volume, bool root) {
    const double Ft = 30.0 * mu * A / D;
    const double Cm = volume ? C * rho : root ? C * std::sqrt(rho) : C;
    const double dPt = std::max(std::pow(Ft / Cm, 1.0 / n), 1e-10);
    return Ft * mu / (dPt * rho);
  };
  {
    Diagnostics d;
    DuctElement e = ductElement(28);
    e.typeData.shape.D = 0.25f;
    e.typeData.shape.A = 0.049f;
    ASSERT_TRUE(deriveDuctElement(d.reporter, e));
    const auto& m = std::get<DarcyColebrookData>(e.typeData.model);
    EXPECT_EQ(m.D, 0.25f);
    EXPECT_EQ(m.A, 0.049f);
    expectNear(m.relativeRoughness, 0.00009 / 0.25, "eps/D");
  }
  {
    Diagnostics d;
    DuctElement e = ductElement(29);
    auto& m = std::get<DuctOrificeData>(e.typeData.model);
    m.A = 0.02f;
    m.Cd = 0.65f;
    ASSERT_TRUE(deriveDuctElement(d.reporter, e));
    const double D = std::sqrt(4.0 * 0.02 / kPi);
    expectNear(m.C, 0.65 * std::sqrt(2.0) * 0.02, "orifice C");
    expectNear(m.D, D, "orifice D");
    const double C = 0.65 * std::sqrt(2.0) * 0.02;
    EXPECT_NEAR(m.laminar, laminar(C, 0.5, 0.02, D, false, true), 1e-5 * m.laminar);
  }
  // Equivalent area of a power law: A = C / 0.6 * sqrt(rho / 2), D = sqrt(A).
  const double Aeq = 0.01 / 0.6 * std::sqrt(rho / 2.0);
  for (auto [type, volume] : {std::pair{30, false}, std::pair{31, true}}) {
    Diagnostics d;
    DuctElement e = ductElement(static_cast<std::int16_t>(type));
    ASSERT_TRUE(deriveDuctElement(d.reporter, e));
    const double expected = laminar(0.01, 0.5, Aeq, std::sqrt(Aeq), volume, false);
    EXPECT_NEAR(std::get<PowerLawData>(e.typeData.model).laminar, expected, 1e-5 * expected)
        << type;
  }
  // The two dampers with the same data: the volume form's laminar coefficient is the mass
  // form's over rho squared (dPt scales with 1/rho^2 at n 0.5).
  double damper[2] = {};
  for (auto [type, volume] : {std::pair{35, true}, std::pair{36, false}}) {
    Diagnostics d;
    DuctElement e = ductElement(static_cast<std::int16_t>(type));
    ASSERT_TRUE(deriveDuctElement(d.reporter, e));
    const double expected = laminar(0.01, 0.5, Aeq, std::sqrt(Aeq), volume, false);
    const double got = std::get<BackdraftData>(e.typeData.model).laminar;
    EXPECT_NEAR(got, expected, 1e-5 * expected) << type;
    damper[type - 35] = got;
  }
  EXPECT_NEAR(damper[0] / damper[1], rho * rho, 1e-4);
  {
    // Constant flows and splines derive nothing.
    Diagnostics d;
    DuctElement e = ductElement(34);
    const DuctElement before = e;
    ASSERT_TRUE(deriveDuctElement(d.reporter, e));
    EXPECT_EQ(std::get<ConstantFlowData>(e.typeData.model).flow,
              std::get<ConstantFlowData>(before.typeData.model).flow);
  }
  {
    // A fan without points is refused as its airflow counterpart is.
    Diagnostics d;
    DuctElement e = ductElement(32);
    EXPECT_FALSE(deriveDuctElement(d.reporter, e));
    EXPECT_THAT(d.messages(), ElementsAre("Valid fan data and curve fit are required."));
  }
}

DuctSegment segment(float len, float sumK) {
  DuctSegment s;
  s.len = len;
  s.sllc = sumK;
  return s;
}

TEST(DuctSegmentValues, DarcyColebrookSegmentAgainstClosedForm) {
  constexpr double mu = 1.81625e-5, rho = 1.2041;
  Diagnostics d;
  DuctElement e = ductElement(28);
  DuctShape& s = e.typeData.shape;
  s.shape = 1;
  s.major = 0.3f;
  s.minor = 0.2f;
  ASSERT_TRUE(updateDuctShape(s));
  s.leakageRate = 2.0f;
  s.leakagePressure = 250.0f;
  const auto v = ductSegmentValues(d.reporter, segment(10.0f, 1.5f), &e);
  ASSERT_TRUE(v);
  const double D = s.D, A = s.A;
  const double Ft = A * 30.0 * mu / D;
  const double dPt = (64.0 / 30.0 * 10.0 / D + 1.5) * Ft * Ft / (2.0 * rho * A * A);
  expectNear(v->laminar, Ft * mu / (dPt * rho), "laminar");
  expectNear(v->volume, 10.0 * 0.06, "volume");
  expectNear(v->surfaceArea, 10.0 * 1.0, "surface");
  expectNear(v->flowArea, 0.06, "flow area");
  expectNear(v->leakageCoefficient, 2.0 * 0.001 * 10.0 / std::pow(250.0, 0.65), "coefficient");
  expectNear(v->leakageClass, 2.0 * 1000.0 / std::pow(250.0, 0.65), "SI class");
  // Without length and losses the transition pressure stops at 1e-10 Pa: a large coefficient,
  // not an infinite one.
  const auto bare = ductSegmentValues(d.reporter, segment(0.0f, 0.0f), &e);
  ASSERT_TRUE(bare);
  expectNear(bare->laminar, Ft * mu / (1e-10 * rho), "laminar without losses");
  EXPECT_TRUE(d.messages().empty());
}

TEST(DuctSegmentValues, SummaryClassInTheElementsOwnUnitsAsItsSheet) {
  // The summary once used the IP factor always: an SI element showed one class on its own page
  // and another in every segment.
  Diagnostics d;
  for (bool ip : {false, true}) {
    DuctElement e = ductElement(30);
    e.typeData.shape.leakageRate = 1.0f;
    e.typeData.shape.leakagePressure = 250.0f;
    chooseLeakageUnits(e.typeData.shape, ip);
    const auto v = ductSegmentValues(d.reporter, segment(5.0f, 0.0f), &e);
    ASSERT_TRUE(v);
    EXPECT_DOUBLE_EQ(v->leakageClass, leakageClass(e.typeData.shape)) << ip;
    EXPECT_EQ(ductSegmentSummary(v).values[7],
              formatSignificant(leakageClass(e.typeData.shape), 3));
  }
}

TEST(DuctSegmentValues, OrificeFlowAreaZeroPressureAndBadTypes) {
  Diagnostics d;
  DuctElement orifice = ductElement(29);
  std::get<DuctOrificeData>(orifice.typeData.model).A = 0.02f;
  orifice.typeData.shape.leakageRate = 3.0f;
  orifice.typeData.shape.leakagePressure = 0.0f;
  const auto v = ductSegmentValues(d.reporter, segment(4.0f, 0.0f), &orifice);
  ASSERT_TRUE(v);
  expectNear(v->flowArea, 0.02, "orifice area");
  EXPECT_TRUE(std::isnan(v->laminar));
  EXPECT_EQ(v->leakageClass, 0.0);
  EXPECT_EQ(v->leakageCoefficient, 0.0);
  EXPECT_EQ(ductSegmentSummary(v).values[7], "0");

  EXPECT_FALSE(ductSegmentValues(d.reporter, segment(4.0f, 0.0f), nullptr));
  EXPECT_TRUE(d.messages().empty());
  DuctElement wrong = ductElement(28);
  wrong.type = 12;
  EXPECT_FALSE(ductSegmentValues(d.reporter, segment(4.0f, 0.0f), &wrong));
  ASSERT_EQ(d.messages().size(), 1u);
  EXPECT_THAT(d.messages()[0], ::testing::HasSubstr("Invalid element type 12"));
}

TEST(DuctSegmentSummary, ZeroSizesFromAFileShowNotApplicableNeverInfOrNan) {
  Diagnostics d;
  DuctElement e = ductElement(28);
  e.typeData.shape.D = 0.0f;
  e.typeData.shape.A = 0.0f;
  e.typeData.shape.P = 0.0f;
  const auto v = ductSegmentValues(d.reporter, segment(0.0f, 0.0f), &e);
  ASSERT_TRUE(v);
  const DuctSegmentSummary s = ductSegmentSummary(v);
  for (const std::string& value : s.values) {
    EXPECT_EQ(value.find("inf"), std::string::npos) << value;
    EXPECT_EQ(value.find("nan"), std::string::npos) << value;
  }
  EXPECT_FALSE(std::isinf(v->laminar));

  const DuctSegmentSummary none = ductSegmentSummary(std::nullopt);
  EXPECT_THAT(none.values, ElementsAre("n/a", "n/a", "n/a", "", "n/a", "n/a", "", "n/a"));
  EXPECT_THAT(none.labels,
              ElementsAre("Duct segment volume", "Duct flow area", "Surface area", "",
                          "Leakage rate", "  at given static pressure", "", "-or- Leakage class"));
}

TEST(DuctSegmentSummary, ValuesInTheSegmentsUnitsAndTheElementsLeakageUnits) {
  Diagnostics d;
  DuctElement e = ductElement(28);  // circle of 0.2 m
  e.typeData.shape.leakageRate = 1.0f;
  e.typeData.shape.leakagePressure = 248.84f;
  chooseLeakageUnits(e.typeData.shape, true);
  DuctSegment seg = segment(10.0f, 0.0f);
  seg.units[0] = 1;  // ft, ft2, ft3
  const DuctSegmentSummary s = ductSegmentSummary(ductSegmentValues(d.reporter, seg, &e));
  EXPECT_EQ(s.values[0], formatSignificant(10.0 * 0.03141593 * 35.3147, 3));
  EXPECT_EQ(s.values[2], formatSignificant(10.0 * 0.6283185 * 10.7639, 3));
  EXPECT_EQ(s.values[4], formatSignificant(19.685, 3));
  EXPECT_EQ(s.values[5], "1");
  EXPECT_EQ(s.units[5], "in. H20");
  EXPECT_EQ(s.units[4], "cfm/100ft²");
}

}  // namespace
}  // namespace mz

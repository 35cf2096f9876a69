// Steady airflow of small buildings against closed-form answers: forced flow out through an
// orifice, orifices in series and in parallel, the neutral plane of two openings and of a door
// under a temperature difference, and wind on two facades. Each to 1e-6 relative.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

#include "EngineFixture.h"
#include "engine/Hydrostatics.h"

namespace mz {
namespace {

using test::Building;
using test::densityAt;
using test::kG;
using test::Steady;

constexpr double kRel = 1e-6;

void expectRelative(double actual, double expected, const char* what) {
  EXPECT_NEAR(actual, expected, kRel * std::fabs(expected)) << what;
}

// The stored C of an orifice element (a float), as the closed forms must use it.
double storedC(Building& b, Ref<AirflowElement> ref) {
  return std::get<OrificeData>(b.project().airflowElements.find(ref)->typeData).C;
}

Ref<AirflowElement> massFan(Building& b, float flow) {
  ConstantFlowData d;
  d.flow = flow;
  return b.element(concat({"F", std::to_string(flow)}), kFanCmfType, d);
}

TEST(SteadyAirflow, FanIntoZoneLeavesThroughOrifice) {
  Building b;
  const int z = b.zone(293.15f);
  const auto fan = massFan(b, 0.1f), o1 = b.orifice("O1", 0.01f);
  b.path(-1, z, fan);
  b.path(z, -1, o1);
  Steady s(b.project());
  ASSERT_TRUE(s.solved) << s.said();
  const double rho = densityAt(293.15f), F = double(0.1f);
  // F = C sqrt(rho) sqrt(Pg) at the orifice.
  const double Pg = std::pow(F / (storedC(b, o1) * std::sqrt(rho)), 2);
  expectRelative(s.P(z), Pg, "zone pressure");
  expectRelative(s.P(z), 115.34689, "zone pressure (reference case)");
  expectRelative(s.path(2).dP, Pg, "orifice dP");
  expectRelative(s.path(2).flow0, F, "orifice flow");
  expectRelative(s.path(1).flow0, F, "fan flow");
}

// A fan into zone 1, then the chain or the bundle of orifices to ambient.
TEST(SteadyAirflow, OrificesInSeriesAndInParallel) {
  const double rho = densityAt(293.15f), F = double(0.1f);
  {
    Building b;
    const int z1 = b.zone(293.15f), z2 = b.zone(293.15f);
    const auto o1 = b.orifice("O1", 0.01f), o2 = b.orifice("O2", 0.02f);
    b.path(-1, z1, massFan(b, 0.1f));
    b.path(z1, z2, o1);
    b.path(z2, -1, o2);
    Steady s(b.project());
    ASSERT_TRUE(s.solved) << s.said();
    // Series resistances: each drop (F / C sqrt(rho))^2 adds up.
    const double drop1 = std::pow(F / (storedC(b, o1) * std::sqrt(rho)), 2);
    const double drop2 = std::pow(F / (storedC(b, o2) * std::sqrt(rho)), 2);
    expectRelative(s.P(z2), drop2, "series: downstream zone");
    expectRelative(s.P(z1), drop1 + drop2, "series: upstream zone");
    expectRelative(s.path(2).flow0, F, "series: middle orifice");
  }
  {
    Building b;
    const int z = b.zone(293.15f);
    const auto o1 = b.orifice("O1", 0.01f), o2 = b.orifice("O2", 0.03f);
    b.path(-1, z, massFan(b, 0.1f));
    b.path(z, -1, o1);
    b.path(z, -1, o2, 1.5f, 2.0f);  // two of the larger openings
    Steady s(b.project());
    ASSERT_TRUE(s.solved) << s.said();
    const double C1 = storedC(b, o1), C2 = 2.0 * storedC(b, o2);
    const double Pg = std::pow(F / ((C1 + C2) * std::sqrt(rho)), 2);
    expectRelative(s.P(z), Pg, "parallel: zone");
    expectRelative(s.path(2).flow0, F * C1 / (C1 + C2), "parallel: small orifice");
    expectRelative(s.path(3).flow0, F * C2 / (C1 + C2), "parallel: large orifices");
  }
}

// Warm zone, cold outdoors, openings low and high: the flows balance where
// rho_out (-Pg - D z1) = rho_in (Pg + D z2), D = (rho_out - rho_in) g, so the neutral plane
// -Pg / D lies at (z1 rho_out + z2 rho_in) / (rho_out + rho_in).
TEST(SteadyAirflow, StackEffectNeutralPlaneOfTwoOpenings) {
  Building b(273.15f);
  const int z = b.zone(293.15f);
  const auto o1 = b.orifice("O1", 0.01f);
  b.path(-1, z, o1, 0.5f);
  b.path(-1, z, o1, 9.5f);
  Steady s(b.project());
  ASSERT_TRUE(s.solved) << s.said();
  const double ro = densityAt(273.15f), ri = densityAt(293.15f);
  const double D = (ro - ri) * kG;
  const double zn = (double(0.5f) * ro + double(9.5f) * ri) / (ro + ri);
  expectRelative(-s.P(z) / D, zn, "neutral plane");
  expectRelative(-s.P(z) / D, 4.841074, "neutral plane (reference case)");
  const double dPlow = -s.P(z) - D * 0.5;
  const double F = storedC(b, o1) * std::sqrt(ro) * std::sqrt(dPlow);
  expectRelative(s.path(1).dP, dPlow, "lower dP");
  expectRelative(s.path(1).flow0, F, "lower flow in");
  expectRelative(s.path(2).flow0, -F, "upper flow out");
  expectRelative(s.path(1).flow0, 0.01868616, "lower flow (reference case)");
}

// The two-opening door model is two orifices at mid-height -/+ dh: the same neutral plane.
TEST(SteadyAirflow, TwoOpeningDoorFindsTheNeutralPlaneOfItsOrifices) {
  Building b(273.15f);
  const int z = b.zone(293.15f);
  TwoOpeningData d;  // h 2, w 0.8, Cd 0.78; C, laminar and dh derived by the engine
  const auto door = b.element("D2", kTwoOpeningType, d);
  b.path(-1, z, door, 0.0f);
  Steady s(b.project());
  ASSERT_TRUE(s.solved) << s.said();
  const double ro = densityAt(273.15f), ri = densityAt(293.15f);
  const double h = double(d.h), dh = 2.0 * h / 9.0;
  const double z1 = h / 2 - dh, z2 = h / 2 + dh;
  const double zn = (z1 * ro + z2 * ri) / (ro + ri);
  const double D = (ro - ri) * kG;
  expectRelative(-s.P(z) / D, zn, "neutral plane");
  const double C = double(d.Cd) * std::sqrt(2.0) * 0.5 * h * double(d.w);
  const double F = C * std::sqrt(ro) * std::sqrt(-s.P(z) - D * z1);
  expectRelative(s.path(1).flow0, F, "inflow part");
  expectRelative(s.path(1).flow1, -F, "outflow part");
  expectRelative(s.path(1).dP, -s.P(z), "dP at the bottom");
}

// One door the only opening: the neutral plane at h r / (1 + r), r = (rho_in / rho_out)^(1/3)
// (n = 0.5), the inflow below it and the equal outflow above.
TEST(SteadyAirflow, OneDoorCarriesEqualFlowsBothWays) {
  Building b(273.15f);
  const int z = b.zone(293.15f);
  DoorData d;  // h 2, w 0.8, Cd 0.78, n 0.5
  b.path(-1, z, b.element("D1", kDoorType, d), 0.0f);
  Steady s(b.project());
  ASSERT_TRUE(s.solved) << s.said();
  const double ro = densityAt(273.15f), ri = densityAt(293.15f);
  const double h = double(d.h), G = (ro - ri) * kG;
  const double r = std::cbrt(ri / ro), yn = h * r / (1.0 + r);
  expectRelative(s.P(z), -G * yn, "zone pressure");
  expectRelative(s.P(z), -0.854309, "zone pressure (reference case)");
  // Strips below yn: (C/h) sqrt(rho_out) (G (yn - y))^0.5 dy integrates to this.
  const double C = double(d.Cd) * std::sqrt(2.0) * h * double(d.w);
  const double in = C / h * std::sqrt(ro) * std::pow(G * yn, 1.5) / (1.5 * G);
  expectRelative(s.path(1).flow0, in, "inflow");
  expectRelative(s.path(1).flow1, -in, "outflow");
  expectRelative(s.path(1).flow0, 0.610866, "inflow (reference case)");
}

// Trigonometric profile C0 0.6, C90 -0.5, C180 -0.3, C270 -0.5; site modifier (0.6 2^0.28)^2.
TEST(SteadyAirflow, WindOnTwoFacadesDrivesCrossVentilation) {
  Building b;
  b.runControl().steady.Ws = 5.0f;
  b.runControl().steady.Wd = 0.0f;
  WindProfile profile;
  profile.name = "wall";
  profile.type = WindFit::Trigonometric;
  profile.npts = 5;
  const float azimuths[] = {0, 90, 180, 270, 360}, cps[] = {0.6f, -0.5f, -0.3f, -0.5f, 0.6f};
  for (std::size_t i = 0; i < 5; ++i) {
    profile.azimuths[i] = azimuths[i];
    profile.coefficients[i] = cps[i];
  }
  const WindProfile& stored = b.project().windProfiles.addElement(profile);
  const int z = b.zone(293.15f);
  const auto o1 = b.orifice("O1", 0.01f);
  const float modifier = float(std::pow(0.6 * std::pow(2.0, 0.28), 2));
  for (float azimuth : {0.0f, 180.0f}) {
    AirflowPath& p = b.path(-1, z, o1);
    p.flags |= PathFlag::WindPressure;
    p.windProfile = ElementList<WindProfile>::ref(&stored);
    p.wPmod = modifier;
    p.wazm = azimuth;
  }
  Steady s(b.project());
  ASSERT_TRUE(s.solved) << s.said();
  // The two openings share the profile, fitted once for the whole run.
  ASSERT_EQ(s.network->windCurves.size(), 1u);
  EXPECT_NEAR(s.network->windCurves[0].at(330.0), 0.5123213, 1e-6);
  const double rho = densityAt(293.15f), pdyn = 0.5 * rho * 25.0;
  const double Pw1 = double(modifier) * pdyn * double(0.6f);
  const double Pw2 = double(modifier) * pdyn * double(-0.3f);
  expectRelative(Pw1, 4.792942, "windward pressure (reference case)");
  expectRelative(s.P(z), 0.5 * (Pw1 + Pw2), "zone pressure between the facades");
  const double F = storedC(b, o1) * std::sqrt(rho) * std::sqrt(Pw1 - s.P(z));
  expectRelative(s.path(1).flow0, F, "windward inflow");
  expectRelative(s.path(2).flow0, -F, "leeward outflow");
}

TEST(WindPressure, ProfileFitsAtChosenAngles) {
  WindProfile p;
  p.npts = 5;
  const float azimuths[] = {0, 90, 180, 270, 360}, cps[] = {0.6f, -0.5f, -0.3f, -0.5f, 0.6f};
  for (std::size_t i = 0; i < 5; ++i) {
    p.azimuths[i] = azimuths[i];
    p.coefficients[i] = cps[i];
  }
  p.type = WindFit::Trigonometric;
  // Wind from 270 on an opening facing 300: theta = 330.
  EXPECT_NEAR(*pressureCoefficient(p, 270.0 - 300.0), 0.5123213, 1e-6);
  EXPECT_NEAR(*pressureCoefficient(p, 180.0), -0.3, 1e-7);
  p.type = WindFit::Linear;
  EXPECT_NEAR(*pressureCoefficient(p, 45.0), 0.05, 1e-7);
  EXPECT_NEAR(*pressureCoefficient(p, -45.0), 0.05, 1e-7);  // 315: between -0.5 and 0.6
  p.type = WindFit::CubicSpline;
  // The periodic spline passes through its points and is smooth across 0/360.
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(*pressureCoefficient(p, azimuths[i]), cps[i], 1e-6) << azimuths[i];
  const double left = *pressureCoefficient(p, 359.999), right = *pressureCoefficient(p, 0.001);
  EXPECT_NEAR(left, right, 1e-5);
  // Trigonometric fits need the four quarter points.
  WindProfile sparse;
  sparse.type = WindFit::Trigonometric;
  sparse.npts = 2;
  sparse.azimuths[1] = 180.0f;
  EXPECT_FALSE(pressureCoefficient(sparse, 10.0));
}

// No driving force at all: Newton starts and ends at dP = 0 on the laminar branch.
TEST(SteadyAirflow, NoDrivingForceGivesZeroFlowWithoutStalling) {
  Building b;
  const int z = b.zone(293.15f);
  const auto o1 = b.orifice("O1", 0.01f);
  b.path(-1, z, o1);
  b.path(z, -1, o1, 3.0f);
  Steady s(b.project());
  ASSERT_TRUE(s.solved) << s.said();
  EXPECT_TRUE(s.solution.converged);
  EXPECT_NEAR(s.P(z), 0.0, 1e-12);
  EXPECT_NEAR(s.path(1).flow0, 0.0, 1e-15);
}

// The performance-curve fan pushing into a zone that leaks through an orifice: the operating
// point where the fan's rise (fan laws at the drawn air's density) meets the orifice's drop,
// found here by bisection on the flow.
TEST(SteadyAirflow, FanCurveMeetsOrificeAtTheOperatingPoint) {
  for (float T : {293.15f, 273.15f}) {
    Building b(T);
    const int z = b.zone(T);
    FanData fan;
    fan.c = {300.0f, -500.0f, -2000.0f, -5000.0f};
    fan.freeFlow = 0.2381327f;
    fan.shutoff = 300.0f;
    fan.Ao = 0.01f;
    fan.C = float(0.6 * std::sqrt(2.0) * 0.01);
    fan.laminar = 1e-5f;
    const auto o1 = b.orifice("O1", 0.01f);
    b.path(-1, z, b.element("fan", kFanType, fan));
    b.path(z, -1, o1);
    Steady s(b.project());
    ASSERT_TRUE(s.solved) << s.said();
    const double rho = densityAt(T), C = storedC(b, o1);
    auto rise = [&](double F) {
      const double x = F * 1.2041 / rho;
      return rho / 1.2041 * (300.0 + x * (-500.0 + x * (-2000.0 - 5000.0 * x)));
    };
    auto excess = [&](double F) { return rise(F) - std::pow(F / (C * std::sqrt(rho)), 2); };
    double lo = 0.0, hi = 0.3;
    for (int i = 0; i < 200; ++i) (excess(0.5 * (lo + hi)) > 0.0 ? lo : hi) = 0.5 * (lo + hi);
    const double F = 0.5 * (lo + hi);
    expectRelative(s.path(1).flow0, F, "fan flow");
    expectRelative(s.P(z), rise(F), "zone pressure");
    if (T > 280.0f)
      expectRelative(s.path(1).flow0, 0.1288903, "fan flow (reference case)");
    else
      expectRelative(s.path(1).flow0, 0.1383277, "fan flow, cold (reference case)");
  }
}

// The fan against loads from nearly shut to wide open, and drawn past its free delivery by an
// exhaust that takes more than it can give: Newton keeps to the one operating point, on the
// cubic or on its tangent beyond free delivery (the zone then below ambient).
TEST(SteadyAirflow, FanFindsItsOperatingPointFromShutOffToBeyondFreeDelivery) {
  const double rho = densityAt(293.15f);
  const double c[] = {300.0, -500.0, -2000.0, -5000.0};
  auto p = [&](double x) { return c[0] + x * (c[1] + x * (c[2] + x * c[3])); };
  auto slope = [&](double x) { return c[1] + x * (2 * c[2] + 3 * x * c[3]); };
  double Ffd = 0.2381327;
  for (int i = 0; i < 50; ++i) Ffd -= p(Ffd) / slope(Ffd);
  auto fanData = [] {
    FanData fan;
    fan.c = {300.0f, -500.0f, -2000.0f, -5000.0f};
    fan.freeFlow = 0.2381327f;
    fan.shutoff = 300.0f;
    fan.Ao = 0.01f;
    fan.C = float(0.6 * std::sqrt(2.0) * 0.01);
    fan.laminar = 1e-5f;
    return fan;
  };
  for (float area : {0.0005f, 0.003f, 0.5f}) {
    Building b;
    const int z = b.zone(293.15f);
    const auto o = b.orifice("O", area);
    b.path(-1, z, b.element("fan", kFanType, fanData()));
    b.path(z, -1, o);
    Steady s(b.project());
    ASSERT_TRUE(s.solved) << s.said();
    const double C = storedC(b, o);
    auto rise = [&](double F) { return rho / 1.2041 * p(F * 1.2041 / rho); };
    double lo = 0.0, hi = Ffd * rho / 1.2041;
    for (int i = 0; i < 200; ++i)
      (rise(0.5 * (lo + hi)) - std::pow(0.5 * (lo + hi) / (C * std::sqrt(rho)), 2) > 0.0 ? lo
                                                                                         : hi) =
          0.5 * (lo + hi);
    expectRelative(s.path(1).flow0, 0.5 * (lo + hi), "fan flow against an orifice");
  }
  Building b;
  const int z = b.zone(293.15f);
  b.path(-1, z, b.element("fan", kFanType, fanData()));
  b.path(z, -1, massFan(b, 0.3f));
  Steady s(b.project());
  ASSERT_TRUE(s.solved) << s.said();
  const double x = double(0.3f) * 1.2041 / rho;  // beyond free delivery
  const double Pz = rho / 1.2041 * slope(Ffd) * (x - Ffd);
  expectRelative(s.path(1).flow0, double(0.3f), "fan flow past free delivery");
  expectRelative(s.P(z), Pz, "zone pressure on the tangent");
}

// A zone held at a constant pressure P0 above the outdoor air at its height drives air out of
// its neighbour's orifice.
TEST(SteadyAirflow, ConstantPressureZoneDrivesItsNeighbour) {
  Building b;
  const int held = b.zone(293.15f, false);
  b.project().zones.at(held)->P0 = 20.0f;
  const int z = b.zone(293.15f);
  const auto o1 = b.orifice("O1", 0.01f), o2 = b.orifice("O2", 0.02f);
  b.path(held, z, o1);
  b.path(z, -1, o2);
  Steady s(b.project());
  ASSERT_TRUE(s.solved) << s.said();
  // Series orifices between 20 Pa and ambient: F^2 (1/C1^2 + 1/C2^2) = 20 rho.
  const double rho = densityAt(293.15f), C1 = storedC(b, o1), C2 = storedC(b, o2);
  const double F = std::sqrt(20.0 * rho / (1 / (C1 * C1) + 1 / (C2 * C2)));
  expectRelative(s.path(1).flow0, F, "flow from the held zone");
  expectRelative(s.P(z), std::pow(F / (C2 * std::sqrt(rho)), 2), "the neighbour's pressure");
  EXPECT_DOUBLE_EQ(s.P(held), 20.0);
}

// A steady run reads schedules at its steady day type and time: a fan's design flow scaled by
// a trapezoidal schedule halfway up its ramp, and a zone's temperature from its schedule.
TEST(SteadyAirflow, SchedulesAreReadAtTheSteadyTime) {
  Building b(273.15f);
  b.runControl().time_st = 14400;
  b.runControl().steady.day = 3;
  auto week = [&](const std::string& name, std::vector<std::int32_t> times,
                  std::vector<float> values, std::int16_t shape) {
    DaySchedule day;
    day.name = name;
    day.shap = shape;
    day.times = std::move(times);
    day.values = std::move(values);
    const auto dayRef = ElementList<DaySchedule>::ref(&b.project().daySchedules.addElement(day));
    WeekSchedule w;
    w.name = name;
    w.days.fill(dayRef);
    return ElementList<WeekSchedule>::ref(&b.project().weekSchedules.addElement(w));
  };
  const int z = b.zone(200.0f);  // the schedule's temperature holds instead
  b.project().zones.at(z)->schedule =
      week("warm", {0, 7200, 86400}, {280.0f, 273.15f, 273.15f}, 0);  // a step at 02:00
  const auto o1 = b.orifice("O1", 0.01f);
  b.path(-1, z, massFan(b, 0.1f)).schedule = week("ramp", {0, 28800, 86400}, {0, 1, 1}, 1);
  b.path(z, -1, o1);
  Steady s(b.project());
  ASSERT_TRUE(s.solved) << s.said();
  const double F = 0.5 * double(0.1f);
  expectRelative(s.path(1).flow0, F, "fan at half its flow");
  expectRelative(s.P(z), std::pow(F / (storedC(b, o1) * std::sqrt(densityAt(273.15f))), 2),
                 "zone pressure");
  expectRelative(s.network->nodes[0].T, 273.15f, "zone temperature from its schedule");

  // A week schedule without the day type's day schedule ends the run, naming the path.
  Building broken;
  const int z2 = broken.zone(293.15f);
  WeekSchedule empty;
  empty.name = "empty";
  broken.path(-1, z2, broken.orifice("O1", 0.01f)).schedule =
      ElementList<WeekSchedule>::ref(&broken.project().weekSchedules.addElement(empty));
  Steady failed(broken.project());
  EXPECT_FALSE(failed.solved);
  EXPECT_TRUE(
      failed.log.mentions("path 1: its schedule has no value for day type 1", Severity::Error))
      << failed.said();
}

// A simple air handling system supplies S and returns R from one room that leaks through an
// orifice: outdoor air is max(minimum, S - R) (at most S), the rest of the supply recirculates
// and the rest of the return is exhausted; the room's surplus S - R leaves through the orifice.
TEST(SteadyAirflow, SimpleAirHandlingSystemBalancesItsZones) {
  struct Case {
    float supply, ret, minimum;
    double outdoor, recirculated, exhaust;
  };
  const Case cases[] = {
      {0.3f, 0.2f, 0.05f, 0.1, 0.2, 0.0},
      {0.3f, 0.2f, 0.15f, 0.15, 0.15, 0.05},
      {0.3f, 0.2f, 0.5f, 0.3, 0.0, 0.2},
  };
  for (const Case& c : cases) {
    Building b;
    const int room = b.zone(293.15f);
    const auto o1 = b.orifice("O1", 0.01f);
    b.path(room, -1, o1);
    test::Diagnostics d;
    b.project().settings.defaults.T = 293.15f;
    SimpleAhs& ahs = b.project().createAhs(d.reporter, "ahs");
    b.project().paths.find(ahs.recirculationPath)->Fahs = c.minimum;
    const int supplyZone = b.project().zones.numberOf(ahs.supplyZone);
    const int returnZone = b.project().zones.numberOf(ahs.returnZone);
    for (auto [from, to, flow] :
         {std::tuple{supplyZone, room, c.supply}, std::tuple{room, returnZone, c.ret}}) {
      AirflowPath& p = b.path(from, to, Ref<AirflowElement>{});
      p.flags = PathFlag::AhsPoint;
      p.ahs = ElementList<SimpleAhs>::ref(&ahs);
      p.Fahs = flow;
    }
    Steady s(b.project());
    ASSERT_TRUE(s.solved) << s.said();
    auto flowOf = [&](Ref<AirflowPath> ref) {
      return s.path(b.project().paths.numberOf(ref)).flow0;
    };
    EXPECT_NEAR(flowOf(ahs.outdoorAirPath), c.outdoor, 1e-7) << c.minimum;
    EXPECT_NEAR(flowOf(ahs.recirculationPath), c.recirculated, 1e-7) << c.minimum;
    EXPECT_NEAR(flowOf(ahs.exhaustPath), c.exhaust, 1e-7) << c.minimum;
    const double surplus = double(c.supply) - double(c.ret);
    expectRelative(s.path(1).flow0, surplus, "room leak");
    expectRelative(s.P(room),
                   std::pow(surplus / (storedC(b, o1) * std::sqrt(densityAt(293.15f))), 2),
                   "room pressure");
  }
}

// A grid of warm zones of different temperatures on a cold day, open to ambient at two heights
// around the border and fed by one fan: many paths carry flows near zero, where Newton on a
// square-root law swings a pressure to its mirror point and back. Each nonlinear method and
// each linear solver must still balance every zone within the default iteration limit.
TEST(SteadyAirflow, GridConvergesWithEachMethodAndLinearSolver) {
  const int n = 10;
  for (int afcalc : {0, 1})
    for (int slae : {0, 1}) {
      Building b(273.15f);
      b.runControl().afmaxi = 30;
      b.runControl().afcalc = std::int16_t(afcalc);
      b.runControl().slae = std::int16_t(slae);
      b.runControl().aflcnvg = 1e-12f;
      b.runControl().afacnvg = 1e-6f;  // the defaults
      b.runControl().afrcnvg = 1e-5f;
      for (int i = 0; i < n * n; ++i) b.zone(293.15f + float(i % 7));
      const auto o1 = b.orifice("O1", 0.01f);
      auto at = [&](int r, int c) { return r * n + c + 1; };
      for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
          if (c + 1 < n) b.path(at(r, c), at(r, c + 1), o1, 1.0f);
          if (r + 1 < n) b.path(at(r, c), at(r + 1, c), o1, 2.0f);
          if (r == 0 || c == 0 || r == n - 1 || c == n - 1)
            b.path(-1, at(r, c), o1, 0.5f + 2.0f * float((r + c) % 2));
        }
      b.path(-1, at(0, 0), massFan(b, 0.5f));
      Steady s(b.project());
      ASSERT_TRUE(s.solved) << s.said();
      EXPECT_TRUE(s.solution.converged) << "afcalc " << afcalc << " slae " << slae;
      // Every zone's balance from the path records themselves.
      std::vector<double> net(std::size_t(n * n) + 1, 0.0);
      double moving = 0.0;
      for (int p = 1; p <= b.project().paths.count(); ++p) {
        const AirflowPath& path = *b.project().paths.at(p);
        const double F = s.path(p).flow0 + s.path(p).flow1;
        moving += std::fabs(F);
        if (!path.from.isAmbient()) net[std::size_t(b.project().zones.numberOf(path.from))] -= F;
        if (!path.to.isAmbient()) net[std::size_t(b.project().zones.numberOf(path.to))] += F;
      }
      for (int z = 1; z <= n * n; ++z)
        EXPECT_NEAR(net[std::size_t(z)], 0.0, 1e-6) << "zone " << z << " afcalc " << afcalc;
      EXPECT_GT(moving, 1.0);
    }
}

}  // namespace
}  // namespace mz

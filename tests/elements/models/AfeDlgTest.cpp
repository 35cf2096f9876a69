// The airflow element derivations against values worked out independently (by hand and in
// double precision outside the program), and every refusal with its notice.

#include "elements/models/AfeDlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "foundation/Heap.h"
#include "model/DataElements.h"
#include "physics/FlowPhysics.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Diagnostics;
using ::testing::ElementsAre;

AirflowElement element(std::int16_t type, std::string name = "af") {
  AirflowElement e;
  e.type = type;
  e.name = std::move(name);
  e.typeData = defaultAirflowData(type);
  return e;
}

template <class T>
T& data(AirflowElement& e) {
  return std::get<T>(e.typeData);
}

// Stored values are single precision: compare to 1e-6 relative.
void expectNear(double actual, double expected, const char* what) {
  EXPECT_NEAR(actual, expected, 1e-6 * std::fabs(expected) + 1e-30) << what;
}

TEST(FrictionFactor, LaminarBlendAndTurbulentValues) {
  struct Case {
    double r, Re, f;
  };
  // Colebrook values solved by bisection on the implicit equation; Blasius and its high-Re fit
  // for smooth pipes; 64/Re when laminar; the straight blend between 2300 and 3500.
  const Case cases[] = {
      {0.001, 1000.0, 0.064},
      {0.001, 2300.0, 64.0 / 2300.0},
      {1e-8, 1e4, 0.03164},
      {0.0, 2e5, 0.015447520208348916},
      {0.001, 1e4, 0.03238180636309272},
      {0.01, 5e4, 0.03908164702069929},
      {1e-4, 1e6, 0.013441437692508494},
      {0.05, 4000.0, 0.07698683488922486},
      {0.001, 3000.0, 0.03479549690250305},
      {0.0, 3000.0, 0.03382753974611072},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(darcyFrictionFactor(c.r, c.Re, 0.0), c.f, 2e-5 * c.f) << c.r << " " << c.Re;
}

TEST(FrictionFactor, StartsFromThePreviousFactorAndFallsBackWhenNewtonFails) {
  const double fresh = darcyFrictionFactor(0.001, 1e5, 0.0);
  // Any positive previous factor leads to the same root; a NaN one counts as none.
  for (double f0 : {0.02, 0.5, 1e-6, std::nan("")})
    EXPECT_NEAR(darcyFrictionFactor(0.001, 1e5, f0), fresh, 1e-5 * fresh) << f0;
  // A start from which the logarithm's argument turns negative: Newton gives up at once, and
  // the restart from the roughness finds the root.
  EXPECT_FALSE(colebrookRoot(0.001, 1e5, -1e6));
  // Without finite inputs the steps never settle: the loop must end.
  EXPECT_FALSE(colebrookRoot(0.001, std::nan(""), 5.0));
  EXPECT_FALSE(colebrookRoot(std::numeric_limits<double>::infinity(), 1e5, 5.0));
  EXPECT_TRUE(std::isnan(darcyFrictionFactor(std::nan(""), 1e5, 0.0)));
  EXPECT_TRUE(std::isnan(darcyFrictionFactor(0.001, std::nan(""), 0.0)));
  // The fallback stays within 2 % of Colebrook.
  for (double r : {1e-5, 1e-3, 0.02})
    for (double Re : {4000.0, 1e5, 1e7}) {
      const double f = darcyFrictionFactor(r, Re, 0.0);
      EXPECT_NEAR(haalandFactor(r, Re), f, 0.02 * f) << r << " " << Re;
    }
}

TEST(LaminarCoefficient, MeetsTheTurbulentBranchAtTheTransitionFlow) {
  // The orifice of 0.01 m2: Ft = 30 mu A / D, dPt = (Ft / (C sqrt(rho)))^2.
  const LaminarTransition t =
      laminarTransition(0.0084852814, 0.5, 0.01, 0.1128379, 30.0, FlowForm::DensityRoot);
  expectNear(t.Ft, 4.828828e-5, "Ft");
  EXPECT_NEAR(t.dPt, 2.689604e-5, 1e-6 * 2.689604e-5);
  EXPECT_NEAR(t.laminar, 2.70811e-5, 1e-10);
  EXPECT_NEAR(t.laminar * kAirDensity * t.dPt / kAirViscosity, t.Ft, 1e-12);
  // A transition pressure below 1e-10 Pa is raised to it.
  EXPECT_EQ(laminarTransition(1e6, 0.5, 1e-6, 1e-3, 30.0, FlowForm::Mass).dPt, 1e-10);
}

struct Derivation {
  const char* what;
  std::int16_t type;
  std::function<void(AirflowElement&)> edit;
  std::function<void(AirflowElement&)> check;
};

TEST(AirflowDerivation, EveryModelAgainstIndependentValues) {
  const Derivation cases[] = {
      {"orifice 0.01 m2, Cd 0.6", 0,
       [](AirflowElement& e) { setOrificeArea(data<OrificeData>(e), 0.01f); },
       [](AirflowElement& e) {
         const OrificeData& d = data<OrificeData>(e);
         expectNear(d.C, 0.008485281372, "C");
         expectNear(d.D, 0.11283791587608372, "D");
         expectNear(d.laminar, 2.7081104501596162e-05, "laminar");
       }},
      {"leakage 10 cm2 per item at 4 Pa, Cd 1, n 0.65", 1,
       [](AirflowElement& e) {
         LeakageData& d = data<LeakageData>(e);
         d.perItem = 0.001f;
         d.dPr = 4.0f;
         d.Cd = 1.0f;
       },
       [](AirflowElement& e) {
         expectNear(data<LeakageData>(e).C, 0.0011486983546939878, "C");
         expectNear(data<LeakageData>(e).laminar, 1.9181040283593414e-07, "laminar");
         EXPECT_EQ(e.type, 1);
       }},
      {"leakage per unit area sets type 3", 1,
       [](AirflowElement& e) {
         LeakageData& d = data<LeakageData>(e);
         d.perArea = 0.001f;
         d.dPr = 4.0f;
         d.Cd = 1.0f;
       },
       [](AirflowElement& e) {
         EXPECT_EQ(e.type, 3);
         expectNear(data<LeakageData>(e).C, 0.0011486983546939878, "C");
       }},
      {"connection 0.01 m2, Cf 0.6", 4, [](AirflowElement&) {},
       [](AirflowElement& e) {
         expectNear(data<ConnectionData>(e).C, 0.008485281372, "C");
         expectNear(data<ConnectionData>(e).laminar, 2.4000004157588384e-05, "laminar");
       }},
      {"Q = C dP^n", 5, [](AirflowElement&) {},
       [](AirflowElement& e) {
         expectNear(data<PowerLawData>(e).laminar, 3.529464091383339e-05, "laminar");
       }},
      {"F = C dP^n", 6, [](AirflowElement&) {},
       [](AirflowElement& e) {
         expectNear(data<PowerLawData>(e).laminar, 2.434353563082784e-05, "laminar");
       }},
      {"one test point 4 Pa, 0.019 kg/s", 7, [](AirflowElement&) {},
       [](AirflowElement& e) {
         expectNear(data<TestPointData>(e).C, 0.008657495796557961, "C");
         expectNear(data<TestPointData>(e).laminar, 2.4734342989917705e-05, "laminar");
       }},
      {"two test points", 8, [](AirflowElement&) {},
       [](AirflowElement& e) {
         expectNear(data<TwoTestPointData>(e).n, 0.4614876437254082, "n");
         expectNear(data<TwoTestPointData>(e).C, 0.009132276205513119, "C");
         expectNear(data<TwoTestPointData>(e).laminar, 6.359063818709122e-05, "laminar");
       }},
      {"crack 2 m x 2 mm", 9, [](AirflowElement&) {},
       [](AirflowElement& e) {
         expectNear(data<CrackData>(e).n, 0.6839397205857212, "n");
         expectNear(data<CrackData>(e).C, 0.0008619591048039862, "C");
         expectNear(data<CrackData>(e).laminar, 1.839997620234684e-08, "laminar");
       }},
      {"stairwell, closed treads, no people", 10, [](AirflowElement&) {},
       [](AirflowElement& e) {
         expectNear(stairwellArea(data<StairwellData>(e)), 3.1125, "Ae");
         expectNear(data<StairwellData>(e).C, 2.641043827035, "C");
         expectNear(data<StairwellData>(e).laminar, 0.1317878451998787, "laminar");
         EXPECT_EQ(data<StairwellData>(e).n, 0.5f);
       }},
      {"stairwell, open treads, 2 people/m2", 10,
       [](AirflowElement& e) {
         data<StairwellData>(e).treads = 1;
         data<StairwellData>(e).people = 2.0f;
       },
       [](AirflowElement& e) { expectNear(data<StairwellData>(e).C, 2.2712626580529225, "C"); }},
      {"shaft H 3, A 6, P 10, e 0.1", 11, [](AirflowElement&) {},
       [](AirflowElement& e) {
         expectNear(data<ShaftData>(e).n, 0.5084471759865221, "n");
         expectNear(data<ShaftData>(e).C, 30.90050628622904, "C");
         expectNear(data<ShaftData>(e).laminar, 0.3065653446359241, "laminar");
       }},
      {"backdraft damper, volume form", 12, [](AirflowElement&) {},
       [](AirflowElement& e) {
         expectNear(data<BackdraftData>(e).laminar, 3.529464091383339e-05, "laminar");
       }},
      {"backdraft damper, mass form", 13, [](AirflowElement&) {},
       [](AirflowElement& e) {
         expectNear(data<BackdraftData>(e).laminar, 2.434353563082784e-05, "laminar");
       }},
      {"quadratic crack", 16, [](AirflowElement&) {},
       [](AirflowElement& e) {
         expectNear(data<QuadraticCrackData>(e).a, 565.6455028652106, "a");
         expectNear(data<QuadraticCrackData>(e).b, 90835.47878083216, "b");
       }},
      {"quadratic test data", 17, [](AirflowElement&) {},
       [](AirflowElement& e) {
         // Through both points; a comes out negative for these and is kept as solved.
         EXPECT_NEAR(data<QuadraticTestData>(e).a, -44.64609800362971, 2e-3);
         EXPECT_NEAR(data<QuadraticTestData>(e).b, 13430.127041742287, 0.5);
       }},
      {"one opening 2 m x 0.8 m", 18, [](AirflowElement&) {},
       [](AirflowElement& e) {
         expectNear(data<DoorData>(e).C, 1.7649385253760004, "C");
         expectNear(data<DoorData>(e).laminar, 0.07416686999099315, "laminar");
       }},
      {"two openings 2 m x 0.8 m", 19, [](AirflowElement&) {},
       [](AirflowElement& e) {
         expectNear(data<TwoOpeningData>(e).C, 0.8824692626880002, "C");
         expectNear(data<TwoOpeningData>(e).laminar, 0.018541717497748286, "laminar");
         expectNear(data<TwoOpeningData>(e).dh, 0.4444444444444444, "dh");
       }},
  };
  for (const Derivation& c : cases) {
    SCOPED_TRACE(c.what);
    Diagnostics d;
    AirflowElement e = element(c.type);
    c.edit(e);
    EXPECT_TRUE(deriveAirflowElement(d.reporter, e));
    EXPECT_TRUE(d.messages().empty());
    c.check(e);
  }
}

TEST(AirflowDerivation, OrificeAreaAndDiameterStayLinked) {
  OrificeData d;
  d.uA = 3;
  setOrificeArea(d, 0.02f);
  expectNear(d.D, std::sqrt(4 * 0.02 / M_PI), "D");
  EXPECT_EQ(d.uD, 3);
  d.uD = 1;
  setOrificeDiameter(d, 0.2f);
  expectNear(d.A, M_PI * 0.01, "A");
  EXPECT_EQ(d.uA, 1);
}

TEST(AirflowDerivation, LeakageKindSetsTheTypeAndZeroesTheOtherAreas) {
  LeakageData d;
  d.perItem = 1.0f;
  d.perLength = 2.0f;
  d.perArea = 3.0f;
  std::int16_t type = 1;
  chooseLeakageKind(d, type, 2);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(d.perItem, 0.0f);
  EXPECT_EQ(d.perLength, 2.0f);
  EXPECT_EQ(d.perArea, 0.0f);
}

TEST(AirflowDerivation, FanFitsItsCurveAndTheFanOffOrifice) {
  // Points on p(F) = 170 - 100 F - 50 F^2 - 20 F^3, which falls throughout and is 0 at F = 1.
  AirflowElement e = element(22);
  FanData& fan = data<FanData>(e);
  for (double F : {0.0, 0.3, 0.6, 0.9, 1.0})
    fan.points.push_back({float(F), 0.0f, float(170 - 100 * F - 50 * F * F - 20 * F * F * F)});
  Diagnostics d;
  ASSERT_TRUE(deriveAirflowElement(d.reporter, e));
  const double expected[4] = {170, -100, -50, -20};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(fan.c[i], expected[i], 1e-3) << i;
  EXPECT_NEAR(fan.freeFlow, 1.0, 1e-5);
  EXPECT_NEAR(fan.shutoff, 170.0, 1e-3);
  expectNear(fan.C, 0.008485281372, "C");
  // The same coefficient as the laminar branch of an orifice of area Ao at Re 100.
  expectNear(fan.laminar, 7.200001247276513e-06, "laminar");
  EXPECT_EQ(fan.rhoref, 1.2041f);
}

struct Refusal {
  const char* what;
  std::int16_t type;
  std::function<void(AirflowElement&)> edit;
  const char* message;
};

TEST(AirflowDerivation, RefusalsShowTheirNoticeAndLeaveTheDataAlone) {
  const Refusal cases[] = {
      {"no leakage area", 1, [](AirflowElement&) {}, "Leakage area must be greater than 0."},
      {"two points, equal pressures", 8,
       [](AirflowElement& e) { data<TwoTestPointData>(e).dP2 = 4.0f; },
       "The pressures must be different"},
      {"two points, equal pressures and flows", 8,
       [](AirflowElement& e) {
         data<TwoTestPointData>(e).dP2 = 4.0f;
         data<TwoTestPointData>(e).F2 = 0.019f;
       },
       "The pressures must be different"},
      {"two points, equal flows", 8,
       [](AirflowElement& e) { data<TwoTestPointData>(e).F2 = 0.019f; },
       "The flows must be different"},
      {"two points, flow falling with pressure", 8,
       [](AirflowElement& e) { data<TwoTestPointData>(e).F2 = 0.01f; },
       "The flow must rise with the pressure difference."},
      {"quadratic points, equal pressures", 17,
       [](AirflowElement& e) {
         data<QuadraticTestData>(e).dP2 = 4.0f;
         data<QuadraticTestData>(e).F2 = 0.019f;
       },
       "The pressures must be different"},
      {"quadratic points, equal flows", 17,
       [](AirflowElement& e) { data<QuadraticTestData>(e).F2 = 0.019f; },
       "The flows must be different"},
      {"fan with three points", 22,
       [](AirflowElement& e) {
         for (float F : {0.0f, 0.5f, 1.0f})
           data<FanData>(e).points.push_back({F, 0, 100 - 100 * F});
       },
       "Valid fan data and curve fit are required."},
      {"fan with a turning point", 22,
       [](AirflowElement& e) {
         // c2^2 - 3 c1 c3 = 40000 - 9000 > 0: the cubic turns.
         for (float F : {0.0f, 0.3f, 0.6f, 1.0f})
           data<FanData>(e).points.push_back({F, 0, 100 - 10 * F + 200 * F * F - 300 * F * F * F});
       },
       "The fitted curve includes points of contraflecture. Either modify the fan curve or "
       "CANCEL."},
      {"super element with one sub-element", 27,
       [](AirflowElement& e) { data<SuperAirflowData>(e).subElements.resize(1); },
       "A super air flow element requires at least 2 sub elements."},
      {"orifice of zero area from a file", 0,
       [](AirflowElement& e) {
         data<OrificeData>(e).A = 0.0f;
         data<OrificeData>(e).D = 0.0f;
       },
       "The coefficients of element af cannot be derived from its data."},
      {"crack of zero width", 9, [](AirflowElement& e) { data<CrackData>(e).W = 0.0f; },
       "The coefficients of element af cannot be derived from its data."},
      {"shaft of zero perimeter", 11, [](AirflowElement& e) { data<ShaftData>(e).P = 0.0f; },
       "The coefficients of element af cannot be derived from its data."},
      {"stairwell of zero height", 10, [](AirflowElement& e) { data<StairwellData>(e).H = 0.0f; },
       "The coefficients of element af cannot be derived from its data."},
      {"one point at zero pressure", 7, [](AirflowElement& e) { data<TestPointData>(e).dP = 0.0f; },
       "The coefficients of element af cannot be derived from its data."},
      {"quadratic crack of zero width", 16,
       [](AirflowElement& e) { data<QuadraticCrackData>(e).W = 0.0f; },
       "The coefficients of element af cannot be derived from its data."},
      {"door of zero width", 18, [](AirflowElement& e) { data<DoorData>(e).w = 0.0f; },
       "The coefficients of element af cannot be derived from its data."},
      {"powerlaw with C 0", 5, [](AirflowElement& e) { data<PowerLawData>(e).C = 0.0f; },
       "The coefficients of element af cannot be derived from its data."},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    Diagnostics d;
    AirflowElement e = element(c.type);
    c.edit(e);
    const AirflowData before = e.typeData;
    const std::int16_t type = e.type;
    const DeriveResult result = deriveAirflowElement(d.reporter, e);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.refusal, c.message);
    EXPECT_THAT(d.messages(), ElementsAre(c.message));
    EXPECT_EQ(e.type, type);
    // Nothing derived was stored: C and laminar keep their values where the model has them.
    std::visit(
        [&](const auto& now) {
          using T = std::decay_t<decltype(now)>;
          if constexpr (requires { now.laminar; }) {
            EXPECT_EQ(now.laminar, std::get<T>(before).laminar);
          }
          if constexpr (requires { now.C; }) {
            EXPECT_EQ(now.C, std::get<T>(before).C);
          }
          if constexpr (requires { now.a; }) {
            EXPECT_EQ(now.a, std::get<T>(before).a);
          }
        },
        e.typeData);
  }
}

TEST(AirflowDerivation, ModelsWithoutADerivationAreLeftAsStored) {
  for (std::int16_t type : {14, 15, 20, 21, 23, 24, 25, 26}) {
    Diagnostics d;
    AirflowElement e = element(type);
    EXPECT_TRUE(deriveAirflowElement(d.reporter, e)) << type;
    EXPECT_TRUE(d.messages().empty());
  }
}

// Sets the field'th single-precision field of a model's file line to value.
template <class T>
std::size_t setField(T& model, std::size_t field, float value) {
  std::size_t i = 0;
  std::apply(
      [&](auto&... f) {
        (
            [&](auto& one) {
              if constexpr (std::is_same_v<std::decay_t<decltype(one)>, float>)
                if (i == field) one = value;
              ++i;
            }(f),
            ...);
      },
      model.fields());
  return i;
}

TEST(AirflowDerivation, NoDerivationStoresAnInfiniteOrNaNValue) {
  // Every field of every model with a file line set to 0, infinity and NaN in turn (as a file
  // may hold them): either the derivation refuses, or what it stored is finite.
  const float bad[] = {0.0f, std::numeric_limits<float>::infinity(), std::nanf("")};
  // (Quadratic coefficients, 14 and 15, are used as stored and have no derivation.)
  for (std::int16_t type : {0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18, 19})
    for (float value : bad)
      for (std::size_t field = 0;; ++field) {
        AirflowElement e = element(type);
        std::size_t count = 0;
        std::visit(
            [&](auto& x) {
              if constexpr (requires { x.fields(); }) count = setField(x, field, value);
            },
            e.typeData);
        if (field >= count) break;
        Diagnostics d;
        if (!deriveAirflowElement(d.reporter, e)) continue;
        std::visit(
            [&](const auto& x) {
              if constexpr (requires { x.laminar, x.C, x.n; }) {
                EXPECT_TRUE(std::isfinite(x.laminar) && std::isfinite(x.C) && std::isfinite(x.n))
                    << type << " field " << field << " = " << value;
              }
              if constexpr (requires { x.a; }) {
                EXPECT_TRUE(std::isfinite(x.a) && std::isfinite(x.b))
                    << type << " field " << field << " = " << value;
              }
              if constexpr (requires { x.Cpos; }) {
                EXPECT_TRUE(std::isfinite(x.laminar)) << type << " field " << field;
              }
            },
            e.typeData);
      }
}

}  // namespace
}  // namespace mz

// The wind profile fits against closed forms: a cosine-shaped profile sampled at the most points
// a profile holds, the trigonometric form at its quarter points and between them, the periodic
// spline's smoothness across 0/360 by finite differences, and the refusals of each fit.

#include "physics/WindFits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Diagnostics;

constexpr double kDegree = std::numbers::pi / 180.0;

struct Points {
  std::vector<float> az, cp;
};

// Cp = cos(theta) at 16 equal steps below 360, closed at 360.
Points cosine() {
  Points p;
  for (int k = 0; k <= 16; ++k) {
    p.az.push_back(22.5f * float(k));
    p.cp.push_back(float(std::cos(22.5 * k * kDegree)));
  }
  p.cp.back() = p.cp.front();
  return p;
}

double value(WindFit type, const Points& p, double angle) {
  Diagnostics d;
  const WindFitResult r = fitWind(d.reporter, type, p.az, p.cp);
  EXPECT_TRUE(r.ok()) << r.failure;
  return windFitValue(type, r.coefficients, p.az, p.cp, angle);
}

TEST(WindFits, EachFitFollowsACosineProfileWithinItsInterpolationError) {
  const Points p = cosine();
  // Linear: h^2/8 max|f''| with h = 22.5 degrees; the cubic spline: 5 h^4/384 max|f''''|.
  const double h = 22.5 * kDegree;
  const struct {
    WindFit type;
    double bound;
  } cases[] = {{WindFit::Linear, h * h / 8.0},
               {WindFit::CubicSpline, 5.0 * std::pow(h, 4) / 384.0}};
  for (const auto& c : cases) {
    Diagnostics d;
    const WindFitResult r = fitWind(d.reporter, c.type, p.az, p.cp);
    ASSERT_TRUE(r.ok()) << r.failure;
    double worst = 0.0;
    for (int deg = 0; deg <= 360; ++deg)
      worst = std::max(worst, std::fabs(windFitValue(c.type, r.coefficients, p.az, p.cp, deg) -
                                        std::cos(deg * kDegree)));
    EXPECT_LT(worst, c.bound) << int(c.type);
    EXPECT_GT(worst, c.bound / 20.0) << int(c.type);  // the bound is the fit's, not slack
  }
}

TEST(WindFits, PeriodicSplineIsSmoothAcrossZeroAndPassesThroughItsPoints) {
  // An uneven profile: the spline must still close smoothly at 0/360.
  const Points p{{0, 40, 90, 200, 270, 360}, {0.6f, 0.2f, -0.5f, -0.3f, -0.5f, 0.6f}};
  Diagnostics d;
  const WindFitResult r = fitWind(d.reporter, WindFit::CubicSpline, p.az, p.cp);
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.coefficients.size(), 5u * 5u + 2u);
  auto at = [&](double a) {
    return windFitValue(WindFit::CubicSpline, r.coefficients, p.az, p.cp, a);
  };
  for (std::size_t i = 0; i < p.az.size(); ++i) EXPECT_NEAR(at(p.az[i]), p.cp[i], 1e-6);
  // The slopes on both sides of each joint, by finite differences, agree (360 joins 0).
  const double e = 1e-3;
  for (double joint : {360.0, 40.0, 90.0, 200.0, 270.0}) {
    const double start = joint == 360.0 ? 0.0 : joint;
    const double slopeLeft = (at(joint - e) - at(joint - 2 * e)) / e;
    const double slopeRight = (at(start + 2 * e) - at(start + e)) / e;
    EXPECT_NEAR(slopeLeft, slopeRight, 1e-4) << joint;
  }
  // Wrapped angles: -30 is 330, 390 is 30.
  EXPECT_DOUBLE_EQ(at(-30.0), at(330.0));
  EXPECT_DOUBLE_EQ(at(390.0), at(30.0));
}

TEST(WindFits, TrigonometricFormTakesItsQuarterPointsAndTheClosedFormBetween) {
  const Points p{{0, 45, 90, 180, 270, 360}, {0.6f, 9.0f, -0.5f, -0.3f, -0.4f, 0.6f}};
  const double C0 = 0.6, C90 = -0.5, C180 = -0.3, C270 = -0.4;
  // The 45-degree point plays no part.
  for (auto [angle, expected] : std::initializer_list<std::pair<double, double>>{
           {0.0, C0}, {90.0, C90}, {180.0, C180}, {270.0, C270}, {360.0, C0}})
    EXPECT_NEAR(value(WindFit::Trigonometric, p, angle), expected, 1e-6) << angle;
  // At 60 degrees: cos = 1/2, sin = sqrt(3)/2.
  const double k1 = C0 + C180, k2 = C0 - C180, k3 = C90 + C270, k4 = C90 - C270;
  const double s = std::sqrt(3.0) / 2.0;
  const double at60 =
      0.5 * (k1 * std::sqrt(0.5) + k2 * std::pow(0.5, 0.75) + k3 * std::pow(s, 4) + k4 * s);
  EXPECT_NEAR(value(WindFit::Trigonometric, p, 60.0), at60, 1e-6);
  // Wind from 270 on an opening facing 300: theta = 330 (cos = sqrt(3)/2, sin = -1/2).
  const double c = std::sqrt(3.0) / 2.0;
  const double at330 =
      0.5 * (k1 * std::sqrt(c) + k2 * std::pow(c, 0.75) + k3 * std::pow(0.5, 4) - k4 * 0.5);
  EXPECT_NEAR(value(WindFit::Trigonometric, p, 270.0 - 300.0), at330, 1e-6);
}

TEST(WindFits, FitsThatCannotBeMadeSayWhy) {
  const struct {
    WindFit type;
    Points points;
    const char* failure;
  } cases[] = {
      {WindFit::CubicSpline, {{0, 360}, {0.5f, 0.5f}}, "too few data points for spline"},
      {WindFit::CubicSpline,
       {{0, 180, 360}, {0.5f, -0.3f, 0.4f}},
       "Wind pressure profile data is not periodic"},
      {WindFit::Trigonometric,
       {{0, 90, 180, 360}, {0.5f, 0.1f, -0.3f, 0.5f}},
       "Trigonometric fit needs points at 0, 90, 180, 270 and 360 degrees"},
      {WindFit::Trigonometric,
       {{0, 90, 180, 270.02f, 360}, {0.5f, 0.1f, -0.3f, 0.1f, 0.5f}},
       "Trigonometric fit needs points at 0, 90, 180, 270 and 360 degrees"},
  };
  for (const auto& c : cases) {
    Diagnostics d;
    const WindFitResult r = fitWind(d.reporter, c.type, c.points.az, c.points.cp);
    EXPECT_EQ(r.failure, c.failure);
    EXPECT_TRUE(r.coefficients.empty());
    // A profile without its fit still gives the linear value.
    const auto& [az, cp] = c.points;
    EXPECT_NEAR(windFitValue(c.type, r.coefficients, az, cp, 0.5 * (az[0] + az[1])),
                0.5 * (cp[0] + cp[1]), 1e-6);
  }
  // Within 0.01 degree a quarter point still counts.
  Diagnostics d;
  const Points near{{0, 90.005f, 180, 270, 360}, {0.5f, 0.1f, -0.3f, 0.1f, 0.5f}};
  EXPECT_TRUE(fitWind(d.reporter, WindFit::Trigonometric, near.az, near.cp).ok());
}

TEST(WindFits, AzimuthsMustRiseStrictlyFromZeroTo360) {
  const struct {
    std::vector<float> az;
    bool ok;
  } cases[] = {
      {{0, 360}, true},
      {{0, 90, 180, 360}, true},
      {{0, 90, 90, 360}, false},
      {{0, 180, 90, 360}, false},
      {{10, 180, 360}, false},
      {{0, 180, 350}, false},
      {{0}, false},
      {{}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(windAzimuthsInOrder(c.az), c.ok) << testing::PrintToString(c.az);
}

}  // namespace
}  // namespace mz

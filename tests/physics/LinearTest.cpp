// The numerical methods against closed forms: linear systems with known solutions, polynomials
// through exact data, the spline's continuity checked by finite differences, the fan curve's
// root, and the factorisation's inverse multiplied back.

#include "physics/Linear.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Heap.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Diagnostics;
using ::testing::ElementsAre;

TEST(LinearSystem, PivotsScalesAndSolves) {
  Diagnostics d;
  AugmentedMatrix swap(2);  // [[0, 1 | 1], [1, 0 | 2]]: the rows must be swapped
  swap.at(0, 1) = 1;
  swap.at(0, 2) = 1;
  swap.at(1, 0) = 1;
  swap.at(1, 2) = 2;
  ASSERT_TRUE(solveLinearSystem(d.reporter, swap));
  EXPECT_DOUBLE_EQ(swap.solution(0), 2.0);
  EXPECT_DOUBLE_EQ(swap.solution(1), 1.0);

  // Rows of very different scale: x = (1, -2, 3).
  const double rows[3][3] = {{1e6, 2e6, 3e6}, {2e-3, -1e-3, 4e-3}, {1, 1, 1}};
  const double x[3] = {1, -2, 3};
  AugmentedMatrix m(3);
  for (std::size_t r = 0; r < 3; ++r) {
    double b = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      m.at(r, c) = rows[r][c];
      b += rows[r][c] * x[c];
    }
    m.at(r, 3) = b;
  }
  ASSERT_TRUE(solveLinearSystem(d.reporter, m));
  for (std::size_t r = 0; r < 3; ++r) EXPECT_NEAR(m.solution(r), x[r], 1e-9);
  EXPECT_TRUE(d.messages().empty());

  AugmentedMatrix singular(2);  // second row twice the first
  singular.at(0, 0) = 1;
  singular.at(0, 1) = 2;
  singular.at(1, 0) = 2;
  singular.at(1, 1) = 4;
  EXPECT_FALSE(solveLinearSystem(d.reporter, singular));
  EXPECT_THAT(d.messages(), ElementsAre("Zero pivot element, row 1"));
}

TEST(Polynomial, FitsExactDataAndLeastSquares) {
  Diagnostics d;
  // An exact cubic is reproduced.
  const std::vector<double> c = {2, -1, 0.5, 0.25};
  std::vector<double> x, y;
  for (double v = -2; v <= 3; v += 0.5) {
    x.push_back(v);
    y.push_back(evaluatePolynomial(v, c));
  }
  const auto fit = fitPolynomial(d.reporter, x, y, 3);
  ASSERT_TRUE(fit);
  for (std::size_t i = 0; i < c.size(); ++i) EXPECT_NEAR((*fit)[i], c[i], 1e-9);
  // A line through (0,0), (1,1), (2,1), (3,2): slope 0.6 and intercept 0.1 by least squares.
  const std::vector<double> lx = {0, 1, 2, 3}, ly = {0, 1, 1, 2};
  const auto line = fitPolynomial(d.reporter, lx, ly, 1);
  ASSERT_TRUE(line);
  EXPECT_NEAR((*line)[0], 0.1, 1e-12);
  EXPECT_NEAR((*line)[1], 0.6, 1e-12);
  // Too few points for the degree.
  EXPECT_FALSE(fitPolynomial(d.reporter, std::vector<double>{1, 2}, std::vector<double>{1, 2}, 2));
  EXPECT_EQ(evaluatePolynomial(3.0, {}), 0.0);
}

TEST(Polynomial, NewtonFindsRootsAndGivesUpWithoutOne) {
  const std::vector<double> twoMinusXSquared = {-2, 0, 1};
  const auto root = polynomialRoot(twoMinusXSquared, 1.0, 1e-12, 1e-12);
  ASSERT_TRUE(root);
  EXPECT_NEAR(*root, std::sqrt(2.0), 1e-12);
  // x^2 + 1 has no real root; the iteration must end.
  EXPECT_FALSE(polynomialRoot(std::vector<double>{1, 0, 1}, 0.5, 1e-9, 1e-9));
  // A start on a flat spot.
  EXPECT_FALSE(polynomialRoot(std::vector<double>{-1, 0, 1}, 0.0, 1e-9, 1e-9));
}

SplineTable tableOf(std::initializer_list<std::pair<double, double>> points) {
  SplineTable t;
  for (auto [x, y] : points) t.push_back({x, y});
  return t;
}

TEST(Spline, FourPointsGiveChordEndsAndAHermiteMiddle) {
  Diagnostics d;
  SplineTable t = tableOf({{0, 0}, {1, 1}, {2, 3}, {3, 4}});
  ASSERT_TRUE(fitCubicSpline(d.reporter, t));
  EXPECT_DOUBLE_EQ(t[1].slope, 1.0);
  EXPECT_DOUBLE_EQ(t[2].slope, 1.0);
  EXPECT_DOUBLE_EQ(t[1].c2, 3.0);
  EXPECT_DOUBLE_EQ(t[1].c3, -2.0);
  EXPECT_EQ(t[0].c2, 0.0);
  EXPECT_EQ(t[2].c3, 0.0);
  std::size_t hint = 0;
  EXPECT_DOUBLE_EQ(evaluateSpline(t, 1.5, hint).y, 1.0 + 0.5 + 3 * 0.25 - 2 * 0.125);
  EXPECT_EQ(hint, 1u);
  EXPECT_DOUBLE_EQ(evaluateSpline(t, -1.0, hint).y, -1.0);  // the first chord, extended
  EXPECT_DOUBLE_EQ(evaluateSpline(t, 5.0, hint).y, 6.0);    // the last chord, extended
}

TEST(Spline, InnerPointsJoinWithContinuousSlopeAndCurvature) {
  Diagnostics d;
  SplineTable t = tableOf({{0, 0}, {0.5, 0.2}, {1.3, 1.1}, {2.0, 1.5}, {3.1, 2.9}, {4, 3}});
  ASSERT_TRUE(fitCubicSpline(d.reporter, t));
  // At the points between inner segments (2 and 3) both derivatives agree from both sides.
  for (std::size_t k : {2u, 3u}) {
    const double h = 1e-6;
    std::size_t hint = 0;
    const SplineValue left = evaluateSpline(t, t[k].x - h, hint);
    const SplineValue right = evaluateSpline(t, t[k].x + h, hint);
    EXPECT_NEAR(left.slope, right.slope, 1e-4) << k;
    EXPECT_NEAR(left.curvature, right.curvature, 1e-3) << k;
    // And the slope is the derivative of y (central difference).
    std::size_t h2 = 0;
    const double fd =
        (evaluateSpline(t, t[k].x + 1e-5, h2).y - evaluateSpline(t, t[k].x - 1e-5, h2).y) / 2e-5;
    EXPECT_NEAR(fd, evaluateSpline(t, t[k].x, h2).slope, 1e-6) << k;
  }
  // Every segment passes through its points.
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    std::size_t hint = i;
    EXPECT_NEAR(evaluateSpline(t, t[i + 1].x - 1e-12, hint).y, t[i + 1].y, 1e-9) << i;
  }
}

TEST(Spline, PointsThatDoNotIncreaseAreRefused) {
  Diagnostics d;
  SplineTable same = tableOf({{0, 0}, {1, 1}, {1, 2}, {3, 4}});
  EXPECT_FALSE(fitCubicSpline(d.reporter, same));
  SplineTable back = tableOf({{0, 0}, {2, 1}, {1.5, 2}, {3, 4}});
  EXPECT_FALSE(fitCubicSpline(d.reporter, back));
  EXPECT_THAT(d.messages(), ElementsAre("Multiple data points  at x =    1",
                                        "Data points out of order at x =  1.5"));
}

TEST(Spline, ChecksFlagTheSegmentsThatBreakTheirShape) {
  Diagnostics d;
  SplineTable rising = tableOf({{0, 0}, {1, 1}, {2, 3}, {3, 4}});
  ASSERT_TRUE(fitCubicSpline(d.reporter, rising));
  EXPECT_FALSE(checkSpline(d.reporter, "", rising, SplineCheck::Flow).any());

  SplineTable dip = tableOf({{0, 0}, {1, 2}, {2, 1}, {3, 4}, {4, 5}});
  ASSERT_TRUE(fitCubicSpline(d.reporter, dip));
  const SplineFindings found = checkSpline(d.reporter, "dip", dip, SplineCheck::Flow);
  EXPECT_TRUE(found.any());
  EXPECT_FALSE(found.flagged[0]);
  EXPECT_TRUE(found.flagged[1] || found.flagged[2]);

  // An efficiency curve must be flat at both ends and stay within 0 to 1.
  SplineTable efficiency = tableOf({{0, 0.2}, {1, 0.2}, {2, 0.5}, {3, 0.9}, {4, 0.9}});
  ASSERT_TRUE(fitCubicSpline(d.reporter, efficiency));
  EXPECT_FALSE(checkSpline(d.reporter, "", efficiency, SplineCheck::Efficiency).any());
  // The same curve rises where a falling efficiency may not (the slope 0.525 at x = 2).
  const SplineFindings falling =
      checkSpline(d.reporter, "", efficiency, SplineCheck::FallingEfficiency);
  EXPECT_EQ(falling.messages[2], "y' > 0");
  EXPECT_FALSE(falling.flagged[0] || falling.flagged[3]);
  // A bump between points of equal height rises inside a segment whose ends are flat: the
  // slope's extremum between them catches it.
  SplineTable bump = tableOf({{0, 0.9}, {1, 0.9}, {2, 0.9}, {3, 0.5}, {4, 0.5}});
  ASSERT_TRUE(fitCubicSpline(d.reporter, bump));
  const SplineFindings inside = checkSpline(d.reporter, "", bump, SplineCheck::FallingEfficiency);
  EXPECT_TRUE(inside.any());
  SplineTable over = tableOf({{0, 0.5}, {1, 0.5}, {2, 1.2}, {3, 1.2}});
  ASSERT_TRUE(fitCubicSpline(d.reporter, over));
  EXPECT_EQ(checkSpline(d.reporter, "", over, SplineCheck::Efficiency).messages[2], "y > 1");
}

TEST(FanCurve, AMonotonicCurveGivesItsFreeDeliveryAndShutOff) {
  Diagnostics d;
  // dP = 400 - 100 F - 50 F^2 - 10 F^3 falls everywhere for F >= 0.
  const std::vector<double> k = {400, -100, -50, -10};
  std::vector<double> flow, rise;
  for (double f : {0.0, 0.5, 1.0, 1.5, 2.0}) {
    flow.push_back(f);
    rise.push_back(evaluatePolynomial(f, k));
  }
  const FanFitResult r = fitFanCurve(d.reporter, flow, rise);
  ASSERT_TRUE(r.fit);
  EXPECT_NEAR(r.fit->shutOff, 400.0, 1e-6);
  EXPECT_NEAR(evaluatePolynomial(r.fit->freeDelivery, k), 0.0, 1e-3);
  EXPECT_NEAR(r.fit->freeDelivery, 1.7991, 1e-3);  // 400 - 100 F - 50 F^2 - 10 F^3 = 0
  EXPECT_TRUE(d.messages().empty());
}

TEST(FanCurve, AStraightFallingLinePasses) {
  Diagnostics d;
  const std::vector<double> flow = {0.1, 0.7, 1.3, 2.9, 3.3}, rise = {290, 230, 170, 10, -30};
  const FanFitResult r = fitFanCurve(d.reporter, flow, rise);
  ASSERT_TRUE(r.fit) << ::testing::PrintToString(d.messages());
  EXPECT_NEAR(r.fit->freeDelivery, 3.0, 1e-6);
  EXPECT_NEAR(r.fit->shutOff, 300.0, 1e-6);
}

TEST(FanCurve, TurningPointsAndTooFewPointsAreRefused) {
  Diagnostics d;
  const std::vector<double> flow = {0, 1, 2, 3, 4}, riseThenFall = {100, 150, 160, 120, 50};
  const FanFitResult bad = fitFanCurve(d.reporter, flow, riseThenFall);
  EXPECT_EQ(bad.failure, FanFitFailure::TurningPoints);
  EXPECT_THAT(d.messages(), ElementsAre("The fitted curve includes points of contraflecture. "
                                        "Either modify the fan curve or CANCEL."));
  const std::vector<double> three = {0, 1, 2};
  EXPECT_EQ(fitFanCurve(d.reporter, three, three).failure, FanFitFailure::TooFewPoints);
}

TEST(Factorisation, SolvesAndInvertsAndReportsSmallPivots) {
  Diagnostics d;
  SquareMatrix a(3);
  const double v[3][3] = {{4, 1, 2}, {1, 5, 1}, {2, 1, 6}};
  for (std::size_t i = 1; i <= 3; ++i)
    for (std::size_t j = 1; j <= 3; ++j) a.at(i, j) = v[i - 1][j - 1];
  const std::vector<double> scale = {1.0, 2.0, 0.5};
  const auto inverse = invertScaled(d.reporter, a, scale);
  ASSERT_TRUE(inverse);
  // A times the inverse is the diagonal of the scale.
  for (std::size_t i = 1; i <= 3; ++i)
    for (std::size_t k = 1; k <= 3; ++k) {
      double sum = 0;
      for (std::size_t j = 1; j <= 3; ++j) sum += a.at(i, j) * inverse->at(j, k);
      EXPECT_NEAR(sum, i == k ? scale[k - 1] : 0.0, 1e-12) << i << k;
    }
  SquareMatrix factored = a;
  ASSERT_TRUE(factorLU(d.reporter, factored));
  std::vector<double> b = {4 + 2 + 6, 1 + 10 + 3, 2 + 2 + 18};  // A (1, 2, 3)
  solveLU(factored, b);
  EXPECT_THAT(b, ElementsAre(::testing::DoubleNear(1, 1e-12), ::testing::DoubleNear(2, 1e-12),
                             ::testing::DoubleNear(3, 1e-12)));
  EXPECT_TRUE(d.messages().empty());

  // A zero first pivot fails (the program goes on); a tiny one is reported and the
  // factorisation continues.
  SquareMatrix zero(2);
  zero.at(1, 2) = 1;
  zero.at(2, 1) = 1;
  EXPECT_FALSE(factorLU(d.reporter, zero));
  SquareMatrix tiny(2);
  tiny.at(1, 1) = 1e-8;
  tiny.at(2, 2) = 1;
  EXPECT_TRUE(factorLU(d.reporter, tiny));
  EXPECT_THAT(d.messages(),
              ElementsAre("Zero on the diagonal, row 1", "Near zero on the diagonal, row 1"));
}

}  // namespace
}  // namespace mz

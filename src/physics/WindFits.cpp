/*
 * Builds and evaluates the three wind pressure profile fits. fitWind makes the coefficients once:
 * a periodic cubic spline solved by LU factorisation from Linear.h, or four trigonometric
 * constants from the points at the quarter angles; the linear fit stores none. windFitValue then
 * takes those coefficients together with the original points, wraps the angle, and evaluates the
 * matching form. When the coefficients do not have the length its type expects, it interpolates
 * the points instead.
 */
#include "physics/WindFits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "physics/Linear.h"

namespace mz {

namespace {

// How far an azimuth may lie from a multiple of 90 degrees and still count as that quarter point.
constexpr double kQuarterTolerance = 0.01;  // degrees
constexpr double kTinyCoefficient = 1e-12;
constexpr std::size_t kSplineRecord = 5;  // x, y, b, c, d

// Coefficients below 1e-12 in magnitude are stored as an exact 0, so rounding noise does not show
// up as a tiny term.
double tidy(double v) {
  return std::fabs(v) < kTinyCoefficient ? 0.0 : v;
}

WindFitResult splineFit(ErrorReporter& reporter, std::span<const float> x,
                        std::span<const float> y) {
  // At least three points, so at least two intervals; the first and last points close the cycle
  // and must carry equal values.
  if (x.size() < 3) return {{}, "too few data points for spline"};
  if (y.front() != y.back()) return {{}, "Wind pressure profile data is not periodic"};
  // Second derivatives M_1..M_n (M_0 = M_n) of the periodic spline, row i wrapping around.
  const std::size_t n = x.size() - 1;
  // Interval i runs from point i%n to the next one, so h(n) and slope(n) are interval 0 again.
  auto h = [&](std::size_t i) { return double(x[i % n + 1]) - double(x[i % n]); };
  auto slope = [&](std::size_t i) { return (double(y[i % n + 1]) - double(y[i % n])) / h(i); };
  SquareMatrix A(n);
  std::vector<double> M(n);
  for (std::size_t i = 1; i <= n; ++i) {
    const std::size_t before = i - 1, after = i % n;  // intervals i-1 and i
    // The += is needed because with n = 2 both neighbours of a row are the same column, and the
    // two off-diagonal terms must add into one cell.
    A.at(i, i == 1 ? n : i - 1) += h(before);
    A.at(i, i) += 2.0 * (h(before) + h(after));
    A.at(i, i == n ? 1 : i + 1) += h(after);
    M[i - 1] = 6.0 * (slope(after) - slope(before));
  }
  if (!factorLU(reporter, A)) return {{}, "Wind pressure profile spline cannot be fitted"};
  solveLU(A, M);
  // second(0) and second(n) both give M[n-1], the shared value at the wrapped end point.
  auto second = [&](std::size_t i) { return M[(i + n - 1) % n]; };  // M_i, M_0 = M_n
  WindFitResult r;
  for (std::size_t i = 0; i < n; ++i) {
    const double hi = h(i);
    const double mi = second(i), mj = second(i + 1);
    r.coefficients.insert(r.coefficients.end(),
                          {double(x[i]), double(y[i]), tidy(slope(i) - hi * (2.0 * mi + mj) / 6.0),
                           tidy(mi / 2.0), tidy((mj - mi) / (6.0 * hi))});
  }
  // The closing point has no segment of its own, so the result holds 5n + 2 values, the length
  // windFitValue checks for.
  r.coefficients.insert(r.coefficients.end(), {double(x[n]), double(y[n])});
  return r;
}

WindFitResult trigonometricFit(std::span<const float> x, std::span<const float> y) {
  double at[5];
  for (int k = 0; k < 5; ++k) {
    const double angle = 90.0 * k;
    // The first point within 0.01 degrees of each quarter angle is used; 360 must be present,
    // although only 0 to 270 feed the constants.
    auto it = std::find_if(x.begin(), x.end(), [angle](float a) {
      return std::fabs(double(a) - angle) <= kQuarterTolerance;
    });
    if (it == x.end())
      return {{}, "Trigonometric fit needs points at 0, 90, 180, 270 and 360 degrees"};
    at[k] = y[std::size_t(it - x.begin())];
  }
  // With these constants windFitValue returns the input values at the quarter angles; at 0 degrees
  // cos is 1 and sin is 0, so 0.5 (k1 + k2) = y0, and at 270 degrees sin is -1, so 0.5 (k3 - k4) =
  // y270.
  return {{at[0] + at[2], at[0] - at[2], at[1] + at[3], at[1] - at[3]}, {}};
}

double linearValue(std::span<const float> x, std::span<const float> y, double t) {
  if (x.empty()) return 0.0;
  // Segments whose ends share an azimuth are skipped. The first rising segment whose upper end
  // reaches t is used, so a t below the first point extends that segment linearly.
  for (std::size_t i = 0; i + 1 < x.size(); ++i)
    if (t <= x[i + 1] && x[i + 1] > x[i])
      return y[i] + (double(y[i + 1]) - y[i]) * (t - x[i]) / (double(x[i + 1]) - x[i]);
  // Reached only when t lies beyond the last point or no segment rises, as with a single point.
  return t < x.front() ? y.front() : y.back();
}

}  // namespace

double wrapDegrees(double angle) {
  // fmod keeps the sign: -90 gives -90 and then 270, and 720 gives 0, while exactly 360 is kept.
  double t = std::fmod(angle, 360.0);
  if (t < 0.0) t += 360.0;
  // 360 itself stays 360 (the last point); only values beyond wrap.
  return angle == 360.0 ? 360.0 : t;
}

bool windAzimuthsInOrder(std::span<const float> azimuths) {
  if (azimuths.size() < 2 || azimuths.front() != 0.0f || azimuths.back() != 360.0f) return false;
  // The test !(a < b) also stops at equal neighbours, so the azimuths must rise strictly.
  return std::adjacent_find(azimuths.begin(), azimuths.end(),
                            [](float a, float b) { return !(a < b); }) == azimuths.end();
}

WindFitResult fitWind(ErrorReporter& reporter, WindFit type, std::span<const float> azimuths,
                      std::span<const float> coefficients) {
  switch (type) {
    case WindFit::CubicSpline:
      return splineFit(reporter, azimuths, coefficients);
    case WindFit::Trigonometric:
      return trigonometricFit(azimuths, coefficients);
    case WindFit::Linear:
      break;
  }
  // The linear fit, and any other value of the type, returns an empty result that still counts as
  // ok.
  return {};
}

double windFitValue(WindFit type, std::span<const double> fit, std::span<const float> azimuths,
                    std::span<const float> coefficients, double angle) {
  const double t = wrapDegrees(angle);
  // Requires at least two records plus the closing point, which is the shortest output splineFit
  // makes.
  if (type == WindFit::CubicSpline && fit.size() >= 2 * kSplineRecord + 2) {
    SplineTable table;
    // The last row is built from the trailing two values and gets a zero slope and zero
    // coefficients.
    for (std::size_t i = 0; i + 2 <= fit.size(); i += kSplineRecord)
      table.push_back({fit[i], fit[i + 1], i + kSplineRecord <= fit.size() ? fit[i + 2] : 0.0,
                       i + kSplineRecord <= fit.size() ? fit[i + 3] : 0.0,
                       i + kSplineRecord <= fit.size() ? fit[i + 4] : 0.0});
    // The segment search starts again at the first segment on every call.
    std::size_t hint = 0;
    return evaluateSpline(table, t, hint).y;
  }
  if (type == WindFit::Trigonometric && fit.size() == 4) {
    const double rad = t * std::numbers::pi / 180.0;
    const double cs = std::cos(rad), sn = std::sin(rad), ac = std::fabs(cs);
    const double sign = cs > 0.0 ? 1.0 : cs < 0.0 ? -1.0 : 0.0;
    return 0.5 * (fit[0] * std::sqrt(ac) + fit[1] * sign * std::pow(ac, 0.75) +
                  fit[2] * std::pow(sn, 4) + fit[3] * sn);
  }
  // Linear fits, and coefficients of the wrong length for their type, interpolate the raw points.
  return linearValue(azimuths, coefficients, t);
}

}  // namespace mz

/*
 * Dense and tridiagonal linear solvers and the curve fits built on them. fitPolynomial solves
 * least-squares normal equations with solveLinearSystem, and fitFanCurve uses it for a cubic whose
 * slope must not vanish, then finds the free-delivery flow with polynomialRoot. fitCubicSpline
 * fills a table's slopes and cubic terms through solveTridiagonal; evaluateSpline and checkSpline
 * then read them. factorLU, solveLU and invertScaled work on a 1-based square matrix whose
 * diagonal holds reciprocal pivots after factoring.
 */
#include "physics/Linear.h"

#include <cmath>
#include <utility>

#include "foundation/Formats.h"
#include "foundation/Heap.h"

namespace mz {

namespace {

constexpr double kSmallestPivot = 1.1754944e-38;  // the smallest normal float
constexpr double kSmallDiagonal = 1.1920929e-7;   // float epsilon
constexpr int kNewtonSteps = 200;

}  // namespace

// Gaussian elimination with row scaling and partial pivoting on an n by n+1 augmented matrix. Each
// row, right-hand side included, is first divided by its largest coefficient so pivots compare on
// one scale. The diagonal keeps each pivot's reciprocal, and entries below it are left in place
// because back substitution reads only the upper triangle. The solution ends in the last column.
bool solveLinearSystem(ErrorReporter& reporter, AugmentedMatrix& a) {
  const std::size_t n = a.size();
  for (std::size_t r = 0; r < n; ++r) {
    double largest = 0.0;
    for (std::size_t c = 0; c < n; ++c) largest = std::max(largest, std::fabs(a.at(r, c)));
    if (largest == 0.0) continue;  // an empty row fails at its pivot below
    for (std::size_t c = 0; c <= n; ++c) a.at(r, c) /= largest;
  }
  for (std::size_t j = 0; j < n; ++j) {
    std::size_t pivot = j;
    for (std::size_t b = j + 1; b < n; ++b)
      if (std::fabs(a.at(b, j)) > std::fabs(a.at(pivot, j))) pivot = b;
    if (std::fabs(a.at(pivot, j)) < kSmallestPivot) {
      reporter.report(Severity::Error, {"Zero pivot element, row ", formatInt(long(j))});
      return false;
    }
    if (pivot != j)
      for (std::size_t c = j; c <= n; ++c) std::swap(a.at(j, c), a.at(pivot, c));
    const double reciprocal = 1.0 / a.at(j, j);
    a.at(j, j) = reciprocal;
    for (std::size_t k = j + 1; k < n; ++k) {
      if (a.at(k, j) == 0.0) continue;
      const double g = a.at(k, j) * reciprocal;
      for (std::size_t c = j + 1; c <= n; ++c) a.at(k, c) -= g * a.at(j, c);
    }
  }
  // Back substitution runs from the last row and multiplies by the stored reciprocal instead of
  // dividing.
  for (std::size_t i = n; i-- > 0;) {
    double sum = a.at(i, n);
    for (std::size_t k = i + 1; k < n; ++k) sum -= a.at(i, k) * a.at(k, n);
    a.at(i, n) = sum * a.at(i, i);
  }
  return true;
}

// Least-squares polynomial through the first min(x, y) points, with coefficients lowest power
// first; fewer than degree + 1 points return nothing. For example, degree 1 through (0, 1) and (1,
// 3) gives normal rows [2 1 | 4] and [1 1 | 3], and the coefficients 1 and 2.
std::optional<std::vector<double>> fitPolynomial(ErrorReporter& reporter, std::span<const double> x,
                                                 std::span<const double> y, int degree) {
  const std::size_t count = std::min(x.size(), y.size());
  if (degree < 0 || count < static_cast<std::size_t>(degree) + 1) return std::nullopt;
  const std::size_t terms = static_cast<std::size_t>(degree) + 1;
  // Powers of each x, each one multiplication from the last.
  std::vector<double> powers(count * terms);
  for (std::size_t k = 0; k < count; ++k) {
    double p = 1.0;
    for (std::size_t i = 0; i < terms; ++i) {
      powers[k * terms + i] = p;
      p *= x[k];
    }
  }
  AugmentedMatrix normal(terms);
  for (std::size_t i = 0; i < terms; ++i) {
    for (std::size_t j = 0; j < terms; ++j) {
      double sum = 0.0;
      // Entry (i, j) is the sum of x^(i+j) over the points.
      for (std::size_t k = 0; k < count; ++k) sum += powers[k * terms + i] * powers[k * terms + j];
      normal.at(i, j) = sum;
    }
    double rhs = 0.0;
    for (std::size_t k = 0; k < count; ++k) rhs += y[k] * powers[k * terms + i];
    normal.at(i, terms) = rhs;
  }
  if (!solveLinearSystem(reporter, normal)) return std::nullopt;
  std::vector<double> coefficients(terms);
  for (std::size_t i = 0; i < terms; ++i) coefficients[i] = normal.solution(i);
  return coefficients;
}

double evaluatePolynomial(double x, std::span<const double> coefficients) {
  double value = 0.0;
  // Horner's rule from the highest power; an empty span gives 0.
  for (std::size_t i = coefficients.size(); i-- > 0;) value = value * x + coefficients[i];
  return value;
}

std::optional<double> polynomialRoot(std::span<const double> coefficients, double start,
                                     double stepTolerance, double valueTolerance) {
  double x = start;
  // A polynomial without a real root, or a start on a flat spot, would never settle: the
  // iteration is bounded and fails instead.
  for (int step = 0; step < kNewtonSteps; ++step) {
    double p = 0.0, dp = 0.0;
    // One Horner pass gives both the value and, built from the running value before each update,
    // the derivative.
    for (std::size_t i = coefficients.size(); i-- > 0;) {
      dp = dp * x + p;
      p = p * x + coefficients[i];
    }
    if (dp == 0.0 || !std::isfinite(p) || !std::isfinite(dp)) return std::nullopt;
    const double delta = p / dp;
    x -= delta;
    // Both tests must pass, and p is the value before this step.
    if (std::fabs(delta) <= stepTolerance && std::fabs(p) <= valueTolerance) return x;
  }
  return std::nullopt;
}

// Thomas elimination without pivoting: a lies below the diagonal (a[0] unused), b on it, c above
// it (c[n-1] unused), and d is the right side. a, b and c are read at d's indices, so each needs
// d.size() entries. A zero pivot returns nothing.
std::optional<std::vector<double>> solveTridiagonal(std::span<const double> a,
                                                    std::span<const double> b,
                                                    std::span<const double> c,
                                                    std::span<const double> d) {
  const std::size_t n = d.size();
  if (n == 0) return std::vector<double>{};
  std::vector<double> inverse(n), rhs(n), x(n);
  if (b[0] == 0.0) return std::nullopt;
  inverse[0] = 1.0 / b[0];
  rhs[0] = d[0];
  for (std::size_t i = 1; i < n; ++i) {
    const double factor = a[i] * inverse[i - 1];
    const double diagonal = b[i] - factor * c[i - 1];
    if (diagonal == 0.0) return std::nullopt;
    inverse[i] = 1.0 / diagonal;
    rhs[i] = d[i] - factor * rhs[i - 1];
  }
  x[n - 1] = rhs[n - 1] * inverse[n - 1];
  for (std::size_t i = n - 1; i-- > 0;) x[i] = (rhs[i] - c[i] * x[i + 1]) * inverse[i];
  return x;
}

// The table's x must rise strictly; a repeated or backward x shows a message and fails. With two
// or three points every segment is its chord. With more, the first and last segments stay straight
// chords and the inner segments are cubics whose point slopes solve a tridiagonal system. The last
// point's slope stays 0.
bool fitCubicSpline(ErrorReporter& reporter, SplineTable& t) {
  const std::size_t n = t.size();
  if (n < 2) return false;
  std::vector<double> dx(n - 1), s(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    dx[i] = t[i + 1].x - t[i].x;
    if (dx[i] <= 0.0) {
      reporter.showMessage(
          2, {dx[i] == 0.0 ? "Multiple data points  at x = " : "Data points out of order at x = ",
              formatFloat(static_cast<float>(t[i + 1].x), 4)});
      return false;
    }
    s[i] = (t[i + 1].y - t[i].y) / dx[i];
  }
  for (SplineRow& row : t) row.slope = row.c2 = row.c3 = 0.0;
  if (n < 4) {
    // Too few points for an inner segment: straight chords.
    for (std::size_t i = 0; i + 1 < n; ++i) t[i].slope = s[i];
    return true;
  }
  // The slopes m1..m(n-2) at the inner points: the ends take the chords beside them, the
  // points between keep the second derivative continuous.
  const std::size_t unknowns = n - 2;
  std::vector<double> a(unknowns, 0.0), b(unknowns, 1.0), c(unknowns, 0.0), d(unknowns, 0.0);
  d[0] = s[0];
  d[unknowns - 1] = s[n - 2];
  // With four points there are no middle rows: m1 = s0, m2 = s2, and segment 1 is the cubic
  // between those two slopes.
  for (std::size_t k = 2; k + 1 < n - 1; ++k) {
    const std::size_t row = k - 1;
    a[row] = dx[k];
    b[row] = 2.0 * (dx[k - 1] + dx[k]);
    c[row] = dx[k - 1];
    d[row] = 3.0 * (dx[k] * s[k - 1] + dx[k - 1] * s[k]);
  }
  const std::optional<std::vector<double>> m = solveTridiagonal(a, b, c, d);
  if (!m) return false;
  for (std::size_t k = 1; k <= unknowns; ++k) t[k].slope = (*m)[k - 1];
  // The first segment then runs at the chord slope s0 and meets segment 1 with the same slope.
  t[0].slope = t[1].slope;
  for (std::size_t i = 1; i + 2 < n; ++i) {
    const double mi = t[i].slope, next = t[i + 1].slope;
    // Hermite form on the segment, with end slopes mi and next and the chord slope s[i] between
    // them.
    t[i].c2 = (3.0 * s[i] - 2.0 * mi - next) / dx[i];
    t[i].c3 = (mi - 2.0 * s[i] + next) / (dx[i] * dx[i]);
  }
  return true;
}

// Returns the value, slope and second derivative at x. hint holds the last segment used and the
// search walks from there. An x outside the table extends the first or last segment's polynomial.
SplineValue evaluateSpline(const SplineTable& t, double x, std::size_t& hint) {
  const std::size_t n = t.size();
  if (n == 0) return {};
  if (n == 1) return {t[0].y, 0.0, 0.0};
  const std::size_t last = n - 2;  // the last segment
  std::size_t i = std::min(hint, last);
  while (i > 0 && x < t[i].x) --i;
  while (i < last && x >= t[i + 1].x) ++i;
  hint = i;
  const SplineRow& r = t[i];
  const double dt = x - r.x;
  return {r.y + dt * (r.slope + dt * (r.c2 + dt * r.c3)),
          r.slope + dt * (2.0 * r.c2 + 3.0 * r.c3 * dt), 2.0 * r.c2 + 6.0 * r.c3 * dt};
}

bool SplineFindings::any() const {
  for (bool f : flagged)
    if (f) return true;
  return false;
}

// Flow curves must rise, so a constant segment, a start slope at or below zero, or a cubic's
// zero-slope point inside a segment is flagged. Otherwise values must stay between 0 and 1 at
// segment starts, at inner zero-slope points and at the end, both ends must be flat, and a falling
// curve may not rise. Each segment keeps only its last message.
SplineFindings checkSpline(ErrorReporter& reporter, std::string_view label, const SplineTable& t,
                           SplineCheck mode) {
  SplineFindings out;
  reporter.logText(cformat("CSFchk: %.*s\n", static_cast<int>(label.size()), label.data()));
  const std::size_t n = t.size();
  if (n < 2) return out;
  const std::size_t segments = n - 1;
  out.flagged.assign(segments, false);
  out.messages.assign(segments, {});
  const bool flow = mode == SplineCheck::Flow;
  const bool falling = mode == SplineCheck::FallingEfficiency;
  auto find = [&](std::size_t i, const char* message, double x) {
    reporter.logText(cformat("     %s at x = %g, segment %d\n", message, x, static_cast<int>(i)));
    out.flagged[i] = true;
    out.messages[i] = message;
  };
  auto range = [&](std::size_t i, double x, double y) {
    if (y > 1.0) find(i, "y > 1", x);
    if (y < 0.0) find(i, "y < 0", x);
  };
  // An inner point where the slope is zero: logged, and its value range-checked.
  auto turning = [&](std::size_t i, double x0, double dx, double dt) {
    // Only points inside the segment, kept off its ends by a small margin, are checked.
    if (!(dt > 1e-5 * dx && dt < 0.99999 * dx)) return;
    const SplineRow& r = t[i];
    const double y = r.y + dt * (r.slope + dt * (r.c2 + dt * r.c3));
    reporter.logText(cformat("    y' = 0 at x = %12.4e, y = %12.4e\n", x0 + dt, y));
    range(i, x0 + dt, y);
  };
  for (std::size_t i = 0; i < segments; ++i) {
    const SplineRow& r = t[i];
    const double x0 = r.x, dx = t[i + 1].x - r.x, y = r.y, slope = r.slope;
    const bool constant = slope == 0.0 && r.c2 == 0.0 && r.c3 == 0.0;
    if (flow) {
      if (constant) {
        find(i, "y' = 0", x0);
        continue;
      }
      if (slope <= 0.0) find(i, "y' <= 0", x0);
      if (r.c3 != 0.0) {
        // This is a quarter of the discriminant of slope + 2 c2 t + 3 c3 t^2; below zero the slope
        // never vanishes.
        const double disc = r.c2 * r.c2 - 3.0 * r.c3 * slope;
        if (disc >= 0.0) {
          for (double sign : {1.0, -1.0}) {
            const double root = (sign * std::sqrt(disc) - r.c2) / (3.0 * r.c3);
            if (root >= 0.0 && root <= dx) find(i, "y' = 0", x0 + root);
            if (disc == 0.0) break;
          }
        }
      }
      continue;
    }
    range(i, x0, y);
    if (!constant) {
      if (falling) {
        // A falling curve may rise nowhere: not at the segment's start, not at its end and not
        // at the extremum of its slope between them.
        const double endSlope = i + 2 < n ? t[i + 1].slope : slope;
        const double tolerance = 1e-12 * (std::fabs(slope) + std::fabs(endSlope) + 1.0);
        if (slope > tolerance)
          find(i, "y' > 0", x0);
        else if (endSlope > tolerance)
          find(i, "y' > 0", x0 + dx);
        else if (r.c3 != 0.0) {
          // Where the second derivative 2 c2 + 6 c3 t is zero.
          const double at = -r.c2 / (3.0 * r.c3);
          if (at > 0.0 && at < dx && slope + at * (2.0 * r.c2 + 3.0 * r.c3 * at) > tolerance)
            find(i, "y' > 0", x0 + at);
        }
      }
      if (r.c3 == 0.0 && r.c2 != 0.0) {
        turning(i, x0, dx, -slope / (2.0 * r.c2));
      } else if (r.c3 != 0.0) {
        const double disc = r.c2 * r.c2 - 3.0 * r.c3 * slope;
        if (disc >= 0.0)
          for (double sign : {1.0, -1.0}) {
            turning(i, x0, dx, (sign * std::sqrt(disc) - r.c2) / (3.0 * r.c3));
            if (disc == 0.0) break;
          }
      }
    }
    // Efficiency curves are flat at both ends.
    if (i == 0 && slope != 0.0) find(i, "y' != 0", x0);
    if (i + 1 == segments) {
      const double xe = t[n - 1].x;
      std::size_t hint = i;
      const SplineValue end = evaluateSpline(t, xe, hint);
      range(i, xe, end.y);
      if (end.slope != 0.0) find(i, "y' != 0", xe);
    }
  }
  return out;
}

// Fits a least-squares cubic of pressure rise against flow from at least four points. It fails
// when the slope could reach zero (unless the fit is a straight line), or when Newton from the
// largest flow finds no zero rise. On success it returns the coefficients, that free-delivery
// flow, and c0, the rise at zero flow.
FanFitResult fitFanCurve(ErrorReporter& reporter, std::span<const double> flow,
                         std::span<const double> pressureRise) {
  if (std::min(flow.size(), pressureRise.size()) < 4) return {{}, FanFitFailure::TooFewPoints};
  std::optional<std::vector<double>> c = fitPolynomial(reporter, flow, pressureRise, 3);
  if (!c) return {{}, FanFitFailure::Solver};
  const std::vector<double>& k = *c;
  double largest = 0.0;
  for (double f : flow) largest = std::max(largest, std::fabs(f));
  // The derivative c1 + 2 c2 F + 3 c3 F^2 must have no real root. Points on a straight line fit
  // a cubic whose c2 and c3 are rounding noise; that line has no turning point at all.
  const double linear = std::fabs(k[1]);
  const bool straight = std::fabs(k[2]) * largest <= 1e-9 * linear &&
                        std::fabs(k[3]) * largest * largest <= 1e-9 * linear;
  // The derivative's discriminant 4 (c2^2 - 3 c1 c3) at or above zero means the slope has a real
  // root.
  if (!straight && k[2] * k[2] - 3.0 * k[1] * k[3] >= 0.0) {
    reporter.showMessage(2, {"The fitted curve includes points of contraflecture. Either modify "
                             "the fan curve or CANCEL."});
    return {{}, FanFitFailure::TurningPoints};
  }
  double start = flow[0];
  for (double f : flow) start = std::max(start, f);
  const std::optional<double> freeDelivery = polynomialRoot(k, start, 0.001, 0.001);
  if (!freeDelivery) {
    reporter.showMessage(2, {"The fitted fan curve has no free-delivery flow (no flow at which "
                             "the pressure rise is zero). Either modify the fan curve or CANCEL."});
    return {{}, FanFitFailure::NoFreeDelivery};
  }
  return {FanCurveFit{k, *freeDelivery, k[0]}, std::nullopt};
}

// In-place LU factoring without pivoting: below the diagonal are the unit-lower multipliers, above
// it U, and on it the reciprocal of U's diagonal. An exact zero on the diagonal fails; a value
// below float epsilon is reported and still inverted.
bool factorLU(ErrorReporter& reporter, SquareMatrix& m) {
  const std::size_t n = m.size();
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j < i; ++j) {
      if (m.at(i, j) == 0.0) continue;
      m.at(i, j) *= m.at(j, j);  // the stored reciprocal pivot
      for (std::size_t c = j + 1; c <= n; ++c) m.at(i, c) -= m.at(i, j) * m.at(j, c);
    }
    const double d = m.at(i, i);
    if (std::fabs(d) < kSmallDiagonal) {
      if (d == 0.0) {
        reporter.report(Severity::Error, {"Zero on the diagonal, row ", formatInt(long(i))});
        return false;
      }
      reporter.report(Severity::Error, {"Near zero on the diagonal, row ", formatInt(long(i))});
    }
    m.at(i, i) = 1.0 / d;
  }
  return true;
}

// Solves in place using factorLU's result: forward through the unit lower part, then backward,
// multiplying by the stored reciprocals.
void solveLU(const SquareMatrix& m, std::span<double> b) {
  const std::size_t n = m.size();
  for (std::size_t i = 2; i <= n; ++i)
    for (std::size_t j = 1; j < i; ++j) b[i - 1] -= m.at(i, j) * b[j - 1];
  for (std::size_t i = n; i >= 1; --i) {
    for (std::size_t j = i + 1; j <= n; ++j) b[i - 1] -= m.at(i, j) * b[j - 1];
    b[i - 1] *= m.at(i, i);
  }
}

// Diagonals at or below float epsilon, negative ones included, become 1e-6 before factoring.
// Column k of the inverse is multiplied by scale[k-1], or by 1 past scale's end, so the result is
// the inverse times diag(scale).
std::optional<SquareMatrix> invertScaled(ErrorReporter& reporter, SquareMatrix m,
                                         std::span<const double> scale) {
  const std::size_t n = m.size();
  for (std::size_t i = 1; i <= n; ++i)
    if (m.at(i, i) <= kSmallDiagonal) m.at(i, i) = 1e-6;
  if (!factorLU(reporter, m)) return std::nullopt;
  SquareMatrix inverse(n);
  std::vector<double> column(n);
  for (std::size_t k = 1; k <= n; ++k) {
    std::fill(column.begin(), column.end(), 0.0);
    column[k - 1] = 1.0;
    solveLU(m, column);
    const double v = k - 1 < scale.size() ? scale[k - 1] : 1.0;
    for (std::size_t i = 1; i <= n; ++i) inverse.at(i, k) = column[i - 1] * v;
  }
  return inverse;
}

}  // namespace mz

#pragma once
// The numerical methods behind the element models that are described by points: a dense linear
// solver with row scaling and partial pivoting, a polynomial least-squares fit with Horner
// evaluation and a Newton root, the cubic spline through a set of points with its evaluation
// and its shape checks, the fan curve fit, and a factorisation without pivoting with its solve
// and scaled inverse (used by the age-of-air results). All in double precision.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mz {

class ErrorReporter;

// An augmented matrix of n rows of n + 1 values (coefficients, then the right-hand side).
class AugmentedMatrix {
 public:
  explicit AugmentedMatrix(std::size_t n) : n_(n), values_(n * (n + 1), 0.0) {}
  std::size_t size() const { return n_; }
  double& at(std::size_t row, std::size_t column) { return values_[row * (n_ + 1) + column]; }
  double at(std::size_t row, std::size_t column) const { return values_[row * (n_ + 1) + column]; }
  // The solution, in the last column once solved.
  double solution(std::size_t row) const { return at(row, n_); }

 private:
  std::size_t n_;
  std::vector<double> values_;
};

// Scaled elimination with partial pivoting; the solution replaces the last column. False after
// the report "Zero pivot element, row " (severity 2) with the column, counted from 0.
bool solveLinearSystem(ErrorReporter& reporter, AugmentedMatrix& matrix);

// The least-squares polynomial c0 + c1 x + ... + cm x^m through the points, from the normal
// equations; nothing when there are fewer than m + 1 points or the solver fails.
std::optional<std::vector<double>> fitPolynomial(ErrorReporter& reporter, std::span<const double> x,
                                                 std::span<const double> y, int degree);
// Horner's rule; an empty polynomial is 0.
double evaluatePolynomial(double x, std::span<const double> coefficients);
// Newton's method from `start` until both the step and the value are within their tolerances;
// nothing when the derivative vanishes or the iteration does not settle.
std::optional<double> polynomialRoot(std::span<const double> coefficients, double start,
                                     double stepTolerance, double valueTolerance);

// The Thomas algorithm for a tridiagonal system: sub-diagonal a (a[0] unused), diagonal b,
// super-diagonal c (c[n-1] unused), right-hand side d; the solution, or nothing when a
// modified diagonal entry is zero.
std::optional<std::vector<double>> solveTridiagonal(std::span<const double> a,
                                                    std::span<const double> b,
                                                    std::span<const double> c,
                                                    std::span<const double> d);

// One row per point: x, y, the slope at the point, and the quadratic and cubic coefficients of
// the segment that starts there (y = yi + m t + c2 t^2 + c3 t^3 with t = x - xi).
struct SplineRow {
  double x = 0.0, y = 0.0, slope = 0.0, c2 = 0.0, c3 = 0.0;
};
using SplineTable = std::vector<SplineRow>;

// Fits the slopes and coefficients of the table's points (x and y filled, x increasing). The
// first and last segments are the straight chords; the inner ones are cubic Hermite segments
// whose second derivative is continuous at the inner points. False after the notice "Multiple
// data points  at x = " or "Data points out of order at x = " (a WARNING box of kind 2) for
// points that do not increase, or with fewer than two points.
bool fitCubicSpline(ErrorReporter& reporter, SplineTable& table);

struct SplineValue {
  double y = 0.0, slope = 0.0, curvature = 0.0;
};
// y, y' and y'' at x; the hint (a segment index) starts the search and is updated. Below the
// second point the first segment serves, beyond the next-to-last one the last segment.
SplineValue evaluateSpline(const SplineTable& table, double x, std::size_t& hint);

enum class SplineCheck {
  Flow = 1,               // a flow rising with its argument
  Efficiency = 2,         // values within 0 to 1, flat ends
  FallingEfficiency = 3,  // as Efficiency, and never rising
};

struct SplineFindings {
  std::vector<bool> flagged;          // one per segment
  std::vector<std::string> messages;  // the last finding of each segment, empty when none
  bool any() const;
};
// Examines every segment of a fitted table; findings go to the log under "CSFchk: <label>".
SplineFindings checkSpline(ErrorReporter& reporter, std::string_view label,
                           const SplineTable& table, SplineCheck mode);

// A fan's performance curve: the cubic through the points of flow and revised pressure rise,
// with its free-delivery flow and shut-off pressure.
struct FanCurveFit {
  std::vector<double> coefficients;  // c0..c3
  double freeDelivery = 0.0;         // the flow where the pressure rise is 0
  double shutOff = 0.0;              // the pressure rise at no flow (c0)
};
enum class FanFitFailure { TooFewPoints, Solver, TurningPoints, NoFreeDelivery };
// Fewer than 4 points, or a singular system, fail quietly; a cubic with turning points
// (c2^2 - 3 c1 c3 >= 0) fails after the notice "The fitted curve includes points of
// contraflecture. Either modify the fan curve or CANCEL.".
struct FanFitResult {
  std::optional<FanCurveFit> fit;
  std::optional<FanFitFailure> failure;
};
FanFitResult fitFanCurve(ErrorReporter& reporter, std::span<const double> flow,
                         std::span<const double> pressureRise);

// A square matrix of order n, indexed from 1 as the formulas that use it are written.
class SquareMatrix {
 public:
  explicit SquareMatrix(std::size_t n) : n_(n), values_(n * n, 0.0) {}
  std::size_t size() const { return n_; }
  double& at(std::size_t row, std::size_t column) { return values_[(row - 1) * n_ + column - 1]; }
  double at(std::size_t row, std::size_t column) const {
    return values_[(row - 1) * n_ + column - 1];
  }

 private:
  std::size_t n_;
  std::vector<double> values_;
};

// LU factorisation in place without pivoting; the diagonal keeps the reciprocal pivots. A pivot
// below 1.1920929e-7 in magnitude is an ERROR report: "Near zero on the diagonal, row " (the
// factorisation goes on) or, exactly zero, "Zero on the diagonal, row " (false; a singular
// matrix is the data's fault, so it never ends the program).
bool factorLU(ErrorReporter& reporter, SquareMatrix& matrix);
// Solves with a factorised matrix; b (entries 0..n-1) becomes the solution.
void solveLU(const SquareMatrix& factored, std::span<double> b);
// The inverse with column k scaled by scale[k]; diagonal entries not above 1.1920929e-7 are
// first set to 1e-6. Nothing when the factorisation fails.
std::optional<SquareMatrix> invertScaled(ErrorReporter& reporter, SquareMatrix matrix,
                                         std::span<const double> scale);

}  // namespace mz

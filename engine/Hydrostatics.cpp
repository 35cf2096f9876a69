#include "engine/Hydrostatics.h"

#include <Eigen/Dense>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/Network.h"
#include "model/DataElements.h"

namespace mz {

double airDensity(double P, double T) {
  return P / (kGasConstantAir * T);
}

double columnChange(const Node& node, double z, double g, double Pb, bool isothermal) {
  if (!isothermal) return -node.rho * g * (z - node.z);
  return (Pb + node.P) * std::expm1(-g * (z - node.z) / (kGasConstantAir * node.T));
}

double stackDifference(const Node& first, const Node& second, double z, double g) {
  return -first.rho * g * (z - first.z) + second.rho * g * (z - second.z);
}

double stackDifference(const Node& first, const Node& second, double z, double g, double Pb,
                       bool isothermal) {
  if (!isothermal) return stackDifference(first, second, z, g);
  return columnChange(first, z, g, Pb, true) - columnChange(second, z, g, Pb, true);
}

namespace {

double wrapAngle(double theta) {
  double t = std::fmod(theta, 360.0);
  if (t < 0.0) t += 360.0;
  return t;
}

// The profile's points from 0 to 360 degrees, closed at 360 with the first coefficient.
void pointsOf(const WindProfile& profile, std::vector<double>& x, std::vector<double>& y) {
  const int count = std::min<int>(profile.npts, static_cast<int>(kWindPoints));
  for (int i = 0; i < count; ++i) {
    x.push_back(profile.azimuths[static_cast<std::size_t>(i)]);
    y.push_back(profile.coefficients[static_cast<std::size_t>(i)]);
  }
  if (!x.empty() && x.back() < 360.0) {
    x.push_back(360.0);
    y.push_back(y.front());
  }
}

// Periodic cubic spline through the points: second derivatives M_1..M_n with M_0 = M_n.
std::optional<std::vector<double>> splineFit(const std::vector<double>& x,
                                             const std::vector<double>& y) {
  const int n = static_cast<int>(x.size()) - 1;
  if (n < 2 || y.front() != y.back()) return std::nullopt;
  std::vector<double> h(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    h[std::size_t(i)] = x[std::size_t(i + 1)] - x[std::size_t(i)];
    if (!(h[std::size_t(i)] > 0.0)) return std::nullopt;
  }
  Eigen::MatrixXd A = Eigen::MatrixXd::Zero(n, n);
  Eigen::VectorXd b(n);
  auto H = [&](int i) { return h[std::size_t((i + n) % n)]; };
  auto Y = [&](int i) { return y[std::size_t(((i % n) + n) % n)]; };
  for (int i = 1; i <= n; ++i) {  // row i - 1 holds M_i; M_0 is M_n
    const int r = i - 1;
    A(r, (i - 2 + n) % n) += H(i - 1);
    A(r, r) += 2.0 * (H(i - 1) + H(i));
    A(r, i % n) += H(i);
    b(r) = 6.0 * ((Y(i + 1) - Y(i)) / H(i) - (Y(i) - Y(i - 1)) / H(i - 1));
  }
  const Eigen::VectorXd M = A.fullPivLu().solve(b);
  if (!M.allFinite()) return std::nullopt;
  // Stored as M_0 .. M_n.
  std::vector<double> out(std::size_t(n) + 1);
  for (int i = 0; i <= n; ++i) out[std::size_t(i)] = M((i - 1 + n) % n);
  return out;
}

}  // namespace

std::optional<WindCurve> WindCurve::fit(const WindProfile& profile) {
  WindCurve c;
  c.name_ = profile.name;
  c.type_ = profile.type;
  pointsOf(profile, c.x_, c.y_);
  if (c.x_.empty()) return std::nullopt;
  switch (c.type_) {
    case WindFit::CubicSpline: {
      std::optional<std::vector<double>> M = splineFit(c.x_, c.y_);
      if (!M) return std::nullopt;
      c.M_ = std::move(*M);
      break;
    }
    case WindFit::Trigonometric: {
      double at[5];
      const double angles[5] = {0.0, 90.0, 180.0, 270.0, 360.0};
      for (int k = 0; k < 5; ++k) {
        bool found = false;
        for (std::size_t i = 0; i < c.x_.size() && !found; ++i)
          if (std::fabs(c.x_[i] - angles[k]) <= 0.01) {
            at[k] = c.y_[i];
            found = true;
          }
        if (!found) return std::nullopt;
      }
      c.k_[0] = at[0] + at[2];
      c.k_[1] = at[0] - at[2];
      c.k_[2] = at[1] + at[3];
      c.k_[3] = at[1] - at[3];
      break;
    }
    case WindFit::Linear:
      break;
  }
  return c;
}

double WindCurve::at(double theta) const {
  const double t = wrapAngle(theta);
  switch (type_) {
    case WindFit::CubicSpline: {
      const std::size_t n = x_.size() - 1;
      std::size_t seg = n - 1;
      for (std::size_t i = 0; i < n; ++i)
        if (t <= x_[i + 1]) {
          seg = i;
          break;
        }
      const double h = x_[seg + 1] - x_[seg], u = t - x_[seg];
      const double yi = y_[seg], yj = y_[seg + 1];
      const double bi = (yj - yi) / h - h * (2.0 * M_[seg] + M_[seg + 1]) / 6.0;
      const double ci = M_[seg] / 2.0;
      const double di = (M_[seg + 1] - M_[seg]) / (6.0 * h);
      return yi + u * (bi + u * (ci + u * di));
    }
    case WindFit::Trigonometric: {
      const double rad = t * std::numbers::pi / 180.0;
      const double cs = std::cos(rad), sn = std::sin(rad);
      const double ac = std::fabs(cs);
      const double signCos = cs > 0.0 ? 1.0 : cs < 0.0 ? -1.0 : 0.0;
      return 0.5 * (k_[0] * std::sqrt(ac) + k_[1] * signCos * std::pow(ac, 0.75) +
                    k_[2] * std::pow(sn, 4) + k_[3] * sn);
    }
    case WindFit::Linear:
      break;
  }
  if (x_.size() < 2) return y_.front();
  for (std::size_t i = 0; i + 1 < x_.size(); ++i)
    if (t <= x_[i + 1] && x_[i + 1] > x_[i])
      return y_[i] + (y_[i + 1] - y_[i]) * (t - x_[i]) / (x_[i + 1] - x_[i]);
  return y_.back();
}

std::optional<double> pressureCoefficient(const WindProfile& profile, double theta) {
  const std::optional<WindCurve> curve = WindCurve::fit(profile);
  if (!curve) return std::nullopt;
  return curve->at(theta);
}

double windPressure(const WindCurve& curve, double modifier, double azimuth, double rhoAmbient,
                    double speed, double direction) {
  return modifier * 0.5 * rhoAmbient * speed * speed * curve.at(direction - azimuth);
}

}  // namespace mz

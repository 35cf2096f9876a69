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

struct Points {
  std::vector<double> x, y;
};

// The profile's points from 0 to 360 degrees, closed at 360 with the first coefficient.
Points pointsOf(const WindProfile& profile) {
  Points p;
  const int count = std::min<int>(profile.npts, static_cast<int>(kWindPoints));
  for (int i = 0; i < count; ++i) {
    p.x.push_back(profile.azimuths[static_cast<std::size_t>(i)]);
    p.y.push_back(profile.coefficients[static_cast<std::size_t>(i)]);
  }
  if (!p.x.empty() && p.x.back() < 360.0) {
    p.x.push_back(360.0);
    p.y.push_back(p.y.front());
  }
  return p;
}

std::optional<double> linear(const Points& p, double t) {
  if (p.x.size() < 2) return p.x.empty() ? std::nullopt : std::optional<double>(p.y.front());
  for (std::size_t i = 0; i + 1 < p.x.size(); ++i)
    if (t <= p.x[i + 1] && p.x[i + 1] > p.x[i])
      return p.y[i] + (p.y[i + 1] - p.y[i]) * (t - p.x[i]) / (p.x[i + 1] - p.x[i]);
  return p.y.back();
}

// Periodic cubic spline through the points: second derivatives M_1..M_n with M_0 = M_n.
std::optional<double> spline(const Points& p, double t) {
  const int n = static_cast<int>(p.x.size()) - 1;
  if (n < 2 || p.y.front() != p.y.back()) return std::nullopt;
  std::vector<double> h(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    h[std::size_t(i)] = p.x[std::size_t(i + 1)] - p.x[std::size_t(i)];
    if (!(h[std::size_t(i)] > 0.0)) return std::nullopt;
  }
  Eigen::MatrixXd A = Eigen::MatrixXd::Zero(n, n);
  Eigen::VectorXd b(n);
  auto H = [&](int i) { return h[std::size_t((i + n) % n)]; };
  auto Y = [&](int i) { return p.y[std::size_t(((i % n) + n) % n)]; };
  for (int i = 1; i <= n; ++i) {  // row i - 1 holds M_i; M_0 is M_n
    const int r = i - 1;
    A(r, (i - 2 + n) % n) += H(i - 1);
    A(r, r) += 2.0 * (H(i - 1) + H(i));
    A(r, i % n) += H(i);
    b(r) = 6.0 * ((Y(i + 1) - Y(i)) / H(i) - (Y(i) - Y(i - 1)) / H(i - 1));
  }
  const Eigen::VectorXd M = A.fullPivLu().solve(b);
  auto Mi = [&](int i) { return M((i - 1 + n) % n); };
  int seg = n - 1;
  for (int i = 0; i < n; ++i)
    if (t <= p.x[std::size_t(i + 1)]) {
      seg = i;
      break;
    }
  const double hi = H(seg), u = t - p.x[std::size_t(seg)];
  const double yi = p.y[std::size_t(seg)], yj = p.y[std::size_t(seg + 1)];
  const double bi = (yj - yi) / hi - hi * (2.0 * Mi(seg) + Mi(seg + 1)) / 6.0;
  const double ci = Mi(seg) / 2.0;
  const double di = (Mi(seg + 1) - Mi(seg)) / (6.0 * hi);
  return yi + u * (bi + u * (ci + u * di));
}

std::optional<double> trigonometric(const Points& p, double t) {
  double c[5];
  const double at[5] = {0.0, 90.0, 180.0, 270.0, 360.0};
  for (int k = 0; k < 5; ++k) {
    bool found = false;
    for (std::size_t i = 0; i < p.x.size() && !found; ++i)
      if (std::fabs(p.x[i] - at[k]) <= 0.01) {
        c[k] = p.y[i];
        found = true;
      }
    if (!found) return std::nullopt;
  }
  const double k1 = c[0] + c[2], k2 = c[0] - c[2], k3 = c[1] + c[3], k4 = c[1] - c[3];
  const double rad = t * std::numbers::pi / 180.0;
  const double cs = std::cos(rad), sn = std::sin(rad);
  const double ac = std::fabs(cs);
  const double signCos = cs > 0.0 ? 1.0 : cs < 0.0 ? -1.0 : 0.0;
  return 0.5 *
         (k1 * std::sqrt(ac) + k2 * signCos * std::pow(ac, 0.75) + k3 * std::pow(sn, 4) + k4 * sn);
}

}  // namespace

std::optional<double> pressureCoefficient(const WindProfile& profile, double theta) {
  const Points p = pointsOf(profile);
  const double t = wrapAngle(theta);
  switch (profile.type) {
    case WindFit::CubicSpline:
      return spline(p, t);
    case WindFit::Trigonometric:
      return trigonometric(p, t);
    case WindFit::Linear:
      break;
  }
  return linear(p, t);
}

std::optional<double> windPressure(const WindProfile& profile, double modifier, double azimuth,
                                   double rhoAmbient, double speed, double direction) {
  const std::optional<double> cp = pressureCoefficient(profile, direction - azimuth);
  if (!cp) return std::nullopt;
  return modifier * 0.5 * rhoAmbient * speed * speed * *cp;
}

}  // namespace mz

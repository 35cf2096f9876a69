#include "elements/models/flow/DuctFlow.h"

#include <algorithm>
#include <cmath>

#include "physics/FlowPhysics.h"

namespace mz {

namespace {

constexpr double kLog = 0.868589;  // 2 / ln 10

// Colebrook: x = 1/sqrt(f) solves x = -0.868589 ln(r/3.7 + 2.51 x / Re). Newton to full
// precision; x and dx/dRe.
struct Colebrook {
  double x = 0.0, dxdRe = 0.0;
};
Colebrook colebrook(double r, double Re) {
  double x = -kLog * std::log(r / 3.7 + 2.51 * 7.0 / Re);  // a start near the root
  if (!(x > 0.0)) x = 8.0;
  const double k = 2.51 / Re;
  for (int step = 0; step < 60; ++step) {
    const double o = k * x + r / 3.7;
    const double delta = (kLog * std::log(o) + x) / (kLog * k / o + 1.0);
    x -= delta;
    if (std::fabs(delta) <= 1e-15 * std::fabs(x)) break;
  }
  const double o = k * x + r / 3.7;
  return {x, kLog * 2.51 * x / (Re * Re * o + kLog * 2.51 * Re)};
}

}  // namespace

Friction frictionFactor(double r, double Re) {
  if (Re <= 2300.0) return {64.0 / Re, -64.0 / (Re * Re)};
  double ft = 0.0, dft = 0.0;
  if (r > 1e-7) {
    const Colebrook c = colebrook(r, Re);
    ft = 1.0 / (c.x * c.x);
    dft = -2.0 * c.dxdRe / (c.x * c.x * c.x);
  } else if (Re < 100000.0) {
    ft = 0.3164 / std::pow(Re, 0.25);
    dft = -0.25 * ft / Re;
  } else {
    ft = 0.221 / std::pow(Re, 0.237) + 0.0032;
    dft = -0.237 * 0.221 * std::pow(Re, -1.237);
  }
  if (Re >= 3500.0) return {ft, dft};
  const double f = ((3500.0 - Re) * (64.0 / Re) + ft * (Re - 2300.0)) / 1200.0;
  return {f, (-224000.0 / (Re * Re) + ft + (Re - 2300.0) * dft) / 1200.0};
}

FlowValue darcyPressureDrop(const DarcyColebrook& d, double F, double rho) {
  const double m = std::fabs(F);
  const double Re = m * d.D / (d.A * kAirViscosity);
  const double q = 2.0 * rho * d.A * d.A;
  if (m == 0.0) return {0.0, 32.0 * kAirViscosity * d.L / (rho * d.A * d.D * d.D)};
  const Friction fr = frictionFactor(d.r, Re);
  const double loss = fr.f * d.L / d.D + d.sumK;
  const double dP = loss * m * m / q;
  const double slope = (2.0 * loss * m + (d.L / d.D) * m * Re * fr.dfdRe) / q;
  return {F < 0.0 ? -dP : dP, slope};
}

FlowValue darcyFlow(const DarcyColebrook& d, double dP, double rho) {
  const double m = std::fabs(dP);
  const double sign = dP < 0.0 ? -1.0 : 1.0;
  // Laminar friction: dP = a F + b F^2 in closed form.
  const double a = 32.0 * kAirViscosity * d.L / (rho * d.A * d.D * d.D);
  const double b = d.sumK / (2.0 * rho * d.A * d.A);
  double F = m == 0.0 ? 0.0 : 2.0 * m / (a + std::sqrt(a * a + 4.0 * b * m));
  double slope = 1.0 / (a + 2.0 * b * F);  // dF/dP
  if (F * d.D / (d.A * kAirViscosity) > 2300.0) {
    // The friction factor only grows past Re 2300, so the laminar flow bounds the flow from
    // above: Newton inside [0, F], bisecting where a step leaves the bracket.
    double lo = 0.0, hi = F;
    F = 0.5 * hi;
    FlowValue at{};
    for (int step = 0; step < 200; ++step) {
      at = darcyPressureDrop(d, F, rho);
      const double excess = at.F - m;
      (excess > 0.0 ? hi : lo) = F;
      double next = F - excess / at.dFdP;
      if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
      if (std::fabs(next - F) <= 1e-15 * F) {
        F = next;
        break;
      }
      F = next;
    }
    slope = 1.0 / darcyPressureDrop(d, F, rho).dFdP;
  }
  const double conductance = d.laminar * rho / kAirViscosity;
  if (m == 0.0) return {0.0, std::min(conductance, slope)};
  if (conductance * m < F) return {sign * conductance * m, conductance};
  return {sign * F, slope};
}

double darcyLaminarCoefficient(const DarcyColebrook& d) {
  const double Ft = d.A * 30.0 * kAirViscosity / d.D;
  // A segment without length and losses would give an infinite coefficient.
  const double dPt = std::max(
      ((64.0 / 30.0) * d.L / d.D + d.sumK) * Ft * Ft / (2.0 * kAirDensity * d.A * d.A), 1e-10);
  return Ft * kAirViscosity / (dPt * kAirDensity);
}

}  // namespace mz

#include "elements/models/flow/FanFlow.h"

#include <algorithm>
#include <cmath>

#include "physics/Linear.h"

namespace mz {

namespace {

double rise(const FanCurve& fan, double x) {
  return evaluatePolynomial(x, fan.c);
}

double slope(const FanCurve& fan, double x) {
  return fan.c[1] + x * (2.0 * fan.c[2] + x * 3.0 * fan.c[3]);
}

// The flow where the falling cubic equals target, between no flow and free delivery: Newton
// steps kept inside the shrinking bracket, bisection where a step leaves it.
double solveOnCurve(const FanCurve& fan, double target) {
  double lo = 0.0, hi = fan.freeFlow;
  const double span = rise(fan, lo) - rise(fan, hi);
  double x = span > 0.0 ? hi * (rise(fan, lo) - target) / span : 0.5 * hi;
  for (int i = 0; i < 200; ++i) {
    const double f = rise(fan, x) - target;
    if (f == 0.0) return x;
    if (f > 0.0)
      lo = x;
    else
      hi = x;
    const double d = slope(fan, x);
    double next = d < 0.0 ? x - f / d : 0.5 * (lo + hi);
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (std::fabs(next - x) <= 1e-15 * fan.freeFlow) return next;
    x = next;
  }
  return x;
}

}  // namespace

std::optional<FanCurve> makeFanCurve(const FanData& data) {
  FanCurve fan;
  for (std::size_t i = 0; i < 4; ++i) fan.c[i] = data.c[i];
  fan.rhoref = data.rhoref > 0.0f ? double(data.rhoref) : kAirDensity;
  fan.cutoff = std::clamp(double(data.cutoff), 0.001, 0.95);
  fan.offOrifice = {data.C, data.n, data.laminar, FlowForm::DensityRoot};
  const double scale = std::max(1.0, std::fabs(fan.c[0]));
  const std::optional<double> root = polynomialRoot(
      fan.c, data.freeFlow > 0.0f ? double(data.freeFlow) : 1.0, 1e-13, 1e-10 * scale);
  if (!root || !(*root > 0.0) || !(fan.c[0] > 0.0)) return std::nullopt;
  fan.freeFlow = *root;
  // p' is a quadratic: it stays negative on [0, Ffd] when it is negative at both ends and at its
  // vertex, if that lies inside.
  if (!(slope(fan, 0.0) < 0.0) || !(slope(fan, fan.freeFlow) < 0.0)) return std::nullopt;
  if (fan.c[3] != 0.0) {
    const double vertex = -fan.c[2] / (3.0 * fan.c[3]);
    if (vertex > 0.0 && vertex < fan.freeFlow && !(slope(fan, vertex) < 0.0)) return std::nullopt;
  }
  return fan;
}

FlowValue fanFlow(const FanCurve& fan, double dP, double rho, double speed) {
  if (speed < std::max(fan.cutoff, 0.001)) return powerLawFlow(fan.offOrifice, dP, rho);
  const double pressureRise = -dP;
  const double scale = speed * speed * rho / fan.rhoref;
  const double shutOff = fan.c[0] * scale;
  if (pressureRise > shutOff) {
    // F = -PL(-dP - shutOff): zero at shut-off, rising with dP.
    const FlowValue back = powerLawFlow(fan.offOrifice, pressureRise - shutOff, rho);
    return {-back.F, back.dFdP};
  }
  const double target = pressureRise / scale;
  const double atFree = rise(fan, fan.freeFlow);
  double x = 0.0, d = 0.0;
  if (target < atFree) {
    d = slope(fan, fan.freeFlow);
    x = fan.freeFlow + (target - atFree) / d;
  } else {
    x = solveOnCurve(fan, target);
    d = slope(fan, x);
  }
  return {x * rho * speed / fan.rhoref, -1.0 / (speed * d)};
}

}  // namespace mz

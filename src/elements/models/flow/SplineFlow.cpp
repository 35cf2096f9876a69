/*
 * Builds a checked cubic spline from stored points and evaluates it as a mass flow. The flow is
 * read directly against dP or found by inverting a pressure-of-flow curve; the volume kinds
 * multiply both the flow and the slope by rho.
 */
#include "elements/models/flow/SplineFlow.h"

#include <algorithm>
#include <cmath>

namespace mz {

std::optional<SplineModel> makeSplineModel(ErrorReporter& reporter, std::string_view label,
                                           const SplineData& data, SplineKind kind) {
  SplineModel model{kind, {}};
  // Extra points in the longer of the x and y lists are dropped.
  const std::size_t n = std::min(data.x.size(), data.y.size());
  for (std::size_t i = 0; i < n; ++i) model.table.push_back({data.x[i], data.y[i]});
  if (!fitCubicSpline(reporter, model.table)) return std::nullopt;
  if (checkSpline(reporter, label, model.table, SplineCheck::Flow).any()) return std::nullopt;
  return model;
}

namespace {

// The x where the rising spline reaches y, and the slope there.
SplineValue invert(const SplineTable& t, double y, double& x) {
  std::size_t hint = 0;
  const std::size_t last = t.size() - 1;
  // Beyond the ends the straight end segments invert directly.
  if (y <= t[0].y) {
    const SplineValue v = evaluateSpline(t, t[0].x, hint);
    x = t[0].x + (y - t[0].y) / v.slope;
    return v;
  }
  if (y >= t[last].y) {
    hint = last;
    const SplineValue v = evaluateSpline(t, t[last].x, hint);
    x = t[last].x + (y - t[last].y) / v.slope;
    return v;
  }
  // The search by y requires the y values to rise along the table; i is the segment whose end
  // values bracket y.
  const auto above = std::upper_bound(t.begin(), t.end(), y,
                                      [](double value, const SplineRow& r) { return value < r.y; });
  const std::size_t i = static_cast<std::size_t>(above - t.begin()) - 1;
  double lo = t[i].x, hi = t[i + 1].x;
  // The start is the straight interpolation across the segment: points (0, 0) and (10, 20) with y
  // = 5 start at x = 2.5.
  x = lo + (hi - lo) * (y - t[i].y) / (t[i + 1].y - t[i].y);
  hint = i;
  SplineValue v = evaluateSpline(t, x, hint);
  for (int step = 0; step < 100; ++step) {
    const double f = v.y - y;
    if (f == 0.0) break;
    if (f < 0.0)
      lo = x;
    else
      hi = x;
    double next = v.slope > 0.0 ? x - f / v.slope : 0.5 * (lo + hi);
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    // x and v are updated before the settled test, so the returned slope belongs to the final x.
    const bool settled = std::fabs(next - x) <= 1e-14 * std::max(1.0, std::fabs(x));
    x = next;
    v = evaluateSpline(t, x, hint);
    if (settled) break;
  }
  return v;
}

}  // namespace

FlowValue splineFlow(const SplineModel& model, double dP, double rho) {
  const SplineTable& t = model.table;
  std::size_t hint = 0;
  switch (model.kind) {
    case SplineKind::FlowOfPressure: {
      const SplineValue v = evaluateSpline(t, dP, hint);
      return {v.y, v.slope};
    }
    case SplineKind::VolumeOfPressure: {
      const SplineValue v = evaluateSpline(t, dP, hint);
      return {rho * v.y, rho * v.slope};
    }
    case SplineKind::PressureOfFlow: {
      double x = 0.0;
      const SplineValue v = invert(t, dP, x);
      // The flow's derivative against dP is the reciprocal of the curve's slope dP/dF at that
      // flow.
      return {x, 1.0 / v.slope};
    }
    case SplineKind::PressureOfVolume: {
      double x = 0.0;
      const SplineValue v = invert(t, dP, x);
      return {rho * x, rho / v.slope};
    }
  }
  return {};
}

}  // namespace mz

#include "engine/RisingRoot.h"

#include <algorithm>
#include <cmath>

namespace mz {

RootResult risingRoot(const std::function<std::optional<double>(double)>& h, double start,
                      double tolerance, int limit) {
  struct Point {
    double x = 0.0, h = 0.0;
  };
  RootResult out;
  auto take = [&](double x) -> std::optional<Point> {
    ++out.evaluations;
    out.x = x;
    const std::optional<double> v = h(x);
    if (!v) return std::nullopt;
    return Point{x, *v};
  };
  std::optional<Point> below, above;
  auto keep = [&](Point p) {
    if (p.h < 0.0) below = p;
    if (p.h > 0.0) above = p;
  };
  std::optional<Point> p0 = take(start);
  if (!p0) return out;
  if (std::fabs(p0->h) <= tolerance) {
    out.end = RootEnd::Found;
    return out;
  }
  keep(*p0);
  std::optional<Point> p1 = take(1.1 * start);
  if (!p1) return out;
  keep(*p1);
  int side = 0;  // the end of the bracket the last value replaced: -1 below, +1 above
  while (!(std::fabs(p1->h) <= tolerance)) {
    if (out.evaluations >= limit || !std::isfinite(p1->h)) {
      out.end = RootEnd::NotConverged;
      return out;
    }
    double x = 0.0;
    if (below && above) {
      x = (below->x * above->h - above->x * below->h) / (above->h - below->h);
    } else {
      // Outside a bracket the secant; where it does not rise, a doubling or halving towards the
      // root.
      const double slope = (p1->h - p0->h) / (p1->x - p0->x);
      x = slope > 0.0 ? p1->x - p1->h / slope : (p1->h > 0.0 ? 0.5 : 2.0) * p1->x;
      if (!(x > 0.0)) x = 0.5 * std::min(p0->x, p1->x);
    }
    const std::optional<Point> next = take(x);
    if (!next) return out;
    p0 = p1;
    p1 = next;
    if (below && above) {
      // The end kept twice in a row has its value halved, so that the next point falls on its
      // side of the root.
      if (p1->h < 0.0) {
        if (side < 0) above->h *= 0.5;
        side = -1;
      } else if (p1->h > 0.0) {
        if (side > 0) below->h *= 0.5;
        side = 1;
      }
    }
    keep(*p1);
  }
  out.end = RootEnd::Found;
  return out;
}

}  // namespace mz

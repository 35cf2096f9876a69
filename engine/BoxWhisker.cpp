/*
 * Sorts a day's values in place, then reads the minimum, maximum and the three quartiles off the
 * sorted order; the mean is the plain sum divided by the count.
 */
#include "engine/BoxWhisker.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace mz {

namespace {

double quantile(const std::vector<double>& sorted, double p) {
  // With 5 values p 0.25 gives at 1, so u is 0 and sorted[1] is returned; with 4 values at is
  // 0.75, giving sorted[0] + 0.75 · (sorted[1] − sorted[0]).
  const double at = p * double(sorted.size() - 1);
  const std::size_t below = std::size_t(std::floor(at));
  const double u = at - double(below);
  // Equal neighbours (unbounded ones among them) need no interpolation.
  if (below + 1 >= sorted.size() || u == 0.0 || sorted[below + 1] == sorted[below])
    return sorted[below];
  return sorted[below] + u * (sorted[below + 1] - sorted[below]);
}

}  // namespace

BoxWhisker boxWhiskerOf(std::vector<double>& values) {
  // Empty input returns all zeros before quantile runs, where size() − 1 would otherwise wrap
  // around.
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  BoxWhisker b;
  b.min = values.front();
  b.max = values.back();
  b.q1 = quantile(values, 0.25);
  b.median = quantile(values, 0.5);
  b.q3 = quantile(values, 0.75);
  b.mean = std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
  return b;
}

}  // namespace mz

#pragma once
// The root of a function that rises with its argument and costs a network solve per value:
// secant steps from a first guess, then regula falsi with the Illinois change once two values
// bracket the root, so that the bracket shrinks from both sides and few values are needed.

#include <functional>
#include <optional>

namespace mz {

enum class RootEnd { Found, Failed, NotConverged };

struct RootResult {
  RootEnd end = RootEnd::Failed;
  double x = 0.0;  // of the last value taken; the root when found
  int evaluations = 0;
};

// From `start` (> 0) and 1.1 `start`, over positive arguments only. Ends when |h| <= tolerance
// (the last value taken is then at the root), when h gives nothing (Failed), or after `limit`
// values or a value that is not a number (NotConverged).
RootResult risingRoot(const std::function<std::optional<double>(double)>& h, double start,
                      double tolerance, int limit);

}  // namespace mz

/*
 * Releases a M once, as the schedule rises past zero, and never a negative mass.
 */
#include "elements/models/sources/Burst.h"

#include <algorithm>

namespace mz {

double burstRelease(double a, double M, double before, double now) {
  return before <= 0.0 && now > 0.0 ? std::max(0.0, a * M) : 0.0;
}

}  // namespace mz

#pragma once
// The burst source ("brs"): M kg released at once whenever its schedule rises from 0 to above 0.

namespace mz {

// The mass released (kg) in a step whose schedule value went from `before` to `now`; `a` is the
// multiplier times the control signal.
double burstRelease(double a, double M, double before, double now);

}  // namespace mz

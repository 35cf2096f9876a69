#pragma once
// Sinks that deposit the species on surfaces: by a deposition velocity onto an area ("dvs"), at a
// deposition rate of the zone's air ("drs"), and by a deposition velocity with resuspension of
// what was deposited ("dvr"). `a` is the placed multiplier times the schedule value and the
// control signal; rho is the zone's air density.

#include "elements/models/sources/SourceTerms.h"

namespace mz {

// Vd m/s onto As m2: R = a Vd As rho.
SourceTerms depositionVelocity(double a, double Vd, double As, double rho);
// Kd 1/s of the zone's V m3: R = a Kd V rho.
SourceTerms depositionRate(double a, double Kd, double V, double rho);
// Deposition at Vd onto Ad and resuspension at r (1/s) from Ar of the loading L (kg/m2, uniform
// on Ad): R = a Vd Ad rho, S = a r Ar L.
SourceTerms resuspension(double a, double Vd, double r, double Ad, double Ar, double rho, double L);

// The loading after `deposited` kg (net of what was resuspended) on `area` m2 (multiplier times
// Ad); held at 0 or above. No area holds nothing.
double loadingAfter(double L, double area, double deposited);

}  // namespace mz

#pragma once
// The boundary-layer diffusion model ("bls"): a sorbing surface exchanges the species with the
// air through a boundary layer, S = a h d (Cs / k - C) into the air, with Cs the concentration in
// the sorbent (kg/kg), k its partition coefficient, h the film coefficient (m/s) and d the film's
// air density (kg/m3). The placed multiplier is the surface area (m2), and the sorbent holds ms kg
// per m2; it gives up what the air takes.

#include "elements/models/sources/SourceTerms.h"

namespace mz {

// The linear terms at the sorbent concentration Cs: S = a h d Cs / k, R = a h d. A partition
// coefficient that is not positive gives back nothing (the surface only takes up).
SourceTerms boundaryLayer(double a, double h, double d, double k, double Cs);

// The sorbent concentration after the surface released `released` kg into the air (negative:
// took up) from a sorbent of `sorbentMass` kg (multiplier times ms). A sorbent without mass is an
// unlimited reservoir and keeps its concentration.
double sorbentAfter(double Cs, double sorbentMass, double released);

}  // namespace mz

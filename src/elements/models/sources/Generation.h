#pragma once
// Sources whose strength depends only on the moment and the zone: a constant coefficient source
// with a deposition flow ("ccf"), a pressure-driven source ("prs") and a source that stops at a
// cut-off concentration ("cut"). `a` is the placed multiplier times the schedule value and the
// control signal.

#include "elements/models/sources/SourceTerms.h"

namespace mz {

// G kg/s into the air and D kg/s of air deposited: S = a G, R = a D.
SourceTerms constantCoefficient(double a, double G, double D);

// G kg/s at 1 Pa of depressurisation, exponent n: S = a G dP^n with dP the zone's pressure below
// the outdoor air at its height (none when the zone is above it).
SourceTerms pressureDriven(double a, double G, double n, double depressurisation);

// Emits a G (1 - C/Ccut) below the cut-off concentration and nothing at or above it. The branch
// is chosen by the concentration `C` the step starts from (the engine solves again when the new
// concentration crosses Ccut). A cut-off that is not positive never stops the source.
SourceTerms cutoffSource(double a, double G, double Ccut, double C);
// Whether a concentration lies on the emitting branch of a cut-off source.
bool cutoffEmitting(double Ccut, double C);

}  // namespace mz

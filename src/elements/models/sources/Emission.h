#pragma once
// Sources whose emission follows the time since the simulation started (te, s): an exponential
// decay ("eds"), the power-law decay of a material of age tp at the start ("plm") and a
// log-normal peak at tp ("pkm"). `a` is the placed multiplier times the schedule value and the
// control signal; each returns the generation S in kg/s.

namespace mz {

// G0 exp(-k te).
double decayingEmission(double a, double G0, double k, double te);
// A ((tp + te) / 3600 s)^(-b), A being the rate at one hour of age.
double powerLawEmission(double a, double A, double b, double tp, double te);
// A exp(-0.5 (ln(te / tp) / b)^2) for te > 0; nothing before.
double peakEmission(double a, double A, double b, double tp, double te);

}  // namespace mz

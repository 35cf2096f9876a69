/*
 * Computes the boundary-layer exchange terms and updates the sorbent concentration by mass
 * balance, never below zero.
 */
#include "elements/models/sources/Sorption.h"

#include <algorithm>

namespace mz {

SourceTerms boundaryLayer(double a, double h, double d, double k, double Cs) {
  const double conductance = std::max(0.0, a * h * d);
  return {k > 0.0 ? conductance * std::max(0.0, Cs) / k : 0.0, conductance};
}

double sorbentAfter(double Cs, double sorbentMass, double released) {
  if (!(sorbentMass > 0.0)) return Cs;
  // Example: Cs 0.01, a 2 kg sorbent and 0.004 kg released give 0.008.
  return std::max(0.0, Cs - released / sorbentMass);
}

}  // namespace mz

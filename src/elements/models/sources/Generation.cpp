/*
 * Each model returns linear source terms; the cut-off source's a G (1 - C/Ccut) becomes S = a G
 * and R = a G / Ccut.
 */
#include "elements/models/sources/Generation.h"

#include <algorithm>
#include <cmath>

namespace mz {

SourceTerms constantCoefficient(double a, double G, double D) {
  // A negative D deposits nothing.
  return {a * G, a * std::max(0.0, D)};
}

SourceTerms pressureDriven(double a, double G, double n, double depressurisation) {
  // A negative depressurisation emits nothing.
  return {a * G * std::pow(std::max(0.0, depressurisation), n), 0.0};
}

bool cutoffEmitting(double Ccut, double C) {
  return !(Ccut > 0.0) || C < Ccut;
}

SourceTerms cutoffSource(double a, double G, double Ccut, double C) {
  if (!(Ccut > 0.0)) return {a * G, 0.0};
  if (!cutoffEmitting(Ccut, C)) return {};
  return {a * G, a * G / Ccut};
}

}  // namespace mz

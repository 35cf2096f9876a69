#include "elements/models/sources/Emission.h"

#include <algorithm>
#include <cmath>

namespace mz {

double decayingEmission(double a, double G0, double k, double te) {
  return a * G0 * std::exp(-k * std::max(0.0, te));
}

double powerLawEmission(double a, double A, double b, double tp, double te) {
  const double age = (std::max(0.0, tp) + std::max(0.0, te)) / 3600.0;
  // A material without age at the start gives no finite first rate: it starts once it has one.
  if (!(age > 0.0)) return 0.0;
  return a * A * std::pow(age, -b);
}

double peakEmission(double a, double A, double b, double tp, double te) {
  if (!(te > 0.0) || !(tp > 0.0) || !(b > 0.0)) return 0.0;
  const double x = std::log(te / tp) / b;
  return a * A * std::exp(-0.5 * x * x);
}

}  // namespace mz

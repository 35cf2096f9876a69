/*
 * Converts values between the stored SI form and a chosen display unit, one unit family and unit
 * index at a time. tryConvertUnits is the core: index 0 passes the value through, temperature
 * units use offset formulas, and every other unit multiplies or divides by its table factor,
 * scaled by a species term when the unit depends on a species. UnitConverter wraps it with a
 * stored current species and turns each non-Done status into an error on its reporter, so the
 * species must be set before species-dependent values are converted. Every result is rounded to
 * single precision.
 */
#include "units/Units.h"

#include <cmath>
#include <limits>
#include <string>

namespace mz {
namespace {

// Rounds to single precision; a magnitude beyond the float range becomes an infinity of its
// sign rather than an undefined conversion.
float toFloat(double value) {
  // Values beyond the largest finite float map to an infinity of their sign.
  constexpr double kMax = std::numeric_limits<float>::max();
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

// Offset in kelvin between the Kelvin and Celsius scales.
constexpr double kCelsiusZero = 273.15;

// A °C or °F result this close to zero is shown as zero, so that a stored 273.15 K (in single
// precision 273.149994) shows as 0 °C.
double snapToZero(double value) {
  // The threshold is 1e-5: 273.149994 − 273.15 ≈ −6e-6, which becomes 0.
  return std::abs(value) < 0.00001 ? 0.0 : value;
}

// Worked example for 300 K: Rankine 540, Celsius 26.85, Fahrenheit 26.85 × 1.8 + 32 = 80.33. An
// index that matches no case returns the kelvin value unchanged.
double temperatureToDisplay(double kelvin, int index) {
  switch (static_cast<TemperatureUnit>(index)) {
    case TemperatureUnit::Rankine:
      return 1.8 * kelvin;
    case TemperatureUnit::Celsius:
      return snapToZero(kelvin - kCelsiusZero);
    case TemperatureUnit::Fahrenheit:
      return snapToZero((kelvin - kCelsiusZero) * 1.8 + 32);
    case TemperatureUnit::Kelvin:
      break;
  }
  return kelvin;
}

// The inverse of temperatureToDisplay: 80.33 °F gives (80.33 − 32) / 1.8 + 273.15 = 300 K.
double temperatureToSi(double value, int index) {
  switch (static_cast<TemperatureUnit>(index)) {
    case TemperatureUnit::Rankine:
      return value / 1.8;
    case TemperatureUnit::Celsius:
      return value + kCelsiusZero;
    case TemperatureUnit::Fahrenheit:
      return (value - 32) / 1.8 + kCelsiusZero;
    case TemperatureUnit::Kelvin:
      break;
  }
  return value;
}

// A species factor and its status; the value counts only when the status is Done.
struct Term {
  double value;
  ConversionStatus status;
};

// The species part of a unit's factor. Properties are tested as "not above zero" so that a
// missing (zero, negative or not-a-number) property fails instead of dividing by it.
Term speciesTerm(SpeciesTerm term, const SpeciesUnitProperties& s) {
  const double molwt = s.molwt;
  switch (term) {
    case SpeciesTerm::None:
      break;
    case SpeciesTerm::GasVolume:
      // A gas-volume unit scales by kMolarVolume over the molar mass.
      if (!(molwt > 0)) return {0, ConversionStatus::NeedsMolecularWeight};
      return {units::kMolarVolume / molwt, ConversionStatus::Done};
    case SpeciesTerm::Particles: {
      const double diameter = s.mdiam;
      const double density = s.edens;
      // The product is tested, so a zero or a missing value in either property fails the check.
      if (!(density * diameter > 0)) return {0, ConversionStatus::NeedsDiameterAndDensity};
      // Mass of one particle from density, kSphereVolume and the cube of the diameter; the factor
      // is its reciprocal, which gives particles per unit mass.
      const double particleMass = density * units::kSphereVolume * diameter * diameter * diameter;
      return {1 / particleMass, ConversionStatus::Done};
    }
    case SpeciesTerm::Activity:
      // The decay constant is checked before the molar mass, so a species lacking both reports the
      // decay constant.
      if (!(s.decay > 0)) return {0, ConversionStatus::NeedsDecayConstant};
      if (!(molwt > 0)) return {0, ConversionStatus::NeedsMolecularWeight};
      return {static_cast<double>(s.decay) * 1000 * units::kAvogadro / molwt,
              ConversionStatus::Done};
  }
  // SpeciesTerm::None contributes a neutral factor of 1.
  return {1, ConversionStatus::Done};
}

}  // namespace

Conversion tryConvertUnits(double value, UnitDirection direction, UnitType type, int index,
                           const std::optional<SpeciesUnitProperties>& species) {
  // Index 0 returns before the table lookup, so it needs neither a valid unit nor a species.
  if (index == 0) return {toFloat(value), ConversionStatus::Done};
  const UnitDef* unit = findUnit(type, index);
  // The rounded input paired with InvalidUnit; later failures reuse its value with their own
  // status.
  const Conversion unchanged{toFloat(value), ConversionStatus::InvalidUnit};
  if (!unit) return unchanged;
  const bool toDisplay = direction == UnitDirection::ToDisplay;
  // Temperature ignores the factor and the species entirely.
  if (type == UnitType::Temperature) {
    return {toFloat(toDisplay ? temperatureToDisplay(value, index) : temperatureToSi(value, index)),
            ConversionStatus::Done};
  }
  // Display value = SI value × k; the species term folds into k.
  double k = unit->factor;
  if (unit->term != SpeciesTerm::None) {
    if (!species) return {unchanged.value, ConversionStatus::NoSpecies};
    const Term term = speciesTerm(unit->term, *species);
    // A species failure keeps the input unconverted and passes the term's status on.
    if (term.status != ConversionStatus::Done) return {unchanged.value, term.status};
    k *= term.value;
  }
  if (toDisplay) return {toFloat(value * k), ConversionStatus::Done};
  // A non-zero siFactor is used as the multiplier toward SI instead of dividing by k, so the
  // species term does not enter that result.
  if (unit->siFactor != 0) return {toFloat(value * unit->siFactor), ConversionStatus::Done};
  return {toFloat(value / k), ConversionStatus::Done};
}

// Accepts every family code in the inclusive range from ConcentrationGasParticle to
// ConcentrationMass.
bool isConcentrationFamily(UnitType type) {
  const int code = unitTypeCode(type);
  return code >= unitTypeCode(UnitType::ConcentrationGasParticle) &&
         code <= unitTypeCode(UnitType::ConcentrationMass);
}

// Picks the family from the properties that are present. Molar mass only gives ConcentrationGas,
// and molar mass with decay gives ConcentrationGasDecay. Adding diameter and density gives
// GasParticle, or Full when there is also decay. Without a molar mass the result is Particle or
// Mass, and decay is ignored.
UnitType concentrationFamily(const SpeciesUnitProperties& species) {
  const bool gas = species.molwt > 0;
  const bool particles = species.edens > 0 && species.mdiam > 0;
  const bool decays = species.decay > 0;
  if (!gas) return particles ? UnitType::ConcentrationParticle : UnitType::ConcentrationMass;
  if (particles) return decays ? UnitType::ConcentrationFull : UnitType::ConcentrationGasParticle;
  return decays ? UnitType::ConcentrationGasDecay : UnitType::ConcentrationGas;
}

std::optional<float> temperatureToKelvin(double value, int unitCode) {
  // Validity is checked first, so a bad code gives nullopt rather than the pass-through value that
  // InvalidUnit carries.
  if (!isValidUnit(UnitType::Temperature, unitCode)) return std::nullopt;
  return tryConvertUnits(value, UnitDirection::ToSi, UnitType::Temperature, unitCode, std::nullopt)
      .value;
}

std::optional<float> kelvinToTemperature(double kelvin, int unitCode) {
  if (!isValidUnit(UnitType::Temperature, unitCode)) return std::nullopt;
  return tryConvertUnits(kelvin, UnitDirection::ToDisplay, UnitType::Temperature, unitCode,
                         std::nullopt)
      .value;
}

int defaultUnitIndex(UnitType type, const UnitDefaults& defaults) {
  // The system index applies to every family except mass flow and temperature, which have their
  // own settings.
  int index = defaults.system;
  if (type == UnitType::MassFlowRate) index = defaults.massFlow;
  if (type == UnitType::Temperature) index = defaults.temperature;
  // An index that does not exist falls back to 0, the pass-through unit.
  return isValidUnit(type, index) ? index : 0;
}

Conversion UnitConverter::convert(double value, UnitDirection direction, UnitType type, int index) {
  // Species-dependent units use the species stored by setCurrentSpecies.
  const Conversion result = tryConvertUnits(value, direction, type, index, species_);
  if (result.status != ConversionStatus::Done) reportFailure(result.status, type, index);
  return result;
}

// The type is valid only if its code maps back through unitTypeFromCode; the index is checked
// after that.
bool UnitConverter::checkUnit(UnitType type, int index) {
  const int code = unitTypeCode(type);
  if (!unitTypeFromCode(code)) {
    reporter_.report(Severity::Error, {"Invalid units type: ", std::to_string(code)});
    return false;
  }
  if (!isValidUnit(type, index)) {
    reporter_.report(Severity::Error, {"Invalid units conversion: type ", std::to_string(code),
                                       " : ", std::to_string(index)});
    return false;
  }
  return true;
}

void UnitConverter::reportFailure(ConversionStatus status, UnitType type, int index) {
  const int code = unitTypeCode(type);
  // The label is looked up before the status is known; only the species messages use it.
  const std::string_view label = unitTextLabel(type, index);
  switch (status) {
    case ConversionStatus::Done:
      return;
    case ConversionStatus::InvalidUnit:
      if (!unitTypeFromCode(code)) {
        reporter_.report(Severity::Error, {"Invald units type: ", std::to_string(code)});
      } else {
        // With a valid type, checkUnit checks again and reports the index error.
        checkUnit(type, index);
      }
      return;
    case ConversionStatus::NoSpecies:
      reporter_.report(Severity::Error, {"Invalid contaminant pointer"});
      return;
    case ConversionStatus::NeedsMolecularWeight:
      reporter_.report(Severity::Error, {"Units [", label, "] require a molecular weight"});
      return;
    case ConversionStatus::NeedsDiameterAndDensity:
      reporter_.report(Severity::Error, {"Units [", label, "] require diameter and density"});
      return;
    case ConversionStatus::NeedsDecayConstant:
      reporter_.report(Severity::Error, {"Units [", label, "] require a radiation decay constant"});
      return;
  }
}

int UnitConverter::remapConcentrationUnit(UnitType from, UnitType to, int index) {
  // Both families are checked before the index, so a wrong family returns 0 without any index
  // check.
  if (!isConcentrationFamily(from) || !isConcentrationFamily(to)) {
    reporter_.report(Severity::Error, {"Bad Concn Unit Type"});
    return 0;
  }
  if (!checkUnit(from, index)) return 0;
  // Within the same family the index is kept without comparing labels.
  if (from == to) return index;
  const std::string_view label = unitLabel(from, index);
  const std::vector<std::string_view> labels = unitLabels(to);
  // Returns the position of the first matching label in the target family's list, and that
  // position is used as the unit index.
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (labels[i] == label) return static_cast<int>(i);
  return 0;
}

}  // namespace mz

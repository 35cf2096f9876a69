#pragma once
// A species record as the species-dependent units see it: the properties that decide which
// concentration units (and source-strength units) can be shown, and the display factor and
// labels of its own concentration unit, which are kept on the record.

#include <string>

#include "model/DataElements.h"
#include "units/Units.h"

namespace mz {

inline SpeciesUnitProperties unitProperties(const Species& species) {
  return {species.molwt, species.mdiam, species.edens, species.decay};
}

// Sets the display factor and labels of the species' concentration unit. A unit that cannot be
// shown for the species' properties keeps the factor 1 and the SI labels.
inline void refreshDisplayUnits(Species& species) {
  const SpeciesUnitProperties props = unitProperties(species);
  const UnitType family = concentrationFamily(props);
  const Conversion c =
      tryConvertUnits(1.0, UnitDirection::ToDisplay, family, species.units[0], props);
  const bool done = c.status == ConversionStatus::Done;
  const int unit = done ? species.units[0] : 0;
  species.displayFactor = done ? c.value : 1.0f;
  species.displayLabels = {std::string(unitLabel(family, unit)),
                           std::string(unitTextLabel(family, unit))};
}

}  // namespace mz

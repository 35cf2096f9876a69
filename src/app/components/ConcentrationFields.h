#pragma once
// The initial concentrations of a zone or a duct junction: the project's contaminants in a list
// and one field for the chosen contaminant, in its species' concentration unit.

#include <vector>

#include "sheets/Sheet.h"

namespace mz {

class Project;
class UnitConverter;

// The project's contaminants in `list` (non-trace ones marked), `selected` chosen.
void showContaminants(Field& list, const Project& project, int selected);

// Binds `field` to contaminant `index` of `cc0`, shown first in its species' concentration
// unit (`unit` takes that unit's index), at least 0.
void bindInitialConcentration(Field& field, const Project& project, UnitConverter& units,
                              std::vector<float>& cc0, int index, int& unit);

// Both fields are off while the project has no contaminants (the value and its units then
// blank).
void enableConcentrationFields(Field& list, Field& field, const Project& project);

}  // namespace mz

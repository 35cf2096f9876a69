#pragma once
// What the point editors of the fan and spline element sheets share: a real field over one
// value of the point being entered, shown in the unit that the editor keeps for all its points,
// values in display units, and the fields such an editor adds to a page it does not own.

#include <functional>
#include <string>
#include <string_view>

#include "sheets/Sheet.h"
#include "units/UnitTables.h"

namespace mz {

class UnitConverter;

// The SI value in unit `unit` of the family (the value itself when it cannot be converted).
double displayValue(UnitConverter& units, double si, UnitType type, int unit);

// A Real field over `stored` (SI) without bounds, shown in the unit `unit` that the editor
// keeps. A choice in the unit selector is handed to `unitChosen`, which applies it to the
// editor's points and shows them again.
void bindPointField(Field& field, UnitConverter& units, float& stored, UnitType type,
                    const int& unit, std::function<void(int)> unitChosen);

// Adds a field to a page of a sheet that the caller does not build itself (an editor that
// serves the sheets of several element kinds); the field lives as long as the page.
Field& appendField(Page& page, std::string id, std::string label, FieldKind kind);

}  // namespace mz

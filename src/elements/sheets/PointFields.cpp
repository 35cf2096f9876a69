/*
 * Binds a Real field to one float of the point being edited, showing it through a UnitField in the
 * unit the editor keeps, and adds fields to a page that owns them. The three handlers capture
 * `units`, `stored` and `unit` by reference, so all three must outlive the field.
 */
#include "elements/sheets/PointFields.h"

#include <memory>

#include "sheets/ValueFields.h"
#include "units/UnitField.h"
#include "units/Units.h"

namespace mz {

// Only the converted value is used, not the rest of the conversion result.
double displayValue(UnitConverter& units, double si, UnitType type, int unit) {
  return units.convert(si, UnitDirection::ToDisplay, type, unit).value;
}

void bindPointField(Field& field, UnitConverter& units, float& stored, UnitType type,
                    const int& unit, std::function<void(int)> unitChosen) {
  field.kind = FieldKind::Real;
  field.show = [&units, &stored, type, &unit](Field& f) {
    UnitField value(units, stored, type, unit);
    showRealField(f, value);
  };
  field.onEdit = [&units, &stored, type, &unit](Field& f, std::string_view text) {
    // The check works on a local copy, so it cannot change the editor's unit; only `unitChosen`
    // changes it.
    int shown = unit;
    FieldCheck check = checkRealField(units, text, stored, type, shown);
    f.text = std::move(check.text);
    return !check.refused();
  };
  field.onUnit = [chosen = std::move(unitChosen)](Field&, int index) {
    chosen(index);
    return true;
  };
  // Shown once at bind time, so the field holds text before the first edit.
  field.show(field);
}

Field& appendField(Page& page, std::string id, std::string label, FieldKind kind) {
  auto field = std::make_unique<Field>();
  field->id = std::move(id);
  field->label = std::move(label);
  field->kind = kind;
  // The page holds the field by unique_ptr, so the returned reference stays valid when later
  // fields grow the vector.
  page.fields.push_back(std::move(field));
  return *page.fields.back();
}

}  // namespace mz

/*
 * Fills the contaminant list and binds one value field to a contaminant's initial concentration in
 * a cc0 vector. The list is built by resolving each of the project's contaminant refs against its
 * species. The field binding first makes that species current in the unit converter and then uses
 * its concentration family. Enabling turns both fields off, and blanks the value, while the
 * project has no contaminants.
 */
#include "app/components/ConcentrationFields.h"

#include "elements/models/SpeciesUnits.h"
#include "model/Project.h"
#include "sheets/PickLists.h"
#include "sheets/ValueFields.h"
#include "units/Units.h"

namespace mz {

void showContaminants(Field& list, const Project& project, int selected) {
  std::vector<ContaminantEntry> entries;
  // A ref that finds no species adds no entry; the flag is set for each species whose t is not 1.
  for (Ref<Species> ref : project.contaminants)
    if (const Species* s = project.species.find(ref)) entries.push_back({s->name, s->t != 1});
  fillContaminantList(list, entries);
  // The selection is only set on a non-empty list.
  if (!entries.empty()) list.selected = selected;
}

void bindInitialConcentration(Field& field, const Project& project, UnitConverter& units,
                              std::vector<float>& cc0, int index, int& unit) {
  if (index < 0 || index >= project.nctm()) return;
  const Species* s = project.species.find(project.contaminants[static_cast<std::size_t>(index)]);
  if (!s) return;
  // Pads cc0 with zeros up to one value per contaminant, e.g. a size of 1 with 3 contaminants
  // becomes 3, so that the index below is in range.
  if (cc0.size() < project.contaminants.size()) cc0.resize(project.contaminants.size(), 0.0f);
  // The species is made current before binding, so that the conversions of this field use its
  // properties; `unit` starts at the species' first unit.
  units.setCurrentSpecies(unitProperties(*s));
  unit = s->units[0];
  bindReal(field, units, cc0[static_cast<std::size_t>(index)],
           concentrationFamily(unitProperties(*s)), unit, {0.0});
  field.show(field);
}

void enableConcentrationFields(Field& list, Field& field, const Project& project) {
  const bool any = project.nctm() > 0;
  list.enabled = any;
  field.enabled = any;
  if (!any) {
    field.text.clear();
    field.units.clear();
  }
}

}  // namespace mz

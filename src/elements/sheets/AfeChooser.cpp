/*
 * Lists the airflow models as one radio field per group, marks those the placement rules bar, and
 * keeps a single chosen type shared by every group's field.
 */
#include "elements/sheets/AfeChooser.h"

#include <string>
#include <vector>

namespace mz {

namespace {

constexpr std::int16_t kOrifice = 0;
// Type codes run from 0 through the super element's code.
constexpr std::int16_t kTypes = kSuperAirflowType + 1;

// The types of a group in code order.
std::vector<std::int16_t> groupTypes(AirflowModelGroup group) {
  std::vector<std::int16_t> types;
  // Each call rescans every code for the one group.
  for (std::int16_t t = 0; t < kTypes; ++t)
    if (airflowModelGroup(t) == group) types.push_back(t);
  return types;
}

}  // namespace

bool modelAvailable(std::int16_t type, const ModelChoiceRules& rules) {
  if (type < 0 || type >= kTypes) return false;
  if (type == kSuperAirflowType) return rules.superAvailable;
  // Without wall information, every type other than the super element is offered.
  if (!rules.pathOnWall) return true;
  const bool vertical = type == 10 || type == 11;  // stairwell, shaft
  const bool door = type == kDoorType || type == kTwoOpeningType;
  // Example: a path on a wall bars types 10 and 11, while a path off a wall bars the door and
  // two-opening types.
  return *rules.pathOnWall ? !vertical : !door;
}

std::string AirflowModelChooser::groupFieldId(AirflowModelGroup group) {
  std::string id = "group";
  id += std::to_string(static_cast<int>(group));
  return id;
}

AirflowModelChooser::AirflowModelChooser(ErrorReporter& reporter, std::int16_t preselected,
                                         ModelChoiceRules rules)
    : Sheet(reporter, "Airflow Element Models", "afe_models"), rules_(rules) {
  // A preselected type that is unavailable falls back to the orifice.
  chosen_ = modelAvailable(preselected, rules_) ? preselected : kOrifice;
  Page& page = addPage("Models");
  for (std::size_t g = 0; g < kAirflowModelGroupTitles.size(); ++g) {
    const auto group = static_cast<AirflowModelGroup>(g);
    const std::vector<std::int16_t> types = groupTypes(group);
    Field& radio = addField(page, groupFieldId(group), std::string(kAirflowModelGroupTitles[g]),
                            FieldKind::Radio);
    for (std::size_t i = 0; i < types.size(); ++i) {
      radio.choices.emplace_back(airflowModelName(types[i]));
      // Unavailable entries stay listed and are marked by their index within the group.
      if (!modelAvailable(types[i], rules_)) radio.unavailable.push_back(static_cast<int>(i));
    }
    radio.show = [this, types](Field& f) {
      // Groups that do not hold the chosen type show no selection.
      f.selected = -1;
      for (std::size_t i = 0; i < types.size(); ++i)
        if (types[i] == chosen_) f.selected = static_cast<int>(i);
    };
    radio.onChoose = [this, types](Field&, int index) {
      // The index maps back through the group's type list, captured by value.
      chosen_ = types[static_cast<std::size_t>(index)];
      return true;
    };
  }
}

void AirflowModelChooser::update() {
  // One choice across all groups: a choice in one group clears the others.
  for (std::size_t p = 0; p < pageCount(); ++p)
    for (const auto& f : page(p).fields)
      if (Field* field = findField(f->id); field && field->show) field->show(*field);
}

}  // namespace mz

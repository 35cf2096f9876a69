/*
 * Names the duct element types and runs the chooser that picks one. Each code from kFirstDuctType
 * to kLastDuctType has one row of kDuctModels giving its group, its chooser label and its model
 * page title, and the lookups below read that row or fall back to defaults. The chooser builds one
 * radio group per model group, and all of them share the single chosen_ code. Its update re-runs
 * every radio's show, so only the group that holds chosen_ shows a selection. newDuctElement
 * starts from the model's default data and then sets the shape's units and the model's unit for
 * the chosen unit system.
 */
#include "elements/sheets/DfeDlg.h"

#include <vector>

#include "foundation/Heap.h"

namespace mz {

namespace {

struct DuctModelEntry {
  DuctModelGroup group;
  std::string_view name;
  std::string_view pageTitle;
};

// Row k belongs to code kFirstDuctType + k, so the rows must stay in code order. The 13 rows cover
// the codes 28 to 40, and the group and label texts come from the row, not from the code.
constexpr std::array<DuctModelEntry, 13> kDuctModels = {{
    {DuctModelGroup::Resistance, "Darcy-Colebrook", "Darcey-Colebrook Model"},
    {DuctModelGroup::Resistance, "Orifice model", "Powerlaw Model: Orifice Area"},
    {DuctModelGroup::Resistance, "F = C(dP)^n", "Powerlaw Model: F=C(dP)^n"},
    {DuctModelGroup::Resistance, "Q = C(dP)^n", "Powerlaw Model: Q=C(dP)^n"},
    {DuctModelGroup::FanAndForced, "Performance Curve", "Fan Curve Model"},
    {DuctModelGroup::FanAndForced, "Constant Mass Flow", "Constant Mass Flow Model"},
    {DuctModelGroup::FanAndForced, "Constant Volume Flow", "Constant Volume Flow Model"},
    {DuctModelGroup::Backdraft, "Q = C(dP)^n", "Backdraft Damper:  Q=C(dP)^n"},
    {DuctModelGroup::Backdraft, "F = C(dP)^n", "Backdraft Damper:  F=C(dP)^n"},
    {DuctModelGroup::CubicSpline, "F vs P", "Cubic Spline Fit: F vs P"},
    {DuctModelGroup::CubicSpline, "Q vs P", "Cubic Spline Fit: Q vs P"},
    {DuctModelGroup::CubicSpline, "P vs F", "Cubic Spline Fit: P vs F"},
    {DuctModelGroup::CubicSpline, "P vs Q", "Cubic Spline Fit: P vs Q"},
}};

// The chooser's order within each group, which is not the order of the codes.
constexpr std::array<std::array<std::int16_t, 4>, 4> kChooserOrder = {{
    {28, 29, 31, 30},
    {34, 33, 32, -1},
    {35, 36, -1, -1},
    {37, 39, 38, 40},
}};

// Null for any code outside the duct range, which makes the public lookups return their fallbacks.
const DuctModelEntry* entry(std::int16_t type) {
  return isDuctType(type) ? &kDuctModels[static_cast<std::size_t>(type - kFirstDuctType)] : nullptr;
}

// Drops the -1 padding, so FanAndForced gives {34, 33, 32} and the radio's choice index i is
// types[i].
std::vector<std::int16_t> groupTypes(DuctModelGroup group) {
  std::vector<std::int16_t> types;
  for (std::int16_t t : kChooserOrder[static_cast<std::size_t>(group)])
    if (t >= 0) types.push_back(t);
  return types;
}

}  // namespace

bool isDuctType(std::int16_t type) {
  return type >= kFirstDuctType && type <= kLastDuctType;
}

DuctModelGroup ductModelGroup(std::int16_t type) {
  const DuctModelEntry* e = entry(type);
  return e ? e->group : DuctModelGroup::Resistance;
}

std::string_view ductModelName(std::int16_t type) {
  const DuctModelEntry* e = entry(type);
  return e ? e->name : std::string_view{};
}

std::string_view ductModelPageTitle(std::int16_t type) {
  const DuctModelEntry* e = entry(type);
  return e ? e->pageTitle : std::string_view{};
}

// For example, 30 gives "Resistance Flow Models: F = C(dP)^n", and a code outside the range gives
// an empty text.
std::string ductTypeText(std::int16_t type) {
  if (!isDuctType(type)) return {};
  std::string text(kDuctModelGroupTitles[static_cast<std::size_t>(ductModelGroup(type))]);
  text.append(": ").append(ductModelName(type));
  return text;
}

DuctElement newDuctElement(std::int16_t type, const NewElementDefaults& defaults) {
  DuctElement element;
  element.type = type;
  element.icon = kSmallOneWayIcon;
  element.typeData = defaultDuctData(type);
  const std::int16_t ip = defaults.ip ? 1 : 0;
  DuctShape& shape = element.typeData.shape;
  const std::int16_t length = defaults.ip ? 3 : 4;  // in or mm
  const std::int16_t area = defaults.ip ? 3 : 2;    // in2 or cm2
  shape.units = {length, length, area, length, length, ip, ip};
  shape.leakagePressure = defaults.ip ? 248.84f : 1.0f;
  // Only the model's own dimensional field gets a unit here. Constant flow uses the default mass
  // flow unit for type 33 (constant mass flow) and the unit system code for 34.
  std::visit(
      [&](auto& data) {
        using T = std::decay_t<decltype(data)>;
        if constexpr (std::is_same_v<T, DarcyColebrookData>) {
          data.ueps = length;
        } else if constexpr (std::is_same_v<T, DuctOrificeData>) {
          data.uA = data.uD = ip;
        } else if constexpr (std::is_same_v<T, ConstantFlowData>) {
          data.unit = type == 33 ? defaults.massFlowUnit : ip;
        } else if constexpr (std::is_same_v<T, FanData>) {
          data.uAo = ip;
        }
      },
      element.typeData.model);
  return element;
}

std::string DuctModelChooser::groupFieldId(DuctModelGroup group) {
  std::string id = "group";
  id += std::to_string(static_cast<int>(group));
  return id;
}

DuctModelChooser::DuctModelChooser(ErrorReporter& reporter, std::int16_t preselected)
    : Sheet(reporter, "Duct Flow Element Models", "dfe_models") {
  // An invalid code is reported and the chooser starts on Darcy-Colebrook, so chosen_ always holds
  // a duct code.
  if (isDuctType(preselected)) {
    chosen_ = preselected;
  } else {
    reporter.report(2, {"Invalid duct element type ", std::to_string(preselected)});
    chosen_ = kDarcyColebrookType;
  }
  Page& page = addPage("Models");
  for (std::size_t g = 0; g < kDuctModelGroupTitles.size(); ++g) {
    const auto group = static_cast<DuctModelGroup>(g);
    const std::vector<std::int16_t> types = groupTypes(group);
    Field& radio = addField(page, groupFieldId(group), std::string(kDuctModelGroupTitles[g]),
                            FieldKind::Radio);
    for (std::int16_t t : types) radio.choices.emplace_back(ductModelName(t));
    // The lambda captures a copy of the group's codes, and a group that does not hold chosen_
    // shows no selection (-1).
    radio.show = [this, types](Field& f) {
      f.selected = -1;
      for (std::size_t i = 0; i < types.size(); ++i)
        if (types[i] == chosen_) f.selected = static_cast<int>(i);
    };
    // An index outside this group's choices is refused and leaves chosen_ unchanged.
    radio.onChoose = [this, types](Field&, int index) {
      if (index < 0 || static_cast<std::size_t>(index) >= types.size()) return false;
      chosen_ = types[static_cast<std::size_t>(index)];
      return true;
    };
  }
}

void DuctModelChooser::update() {
  // One choice across all groups: a choice in one group clears the others.
  for (std::size_t p = 0; p < pageCount(); ++p)
    for (const auto& f : page(p).fields)
      if (Field* field = findField(f->id); field && field->show) field->show(*field);
}

}  // namespace mz

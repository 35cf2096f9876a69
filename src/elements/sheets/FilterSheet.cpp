/*
 * Implements the filter element dialogs: the model chooser, the base sheet every element sheet
 * shares, and "Filter Element" for the three simple models, with helpers for model names, mass and
 * new elements. The chooser's offer comes from FilterModelRules, derived from the project's
 * contaminants and existing elements. The base sheet edits a work copy; its OK checks the name
 * against the project's list, then the subclass's prepare, then copies the work into the target
 * under the target's id. The simple sheet changes type data only through the model's data sheet
 * run on a copy, and makeFilterElementSheet hands super elements to makeSuperFilterSheet.
 */
#include "elements/sheets/FilterSheet.h"

#include <algorithm>

#include "elements/sheets/FilterDataSheets.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "sheets/ValueFields.h"
#include "units/UnitField.h"
#include "units/Units.h"

namespace mz {

namespace fs = filter_sheet;

namespace {

// Character limit of the description line.
constexpr std::size_t kDescriptionLimit = 70;

// Indexed by FilterType's numeric value, as are the chooser's radio indices cast back to
// FilterType below, so both orders must follow the enum: Cef, Pf0, Gf0, Spf.
constexpr std::array<std::string_view, 4> kModelNames = {"Constant Efficiency", "Simple Particle",
                                                         "Simple Gaseous", "Super Element"};
constexpr std::array<std::string_view, 4> kChooserEntries = {
    "Constant Efficiency Filtration", "Simple Particle Filtration", "Simple Gaseous Filtration",
    "Super Element"};

// The least values the fields take.
constexpr double kLeastArea = 0.001;
// These least values are also the starting values newFilterElement gives.
constexpr double kLeastDepth = 1e-8;
constexpr double kLeastDensity = 0.01;

int modelIndex(FilterType type) {
  return static_cast<int>(type);
}

// A species counts as a gas when mdiam and edens are both exactly 0.
bool isGas(const Species& s) {
  return s.mdiam == 0.0f && s.edens == 0.0f;
}

class FilterElementSheet final : public FilterElementSheetBase {
 public:
  FilterElementSheet(FilterSheetContext& context, FilterElement& element)
      : FilterElementSheetBase(context, element, caption(element.type), "filter_element") {
    Page& page = mainPage();
    FilterElement& work = workCopy();
    addField(page, std::string(fs::kArea), "Area:", FieldKind::Real);
    addField(page, std::string(fs::kDepth), "Depth:", FieldKind::Real);
    bindLengths();
    Field& density = addField(page, std::string(fs::kDensity), "Density:", FieldKind::Real);
    bindReal(density, context.units, work.density, UnitType::Density, work.units[1],
             {kLeastDensity});
    Field& mass = addField(page, std::string(fs::kMass), "Mass:", FieldKind::ReadOnly);
    mass.show = [this](Field& f) { showMass(f); };
    Field& data = addButton(page, std::string(fs::kEditData), "Edit Element Data");
    data.onPress = [this](Field&) { return editData(); };
    showAll();
  }

 private:
  static std::string caption(FilterType type) {
    std::string text = "Filter Element: ";
    text += filterModelName(type);
    return text;
  }

  // Recomputed from the fields as they are; the unit follows the density's (kg, lb, g).
  void showMass(Field& f) {
    const FilterElement& work = this->work();
    // Mass is computed in kg and shown in the unit picked by the density's index, units[1].
    const Conversion shown = context().units.convert(filterMass(work), UnitDirection::ToDisplay,
                                                     UnitType::Mass, work.units[1]);
    f.text = formatFloat(static_cast<float>(shown.value), 6);
    f.unitLabel = unitLabel(UnitType::Mass, work.units[1]);
  }

  // Area and depth share one unit index (m and m², ft and ft² and so on line up): both are bound
  // again to the index the last unit choice left.
  void bindLengths() {
    FilterElement& work = workCopy();
    bindReal(*findField(fs::kArea), context().units, work.area, UnitType::Area, work.units[0],
             {kLeastArea});
    bindReal(*findField(fs::kDepth), context().units, work.depth, UnitType::Length, work.units[0],
             {kLeastDepth});
    // Remembered so update can tell when the shared index has moved.
    lengthUnit_ = work.units[0];
  }

  // The data sheet edits a copy; no sheet for the type, or a run that does not end with OK, leaves
  // the element's data as it was.
  bool editData() {
    if (!host()) return false;
    FilterData copy = workCopy().typeData;
    std::unique_ptr<Sheet> sheet = makeFilterDataSheet(context(), workCopy().type, copy);
    if (!sheet) return false;
    sheet->setHost(host());
    if (!host()->run(*sheet)) return false;
    workCopy().typeData = std::move(copy);
    return true;
  }

  void update() override {
    // A unit change on area or depth moves units[0]; both fields are then rebound so they keep
    // showing the same unit index.
    if (work().units[0] != lengthUnit_) bindLengths();
    // Mass is refreshed with the others because it derives from area, depth and density.
    for (std::string_view id : {fs::kArea, fs::kDepth, fs::kDensity, fs::kMass}) {
      Field* f = findField(id);
      f->show(*f);
    }
    findField(fs::kEditData)->enabled = host() != nullptr;
  }

  bool prepare() override {
    // An element whose data was never entered (as newFilterElement makes it) cannot be saved.
    if (std::holds_alternative<std::monostate>(work().typeData)) {
      reporter().showMessage(1, {"Filter element must have data defined."});
      return false;
    }
    return true;
  }

  std::int16_t lengthUnit_ = 0;
};

}  // namespace

std::string_view filterModelName(FilterType type) {
  // Codes outside 0..3 give an empty name.
  const int index = modelIndex(type);
  return index >= 0 && index < static_cast<int>(kModelNames.size())
             ? kModelNames[static_cast<std::size_t>(index)]
             : std::string_view{};
}

double filterMass(const FilterElement& element) {
  // Multiplied in double: a new element gives 0.01 × 0.001 × 1e-8 = 1e-13 kg.
  return static_cast<double>(element.density) * element.area * element.depth;
}

FilterElement newFilterElement(FilterType type) {
  FilterElement element;
  element.type = type;
  element.area = static_cast<float>(kLeastArea);
  element.depth = static_cast<float>(kLeastDepth);
  element.density = static_cast<float>(kLeastDensity);
  return element;
}

FilterModelRules filterModelRules(const Project& project, bool allowSuper) {
  FilterModelRules rules;
  rules.contaminants = !project.contaminants.empty();
  rules.gaseous = false;
  // Contaminants whose species is missing from the project are skipped; any one gas among the rest
  // is enough.
  for (Ref<Species> ref : project.contaminants)
    if (const Species* s = project.species.find(ref); s && isGas(*s)) rules.gaseous = true;
  rules.elements = false;
  // Any non-super element makes a super element possible, unless allowSuper turns it off.
  for (const FilterElement& e : project.filterElements.all())
    rules.elements = rules.elements || e.type != FilterType::Spf;
  rules.elements = rules.elements && allowSuper;
  return rules;
}

// ---- "Filter Element Models" ----

FilterModelChooser::FilterModelChooser(ErrorReporter& reporter, FilterType preselected,
                                       FilterModelRules rules)
    : Sheet(reporter, "Filter Element Models", "filter_models"), rules_(rules) {
  Page& page = addPage("Models");
  Field& model = addField(page, std::string(fs::kModel), "Filter Model:", FieldKind::Radio);
  for (std::string_view entry : kChooserEntries) model.choices.emplace_back(entry);
  // Unavailable models show but cannot be picked.
  model.unavailable = unavailable();
  auto offered = [this](int index) {
    const std::vector<int> off = unavailable();
    return std::find(off.begin(), off.end(), index) == off.end();
  };
  int chosen = modelIndex(preselected);
  // Pf0 is never unavailable, so the scan stops at index 1 at most: without contaminants 0 is off
  // and 1 is chosen.
  if (chosen < 0 || chosen > 3 || !offered(chosen)) {
    // Without contaminants the particle model is the one left to choose.
    chosen = 0;
    while (chosen < 3 && !offered(chosen)) ++chosen;
  }
  chosen_ = static_cast<FilterType>(chosen);
  model.show = [this](Field& f) { f.selected = modelIndex(chosen_); };
  model.onChoose = [this, offered](Field& f, int index) {
    // Unavailable or out-of-range choices are refused and leave chosen_ as it was.
    if (index < 0 || index > 3 || !offered(index)) return false;
    chosen_ = static_cast<FilterType>(index);
    f.selected = index;
    return true;
  };
}

std::vector<int> FilterModelChooser::unavailable() const {
  std::vector<int> off;
  // Constant efficiency needs contaminants; gaseous needs a gaseous contaminant as well; super
  // needs elements to hold.
  if (!rules_.contaminants) off.push_back(modelIndex(FilterType::Cef));
  if (!rules_.contaminants || !rules_.gaseous) off.push_back(modelIndex(FilterType::Gf0));
  if (!rules_.elements) off.push_back(modelIndex(FilterType::Spf));
  return off;
}

// ---- the sheets' shared part ----

FilterElementSheetBase::FilterElementSheetBase(FilterSheetContext& context, FilterElement& element,
                                               std::string caption, std::string helpContext)
    : Sheet(context.reporter, std::move(caption), std::move(helpContext)),
      context_(context),
      target_(element),
      work_(element),
      main_(&addPage("Element")) {
  // The name rules are checked on OK, when the user has finished with it.
  bindName(addField(*main_, std::string(fs::kName), "Name:", FieldKind::Text), work_.name);
  // The description is limited to 70 characters.
  bindLine(addField(*main_, std::string(fs::kDescription), "Description:", FieldKind::Text),
           work_.description, kDescriptionLimit);
}

bool FilterElementSheetBase::commit() {
  // The name is checked against the project's list with the target's present name passed alongside
  // the new one.
  if (!context_.project.filterElements.checkNewName(reporter(), work_.name, target_.name)) {
    // A refused name gives way to the one the element had.
    work_.name = target_.name;
    showAll();
    return false;
  }
  // prepare runs only after the name passed; a false result keeps the sheet open with the target
  // unchanged.
  if (!prepare()) return false;
  // The target keeps its record id whatever the work copy holds.
  const RecordId id = target_.id;
  target_ = work_;
  target_.id = id;
  return true;
}

std::unique_ptr<Sheet> makeFilterElementSheet(FilterSheetContext& context, FilterElement& element) {
  switch (element.type) {
    case FilterType::Cef:
    case FilterType::Pf0:
    case FilterType::Gf0:
      return std::make_unique<FilterElementSheet>(context, element);
    case FilterType::Spf:
      return makeSuperFilterSheet(context, element);
  }
  // A type outside the four cases gives no sheet.
  return nullptr;
}

}  // namespace mz

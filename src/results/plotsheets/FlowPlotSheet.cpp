/*
 * Control sheet for the airflow plot. kind_ and number_ pick the item that four read-only lines
 * describe through describe. Field callbacks write straight into request_, which holds the chosen
 * items, flows, pressures and units. gather copies the days and comment into request_ before
 * gathering. update enables the unit and plot fields from the flow and pressure choices, and
 * redraws the descriptions.
 */
#include "results/plotsheets/FlowPlotSheet.h"

#include <algorithm>

#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "results/Resultsw.h"
#include "sheets/ValueFields.h"
#include "units/UnitTables.h"

namespace mz {

namespace {

// The positions match FlowItemKind's values, which serve as the radio button indexes.
constexpr const char* kKinds[] = {"Paths", "Ducts", "Junctions / Terminals"};

// Direction codes 5 and 6 are matched as literals. Any code not listed gives empty text.
std::string directionText(std::uint8_t dir) {
  switch (dir) {
    case kDirUp:
      return "up";
    case kDirRight:
      return "right";
    case kDirFromBelow:
      return "up from the level below";
    case kDirDown:
      return "down";
    case 5:
      return "left";
    case 6:
      return "down to the level below";
    default:
      return "";
  }
}

// A level that cannot be found gives an empty name.
std::string levelName(const Project& project, Ref<Level> ref) {
  const Level* level = project.levels.find(ref);
  return level ? level->name : std::string();
}

}  // namespace

FlowPlotSheet::FlowPlotSheet(ErrorReporter& reporter, const Project& project, Resultsw& reader,
                             FlowPlotDefaults defaults)
    : PlotSheet(reporter, kAirflowControlCaption, "AirflowPlot", project, reader) {
  // An invalid default unit falls back to unit 0.
  request_.flowUnit =
      isValidUnit(UnitType::MassFlowRate, defaults.flowUnit) ? defaults.flowUnit : 0;
  // The pressure unit is the unit system index (0 SI, 1 inch-pound) when that is a valid
  // pressure-difference unit, and 0 otherwise.
  request_.pressureUnit =
      isValidUnit(UnitType::PressureDifference, defaults.unitSystem) ? defaults.unitSystem : 0;
  // Starts on the first kind that has items. With none at all, kind_ stays Path.
  for (FlowItemKind k : {FlowItemKind::Path, FlowItemKind::Duct, FlowItemKind::Junction})
    if (countOf(k) > 0) {
      kind_ = k;
      break;
    }

  Page& page = addPage("Chart Control");
  Field& kind = addField(page, "kind", "", FieldKind::Radio);
  for (int k = 0; k < 3; ++k) {
    kind.choices.emplace_back(kKinds[k]);
    // Kinds with no items are marked unavailable by index, and onChoose refuses them.
    if (countOf(FlowItemKind(k)) == 0) kind.unavailable.push_back(k);
  }
  kind.show = [this](Field& f) { f.selected = int(kind_); };
  kind.onChoose = [this](Field& f, int index) {
    if (std::find(f.unavailable.begin(), f.unavailable.end(), index) != f.unavailable.end())
      return false;
    kind_ = FlowItemKind(index);
    // A change of kind resets the number to 1 and redraws the number field.
    number_ = 1;
    f.selected = index;
    if (Field* n = findField("number")) n->show(*n);
    return true;
  };

  Field& number = addField(page, "number", "Number", FieldKind::Integer);
  // The number's range follows the count of the current kind.
  bindItemNumber(number, number_, [this] { return countOf(kind_); });
  // The order of these four ids matches the four entries describe returns.
  const char* lines[][2] = {{"element", "Element:"},
                            {"level", "Level:"},
                            {"direction", "Positive Flow Direction:"},
                            {"about", ""}};
  for (std::size_t i = 0; i < 4; ++i) {
    Field& f = addField(page, lines[i][0], lines[i][1], FieldKind::ReadOnly);
    // describe is recomputed for each field, and each field takes entry i.
    f.show = [this, i](Field& self) { self.text = describe()[i]; };
  }
  Field& add = addButton(page, "add", "<-- Add");
  add.onPress = [this](Field&) { return addItem(kind_, number_); };

  addChosenList(page, "Items to plot");
  addDates(page);

  Field& flows = addField(page, "flows", "Plot Airflow Rates", FieldKind::Check);
  flows.show = [this](Field& f) { f.checked = request_.flows; };
  // The comma expression stores the new state, then reports success.
  flows.onCheck = [this](Field& f, bool on) { return f.checked = request_.flows = on, true; };
  Field& flowUnit = addField(page, "flowUnit", "Airflow Units", FieldKind::Choice);
  for (std::string_view u : unitLabels(UnitType::MassFlowRate)) flowUnit.choices.emplace_back(u);
  flowUnit.show = [this](Field& f) { f.selected = request_.flowUnit; };
  flowUnit.onChoose = [this](Field& f, int i) { return f.selected = request_.flowUnit = i, true; };
  Field& twoWay = addField(page, "twoWay", "Show two-way flows", FieldKind::Check);
  twoWay.show = [this](Field& f) { f.checked = request_.twoWay; };
  twoWay.onCheck = [this](Field& f, bool on) { return f.checked = request_.twoWay = on, true; };
  Field& dP = addField(page, "pressures", "Plot Pressure Differences", FieldKind::Check);
  dP.show = [this](Field& f) { f.checked = request_.pressures; };
  dP.onCheck = [this](Field& f, bool on) { return f.checked = request_.pressures = on, true; };
  Field& dPUnit = addField(page, "pressureUnit", "Pressure Units", FieldKind::Choice);
  for (std::string_view u : unitLabels(UnitType::PressureDifference))
    dPUnit.choices.emplace_back(u);
  dPUnit.show = [this](Field& f) { f.selected = request_.pressureUnit; };
  dPUnit.onChoose = [this](Field& f, int i) {
    return f.selected = request_.pressureUnit = i, true;
  };

  addCommentAndButtons(page);
}

int FlowPlotSheet::countOf(FlowItemKind kind) const {
  switch (kind) {
    case FlowItemKind::Path:
      return project_.paths.count();
    case FlowItemKind::Duct:
      return project_.ducts.count();
    case FlowItemKind::Junction:
      return project_.junctions.count();
  }
  return 0;
}

std::vector<std::string> FlowPlotSheet::describe() const {
  // All four lines start empty. A duct fills only the element and direction, and an unknown number
  // leaves all four empty.
  std::vector<std::string> out(4);
  switch (kind_) {
    case FlowItemKind::Path:
      if (const AirflowPath* p = project_.paths.at(number_)) {
        out[0] = elementName(project_.airflowElements, p->element);
        out[1] = levelName(project_, p->level);
        out[2] = directionText(p->dir);
        if (p->flags & PathFlag::AhsAny) out[3] = "Implicit simple air handling system path.";
      }
      break;
    case FlowItemKind::Duct:
      if (const DuctSegment* d = project_.ducts.at(number_)) {
        out[0] = elementName(project_.ductElements, d->element);
        out[2] = directionText(d->dir);
      }
      break;
    case FlowItemKind::Junction:
      if (const Junction* j = project_.junctions.at(number_)) {
        // A junction kind that is neither Junction nor Terminal is shown as "Terminal".
        out[0] = j->t == JunctionKind::Junction   ? "Duct junction"
                 : j->t == JunctionKind::Terminal ? "Duct terminal"
                                                  : "Terminal";
        out[1] = levelName(project_, j->level);
        if (const Zone* z = project_.zone(j->zone))
          out[2] = std::string("Located in ").append(z->name);
        // A positive leak record number means leakage results exist for this junction.
        out[3] = SimRecordNumbers::at(reader_.records().leakPath, number_) > 0
                     ? "Leakage data available"
                     : "No leakage at this junction";
      }
      break;
  }
  return out;
}

bool FlowPlotSheet::addItem(FlowItemKind kind, int number) {
  const std::optional<FlowPlotItem> item = flowPlotItem(project_, reader_, kind, number);
  if (!item) {
    reporter().showMessage(2, {kNoRecordToPlot});
    return false;
  }
  // Items match on kind and number only, so the same item is not added twice.
  if (refuseAgain(std::find(request_.items.begin(), request_.items.end(), *item) !=
                  request_.items.end()))
    return false;
  request_.items.push_back(*item);
  chosenAdded();
  return true;
}

std::vector<std::string> FlowPlotSheet::chosenLabels() const {
  return labelsOf(request_.items);
}

void FlowPlotSheet::removeChosen(std::size_t index) {
  request_.items.erase(request_.items.begin() + std::ptrdiff_t(index));
}

std::optional<PlotData> FlowPlotSheet::gather() {
  // Only the days and comment are copied here. Everything else in request_ is already kept up to
  // date by the field callbacks.
  request_.fromDay = fromDay();
  request_.toDay = toDay();
  request_.comment = comment();
  return gatherFlowPlot(reporter(), project_, reader_, request_);
}

void FlowPlotSheet::update() {
  PlotSheet::update();
  if (Field* f = findField("flowUnit")) f->enabled = request_.flows;
  if (Field* f = findField("twoWay")) f->enabled = request_.flows;
  if (Field* f = findField("pressureUnit")) f->enabled = request_.pressures;
  // Plotting needs at least one of flows or pressures.
  if (Field* f = findField("plot")) f->enabled = request_.flows || request_.pressures;
  const bool any = countOf(kind_) > 0;
  for (const char* id : {"number", "add"})
    if (Field* f = findField(id)) f->enabled = any;
  // The descriptions are redrawn on every update because the kind or number may have changed.
  for (const char* id : {"element", "level", "direction", "about"})
    if (Field* f = findField(id)) f->show(*f);
}

}  // namespace mz

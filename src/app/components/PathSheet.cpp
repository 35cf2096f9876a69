/*
 * Edits an airflow path on a working copy across five pages and copies it back on OK only after
 * every page's rule holds. The chosen airflow element drives several other fields: the
 * multiplier's label and units, the default relative elevation, which CFD boundary condition is
 * shown, and whether the user may choose it. Filters made in the dialog are tracked by
 * `madeFilters_` and released when the sheet is destroyed. The wind page comes from the
 * `WindSheet` base: the constructor sets the starting `wind_` option, and `applyWind` turns an
 * option into path flags and profile data.
 */
#include "app/components/PathSheet.h"

#include <variant>
#include <vector>

#include "app/components/CfdIds.h"
#include "app/components/FilterButtons.h"
#include "app/data/DataDialogs.h"
#include "model/ElementTypes.h"
#include "model/Project.h"
#include "sheets/PickLists.h"
#include "sheets/ValueFields.h"
#include "simulation/CFD.h"
#include "units/Units.h"

namespace mz {

namespace {

// `bindMultiplier` and `update` compare the element type with this and the next constant to choose
// between a length or area multiplier and a plain count.
constexpr std::int16_t kLeakPerLengthType = 2;  // "plr_leak2"
constexpr std::int16_t kLeakPerAreaType = 3;    // "plr_leak3"
constexpr int kFractionFamily = 1;              // schedules of a path are fractions

// Door and two-opening elements are the types whose relative elevation defaults to 0.
bool isOpening(std::int16_t type) {
  return type == kDoorType || type == kTwoOpeningType;
}

// Read-only fields are set enabled so that their text is shown.
void setReadOnly(Field& field, std::string text) {
  field.text = std::move(text);
  field.enabled = true;
}

}  // namespace

// Starts with the element type's keyword. For each kind of type data, the compile-time check adds
// C and n only when that data has both members. A super element adds its sub-element count, for
// example ": 3 sub-elements".
std::string airflowElementSummary(const AirflowElement& element) {
  std::string text(typeKeyword(kFlowElementKeywords, element.type));
  std::visit(
      [&text](const auto& data) {
        if constexpr (requires {
                        data.C;
                        data.n;
                      }) {
          text.append(": C = ").append(showReal(data.C, 4));
          text.append(", n = ").append(showReal(data.n, 3));
        }
      },
      element.typeData);
  if (const SuperAirflowData* super = element.superData())
    text.append(": ").append(std::to_string(super->subElements.size())).append(" sub-elements");
  return text;
}

// `multUnit_` starts at unit 1 when the project's default unit system is nonzero, and at 0
// otherwise.
PathSheet::PathSheet(PathSheetContext context, AirflowPath& path)
    : WindSheet(context.units.reporter(), "Airflow Path Properties", "path_properties"),
      context_(context),
      target_(path),
      work_(path),
      madeFilters_(context.project),
      multUnit_(context.defaultUnitSystem != 0 ? 1 : 0) {
  // The starting wind option is None unless one side of the path is ambient and the wind-pressure
  // flag is set. It is Variable when a wind profile is set and Constant when none is.
  if (!hasAmbientSide() || !(work_.flags & PathFlag::WindPressure))
    wind_ = WindOption::None;
  else
    wind_ = work_.windProfile ? WindOption::Variable : WindOption::Constant;
  // The build order fixes the page indices 0 to 4, which `checkPage` uses.
  buildElementPage();
  buildFilterPage();
  buildPathPage();
  buildWindPage();
  buildCfdPage();
}

// On OK, `release` is given the target's filter; otherwise it gets an empty list.
PathSheet::~PathSheet() {
  if (state() == SheetState::Accepted)
    madeFilters_.release({target_.filter});
  else
    madeFilters_.release({});
}

// Every page shows the path number under its own id, "number0" to "number4".
void PathSheet::addNumber(Page& page, std::string id) {
  Field& f = addField(page, std::move(id), "Path Number:", FieldKind::ReadOnly);
  f.show = [this](Field& field) {
    setReadOnly(field, context_.number > 0 ? std::to_string(context_.number) : "new");
  };
}

const AirflowElement* PathSheet::element() const {
  return context_.project.airflowElements.find(work_.element);
}

// ---- "Flow Element" ----

void PathSheet::buildElementPage() {
  using namespace path_sheet;
  Page& page = addPage("Flow Element");
  addNumber(page, "number0");
  Field& chooser = addField(page, std::string(kElement), "Name:", FieldKind::Choice);
  Field& description =
      addField(page, std::string(kElementDescription), "Description:", FieldKind::ReadOnly);
  addField(page, std::string(kSummary), "Model:", FieldKind::ReadOnly);
  elementButtons_ = {&addButton(page, std::string(kEditElement), "Edit Element"),
                     &addButton(page, std::string(kNewElement), "New Element"),
                     &addButton(page, "elementLibrary", "Library...")};
  // The rule callback reports whether the path is on a wall (its direction is neither from nor to
  // below) and whether the project has at least one element that is not a super element.
  ElementPick pick = airflowElementPick(*this, context_.project, work_.element, [this] {
    bool any = false;
    for (const AirflowElement& e : context_.project.airflowElements.all())
      any = any || e.type != kSuperAirflowType;
    const bool onWall = work_.dir != kDirFromBelow && work_.dir != kDirToBelow;
    return ModelChoiceRules{onWall, any};
  });
  // A new element made here sets a door's elevation even on a stored path.
  auto make = pick.make;
  // Only a successful make goes on to `elementChosen(true)`. A failed or cancelled make leaves the
  // path as it was.
  pick.make = [this, make] {
    if (!make()) return false;
    elementChosen(true);
    return true;
  };
  // Choosing an existing element applies the new-path defaults only.
  pick.changed = [this] {
    elementChosen(false);
    showAll();
  };
  bindElementPick(chooser, std::move(pick), elementButtons_, &description);
}

// An opening made here always sets the elevation to 0. Otherwise only a new path (number 0) gets
// defaults: 0 for an opening, and half the level height for a wall path, so a 3.0 level gives 1.5.
// Floor and ceiling paths keep their value. The multiplier is rebound last, because the element
// type sets its units.
void PathSheet::elementChosen(bool madeHere) {
  const AirflowElement* e = element();
  if (!e) return;
  if (madeHere && isOpening(e->type)) {
    work_.relHt = 0.0f;
  } else if (context_.number == 0) {
    if (isOpening(e->type))
      work_.relHt = 0.0f;
    else if (work_.dir != kDirFromBelow && work_.dir != kDirToBelow)
      work_.relHt = context_.levelHeight / 2.0f;
  }
  bindMultiplier();
}

// ---- "Filter and Schedule" ----

void PathSheet::buildFilterPage() {
  using namespace path_sheet;
  Page& page = addPage("Filter and Schedule");
  addNumber(page, "number1");
  Field& name = addField(page, std::string(kFilterName), "Filter:", FieldKind::ReadOnly);
  name.show = [this](Field& f) {
    const FilterElement* e = madeFilters_.element(work_.filter);
    setReadOnly(f, e ? e->name : std::string("<none>"));
  };
  Field& description = addField(page, "filterDescription", "Description:", FieldKind::ReadOnly);
  description.show = [this](Field& f) {
    const FilterElement* e = madeFilters_.element(work_.filter);
    setReadOnly(f, e ? e->description : std::string());
  };
  Field& make = addField(page, std::string(kNewFilter), "", FieldKind::Button);
  make.onPress = newOrEditFilterAction(*this, madeFilters_, work_.filter);
  Field& remove = addField(page, std::string(kDeleteFilter), "", FieldKind::Button);
  remove.text = "Delete Filter";
  // The delete action gets both the working and the stored filter, and `filterDeleted_`, and
  // redraws the sheet afterwards.
  remove.onPress = deleteFilterAction(reporter(), work_.filter, target_.filter, filterDeleted_,
                                      [this] { showAll(); });

  Field& schedule = addField(page, std::string(kSchedule), "Schedule:", FieldKind::Choice);
  Field& scheduleDescription =
      addField(page, "scheduleDescription", "Description:", FieldKind::ReadOnly);
  scheduleButtons_ = {&addButton(page, "editSchedule", "Edit Schedule"),
                      &addButton(page, "newSchedule", "New Schedule"),
                      &addButton(page, "scheduleLibrary", "Library...")};
  ElementPick pick = weekSchedulePick(*this, context_.project, work_.schedule, kFractionFamily);
  pick.changed = [this] { showAll(); };
  bindElementPick(schedule, std::move(pick), scheduleButtons_, &scheduleDescription);
}

// ---- "Flow Path" ----

std::string PathSheet::zoneText(Ref<Zone> zone) const {
  // An ambient side shows "Ambt". A zone that is missing or unnamed shows "?".
  if (zone.isAmbient()) return "Ambt";
  const Zone* z = context_.project.zones.find(zone);
  return z && !z->name.empty() ? z->name : std::string("?");
}

bool PathSheet::hasAmbientSide() const {
  return work_.from.isAmbient() || work_.to.isAmbient();
}

void PathSheet::buildPathPage() {
  using namespace path_sheet;
  Page& page = addPage("Flow Path");
  addNumber(page, "number2");
  Field& relHt = addField(page, std::string(kRelHt), "Relative Elevation:", FieldKind::Real);
  bindReal(relHt, context_.units, work_.relHt, UnitType::Length, work_.units[0]);
  addField(page, std::string(kMult), "Multiplier:", FieldKind::Real);
  bindMultiplier();

  Field& direction =
      addField(page, std::string(kDirection), "Positive Flow Direction", FieldKind::Radio);
  direction.show = [this](Field& f) {
    std::string forward = "From zone ";
    forward.append(zoneText(work_.from)).append(" to zone ").append(zoneText(work_.to));
    std::string backward = "From zone ";
    backward.append(zoneText(work_.to)).append(" to zone ").append(zoneText(work_.from));
    // Directions 1 to 3 count as the first sense. The rows are ordered so that the selected row
    // always reads from `work_.from` to `work_.to`.
    const bool first = work_.dir >= 1 && work_.dir <= 3;
    f.choices = first ? std::vector<std::string>{forward, backward}
                      : std::vector<std::string>{backward, forward};
    f.selected = first ? 0 : 1;
  };
  direction.onChoose = [this](Field& f, int index) {
    const bool first = work_.dir >= 1 && work_.dir <= 3;
    // Choosing the sense already in force changes nothing.
    if ((index == 0) == first) return true;
    // The other sense along the same cell: the drawing's two zones swap places.
    work_.dir = reverseDirection(work_.dir);
    std::swap(work_.from, work_.to);
    // Redraws the choices at once, because the swapped zones change both rows' text.
    if (f.show) f.show(f);
    return true;
  };

  Field& limits = addField(page, std::string(kLimits), "Limits", FieldKind::Radio);
  limits.choices = {"None", "Pressure", "Flow"};
  limits.show = [this](Field& f) {
    // If both limit flags are set, pressure is shown.
    f.selected = (work_.flags & PathFlag::PressureLimits) ? 1
                 : (work_.flags & PathFlag::FlowLimits)   ? 2
                                                          : 0;
  };
  limits.onChoose = [this](Field& f, int index) {
    // Row index maps to flags: 0 gives none, 1 pressure limits, 2 flow limits.
    static constexpr std::uint16_t kFlags[] = {0, PathFlag::PressureLimits, PathFlag::FlowLimits};
    if (index < 0 || index > 2) return false;
    const bool changed = f.selected != index;
    setPathLimits(work_, kFlags[index]);
    // The limits are zeroed only on a real switch to None; choosing None again keeps them.
    if (changed && index == 0) work_.Xmin = work_.Xmax = 0.0f;
    f.selected = index;
    // Rebinds before redrawing, because switching between pressure and flow changes the limits'
    // unit type and unit slot.
    bindLimits();
    for (std::string_view id : {kMinimum, kMaximum})
      if (Field* limit = findField(id); limit && limit->show) limit->show(*limit);
    return true;
  };
  addField(page, std::string(kMinimum), "Minimum:", FieldKind::Real);
  addField(page, std::string(kMaximum), "Maximum:", FieldKind::Real);
  bindLimits();

  Field& x = addField(page, std::string(kX), "X:", FieldKind::Real);
  bindReal(x, context_.units, work_.X, UnitType::Length, work_.units[0]);
  Field& y = addField(page, std::string(kY), "Y:", FieldKind::Real);
  bindReal(y, context_.units, work_.Y, UnitType::Length, work_.units[0]);
  Field& note = addField(page, "locationNote", "", FieldKind::ReadOnly);
  note.text =
      "These values are only required if using an external wind pressure and contaminant file "
      "(WPC) or the path connects to a 1D convection/diffusion zone.";
}

// Per-length and per-area leakage elements make the multiplier a total length or area in
// `multUnit_`. Any other element, or none, makes it a plain number in `plainUnit_`.
void PathSheet::bindMultiplier() {
  Field* mult = findField(path_sheet::kMult);
  if (!mult) return;
  const AirflowElement* e = element();
  const std::int16_t type = e ? e->type : -1;
  if (type == kLeakPerLengthType || type == kLeakPerAreaType) {
    mult->label = type == kLeakPerLengthType ? "Total length:" : "Total area:";
    bindReal(*mult, context_.units, work_.mult,
             type == kLeakPerLengthType ? UnitType::Length : UnitType::Area, multUnit_, {0.0});
  } else {
    mult->label = "Multiplier:";
    bindPlain(*mult, context_.units, work_.mult, plainUnit_, {0.0});
  }
  mult->show(*mult);
}

void PathSheet::bindLimits() {
  // Flow limits use mass flow units in `units[3]`. Anything else, including no limits, uses
  // pressure difference units in `units[2]`.
  const bool flow = work_.flags & PathFlag::FlowLimits;
  const UnitType type = flow ? UnitType::MassFlowRate : UnitType::PressureDifference;
  std::int16_t& unit = flow ? work_.units[3] : work_.units[2];
  bindReal(*findField(path_sheet::kMinimum), context_.units, work_.Xmin, type, unit);
  bindReal(*findField(path_sheet::kMaximum), context_.units, work_.Xmax, type, unit);
}

// ---- "Wind Pressure" ----

void PathSheet::buildWindPage() {
  Page& page = addPage("Wind Pressure");
  addNumber(page, "number3");
  // The wind fields are bound to the path's profile, pressure, modifier and azimuth, with the unit
  // slot `units[2]`.
  addWindFields(page, context_.project, context_.units,
                {work_.windProfile, work_.wPset, work_.wPmod, work_.wazm, work_.units[2]});
}

void PathSheet::applyWind(WindOption option) {
  // None clears the flag, the profile and the modifier. Constant sets the flag and drops the
  // profile but keeps the modifier. Variable takes the project's default N and wind modifier.
  switch (option) {
    case WindOption::None:
      work_.flags &= static_cast<std::uint16_t>(~PathFlag::WindPressure);
      work_.windProfile = {};
      work_.wPmod = 0.0f;
      break;
    case WindOption::Constant:
      work_.flags |= PathFlag::WindPressure;
      work_.windProfile = {};
      break;
    case WindOption::Variable: {
      const ProjectDefaults& d = context_.project.settings.defaults;
      applyVariableWind(work_, d.N, d.windModifier);
      break;
    }
  }
}

// ---- "CFD" ----

void PathSheet::buildCfdPage() {
  using namespace path_sheet;
  Page& page = addPage("CFD");
  addNumber(page, "number4");
  Field& id = addField(page, std::string(kCfdId), "CFD Path ID:", FieldKind::Text);
  id.show = [this](Field& f) { f.text = work_.cfdId; };
  id.onEdit = [this](Field& f, std::string_view text) {
    // Ids of `kNameSize` characters or more are refused, so the longest accepted id has
    // `kNameSize` - 1 characters.
    if (text.size() >= kNameSize) {
      f.text = work_.cfdId;
      return false;
    }
    work_.cfdId = std::string(text);
    f.text = work_.cfdId;
    return true;
  };
  Field& boundary =
      addField(page, std::string(kCfdBoundary), "Boundary Condition", FieldKind::Radio);
  boundary.choices = {"Mass Flow Rate", "Pressure"};
  boundary.show = [this](Field& f) {
    // When the CFD side answers back, the element decides the condition (as the building check
    // will); the page shows it as it comes into view.
    const AirflowElement* e = element();
    // When coupling goes beyond one-way and the element's interface rule names a boundary, showing
    // the page overwrites the stored boundary with that rule.
    if (e && context_.project.settings.runControl.ctype > kCouplingOneWay)
      if (const auto rule = cfdInterfaceRule(e->type); rule.boundary)
        work_.cfdValues[0] = static_cast<std::int16_t>(*rule.boundary);
    f.selected = work_.cfdValues[0] == 0 ? 0 : 1;
  };
  boundary.onChoose = [this](Field& f, int index) {
    if (index < 0 || index > 1) return false;
    work_.cfdValues[0] = static_cast<std::int16_t>(index);
    f.selected = index;
    return true;
  };
  Field& pressure =
      addField(page, std::string(kCfdPressure), "Pressure Condition", FieldKind::Radio);
  pressure.choices = {"Linear", "Stagnation and Static Pressure"};
  // The pressure condition is stored as row + 1, so 1 means linear and 2 means stagnation and
  // static pressure.
  pressure.show = [this](Field& f) { f.selected = work_.cfdValues[1] == 2 ? 1 : 0; };
  pressure.onChoose = [this](Field& f, int index) {
    if (index < 0 || index > 1) return false;
    work_.cfdValues[1] = static_cast<std::int16_t>(index + 1);
    f.selected = index;
    return true;
  };
}

// ---- rules ----

bool PathSheet::checkPage(std::size_t page) {
  // Page 0 needs an element, page 3 follows the wind rules, and page 4 needs a CFD id not used by
  // another path. An empty id passes page 4.
  ErrorReporter& r = reporter();
  switch (page) {
    case 0:
      if (!element()) {
        r.showMessage(1, {kNameMustBeSelected});
        return false;
      }
      return true;
    case 3:
      return checkWind();
    case 4: {
      if (work_.cfdId.empty()) return true;
      return checkCfdId(r, context_.project.paths, context_.number, work_.cfdId,
                        cfdmsg::kPathIdUsed);
    }
    default:
      return true;
  }
}

bool PathSheet::commit() {
  // OK from any page holds every page's rules, not only the one on show.
  for (std::size_t page = 0; page < pageCount(); ++page)
    if (!checkPage(page)) return false;
  // Replaces the whole path with the copy and marks the project modified.
  target_ = work_;
  context_.project.marks.modified = true;
  return true;
}

void PathSheet::update() {
  using namespace path_sheet;
  const AirflowElement* e = element();
  Field& description = *findField(kElementDescription);
  description.text = e ? e->description : std::string();
  findField(kSummary)->text = e ? airflowElementSummary(*e) : std::string();
  const DataDialogs& d = dataDialogs(*this);
  enablePickButtons(elementButtons_, d.editAirflowElement, d.newAirflowElement,
                    unbound_note::kAirflowElements, d, true, e != nullptr);

  showFilterButtons(*this, madeFilters_, work_.filter, *findField(kNewFilter),
                    *findField(kDeleteFilter));
  enablePickButtons(scheduleButtons_, d.editWeekSchedule, d.newWeekSchedule,
                    unbound_note::kWeekSchedules, d, true, static_cast<bool>(work_.schedule));

  Field& mult = *findField(kMult);
  const bool leakage = e && (e->type == kLeakPerLengthType || e->type == kLeakPerAreaType);
  // A multiplier that is not a leakage length or area has no unit list.
  if (!leakage) mult.units.clear();

  const bool limited = work_.flags & (PathFlag::PressureLimits | PathFlag::FlowLimits);
  for (std::string_view id : {kMinimum, kMaximum}) {
    Field& limit = *findField(id);
    limit.enabled = limited;
    // Without limits, the minimum and maximum fields are disabled and shown empty.
    if (!limited) limit.text.clear();
  }

  updateWind();

  // The condition is the user's choice only while the CFD side does not answer back, and a
  // constant-flow fan always imposes its flow.
  const std::int16_t ctype = context_.project.settings.runControl.ctype;
  const bool constantFlow = e && (e->type == kFanCmfType || e->type == kFanCvfType);
  // The boundary is the user's choice only for one-way coupling and for elements that are not
  // constant-flow fans.
  findField(kCfdBoundary)->enabled = ctype == kCouplingOneWay && !constantFlow;
  // The pressure condition matters only when the boundary is Pressure.
  findField(kCfdPressure)->enabled = work_.cfdValues[0] == static_cast<int>(CfdBoundary::Pressure);
}

}  // namespace mz

#include "app/components/AhsSheet.h"

#include <vector>

#include "app/components/FilterButtons.h"
#include "app/components/ZoneSheet.h"
#include "app/data/DataDialogs.h"
#include "elements/models/SpeciesUnits.h"
#include "model/Project.h"
#include "sheets/PickLists.h"
#include "sheets/ValueFields.h"
#include "units/Units.h"

namespace mz {

namespace {

constexpr int kFractionFamily = 1;

std::string withPrefix(std::string_view prefix, std::string_view id) {
  std::string text(prefix);
  text.append(id);
  return text;
}

}  // namespace

// ---- the AHS sheet ----

AhsSheet::AhsSheet(AhsSheetContext context, AhsRecords& records)
    : Sheet(context.units.reporter(), "Simple Air Handling System Properties", "ahs_properties"),
      context_(context),
      target_(records),
      work_(records),
      madeFilters_(context.project) {
  const std::size_t n = context_.project.contaminants.size();
  work_.supply.CC0.resize(n, 0.0f);
  work_.ret.CC0.resize(n, 0.0f);
  buildAhsPage();
  buildZonePage("Supply System", "supply.", work_.supply);
  buildZonePage("Return System", "return.", work_.ret);
  buildFilterPage();
}

AhsSheet::~AhsSheet() {
  if (state() == SheetState::Accepted)
    madeFilters_.release({target_.outdoorAir.filter, target_.recirculation.filter});
  else
    madeFilters_.release({});
}

void AhsSheet::buildAhsPage() {
  Page& page = addPage("AHS");
  Field& name = addField(page, "name", "System Name:", FieldKind::Text);
  name.show = [this](Field& f) { f.text = work_.head.name; };
  name.onEdit = [this](Field& f, std::string_view text) {
    work_.head.name = std::string(text);
    f.text = work_.head.name;
    return true;
  };
  Field& description = addField(page, "description", "Description:", FieldKind::Text);
  description.show = [this](Field& f) { f.text = work_.head.description; };
  description.onEdit = [this](Field& f, std::string_view text) {
    if (text.size() > kDescriptionLength) {
      f.text = work_.head.description;
      return false;
    }
    work_.head.description = std::string(text);
    f.text = work_.head.description;
    return true;
  };
  AirflowPath& rec = work_.recirculation;
  Field& flow = addField(page, "minimumOA", "Minimum OA Flow:", FieldKind::Real);
  bindReal(flow, context_.units, rec.Fahs, UnitType::MassFlowRate, rec.units[3], {0.0});
  Field& schedule = addField(page, "schedule", "Outdoor Air Schedule", FieldKind::Choice);
  scheduleButtons_ = {&addButton(page, "editSchedule", "Edit Schedule"),
                      &addButton(page, "newSchedule", "New Schedule"),
                      &addButton(page, "scheduleLibrary", "Library...")};
  ElementPick pick =
      weekSchedulePick(*this, context_.project, work_.recirculation.schedule, kFractionFamily);
  pick.changed = [this] { showAll(); };
  bindElementPick(schedule, std::move(pick), scheduleButtons_);
  AirflowPath& oa = work_.outdoorAir;
  for (auto [id, label, value] :
       {std::tuple<const char*, const char*, float*>{"intakeX", "X:", &oa.X},
        {"intakeY", "Y:", &oa.Y},
        {"intakeZ", "Z:", &oa.relHt}}) {
    Field& f = addField(page, id, label, FieldKind::Real);
    bindReal(f, context_.units, *value, UnitType::Length, oa.units[0]);
  }
  Field& note = addField(page, "intakeNote", "Outdoor Air Intake Location", FieldKind::ReadOnly);
  note.text = "Required only when using a WPC file.";
}

void AhsSheet::buildZonePage(std::string title, std::string prefix, Zone& zone) {
  const int side = prefix == "supply." ? 0 : 1;
  Page& page = addPage(std::move(title));
  Field& volume = addField(page, withPrefix(prefix, "volume"), "System Volume:", FieldKind::Real);
  bindReal(volume, context_.units, zone.Vol, UnitType::Volume, zone.units[0], {0.0});
  Field& list =
      addField(page, withPrefix(prefix, "contaminants"), "Contaminants:", FieldKind::List);
  const std::string concentrationId = withPrefix(prefix, "concentration");
  Field& concentration = addField(
      page, concentrationId, "Initial Concentration of selected contaminant:", FieldKind::Real);
  // The field follows the selected contaminant: its family and its value in the zone.
  auto bind = [this, side, &zone, &concentration]() {
    if (context_.project.nctm() == 0) return;
    const std::size_t i = static_cast<std::size_t>(selected_[side]);
    const Species* s = context_.project.species.find(context_.project.contaminants[i]);
    if (!s) return;
    const SpeciesUnitProperties props = unitProperties(*s);
    context_.units.setCurrentSpecies(props);
    // Each contaminant is shown first in its species' concentration unit.
    concentrationUnit_[side] = s->units[0];
    bindReal(concentration, context_.units, zone.CC0[i], concentrationFamily(props),
             concentrationUnit_[side], {0.0});
    auto edit = concentration.onEdit;
    concentration.onEdit = [this, edit, &zone](Field& f, std::string_view text) {
      if (!edit(f, text)) return false;
      // A warning only: the sum may pass through other values while the user types them.
      if (nonTraceSum(context_.project, zone.CC0).fails)
        reporter().showMessage(1, {"Concentrations of non-trace contaminants should sum to 1"});
      return true;
    };
    concentration.show(concentration);
  };
  bind();
  list.show = [this, side](Field& f) {
    std::vector<ContaminantEntry> entries;
    for (Ref<Species> ref : context_.project.contaminants)
      if (const Species* s = context_.project.species.find(ref))
        entries.push_back({s->name, s->t != 1});
    fillContaminantList(f, entries);
    if (!entries.empty()) f.selected = selected_[side];
  };
  list.onChoose = [this, side, bind](Field& f, int index) {
    if (index < 0 || index >= context_.project.nctm()) return false;
    selected_[side] = index;
    f.selected = index;
    bind();
    return true;
  };
  Field& sum = addField(page, withPrefix(prefix, "sum"),
                        "Sum of non-trace initial concentrations:", FieldKind::ReadOnly);
  sum.unitLabel = "kg/kg";
  sum.show = [this, &zone](Field& f) {
    f.text = showReal(nonTraceSum(context_.project, zone.CC0).sum, 6);
  };
  Field& reaction =
      addField(page, withPrefix(prefix, "reaction"), "Kinetic Reaction", FieldKind::Choice);
  reactionButtons_[side] = {&addButton(page, withPrefix(prefix, "editReaction"), "Edit Reaction"),
                            &addButton(page, withPrefix(prefix, "newReaction"), "New Reaction"),
                            &addButton(page, withPrefix(prefix, "reactionLibrary"), "Library...")};
  ElementPick pick = reactionPick(*this, context_.project, zone.reaction);
  pick.changed = [this] { showAll(); };
  bindElementPick(reaction, std::move(pick), reactionButtons_[side]);
}

void AhsSheet::addFilter(Page& page, std::string prefix, std::string label, AirflowPath& path,
                         const AirflowPath& stored, bool& deleted) {
  Field& name = addField(page, withPrefix(prefix, "Filter"), std::move(label), FieldKind::ReadOnly);
  name.show = [this, &path](Field& f) {
    const FilterElement* e = madeFilters_.element(path.filter);
    f.text = e ? e->name : std::string("<none>");
  };
  Field& description =
      addField(page, withPrefix(prefix, "FilterDescription"), "Description:", FieldKind::ReadOnly);
  description.show = [this, &path](Field& f) {
    const FilterElement* e = madeFilters_.element(path.filter);
    f.text = e ? e->description : std::string();
  };
  Field& make = addField(page, withPrefix(prefix, "NewFilter"), "", FieldKind::Button);
  make.onPress = newOrEditFilterAction(*this, madeFilters_, path.filter);
  Field& remove = addField(page, withPrefix(prefix, "DeleteFilter"), "", FieldKind::Button);
  remove.text = "Delete Filter";
  remove.onPress =
      deleteFilterAction(reporter(), path.filter, stored.filter, deleted, [this] { showAll(); });
}

void AhsSheet::buildFilterPage() {
  Page& page = addPage("Filters");
  // The two paths' filters, told apart by their labels.
  addFilter(page, "outdoor", "Outdoor Air Filter:", work_.outdoorAir, target_.outdoorAir,
            work_.outdoorFilterDeleted);
  addFilter(page, "recirculation", "Recirculation Air Filter:", work_.recirculation,
            target_.recirculation, work_.recirculationFilterDeleted);
}

bool AhsSheet::checkPage(std::size_t page) {
  if (page != 0) return true;
  if (context_.project.ahs.checkNewName(reporter(), work_.head.name, target_.head.name))
    return true;
  work_.head.name = target_.head.name;
  showAll();
  return false;
}

bool AhsSheet::commit() {
  if (currentPage() != 0 && !checkPage(0)) return false;
  target_ = work_;
  context_.project.marks.modified = true;
  return true;
}

void AhsSheet::update() {
  const DataDialogs& d = dataDialogs(*this);
  enablePickButtons(scheduleButtons_, d.editWeekSchedule, d.newWeekSchedule,
                    unbound_note::kWeekSchedules, d, true,
                    static_cast<bool>(work_.recirculation.schedule));
  const bool any = context_.project.nctm() > 0;
  for (std::string_view prefix : {"supply.", "return."}) {
    findField(withPrefix(prefix, "contaminants"))->enabled = any;
    Field& concentration = *findField(withPrefix(prefix, "concentration"));
    concentration.enabled = any;
    if (!any) {
      concentration.text.clear();
      concentration.units.clear();
    }
    const Zone& zone = prefix == "supply." ? work_.supply : work_.ret;
    findField(withPrefix(prefix, "sum"))->text =
        showReal(nonTraceSum(context_.project, zone.CC0).sum, 6);
    enablePickButtons(reactionButtons_[prefix == "supply." ? 0 : 1], d.editReaction, d.newReaction,
                      unbound_note::kReactions, d, true, static_cast<bool>(zone.reaction));
  }
  for (auto [prefix, path] :
       {std::pair<const char*, const AirflowPath*>{"outdoor", &work_.outdoorAir},
        {"recirculation", &work_.recirculation}})
    showFilterButtons(*this, madeFilters_, path->filter,
                      *findField(withPrefix(prefix, "NewFilter")),
                      *findField(withPrefix(prefix, "DeleteFilter")));
}

// ---- the point sheet ----

PointSheet::PointSheet(PointSheetContext context, AirflowPath& point)
    : Sheet(context.units.reporter(),
            context.supply ? "Supply Point Properties" : "Return Point Properties",
            "point_properties"),
      context_(context),
      target_(point),
      work_(point),
      madeFilters_(context.project) {
  Page& system = addPage("System");
  Field& ahs = addField(system, "ahs", "Name:", FieldKind::Choice);
  bindElementPick(ahs, elementPick(context_.project.ahs, work_.ahs, false));
  addField(system, "ahsDescription", "Description:", FieldKind::ReadOnly);
  Field& edit = addField(system, "editAhs", "", FieldKind::Button);
  edit.text = "Edit AHS";
  edit.onPress = [this](Field&) {
    if (!host() || !context_.editAhs || !context_.editAhs(*host(), work_.ahs)) return false;
    showAll();
    return true;
  };
  Field& flow = addField(system, "flow", "Flow Rate:", FieldKind::Real);
  bindReal(flow, context_.units, work_.Fahs, UnitType::MassFlowRate, work_.units[3], {0.0});
  for (auto [id, label, value] : {std::tuple<const char*, const char*, float*>{"x", "X:", &work_.X},
                                  {"y", "Y:", &work_.Y},
                                  {"relHt", "Relative Elevation:", &work_.relHt}}) {
    Field& f = addField(system, id, label, FieldKind::Real);
    bindReal(f, context_.units, *value, UnitType::Length, work_.units[0]);
  }

  Page& more = addPage("Filter and Schedule");
  Field& filter = addField(more, "filterName", "Filter:", FieldKind::ReadOnly);
  filter.show = [this](Field& f) {
    const FilterElement* e = madeFilters_.element(work_.filter);
    f.text = e ? e->name : std::string("<none>");
  };
  Field& make = addField(more, "newFilter", "", FieldKind::Button);
  make.onPress = newOrEditFilterAction(*this, madeFilters_, work_.filter);
  Field& remove = addField(more, "deleteFilter", "", FieldKind::Button);
  remove.text = "Delete Filter";
  remove.onPress = deleteFilterAction(reporter(), work_.filter, target_.filter, filterDeleted_,
                                      [this] { showAll(); });
  Field& schedule = addField(more, "schedule", "Schedule:", FieldKind::Choice);
  scheduleButtons_ = {&addButton(more, "editSchedule", "Edit Schedule"),
                      &addButton(more, "newSchedule", "New Schedule"),
                      &addButton(more, "scheduleLibrary", "Library...")};
  ElementPick pick = weekSchedulePick(*this, context_.project, work_.schedule, kFractionFamily);
  pick.changed = [this] { showAll(); };
  bindElementPick(schedule, std::move(pick), scheduleButtons_);
}

PointSheet::~PointSheet() {
  if (state() == SheetState::Accepted)
    madeFilters_.release({target_.filter});
  else
    madeFilters_.release({});
}

bool PointSheet::checkPage(std::size_t page) {
  if (page != 0 || context_.project.ahs.find(work_.ahs)) return true;
  reporter().showMessage(1, {"An AHS must be selected. You can do one of the following:\n1) "
                             "Select from the Name drop-down list, or\n2) CANCEL"});
  return false;
}

bool PointSheet::commit() {
  if (currentPage() != 0 && !checkPage(0)) return false;
  target_ = work_;
  context_.project.marks.modified = true;
  return true;
}

void PointSheet::update() {
  const SimpleAhs* s = context_.project.ahs.find(work_.ahs);
  findField("ahsDescription")->text = s ? s->description : std::string();
  findField("editAhs")->enabled = s && context_.editAhs;
  const DataDialogs& d = dataDialogs(*this);
  showFilterButtons(*this, madeFilters_, work_.filter, *findField("newFilter"),
                    *findField("deleteFilter"));
  enablePickButtons(scheduleButtons_, d.editWeekSchedule, d.newWeekSchedule,
                    unbound_note::kWeekSchedules, d, true, static_cast<bool>(work_.schedule));
}

}  // namespace mz

/*
 * Edits an occupant on a working copy of the exposure and writes it back only on OK, through two
 * sheets. OccupantSheet binds its fields with show and edit lambdas on `work_`, and `showAll`
 * redraws them after any change that other fields depend on. `update` then enables buttons from
 * the copy's state. On the generation page a separate `entry_` holds the species, schedule and
 * rate being edited, and Add or Replace copies it into `work_.generations` at `selectedEntry_`.
 * OccupantWeekSheet edits a copy of the twelve-day occupancy week and stores only that array on
 * OK.
 */
#include "app/components/OccupantSheet.h"

#include <vector>

#include "app/data/DataDialogs.h"
#include "elements/models/SpeciesUnits.h"
#include "model/Project.h"
#include "sheets/PickLists.h"
#include "sheets/ValueFields.h"
#include "timeinputs/schedulesheets/ScheduleSheets.h"
#include "units/Units.h"

namespace mz {

namespace {

// Both schedule pickers on the occupant sheet pass this as the family of week schedules they
// offer.
constexpr int kFractionFamily = 1;

}  // namespace

// `target_` keeps the caller's record and `work_` is the copy every field edits, so Cancel leaves
// the record untouched.
OccupantSheet::OccupantSheet(OccupantSheetContext context, Exposure& exposure)
    : Sheet(context.units.reporter(), "Occupant Properties", "occupant_properties"),
      context_(context),
      target_(exposure),
      work_(exposure) {
  // No inhalation, no inhalation schedule.
  if (work_.peakInhalation <= 0.0f) work_.inhalationSchedule = {};
  // Starts the pending entry on the project's first species, so Add works at once; with no species
  // it stays empty and `storeEntry` refuses it.
  if (const Species* first = context_.project.species.first())
    entry_.species = ElementList<Species>::ref(first);
  // Page order sets the page indices: "Occupant Data" must stay page 0, which `checkPage` and
  // `commit` test by number.
  buildOccupantPage();
  buildGenerationPage();
}

void OccupantSheet::buildOccupantPage() {
  Page& page = addPage("Occupant Data");
  Field& number = addField(page, "number", "Occupant Number:", FieldKind::ReadOnly);
  // Any number of 0 or less shows "new".
  number.text = context_.number > 0 ? std::to_string(context_.number) : "new";
  Field& description = addField(page, "description", "Description:", FieldKind::Text);
  description.show = [this](Field& f) { f.text = work_.description; };
  description.onEdit = [this](Field& f, std::string_view text) {
    // Text longer than `kExposureDescriptionLength` is refused and the field is reset to the
    // stored text; text of exactly that length is accepted.
    if (text.size() > kExposureDescriptionLength) {
      f.text = work_.description;
      return false;
    }
    work_.description = std::string(text);
    f.text = work_.description;
    return true;
  };
  Field& weight = addField(page, "bodyWeight", "Body Weight:", FieldKind::Real);
  bindReal(weight, context_.units, work_.bodyWeight, UnitType::Mass, work_.units[1], {1.0});
  Field& rate = addField(page, "inhalation", "Peak Inhalation Rate:", FieldKind::Real);
  bindReal(rate, context_.units, work_.peakInhalation, UnitType::MassFlowRate, work_.units[0],
           {0.0});
  // Wraps the handler that `bindReal` installed, so a refused value leaves the schedule alone.
  auto rateEdit = rate.onEdit;
  // After an accepted rate of 0 or below, the inhalation schedule is cleared as in the
  // constructor. `showAll` then lets `update` disable the schedule picker.
  rate.onEdit = [this, rateEdit](Field& f, std::string_view text) {
    if (!rateEdit(f, text)) return false;
    if (work_.peakInhalation <= 0.0f) work_.inhalationSchedule = {};
    showAll();
    return true;
  };
  Field& schedule = addField(page, "inhalationSchedule", "Inhalation Schedule", FieldKind::Choice);
  // The three buttons go in the order edit, new, library, and both `bindElementPick` and
  // `enablePickButtons` receive them.
  scheduleButtons_ = {&addButton(page, "editSchedule", "Edit Schedule"),
                      &addButton(page, "newSchedule", "New Schedule"),
                      &addButton(page, "scheduleLibrary", "Library...")};
  ElementPick pick =
      weekSchedulePick(*this, context_.project, work_.inhalationSchedule, kFractionFamily);
  pick.changed = [this] { showAll(); };
  bindElementPick(schedule, std::move(pick), scheduleButtons_);
  addButton(page, "occupancy", "Edit Occupancy Schedule");
  // Returns false when there is no host or the host bound no occupant week dialog. The dialog
  // edits `work_`, so the week stays in the copy until OK.
  findField("occupancy")->onPress = [this](Field&) {
    return host() && dataDialogs(*this).editOccupantWeek &&
           dataDialogs(*this).editOccupantWeek(*host(), work_);
  };
}

void OccupantSheet::buildGenerationPage() {
  Page& page = addPage("Contaminant Generation");
  Field& generate = addField(page, "generate", "Generate Contaminants", FieldKind::Check);
  // `generate` is kept as an integer, 1 when checked and 0 otherwise.
  generate.show = [this](Field& f) { f.checked = work_.generate != 0; };
  generate.onCheck = [this](Field& f, bool on) {
    work_.generate = on ? 1 : 0;
    f.checked = on;
    return true;
  };
  Field& entries = addField(page, "entries", "Generation:", FieldKind::List);
  // Each row reads species name, schedule name and rate text, joined by two spaces. The list is
  // rebuilt from `work_.generations` on every show, and the highlighted row is restored from
  // `selectedEntry_`.
  entries.show = [this](Field& f) {
    f.choices.clear();
    for (const Generation& g : work_.generations) {
      std::string line(elementName(context_.project.species, g.species));
      line.append("  ").append(elementName(context_.project.weekSchedules, g.schedule));
      line.append("  ").append(generationRateText(g));
      f.choices.push_back(std::move(line));
    }
    f.selected = selectedEntry_;
  };
  entries.onChoose = [this](Field& f, int index) {
    // An index outside the list is refused and leaves the selection and pending entry as they
    // were.
    if (index < 0 || static_cast<std::size_t>(index) >= work_.generations.size()) return false;
    selectedEntry_ = index;
    // Copies the row rather than referring to it, so species, schedule or rate edits change the
    // list only on Replace.
    entry_ = work_.generations[static_cast<std::size_t>(index)];
    f.selected = index;
    // Rebinds the rate before redrawing, because the chosen row's species can differ and so change
    // the rate's units.
    bindRate();
    showAll();
    return true;
  };
  Field& species = addField(page, "species", "Species:", FieldKind::Choice);
  species.show = [this](Field& f) {
    std::vector<NamedEntry> names;
    for (const Species& s : context_.project.species.all()) names.push_back({s.name});
    fillSpeciesPicker(f, names, elementName(context_.project.species, entry_.species), false);
  };
  species.onChoose = [this](Field& f, int index) {
    f.selected = index;
    // The species is looked up by its shown name. An unknown name returns false, but the picker
    // keeps the new selection.
    const Species* s = context_.project.species.findElement(chosenName(f));
    if (!s) return false;
    entry_.species = ElementList<Species>::ref(s);
    bindRate();
    return true;
  };
  Field& schedule = addField(page, "generationSchedule", "Schedule:", FieldKind::Choice);
  // The generation schedule edits `entry_.schedule` and is limited to the same schedule family as
  // the inhalation schedule.
  ElementPick generationPick = elementPick(context_.project.weekSchedules, entry_.schedule);
  generationPick.family = kFractionFamily;
  bindElementPick(schedule, std::move(generationPick));
  addField(page, "rate", "Generation Rate:", FieldKind::Real);
  // Must follow the `addField` for "rate", because `bindRate` does nothing when it cannot find
  // that field.
  bindRate();
  for (auto [id, text] : {std::pair<const char*, const char*>{"add", "Add"},
                          {"replace", "Replace"},
                          {"delete", "Delete"}}) {
    Field& button = addField(page, id, "", FieldKind::Button);
    button.text = text;
  }
  findField("add")->onPress = [this](Field&) { return storeEntry(false); };
  findField("replace")->onPress = [this](Field&) { return storeEntry(true); };
  // Removes the selected row and clears the selection. `entry_` keeps its values, so Add can put
  // the row back.
  findField("delete")->onPress = [this](Field&) {
    if (selectedEntry_ < 0) return false;
    work_.generations.erase(work_.generations.begin() + selectedEntry_);
    selectedEntry_ = -1;
    showAll();
    return true;
  };
  Field& multiplier = addField(page, "multiplier", "Multiplier:", FieldKind::Real);
  // The multiplier has its own unit index, `multiplierUnit_`, which is separate from the record's
  // `units` array.
  bindReal(multiplier, context_.units, work_.multiplier, UnitType::Dimensionless, multiplierUnit_,
           {0.0});
}

void OccupantSheet::bindRate() {
  Field* rate = findField("rate");
  if (!rate) return;
  // The rate's units are those its species can show.
  const Species* s = context_.project.species.find(entry_.species);
  // The shared converter takes the entry's species before binding, because source-strength units
  // depend on it. A missing species clears it.
  context_.units.setCurrentSpecies(s ? std::optional(unitProperties(*s)) : std::nullopt);
  bindReal(*rate, context_.units, entry_.rate, UnitType::SourceStrength, entry_.unit, {0.0});
  rate->show(*rate);
}

// If conversion to the display unit fails, the stored rate is shown unconverted, with the label of
// unit 0. For example, an entry whose species was removed shows its raw rate at 6 digits next to
// unit 0's label.
std::string OccupantSheet::generationRateText(const Generation& g) const {
  const Species* s = context_.project.species.find(g.species);
  const std::optional<SpeciesUnitProperties> props =
      s ? std::optional(unitProperties(*s)) : std::nullopt;
  const Conversion c =
      tryConvertUnits(g.rate, UnitDirection::ToDisplay, UnitType::SourceStrength, g.unit, props);
  const bool done = c.status == ConversionStatus::Done;
  std::string text = showReal(done ? c.value : g.rate, 6);
  text.append(" ").append(unitLabel(UnitType::SourceStrength, done ? g.unit : 0));
  return text;
}

// Refuses an entry whose species is not in the project. Replace also needs a selected row. Add
// appends and selects the new row: with 2 entries, Add makes 3 and sets `selectedEntry_` to 2.
bool OccupantSheet::storeEntry(bool replace) {
  if (!context_.project.species.find(entry_.species)) return false;
  if (replace) {
    if (selectedEntry_ < 0) return false;
    work_.generations[static_cast<std::size_t>(selectedEntry_)] = entry_;
  } else {
    work_.generations.push_back(entry_);
    selectedEntry_ = static_cast<int>(work_.generations.size()) - 1;
  }
  showAll();
  return true;
}

// Only page 0 has a rule: every day of the occupancy week must name an existing occupancy
// schedule. The first day that does not shows the message and fails the check.
bool OccupantSheet::checkPage(std::size_t page) {
  if (page != 0) return true;
  for (Ref<OccupancySchedule> day : work_.occupancy)
    if (!context_.project.occupancySchedules.find(day)) {
      reporter().showMessage(
          1, {"You must define the occupancy schedule.\nYou can either:\n  Click the Edit "
              "Occupancy Schedule button to define the occupancy schedule,\n  or CANCEL"});
      return false;
    }
  return true;
}

bool OccupantSheet::commit() {
  // Checks page 0 here only when another page is on show, so leaving the occupant page never skips
  // its schedule rule.
  if (currentPage() != 0 && !checkPage(0)) return false;
  // Replaces the whole record with the copy and marks the project modified.
  target_ = work_;
  context_.project.marks.modified = true;
  return true;
}

void OccupantSheet::update() {
  const DataDialogs& d = dataDialogs(*this);
  const bool inhaling = work_.peakInhalation > 0.0f;
  // The inhalation schedule picker and its buttons work only while the peak inhalation rate is
  // above 0.
  findField("inhalationSchedule")->enabled = inhaling;
  enablePickButtons(scheduleButtons_, d.editWeekSchedule, d.newWeekSchedule,
                    unbound_note::kWeekSchedules, d, inhaling,
                    static_cast<bool>(work_.inhalationSchedule));
  enableDialogButton(*findField("occupancy"), d.editOccupantWeek, unbound_note::kOccupancy);
  const bool species = !context_.project.species.empty();
  // Without any species, nothing on the generation page can form an entry. Delete needs only a
  // selected row, so it stays usable.
  for (const char* id : {"species", "generationSchedule", "rate", "add"})
    findField(id)->enabled = species;
  findField("replace")->enabled = species && selectedEntry_ >= 0;
  findField("delete")->enabled = selectedEntry_ >= 0;
}

// ---- the occupant's week ----

OccupantWeekSheet::OccupantWeekSheet(ErrorReporter& reporter, const Project& project,
                                     Exposure& exposure)
    : Sheet(reporter, "Occupant Week Schedule", "occupant_week"),
      target_(exposure),
      week_(exposure.occupancy) {
  // `week_` began as a copy of the exposure's occupancy array, and each day choice edits one slot
  // of it.
  Page& page = addPage("Week");
  // Day ids and labels count from 1: index 0 gives "day1" and "Day type 1:".
  for (std::size_t day = 0; day < kDayTypes; ++day) {
    std::string id = "day";
    id.append(std::to_string(day + 1));
    std::string label = "Day type ";
    label.append(std::to_string(day + 1)).append(":");
    Field& f = addField(page, id, label, FieldKind::Choice);
    // The lambdas capture `project` by reference, so the project must outlive the sheet. A day
    // with no matching schedule shows `kRequiredEntry`.
    f.show = [this, &project, day](Field& field) {
      std::vector<std::string_view> names;
      for (const OccupancySchedule& o : project.occupancySchedules.all()) names.push_back(o.name);
      const OccupancySchedule* current = project.occupancySchedules.find(week_[day]);
      fillNameChoice(field, names, current ? std::string_view(current->name) : kRequiredEntry,
                     false);
    };
    // Choosing a schedule also sets `day_`, so the edit and new buttons act on the day type chosen
    // last.
    f.onChoose = [this, &project, day](Field& field, int index) {
      field.selected = index;
      const OccupancySchedule* o =
          const_cast<Project&>(project).occupancySchedules.findElement(chosenName(field));
      if (!o) return false;
      week_[day] = ElementList<OccupancySchedule>::ref(o);
      day_ = day;
      return true;
    };
  }
  addField(page, "dayType", "Schedule of:", FieldKind::ReadOnly);
  addButton(page, "editSchedule", "Edit Occupancy Schedule").onPress = [this](Field&) {
    const DataDialogs& dialogs = dataDialogs(*this);
    // Fails when there is no host, no bound dialog, or no schedule yet for that day.
    if (!host() || !dialogs.editOccupancySchedule || !week_[day_]) return false;
    const bool edited = dialogs.editOccupancySchedule(*host(), week_[day_]);
    showAll();
    return edited;
  };
  addButton(page, "newSchedule", "New Occupancy Schedule").onPress = [this](Field&) {
    const DataDialogs& dialogs = dataDialogs(*this);
    if (!host() || !dialogs.newOccupancySchedule) return false;
    const Ref<OccupancySchedule> made = dialogs.newOccupancySchedule(*host());
    // A new schedule replaces the day's entry only if the dialog returned one. A cancelled dialog
    // leaves the slot as it was.
    if (made) week_[day_] = made;
    showAll();
    return static_cast<bool>(made);
  };
}

void OccupantWeekSheet::update() {
  Field& dayType = *findField("dayType");
  // `dayTypeName` takes the one-based day number, so `day_` 0 gives day type 1.
  dayType.text = dayTypeName(int(day_) + 1);
  const DataDialogs& d = dataDialogs(*this);
  enableDialogButton(*findField("editSchedule"), d.editOccupancySchedule, unbound_note::kOccupancy,
                     static_cast<bool>(week_[day_]));
  enableDialogButton(*findField("newSchedule"), d.newOccupancySchedule, unbound_note::kOccupancy);
}

// Stores only the week, without a check and without marking the project modified.
bool OccupantWeekSheet::commit() {
  target_.occupancy = week_;
  return true;
}

}  // namespace mz

/*
 * Backs the Data menu lists of day, week and occupancy schedules and wind pressure profiles, plus
 * the registry entries that other dialogs use to make or edit a wind profile, a week schedule or
 * an occupancy schedule. Day and week lists show only the schedules of one unit family, so their
 * rows are positions in a filtered index list, not in the project's list. Every edit runs a sheet
 * on a copy that only OK writes back, and each deletion check scans the project's users in a fixed
 * order and reports the first one found.
 */
#include "app/data/DataSchedules.h"

#include <variant>

#include "app/commands/Commands.h"
#include "app/data/DataDialogs.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "model/Project.h"
#include "timeinputs/schedulesheets/ScheduleSheets.h"
#include "timeinputs/schedulesheets/WindProfileSheet.h"

namespace mz {

namespace {

// Built by appending: g++ 12 at -O3 takes a prepend to a temporary for an overlapping copy.
std::string usedText(std::string_view kind, std::string_view name, std::string_view user) {
  // E.g. kind "Day schedule", name D1 and user "week schedule W1" give "Day schedule D1 is used by
  // week schedule W1 and cannot be deleted."
  std::string text(kind);
  text.append(" ").append(name).append(" is used by ").append(user);
  text.append(" and cannot be deleted.");
  return text;
}

std::string named(std::string_view kind, std::string_view name) {
  std::string text(kind);
  text.append(" ").append(name);
  return text;
}

// E.g. ("path", 4) gives "path 4".
std::string numbered(std::string_view kind, int number) {
  std::string text(kind);
  text.append(" ").append(std::to_string(number));
  return text;
}

// Scans the table's slots 1 to capacity, skipping empty ones, and returns the number of the first
// component whose member equals ref.
template <class T, class Member, class E>
std::optional<int> firstUser(const ComponentTable<T>& table, Member member, Ref<E> ref) {
  for (int n = 1; n <= table.capacity(); ++n)
    if (const T* c = table.at(n); c && c->*member == ref) return n;
  return std::nullopt;
}

// True only for a node holding a ScheduleSignal that refers to this week schedule.
bool schedules(const ControlNode& node, Ref<WeekSchedule> ref) {
  const auto* s = std::get_if<ScheduleSignal>(&node.data);
  return s && s->schedule == ref;
}

// A scheduled delay uses a day schedule through either its increasing or its decreasing reference.
bool delays(const ControlNode& node, Ref<DaySchedule> ref) {
  const auto* d = std::get_if<ScheduledDelayData>(&node.data);
  return d && (d->increasing == ref || d->decreasing == ref);
}

// The unit a new schedule of a family starts in: the project's temperature unit for
// temperatures.
int newUnit(const Project& project, int family) {
  return family == kTemperatureFamily ? project.settings.defaults.uT : 0;
}

template <class T>
std::optional<std::size_t> positionIn(const ElementList<T>& list, const T* element) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (&list[i] == element) return i;
  return std::nullopt;
}

// The week sheet's "Library...": the registry's manager on the project's day schedules. A week
// schedule of a library (edited from within the manager) has none.
void lendDayLibrary(WeekScheduleSheet& sheet, SheetHost& host, const DataTarget& target) {
  const DataDialogs* dialogs = host.dataDialogs();
  // The check on target.life() is what leaves a library's schedules without the hook; the hook
  // keeps host by reference, so the sheet must not outlive the host.
  if (!target.life() || !dialogs || !dialogs->library) return;
  sheet.setLibrary([dialogs, &host] { return dialogs->library(host, "day"); });
}

}  // namespace

// ---- day schedules ----

DaySchedulesData::DaySchedulesData(Session& session, DataTarget target, int family)
    : session_(session), target_(target), family_(family), units_(session.reporter) {}

// Indices into daySchedules of the entries whose held unit type is this model's family, in list
// order. E.g. for a list [A dimensionless, B temperature, C dimensionless] and the dimensionless
// family the result is [0, 2], so row 1 is C at list index 2.
std::vector<std::size_t> DaySchedulesData::members() const {
  std::vector<std::size_t> out;
  const auto& list = target_.project().daySchedules;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (WeekSchedule::heldUnitType(list[i].utyp) == family_) out.push_back(i);
  return out;
}

// Maps an element back to its row among the members; an element of another family, or a null
// pointer, gives no row.
std::optional<std::size_t> DaySchedulesData::rowOf(const DaySchedule* schedule) const {
  const auto& list = target_.project().daySchedules;
  const std::vector<std::size_t> rows = members();
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (&list[rows[r]] == schedule) return r;
  return std::nullopt;
}

std::vector<ElementRow> DaySchedulesData::rows() const {
  std::vector<ElementRow> out;
  const auto& list = target_.project().daySchedules;
  // Day and week schedule rows leave the type column empty.
  for (std::size_t i : members()) out.push_back({list[i].name, "", list[i].description});
  return out;
}

std::optional<std::size_t> DaySchedulesData::create(SheetHost& host) {
  Project& project = target_.project();
  // The new schedule starts in this model's family, so once added it shows in this same filtered
  // list.
  DaySchedule fresh = newDaySchedule(family_, newUnit(project, family_));
  DayScheduleSheet sheet(session_.reporter, units_, project.daySchedules, fresh);
  sheet.setHost(&host);
  if (!host.run(sheet)) return std::nullopt;
  return rowOf(&project.daySchedules.addElement(fresh));
}

std::optional<std::size_t> DaySchedulesData::edit(SheetHost& host, std::size_t row) {
  Project& project = target_.project();
  const std::vector<std::size_t> rows = members();
  if (row >= rows.size()) return std::nullopt;
  DaySchedule& schedule = project.daySchedules[rows[row]];
  DaySchedule copy = schedule;
  DayScheduleSheet sheet(session_.reporter, units_, project.daySchedules, copy);
  sheet.setHost(&host);
  if (!host.run(sheet)) return std::nullopt;
  // The row after OK is looked up from the reference replaceElement returns.
  return rowOf(&project.daySchedules.replaceElement(session_.reporter, schedule, copy));
}

std::optional<std::string> DaySchedulesData::deleteRefusal(std::size_t row) const {
  const Project& project = target_.project();
  const std::vector<std::size_t> rows = members();
  if (row >= rows.size()) return std::nullopt;
  const DaySchedule& day = project.daySchedules[rows[row]];
  const Ref<DaySchedule> ref = ElementList<DaySchedule>::ref(&day);
  // Checked in the order week schedules, control nodes, super elements; the first user found is
  // the one named.
  for (const WeekSchedule& w : project.weekSchedules.all())
    for (Ref<DaySchedule> d : w.days)
      if (d == ref) return usedText("Day schedule", day.name, named("week schedule", w.name));
  // Control nodes are numbered from 1 to capacity with empty slots skipped; the text names the
  // node's number, e.g. "control node 7".
  for (int n = 1; n <= project.controls.capacity(); ++n)
    if (const ControlNode* c = project.controls.at(n); c && delays(*c, ref))
      return usedText("Day schedule", day.name, numbered("control node", n));
  for (const ControlSuperElement& s : project.superElements.all())
    for (const ControlNode& c : s.nodes)
      if (delays(c, ref)) return usedText("Day schedule", day.name, named("super element", s.name));
  return std::nullopt;
}

void DaySchedulesData::remove(std::size_t row) {
  auto& list = target_.project().daySchedules;
  const std::vector<std::size_t> rows = members();
  // The row is mapped through members, so it indexes the filtered list, not daySchedules itself.
  if (row < rows.size()) list.deleteElement(session_.reporter, list[rows[row]]);
}

// ---- week schedules ----

WeekSchedulesData::WeekSchedulesData(Session& session, DataTarget target, int family)
    : session_(session), target_(target), family_(family), units_(session.reporter) {}

std::vector<std::size_t> WeekSchedulesData::members() const {
  std::vector<std::size_t> out;
  const auto& list = target_.project().weekSchedules;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (WeekSchedule::heldUnitType(list[i].utyp) == family_) out.push_back(i);
  return out;
}

std::optional<std::size_t> WeekSchedulesData::rowOf(const WeekSchedule* schedule) const {
  const auto& list = target_.project().weekSchedules;
  const std::vector<std::size_t> rows = members();
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (&list[rows[r]] == schedule) return r;
  return std::nullopt;
}

const WeekSchedule* WeekSchedulesData::createSchedule(SheetHost& host) {
  Project& project = target_.project();
  WeekSchedule fresh;
  // utyp takes the family so the new schedule appears in this list; ucnv takes the starting unit
  // from newUnit.
  fresh.utyp = static_cast<std::int16_t>(family_);
  fresh.ucnv = static_cast<std::int16_t>(newUnit(project, family_));
  WeekScheduleSheet sheet(session_.reporter, units_, project.weekSchedules, project.daySchedules,
                          fresh);
  sheet.setHost(&host);
  lendDayLibrary(sheet, host, target_);
  if (!host.run(sheet)) return nullptr;
  return &project.weekSchedules.addElement(fresh);
}

bool WeekSchedulesData::editSchedule(SheetHost& host, WeekSchedule& schedule) {
  Project& project = target_.project();
  // The sheet edits a copy, so Cancel leaves the stored week untouched; the copy replaces it only
  // on OK.
  WeekSchedule copy = schedule;
  WeekScheduleSheet sheet(session_.reporter, units_, project.weekSchedules, project.daySchedules,
                          copy);
  sheet.setHost(&host);
  lendDayLibrary(sheet, host, target_);
  if (!host.run(sheet)) return false;
  project.weekSchedules.replaceElement(session_.reporter, schedule, copy);
  return true;
}

std::optional<std::string> WeekSchedulesData::usedBy(const WeekSchedule& week) const {
  const Project& p = target_.project();
  const Ref<WeekSchedule> ref = ElementList<WeekSchedule>::ref(&week);
  auto used = [&week](std::string user) { return usedText("Week schedule", week.name, user); };
  // Users are checked in a fixed order: zones, paths, junctions, ducts, source/sinks, occupants,
  // control nodes, super elements. Zones and super elements are named by name; the rest by their
  // slot number.
  if (auto n = firstUser(p.zones, &Zone::schedule, ref))
    return used(named("zone", p.zones.at(*n)->name));
  if (auto n = firstUser(p.paths, &AirflowPath::schedule, ref)) return used(numbered("path", *n));
  if (auto n = firstUser(p.junctions, &Junction::schedule, ref))
    return used(numbered("junction", *n));
  if (auto n = firstUser(p.ducts, &DuctSegment::schedule, ref)) return used(numbered("duct", *n));
  if (auto n = firstUser(p.sourceSinks, &SourceSink::schedule, ref))
    return used(numbered("source/sink", *n));
  // An occupant uses the week schedule through its inhalation schedule or any of its generations;
  // once uses is true, the remaining generations leave it true.
  for (int n = 1; n <= p.exposures.capacity(); ++n) {
    const Exposure* e = p.exposures.at(n);
    if (!e) continue;
    bool uses = e->inhalationSchedule == ref;
    for (const Generation& g : e->generations) uses = uses || g.schedule == ref;
    if (uses) return used(numbered("occupant", n));
  }
  for (int n = 1; n <= p.controls.capacity(); ++n)
    if (const ControlNode* c = p.controls.at(n); c && schedules(*c, ref))
      return used(numbered("control node", n));
  for (const ControlSuperElement& s : p.superElements.all())
    for (const ControlNode& c : s.nodes)
      if (schedules(c, ref)) return used(named("super element", s.name));
  return std::nullopt;
}

std::vector<ElementRow> WeekSchedulesData::rows() const {
  std::vector<ElementRow> out;
  const auto& list = target_.project().weekSchedules;
  for (std::size_t i : members()) out.push_back({list[i].name, "", list[i].description});
  return out;
}

std::optional<std::size_t> WeekSchedulesData::create(SheetHost& host) {
  return rowOf(createSchedule(host));
}

std::optional<std::size_t> WeekSchedulesData::edit(SheetHost& host, std::size_t row) {
  auto& list = target_.project().weekSchedules;
  const std::vector<std::size_t> rows = members();
  if (row >= rows.size()) return std::nullopt;
  WeekSchedule& schedule = list[rows[row]];
  if (!editSchedule(host, schedule)) return std::nullopt;
  // The row is found by the address of the stored schedule that was edited.
  return rowOf(&schedule);
}

std::optional<std::string> WeekSchedulesData::deleteRefusal(std::size_t row) const {
  const std::vector<std::size_t> rows = members();
  if (row >= rows.size()) return std::nullopt;
  return usedBy(target_.project().weekSchedules[rows[row]]);
}

void WeekSchedulesData::remove(std::size_t row) {
  Project& project = target_.project();
  const std::vector<std::size_t> rows = members();
  if (row >= rows.size()) return;
  WeekSchedule& week = project.weekSchedules[rows[row]];
  // Each day the deleted week refers to has its use count lowered by one per reference, so a day
  // listed for three days of the week drops by three; a count already at 0 stays at 0. This runs
  // before deleteElement, while the week's days are still readable.
  for (Ref<DaySchedule> d : week.days)
    if (DaySchedule* day = project.daySchedules.find(d); day && day->useCount > 0) --day->useCount;
  project.weekSchedules.deleteElement(session_.reporter, week);
}

// ---- occupancy schedules ----

OccupancySchedulesData::OccupancySchedulesData(Session& session, DataTarget target)
    : session_(session), target_(target), units_(session.reporter) {}

std::optional<std::size_t> OccupancySchedulesData::rowOf(const OccupancySchedule* s) const {
  return positionIn(target_.project().occupancySchedules, s);
}

std::vector<ElementRow> OccupancySchedulesData::rows() const {
  std::vector<ElementRow> out;
  for (const OccupancySchedule& o : target_.project().occupancySchedules.all())
    out.push_back({o.name, "", o.description});
  return out;
}

std::optional<std::size_t> OccupancySchedulesData::create(SheetHost& host) {
  Project& project = target_.project();
  OccupancySchedule fresh;
  // A new occupancy schedule starts with two points: the last at the end of the day
  // (kSecondsPerDay), the first as a default-constructed point.
  fresh.points.resize(2);
  fresh.points.back().time = kSecondsPerDay;
  OccupancyScheduleSheet sheet(session_.reporter, units_, project, fresh);
  sheet.setHost(&host);
  if (!host.run(sheet)) return std::nullopt;
  return rowOf(&project.occupancySchedules.addElement(fresh));
}

std::optional<std::size_t> OccupancySchedulesData::edit(SheetHost& host, std::size_t row) {
  Project& project = target_.project();
  if (row >= project.occupancySchedules.size()) return std::nullopt;
  OccupancySchedule& schedule = project.occupancySchedules[row];
  OccupancySchedule copy = schedule;
  OccupancyScheduleSheet sheet(session_.reporter, units_, project, copy);
  sheet.setHost(&host);
  if (!host.run(sheet)) return std::nullopt;
  return rowOf(&project.occupancySchedules.replaceElement(session_.reporter, schedule, copy));
}

std::optional<std::string> OccupancySchedulesData::deleteRefusal(std::size_t row) const {
  const Project& project = target_.project();
  if (row >= project.occupancySchedules.size()) return std::nullopt;
  const OccupancySchedule& schedule = project.occupancySchedules[row];
  const Ref<OccupancySchedule> ref = ElementList<OccupancySchedule>::ref(&schedule);
  // Occupants are numbered from 1 to capacity; the first whose occupancy list holds the schedule
  // is named, e.g. "Occupancy schedule O1 is used by occupant 2 and cannot be deleted."
  for (int n = 1; n <= project.exposures.capacity(); ++n)
    if (const Exposure* e = project.exposures.at(n))
      for (Ref<OccupancySchedule> o : e->occupancy)
        if (o == ref) return usedText("Occupancy schedule", schedule.name, numbered("occupant", n));
  return std::nullopt;
}

void OccupancySchedulesData::remove(std::size_t row) {
  auto& list = target_.project().occupancySchedules;
  if (row < list.size()) list.deleteElement(session_.reporter, list[row]);
}

// ---- wind pressure profiles ----

WindProfilesData::WindProfilesData(Session& session, DataTarget target)
    : session_(session), target_(target) {}

const WindProfile* WindProfilesData::createProfile(SheetHost& host) {
  Project& project = target_.project();
  WindProfile fresh = newWindProfile();
  WindProfileSheet sheet(session_.reporter, project.windProfiles, fresh);
  sheet.setHost(&host);
  if (!host.run(sheet)) return nullptr;
  return &project.windProfiles.addElement(fresh);
}

bool WindProfilesData::editProfile(SheetHost& host, WindProfile& profile) {
  Project& project = target_.project();
  WindProfile copy = profile;
  WindProfileSheet sheet(session_.reporter, project.windProfiles, copy);
  sheet.setHost(&host);
  if (!host.run(sheet)) return false;
  project.windProfiles.replaceElement(session_.reporter, profile, copy);
  return true;
}

std::vector<ElementRow> WindProfilesData::rows() const {
  std::vector<ElementRow> out;
  for (const WindProfile& w : target_.project().windProfiles.all())
    out.push_back({w.name, fitLabel(w.type), w.description});
  return out;
}

std::optional<std::size_t> WindProfilesData::create(SheetHost& host) {
  // A cancelled sheet gives a null pointer, which positionIn turns into no row.
  return positionIn(target_.project().windProfiles, createProfile(host));
}

std::optional<std::size_t> WindProfilesData::edit(SheetHost& host, std::size_t row) {
  auto& list = target_.project().windProfiles;
  if (row >= list.size()) return std::nullopt;
  // The name is saved before the sheet runs, and the row is found afterwards by that saved name.
  const std::string name = list[row].name;
  if (!editProfile(host, list[row])) return std::nullopt;
  return positionIn(list, static_cast<const WindProfile*>(list.findElement(name)));
}

std::optional<std::string> WindProfilesData::deleteRefusal(std::size_t row) const {
  const Project& p = target_.project();
  if (row >= p.windProfiles.size()) return std::nullopt;
  const WindProfile& profile = p.windProfiles[row];
  const Ref<WindProfile> ref = ElementList<WindProfile>::ref(&profile);
  // Paths are checked before terminals; a terminal is reported by the number of the junction whose
  // terminal data names the profile.
  if (auto n = firstUser(p.paths, &AirflowPath::windProfile, ref))
    return usedText("Wind profile", profile.name, numbered("path", *n));
  for (int n = 1; n <= p.junctions.capacity(); ++n)
    if (const Junction* j = p.junctions.at(n); j && j->terminal.windProfile == ref)
      return usedText("Wind profile", profile.name, numbered("terminal", n));
  return std::nullopt;
}

void WindProfilesData::remove(std::size_t row) {
  auto& list = target_.project().windProfiles;
  if (row < list.size()) list.deleteElement(session_.reporter, list[row]);
}

void bindWindProfileDialogs(DataDialogs& dialogs, Session& session, ProjectLife& life) {
  dialogs.newWindProfile = [&session, &life](SheetHost& host) {
    // A model is made for each call, built from the ProjectLife, so it works on the live project.
    WindProfilesData profiles(session, life);
    return ElementList<WindProfile>::ref(profiles.createProfile(host));
  };
  dialogs.editWindProfile = [&session, &life](SheetHost& host, Ref<WindProfile> ref) {
    // A reference no longer in the project returns false without opening a sheet.
    WindProfile* profile = life.project().windProfiles.find(ref);
    if (!profile) return false;
    WindProfilesData profiles(session, life);
    return profiles.editProfile(host, *profile);
  };
}

void bindScheduleDialogs(DataDialogs& dialogs, Session& session, ProjectLife& life) {
  dialogs.newWeekSchedule = [&session, &life](SheetHost& host, int family) {
    WeekSchedulesData weeks(session, life, family);
    return ElementList<WeekSchedule>::ref(weeks.createSchedule(host));
  };
  dialogs.editWeekSchedule = [&session, &life](SheetHost& host, Ref<WeekSchedule> ref) {
    WeekSchedule* week = life.project().weekSchedules.find(ref);
    if (!week) return false;
    // editSchedule never reads the family, so passing utyp here as it stands does not affect the
    // edit.
    WeekSchedulesData weeks(session, life, week->utyp);
    return weeks.editSchedule(host, *week);
  };
  dialogs.newOccupancySchedule = [&session, &life](SheetHost& host) {
    OccupancySchedulesData schedules(session, life);
    const std::optional<std::size_t> row = schedules.create(host);
    // A cancelled create returns an empty Ref; otherwise the row is turned back into a reference
    // to the added schedule.
    return row ? ElementList<OccupancySchedule>::ref(&life.project().occupancySchedules[*row])
               : Ref<OccupancySchedule>{};
  };
  dialogs.editOccupancySchedule = [&session, &life](SheetHost& host, Ref<OccupancySchedule> ref) {
    const auto& list = life.project().occupancySchedules;
    OccupancySchedulesData schedules(session, life);
    // The schedule is found by record id and edited through the row-based edit; no match returns
    // false.
    for (std::size_t row = 0; row < list.size(); ++row)
      if (list[row].id == ref.id) return schedules.edit(host, row).has_value();
    return false;
  };
}

// Maps a Data menu command to a list title, an identifier string and a fresh model. The plain and
// temperature variants of week and day schedules differ only in the family passed, and any other
// command gives the occupancy schedule list.
ScheduleList scheduleList(Session& session, ProjectLife& life, int command) {
  switch (command) {
    case cmd::kWeekSchedules:
    case cmd::kWeekTemperatureSchedules: {
      const int family = command == cmd::kWeekSchedules ? kDimensionlessFamily : kTemperatureFamily;
      return {"Week Schedules", "data_week_schedules",
              std::make_unique<WeekSchedulesData>(session, life, family)};
    }
    case cmd::kDaySchedules:
    case cmd::kDayTemperatureSchedules: {
      const int family = command == cmd::kDaySchedules ? kDimensionlessFamily : kTemperatureFamily;
      return {"Day Schedules", "data_day_schedules",
              std::make_unique<DaySchedulesData>(session, life, family)};
    }
    case cmd::kWindProfiles:
      return {"Wind Pressure Profiles", "data_wind_profiles",
              std::make_unique<WindProfilesData>(session, life)};
    default:
      return {"Occupancy Schedules", "data_occupancy_schedules",
              std::make_unique<OccupancySchedulesData>(session, life)};
  }
}

}  // namespace mz

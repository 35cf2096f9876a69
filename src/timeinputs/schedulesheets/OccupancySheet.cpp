// The occupancy day schedule's dialog: where an occupant is from one time of the day on.

#include <algorithm>

#include "foundation/Formats.h"
#include "model/Project.h"
#include "sheets/PickLists.h"
#include "sheets/ValueFields.h"
#include "timeinputs/schedulesheets/ScheduleSheets.h"
#include "units/Units.h"

namespace mz {

namespace os = occupancy_sheet;

namespace {

// These are the two fixed entries at positions 0 and 1 of the location choice. "null" is also the
// name shown for a zone reference that no longer resolves.
constexpr std::string_view kNoLocation = "null";
constexpr std::string_view kAmbientLocation = "ambt";

}  // namespace

OccupancyScheduleSheet::OccupancyScheduleSheet(ErrorReporter& reporter, UnitConverter& units,
                                               Project& project, OccupancySchedule& schedule)
    : Sheet(reporter, "Occupancy Day Schedule", "occupancy_schedule"),
      units_(units),
      project_(project),
      target_(schedule),
      work_(schedule) {
  if (!work_.points.empty()) point_ = work_.points.front();
  // level_ becomes the current level's position, found by address. It stays 0 when there is no
  // current level.
  if (const Level* current = project_.current())
    for (std::size_t l = 0; l < project_.levels.size(); ++l)
      if (&project_.levels[l] == current) level_ = l;
  Page& page = addPage("Occupancy Day Schedule");
  bindName(addField(page, std::string(os::kName), "Name:", FieldKind::Text), work_.name);
  bindLine(addField(page, std::string(os::kDescription), "Description:", FieldKind::Text),
           work_.description, kDescriptionLength);
  Field& points = addField(page, std::string(os::kPoints), "Points:", FieldKind::List);
  points.columns = true;
  points.show = [this](Field& f) {
    f.choices.clear();
    for (const OccupancyPoint& p : work_.points)
      f.choices.push_back(formatTime(p.time).append("     ").append(locationName(p.zone)));
    f.selected = selected_;
  };
  points.onChoose = [this](Field&, int index) { return select(index); };
  Field& hours = addField(page, std::string(os::kHours), "Time:", FieldKind::ClockPart);
  Field& minutes = addField(page, std::string(os::kMinutes), ":", FieldKind::ClockPart);
  Field& seconds = addField(page, std::string(os::kSeconds), ":", FieldKind::ClockPart);
  bindClock(hours, minutes, seconds, reporter, point_.time);
  Field& level = addField(page, std::string(os::kLevel), "Level:", FieldKind::Choice);
  level.show = [this](Field& f) {
    f.choices.clear();
    for (std::size_t l = 0; l < project_.levels.size(); ++l)
      f.choices.push_back(project_.levels[l].name);
    // The selection is -1 when the project has no levels.
    f.selected = f.choices.empty() ? -1 : int(level_);
  };
  level.onChoose = [this](Field& f, int index) {
    if (index < 0 || std::size_t(index) >= project_.levels.size()) return false;
    level_ = std::size_t(index);
    f.selected = index;
    // The location choices depend on the level, so they are rebuilt.
    if (Field* location = findField(os::kLocation)) location->show(*location);
    return true;
  };
  Field& location = addField(page, std::string(os::kLocation), "Location:", FieldKind::Choice);
  location.show = [this](Field& f) {
    f.choices = {std::string(kNoLocation), std::string(kAmbientLocation)};
    // The selection starts on "null" or "ambt" and moves to the point's zone if that zone is on
    // this level. A zone on another level leaves "null" selected.
    f.selected = point_.zone.isAmbient() ? 1 : 0;
    for (Ref<Zone> z : levelZones()) {
      // The size before the push is the position this zone takes in the choices.
      if (z == point_.zone) f.selected = int(f.choices.size());
      f.choices.push_back(project_.zones.find(z)->name);
    }
  };
  location.onChoose = [this](Field& f, int index) {
    const std::vector<Ref<Zone>> zones = levelZones();
    // Position 0 is no zone, 1 is ambient, and 2 onward follow levelZones in the same order show
    // used.
    if (index < 0 || std::size_t(index) >= zones.size() + 2) return false;
    point_.zone = index == 0   ? Ref<Zone>{}
                  : index == 1 ? Ref<Zone>::ambient()
                               : zones[std::size_t(index - 2)];
    f.selected = index;
    // The selected point takes the location at once; a point of another time waits for Insert.
    if (OccupancyPoint* edited = editedPoint()) {
      *edited = point_;
      if (Field* list = findField(os::kPoints)) list->show(*list);
    }
    return true;
  };
  // X, Y and relative height are bound to point_ in the schedule's length unit work_.units.
  for (auto [id, label, value] :
       {std::tuple{os::kX, "X:", &point_.X}, std::tuple{os::kY, "Y:", &point_.Y},
        std::tuple{os::kRelHt, "Relative Height:", &point_.relHt}}) {
    Field& f = addField(page, std::string(id), label, FieldKind::Real);
    bindReal(f, units_, *value, UnitType::Length, work_.units);
  }
  addButton(page, std::string(os::kInsert), "^ Insert ^").onPress = [this](Field&) {
    return insertPoint();
  };
  addButton(page, std::string(os::kDelete), "Delete").onPress = [this](Field&) {
    return deletePoint();
  };
  addField(page, std::string(os::kHint), "", FieldKind::ReadOnly);
}

OccupancyPoint* OccupancyScheduleSheet::editedPoint() {
  if (selected_ < 0 || std::size_t(selected_) >= work_.points.size()) return nullptr;
  OccupancyPoint& selected = work_.points[std::size_t(selected_)];
  // The times agree only while the clock fields still hold the selected point's time. After the
  // time is changed, edits stay in point_ until Insert.
  return selected.time == point_.time ? &selected : nullptr;
}

std::vector<Ref<Zone>> OccupancyScheduleSheet::levelZones() const {
  std::vector<Ref<Zone>> zones;
  if (level_ >= project_.levels.size()) return zones;
  const Level& level = project_.levels[level_];
  // Scans the zone slots 1..capacity, skips empty slots, and matches zones to the level by id.
  for (int n = 1; n <= project_.zones.capacity(); ++n)
    if (const Zone* z = project_.zones.at(n); z && z->level.id == level.id)
      zones.push_back(project_.zones.ref(n));
  return zones;
}

std::string OccupancyScheduleSheet::locationName(Ref<Zone> zone) const {
  if (zone.isAmbient()) return std::string(kAmbientLocation);
  const Zone* z = project_.zones.find(zone);
  return z ? z->name : std::string(kNoLocation);
}

bool OccupancyScheduleSheet::select(int index) {
  if (index < 0 || std::size_t(index) >= work_.points.size()) return false;
  selected_ = index;
  point_ = work_.points[std::size_t(index)];
  // The level list follows the point's zone.
  if (const Zone* z = project_.zones.find(point_.zone))
    for (std::size_t l = 0; l < project_.levels.size(); ++l)
      if (project_.levels[l].id == z->level.id) level_ = l;
  // Redraws every field from the new point_ and level_.
  showAll();
  return true;
}

bool OccupancyScheduleSheet::insertPoint() {
  // Points stay sorted by time. A point with the same time is replaced whole: zone, X, Y and
  // relative height.
  const auto at =
      std::lower_bound(work_.points.begin(), work_.points.end(), point_.time,
                       [](const OccupancyPoint& p, std::int32_t time) { return p.time < time; });
  const auto i = std::size_t(at - work_.points.begin());
  if (at != work_.points.end() && at->time == point_.time)
    *at = point_;
  else
    work_.points.insert(at, point_);
  return select(int(i));
}

bool OccupancyScheduleSheet::deletePoint() {
  // As in the day schedule, the first and last points are never deleted.
  if (selected_ <= 0 || std::size_t(selected_) + 1 >= work_.points.size()) return false;
  work_.points.erase(work_.points.begin() + selected_);
  return select(selected_ - 1);
}

void OccupancyScheduleSheet::update() {
  findField(os::kDelete)->enabled =
      selected_ > 0 && std::size_t(selected_) + 1 < work_.points.size();
  // Coordinates inside a zone matter only in a one-dimensional zone.
  const Zone* z = project_.zones.find(point_.zone);
  const bool oneD = z && z->isOneDimensional();
  // Ambient, no zone, or a zone that no longer resolves all leave the coordinates disabled.
  for (std::string_view id : {os::kX, os::kY, os::kRelHt}) findField(id)->enabled = oneD;
  // The hint is empty while the editor is on the selected point.
  findField(os::kHint)->text = editedPoint()
                                   ? std::string()
                                   : "Press ^ Insert ^ to put this location into the list at " +
                                         formatTime(point_.time) + ".";
}

bool OccupancyScheduleSheet::commit() {
  if (!project_.occupancySchedules.checkNewName(reporter(), work_.name, target_.name)) {
    findField(os::kName)->text = std::string(kRequiredEntry);
    return false;
  }
  // The end of the day is where the day's last stay is.
  if (work_.points.size() >= 2) {
    OccupancyPoint& last = work_.points.back();
    const OccupancyPoint& before = work_.points[work_.points.size() - 2];
    last.zone = before.zone;
    last.X = before.X;
    last.Y = before.Y;
    last.relHt = before.relHt;
  }
  // As with day schedules, the record id and use count stay the target's.
  const RecordId id = target_.id;
  const std::int32_t uses = target_.useCount;
  target_ = work_;
  target_.id = id;
  target_.useCount = uses;
  return true;
}

}  // namespace mz

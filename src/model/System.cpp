/*
 * Creates, renames and deletes the project's simple air-handling systems together with the records
 * each one owns. A system owns two implicit zones, return and supply, and three paths joining them
 * and the ambient. Deleting a system also frees the supply and return point paths that name it,
 * along with their level icons. Every change ends in renumberAhs, which renumbers the systems,
 * carries the AHS icons on every level over to the new numbers, and checks the count against what
 * the caller expected.
 */
#include "model/System.h"

#include <algorithm>
#include <unordered_map>

#include "model/Project.h"

namespace mz {

namespace {

// Level item codes for the supply point, return point and system icons; deleteAhs and renumberAhs
// tell icons apart by these codes.
constexpr std::uint8_t kSupplyIcon = 128;
constexpr std::uint8_t kReturnIcon = 129;
constexpr std::uint8_t kAhsIcon = 130;

// A system with an empty name gives working names ("ahsR", "ahsS"), so its zones are always named;
// a system named "Main" gives "Main(Rec)" and "Main(Sup)".
std::string ahsZoneName(std::string_view system, const char* suffix, const char* working) {
  return system.empty() ? std::string(working) : std::string(system) + suffix;
}

}  // namespace

SimpleAhs& Project::createAhs(ErrorReporter& reporter, std::string_view name) {
  Zone zone = newZone();
  // This replaces the flags newZone set, so these zones drop variable pressure.
  zone.flags = ZoneFlag::VariableContaminants | ZoneFlag::AhsImplicit;
  zone.T0 = settings.defaults.T;
  zone.name = ahsZoneName(name, "(Rec)", "ahsR");
  Ref<Zone> returnZone = zones.ref(addZone(zone));
  zone.name = ahsZoneName(name, "(Sup)", "ahsS");
  Ref<Zone> supplyZone = zones.ref(addZone(zone));

  AirflowPath path;
  path.mult = 1.0f;
  path.units[3] = settings.defaults.uf;
  path.level = currentLevel;
  // Each call reuses path and changes only its flag and end zones, so all three paths share the
  // same multiplier, flow unit and level.
  auto addAhsPath = [&](std::uint16_t flag, Ref<Zone> from, Ref<Zone> to) {
    path.flags = flag;
    path.from = from;
    path.to = to;
    return paths.ref(addPath(path));
  };
  SimpleAhs system;
  system.name = std::string(name);
  system.returnZone = returnZone;
  system.supplyZone = supplyZone;
  system.recirculationPath = addAhsPath(PathFlag::AhsRecirculation, returnZone, supplyZone);
  system.outdoorAirPath = addAhsPath(PathFlag::AhsOutdoorAir, Ref<Zone>::ambient(), supplyZone);
  system.exhaustPath = addAhsPath(PathFlag::AhsExhaust, returnZone, Ref<Zone>::ambient());

  // Counted before adding, so renumberAhs reports an error when the list did not grow by exactly
  // one.
  int expected = static_cast<int>(ahs.size()) + 1;
  SimpleAhs& added = ahs.addElement(system);
  renumberAhs(reporter, expected);
  return added;
}

SimpleAhs& Project::nameAhs(ErrorReporter& reporter, SimpleAhs& system, std::string_view name) {
  SimpleAhs renamed = system;
  renamed.name = std::string(name);
  if (Zone* z = zones.find(system.returnZone)) z->name = ahsZoneName(name, "(Rec)", "ahsR");
  if (Zone* z = zones.find(system.supplyZone)) z->name = ahsZoneName(name, "(Sup)", "ahsS");
  SimpleAhs& moved = ahs.replaceElement(reporter, system, renamed);
  // Renaming keeps the count, but it can change the name order and with it the numbers of other
  // systems.
  renumberAhs(reporter, static_cast<int>(ahs.size()));
  return moved;
}

void Project::deleteAhs(ErrorReporter& reporter, SimpleAhs& system) {
  // Taken while the system is still in the list, so point paths can be matched against it below.
  Ref<SimpleAhs> ref = ElementList<SimpleAhs>::ref(&system);
  for (Ref<Zone> z : {system.returnZone, system.supplyZone})
    if (const Zone* zone = zones.find(z)) zones.free(zone->number);
  for (Ref<AirflowPath> p : {system.recirculationPath, system.outdoorAirPath, system.exhaustPath})
    if (const AirflowPath* path = paths.find(p)) paths.free(path->number);

  std::vector<std::int32_t> points;
  for (int n = 1; n <= paths.capacity(); ++n) {
    const AirflowPath* path = paths.at(n);
    if (path && (path->flags & PathFlag::AhsPoint) && path->ahs == ref) points.push_back(n);
  }
  auto isPointIcon = [&points](const LevelItem& item) {
    return (item.code == kSupplyIcon || item.code == kReturnIcon) &&
           std::find(points.begin(), points.end(), item.number) != points.end();
  };
  for (std::size_t i = 0; i < levels.size(); ++i) std::erase_if(levels[i].items, isPointIcon);
  for (std::int32_t n : points) paths.free(n);

  int expected = static_cast<int>(ahs.size()) - 1;
  ahs.deleteElement(reporter, system);
  renumberAhs(reporter, expected);
}

int Project::renumberAhs(ErrorReporter& reporter, int expected) {
  // AHS icons name their system by number, and numbers follow name order: a new or renamed
  // system moves the others, so every level's AHS icons are moved with them.
  std::unordered_map<RecordId, std::int32_t> before;
  for (const SimpleAhs& system : ahs.all()) before[system.id] = system.number;
  int count = ahs.numberElements();
  std::unordered_map<std::int32_t, std::int32_t> moved;
  for (const SimpleAhs& system : ahs.all())
    if (std::int32_t old = before[system.id]; old > 0 && old != system.number)
      moved[old] = system.number;
  if (!moved.empty())
    for (std::size_t l = 0; l < levels.size(); ++l)
      for (LevelItem& item : levels[l].items)
        if (item.code == kAhsIcon)
          if (auto it = moved.find(item.number); it != moved.end()) item.number = it->second;
  if (count != expected) reporter.report(Severity::Error, {"AHS numbering"});
  while (count >= ahsCapacity_) ahsCapacity_ += kAhsGrowth;
  return count;
}

}  // namespace mz

// The kinds of the Find & Replace window: their names, properties, value lists and records.

#include "app/find/ReplaceKinds.h"

#include <algorithm>
#include <array>

#include "app/find/ReplaceRecords.h"
#include "model/Project.h"

namespace mz {

namespace {

// These tables are indexed by the ReplaceKind value, so their order must follow the enum's and
// each holds kReplaceKinds entries.
constexpr std::string_view kKindNames[kReplaceKinds] = {
    "AHS",          "AHS Return", "AHS Supply",  "Airflow Path", "Control Node", "Duct Junction",
    "Duct Segment", "Occupant",   "Source/Sink", "Terminal",     "Zone",         "Annotation"};
// Return and supply share one noun.
constexpr std::string_view kKindNouns[kReplaceKinds] = {
    "AHS",      "AHS return/supply", "AHS return/supply", "airflow path", "control",
    "junction", "duct segment",      "occupant",          "source/sink",  "terminal",
    "zone",     "annotation"};

// Unit-type families passed to `schedules`, where they are compared with
// WeekSchedule::heldUnitType. A family of 0 there takes every schedule.
constexpr int kFractionSchedules = 1;
constexpr int kTemperatureSchedules = 5;

// The list starts with kNoneValue, followed by names in stored order. With a non-zero family, only
// schedules holding that unit type are listed; duplicate names are kept.
std::vector<std::string> schedules(const Project& project, int family) {
  std::vector<std::string> out{std::string(kNoneValue)};
  for (std::size_t i = 0; i < project.weekSchedules.size(); ++i) {
    const WeekSchedule& s = project.weekSchedules[i];
    if (family == 0 || WeekSchedule::heldUnitType(s.utyp) == family) out.push_back(s.name);
  }
  return out;
}

template <class T>
std::vector<std::string> names(const ElementList<T>& list, bool withNone) {
  std::vector<std::string> out;
  if (withNone) out.emplace_back(kNoneValue);
  for (std::size_t i = 0; i < list.size(); ++i) out.push_back(list[i].name);
  return out;
}

// An empty `lower` or `upper` leaves that side unbounded. `findOnly` keeps the property out of the
// replace lists.
NumericProperty num(std::string_view name, UnitType unit, std::optional<double> lower = {},
                    std::optional<double> upper = {}, bool findOnly = false) {
  return NumericProperty{name, unit, lower, upper, findOnly};
}

}  // namespace

// Assumes `kind` is one of the enum's listed values; nothing checks the index.
std::string_view replaceKindName(ReplaceKind kind) {
  return kKindNames[static_cast<int>(kind)];
}

std::string_view replaceKindNoun(ReplaceKind kind) {
  return kKindNouns[static_cast<int>(kind)];
}

// A `true` second field marks a property as find-only, and `forReplace` drops those. For example,
// Zone for replace yields 1D Zone, Color, Kinetic Reaction and Schedule, without Name.
std::vector<TextProperty> textProperties(ReplaceKind kind, bool forReplace) {
  std::vector<TextProperty> all;
  switch (kind) {
    case ReplaceKind::Ahs:
      all = {{"Kin Rxn - Ret"}, {"Kin Rxn - Sup"}, {"OA Filter"}, {"RA Filter"}, {"Schedule"}};
      break;
    case ReplaceKind::AhsReturn:
    case ReplaceKind::AhsSupply:
      // Moving a point to another system would rebuild both systems: found, not replaced.
      all = {{"AHS", true}, {"Filter"}, {"Schedule"}};
      break;
    case ReplaceKind::Path:
      all = {{"Element"}, {"Filter"}, {"Schedule"}, {"WP Option"}, {"WP Profile"}};
      break;
    case ReplaceKind::ControlNode:
      // Control node and annotation properties are all find-only, so their replace lists are
      // empty.
      all = {{"Type", true}};
      break;
    case ReplaceKind::Junction:
      all = {{"Color"}, {"Schedule"}};
      break;
    case ReplaceKind::DuctSegment:
      all = {{"Color"}, {"Element"}, {"Filter"}, {"Schedule"}};
      break;
    case ReplaceKind::Occupant:
      all = {{"Inhalation Schedule"}};
      break;
    case ReplaceKind::SourceSink:
      // Species can be found but not replaced, since a source's species is read through its
      // element.
      all = {{"Element"}, {"Schedule"}, {"Species", true}};
      break;
    case ReplaceKind::Terminal:
      all = {{"Balanced"}, {"Color"}, {"Filter"}, {"Schedule"}, {"WP Option"}, {"WP Profile"}};
      break;
    case ReplaceKind::Zone:
      all = {{"1D Zone"}, {"Color"}, {"Kinetic Reaction"}, {"Name", true}, {"Schedule"}};
      break;
    case ReplaceKind::Annotation:
      all = {{"Contents", true}};
      break;
  }
  if (forReplace) std::erase_if(all, [](const TextProperty& p) { return p.findOnly; });
  return all;
}

// The optional numbers are lower and upper bounds in SI; for example, Azimuth Angle is 0 to 360.
// Terminal's Duct Area is the only find-only numeric entry, so Terminal lists ten properties for
// find and nine for replace.
std::vector<NumericProperty> numericProperties(ReplaceKind kind, bool forReplace) {
  using U = UnitType;
  std::vector<NumericProperty> all;
  switch (kind) {
    case ReplaceKind::Ahs:
      all = {num("Min OA", U::MassFlowRate, 0.0), num("System Vol - Ret", U::Volume, 0.0),
             num("System Vol - Sup", U::Volume, 0.0)};
      break;
    case ReplaceKind::AhsReturn:
    case ReplaceKind::AhsSupply:
      all = {num("Flow Rate", U::MassFlowRate, 0.0)};
      break;
    case ReplaceKind::Path:
      all = {num("Azimuth Angle", U::Dimensionless, 0.0, 360.0),
             num("Multiplier", U::Dimensionless, 0.0), num("Relative Elevation", U::Length),
             num("WP Constant Value", U::Pressure), num("WS Modifier", U::Dimensionless)};
      break;
    case ReplaceKind::Junction:
      all = {num("Relative Elevation", U::Length), num("Temperature", U::Temperature)};
      break;
    case ReplaceKind::DuctSegment:
      all = {num("Length", U::Length, 0.0), num("Loss Coefficient", U::Dimensionless, 0.0)};
      break;
    case ReplaceKind::Occupant:
      all = {num("Body Weight", U::Mass, 1.0), num("Multiplier", U::Dimensionless, 0.0),
             num("Peak IR", U::MassFlowRate, 0.0)};
      break;
    case ReplaceKind::SourceSink:
      all = {num("Multiplier", U::Dimensionless, 0.0)};
      break;
    case ReplaceKind::Terminal:
      all = {num("Azimuth Angle", U::Dimensionless, 0.0, 360.0),
             num("Balance Loss Coef", U::Dimensionless),
             num("Design Flow Rate", U::MassFlowRate),
             num("Duct Area", U::Area, 0.0001, std::nullopt, true),
             num("Free Face Area", U::Area),
             num("Relative Elevation", U::Length),
             num("Temperature", U::Temperature, 0.0001),
             num("Terminal Loss Coef", U::Dimensionless, 0.01),
             num("WP Constant Value", U::Pressure),
             num("WS Modifier", U::Dimensionless)};
      break;
    case ReplaceKind::Zone:
      all = {num("Floor Area", U::Area, 0.0), num("Temperature", U::Temperature),
             num("Volume", U::Volume, 0.0)};
      break;
    case ReplaceKind::ControlNode:
    case ReplaceKind::Annotation:
      break;
  }
  if (forReplace) std::erase_if(all, [](const NumericProperty& p) { return p.findOnly; });
  return all;
}

// The tables are built once, on the first call, with find-only entries included, so the returned
// pointer stays valid for the program's life. The lookup scans the kind's list and returns the
// first name that matches, or null.
const NumericProperty* numericProperty(ReplaceKind kind, std::string_view name) {
  static const auto tables = [] {
    std::array<std::vector<NumericProperty>, kReplaceKinds> t;
    for (int k = 0; k < kReplaceKinds; ++k)
      t[static_cast<std::size_t>(k)] = numericProperties(static_cast<ReplaceKind>(k), false);
    return t;
  }();
  for (const NumericProperty& p : tables[static_cast<std::size_t>(kind)])
    if (p.name == name) return &p;
  return nullptr;
}

std::vector<std::string> textValues(const Project& project, ReplaceKind kind,
                                    std::string_view property, bool forReplace) {
  // A colour is picked, not typed, so Color offers no text values.
  if (property == "Color") return {};
  if (property == "Element") {
    if (kind == ReplaceKind::Path) return names(project.airflowElements, false);
    if (kind == ReplaceKind::DuctSegment) return names(project.ductElements, false);
    // Any kind other than path or duct segment gets source elements; of the kinds with an Element
    // property, that leaves Source/Sink.
    return names(project.sourceElements, false);
  }
  if (property == "Filter" || property == "OA Filter" || property == "RA Filter")
    return names(project.filterElements, true);
  if (property == "Schedule" || property == "Inhalation Schedule") {
    // Junctions and zones list temperature schedules, terminals list every schedule, and other
    // kinds list fraction schedules. Each list is led by kNoneValue.
    if (kind == ReplaceKind::Junction || kind == ReplaceKind::Zone)
      return schedules(project, kTemperatureSchedules);
    return schedules(project, kind == ReplaceKind::Terminal ? 0 : kFractionSchedules);
  }
  // The prefix test covers both "Kin Rxn - Ret" and "Kin Rxn - Sup" of the AHS.
  if (property.starts_with("Kin") || property == "Kinetic Reaction")
    return names(project.reactions, true);
  if (property == "AHS") return names(project.ahs, false);
  if (property == "WP Profile") return names(project.windProfiles, true);
  // Find offers the three states `windMeets` tests, while replace offers only "None".
  if (property == "WP Option")
    return forReplace ? std::vector<std::string>{"None"}
                      : std::vector<std::string>{"none", "constant", "variable"};
  if (property == "Balanced" || property == "1D Zone") return {"True", "False"};
  if (property == "Species") return names(project.species, false);
  // Repeated titles are dropped, keeping the order in which each first appears.
  if (property == "Type") {
    std::vector<std::string> out;
    for (std::string_view title : kControlTypeTitles)
      if (std::find(out.begin(), out.end(), title) == out.end()) out.emplace_back(title);
    return out;
  }
  // Name and Contents collect records 1..count, skipping numbers with no record, and then sort the
  // result. For any other property the list stays empty.
  std::vector<std::string> out;
  if (property == "Name")
    for (int n = 1; n <= project.zones.count(); ++n)
      if (const Zone* z = project.zones.at(n)) out.push_back(z->name);
  if (property == "Contents")
    for (int n = 1; n <= project.annotations.count(); ++n)
      if (const Annotation* a = project.annotations.at(n)) out.push_back(a->text);
  std::sort(out.begin(), out.end());
  return out;
}

// `ahsNumbered`, `pathOfKind` and `junctionOfKind` resolve a number within its kind; a null result
// means the record does not exist.
bool recordExists(const Project& project, ReplaceKind kind, int number) {
  switch (kind) {
    case ReplaceKind::Ahs:
      return ahsNumbered(project, number) != nullptr;
    case ReplaceKind::AhsReturn:
    case ReplaceKind::AhsSupply:
    case ReplaceKind::Path:
      return pathOfKind(project, kind, number) != nullptr;
    case ReplaceKind::ControlNode:
      return project.controls.at(number) != nullptr;
    case ReplaceKind::Junction:
    case ReplaceKind::Terminal:
      return junctionOfKind(project, kind, number) != nullptr;
    case ReplaceKind::DuctSegment:
      return project.ducts.at(number) != nullptr;
    case ReplaceKind::Occupant:
      return project.exposures.at(number) != nullptr;
    case ReplaceKind::SourceSink:
      return project.sourceSinks.at(number) != nullptr;
    case ReplaceKind::Zone:
      return project.zones.at(number) != nullptr;
    case ReplaceKind::Annotation:
      return project.annotations.at(number) != nullptr;
  }
  return false;
}

// `count` is the highest number to try; AHS uses `size()` while the other kinds use `count()`.
// Each number from 1 to count is kept only if `recordExists` finds it. For example, paths counting
// 5 with path 3 gone give {1, 2, 4, 5}.
std::vector<int> kindRecords(const Project& project, ReplaceKind kind) {
  int count = 0;
  switch (kind) {
    case ReplaceKind::Ahs:
      count = static_cast<int>(project.ahs.size());
      break;
    case ReplaceKind::AhsReturn:
    case ReplaceKind::AhsSupply:
    case ReplaceKind::Path:
      count = project.paths.count();
      break;
    case ReplaceKind::ControlNode:
      count = project.controls.count();
      break;
    case ReplaceKind::Junction:
    case ReplaceKind::Terminal:
      count = project.junctions.count();
      break;
    case ReplaceKind::DuctSegment:
      count = project.ducts.count();
      break;
    case ReplaceKind::Occupant:
      count = project.exposures.count();
      break;
    case ReplaceKind::SourceSink:
      count = project.sourceSinks.count();
      break;
    case ReplaceKind::Zone:
      count = project.zones.count();
      break;
    case ReplaceKind::Annotation:
      count = project.annotations.count();
      break;
  }
  std::vector<int> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int n = 1; n <= count; ++n)
    if (recordExists(project, kind, n)) out.push_back(n);
  return out;
}

// Return, supply and plain paths share one locating kind, as do junctions and terminals.
// `locateAs` tells those cases apart.
FindKind locateKind(ReplaceKind kind) {
  switch (kind) {
    case ReplaceKind::Ahs:
      return FindKind::Ahs;
    case ReplaceKind::AhsReturn:
    case ReplaceKind::AhsSupply:
    case ReplaceKind::Path:
      return FindKind::Path;
    case ReplaceKind::ControlNode:
      return FindKind::ControlNode;
    case ReplaceKind::Junction:
    case ReplaceKind::Terminal:
      return FindKind::Junction;
    case ReplaceKind::DuctSegment:
      return FindKind::DuctSegment;
    case ReplaceKind::Occupant:
      return FindKind::Occupant;
    case ReplaceKind::SourceSink:
      return FindKind::SourceSink;
    case ReplaceKind::Zone:
      return FindKind::Zone;
    case ReplaceKind::Annotation:
      return FindKind::Annotation;
  }
  // Reached only for a value outside the enum's listed cases.
  return FindKind::Zone;
}

// Narrows the shared locating kind for return, supply, terminal and junction. Every other kind is
// located as Any.
LocateAs locateAs(ReplaceKind kind) {
  switch (kind) {
    case ReplaceKind::AhsReturn:
      return LocateAs::Return;
    case ReplaceKind::AhsSupply:
      return LocateAs::Supply;
    case ReplaceKind::Terminal:
      return LocateAs::Terminal;
    case ReplaceKind::Junction:
      return LocateAs::JunctionOnly;
    default:
      return LocateAs::Any;
  }
}

}  // namespace mz

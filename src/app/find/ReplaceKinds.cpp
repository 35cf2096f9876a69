#include "app/find/ReplaceKinds.h"

#include <algorithm>
#include <array>

#include "model/Project.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

namespace {

constexpr std::string_view kKindNames[kReplaceKinds] = {
    "AHS",          "AHS Return", "AHS Supply",  "Airflow Path", "Control Node", "Duct Junction",
    "Duct Segment", "Occupant",   "Source/Sink", "Terminal",     "Zone",         "Annotation"};
constexpr std::string_view kKindNouns[kReplaceKinds] = {
    "AHS",      "AHS return/supply", "AHS return/supply", "airflow path", "control",
    "junction", "duct segment",      "occupant",          "source/sink",  "terminal",
    "zone",     "annotation"};

// The names of the control node types, in type-code order (a new sensor and a super node's
// phantom read as what they are).
constexpr std::array<std::string_view, kControlTypes> kControlTypeTitles{"Sensor",
                                                                         "Value from Schedule",
                                                                         "Constant Value",
                                                                         "CVF",
                                                                         "DVF",
                                                                         "Report a Value",
                                                                         "Signal Splitter",
                                                                         "Modifier",
                                                                         "Hysteresis",
                                                                         "Absolute Value",
                                                                         "Binary",
                                                                         "Scheduled Delay",
                                                                         "Exponential Delay",
                                                                         "Integrate Over Time",
                                                                         "Running Average",
                                                                         "NOT",
                                                                         "AND",
                                                                         "OR",
                                                                         "XOR",
                                                                         "Add",
                                                                         "Subtract",
                                                                         "Multiply",
                                                                         "Divide",
                                                                         "Sum",
                                                                         "Average",
                                                                         "Maximum",
                                                                         "Minimum",
                                                                         "Lower Limit Switch",
                                                                         "Upper Limit Switch",
                                                                         "Lower Band Switch",
                                                                         "Upper Band Switch",
                                                                         "Lower Limit Control",
                                                                         "Upper Limit Control",
                                                                         "Proportional Control",
                                                                         "P/I Controller",
                                                                         "Super Node",
                                                                         "Sensor",
                                                                         "Exponent",
                                                                         "Natural Log",
                                                                         "Log Base 10",
                                                                         "Raise to a Power",
                                                                         "Square Root",
                                                                         "Polynomial",
                                                                         "Sine",
                                                                         "Cosine",
                                                                         "Tangent",
                                                                         "modulo",
                                                                         "Ceiling",
                                                                         "Floor",
                                                                         "Super Node"};

constexpr std::uint16_t kWind = PathFlag::WindPressure;
constexpr int kFractionSchedules = 1;
constexpr int kTemperatureSchedules = 5;

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// A link criterion: "<none>" meets an empty link, any other text a linked name containing it.
template <class T>
bool linkMeets(const ElementList<T>& list, Ref<T> ref, std::string_view value) {
  const T* linked = list.find(ref);
  if (value == kNoneValue) return linked == nullptr;
  return linked && contains(linked->name, value);
}

bool filterMeets(const Project& project, Ref<Filter> ref, std::string_view value) {
  const Filter* filter = project.filters.find(ref);
  if (value == kNoneValue) return filter == nullptr;
  const FilterElement* e = filter ? project.filterElements.find(filter->element) : nullptr;
  return e && contains(e->name, value);
}

bool flagMeets(bool set, std::string_view value) {
  return (value == "True" && set) || (value == "False" && !set);
}

bool windMeets(bool wind, bool profile, std::string_view value) {
  if (value == "none") return !wind;
  if (value == "constant") return wind && !profile;
  if (value == "variable") return wind && profile;
  return false;
}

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

// Supply and return points by their icons; a point read without its icon by the side its
// system's implicit zone is on.
enum class PointKind : std::uint8_t { None, Supply, Return };
PointKind pointKind(const Project& project, const AirflowPath& path) {
  if (path.icn == icon::kSupply) return PointKind::Supply;
  if (path.icn == icon::kReturn) return PointKind::Return;
  if (!(path.flags & PathFlag::AhsPoint)) return PointKind::None;
  const Zone* from = project.zone(path.from);
  return from && (from->flags & ZoneFlag::AhsImplicit) ? PointKind::Supply : PointKind::Return;
}

const AirflowPath* pathOfKind(const Project& project, ReplaceKind kind, int number) {
  const AirflowPath* path = project.paths.at(number);
  if (!path) return nullptr;
  const PointKind point = pointKind(project, *path);
  switch (kind) {
    case ReplaceKind::AhsReturn:
      return point == PointKind::Return ? path : nullptr;
    case ReplaceKind::AhsSupply:
      return point == PointKind::Supply ? path : nullptr;
    default:
      // The systems' own implicit paths have no icon and are no kind's.
      return point == PointKind::None && path->icn != 0 && !(path->flags & PathFlag::AhsAny)
                 ? path
                 : nullptr;
  }
}

const Junction* junctionOfKind(const Project& project, ReplaceKind kind, int number) {
  const Junction* j = project.junctions.at(number);
  if (!j || j->isTerminal() != (kind == ReplaceKind::Terminal)) return nullptr;
  return j;
}

const SimpleAhs* ahsNumbered(const Project& project, int number) {
  if (number < 1 || static_cast<std::size_t>(number) > project.ahs.size()) return nullptr;
  return &project.ahs[static_cast<std::size_t>(number - 1)];
}

bool dwcSegment(const Project& project, const DuctSegment& segment) {
  const DuctElement* e = project.ductElements.find(segment.element);
  return e && std::holds_alternative<DarcyColebrookData>(e->typeData.model);
}

NumericProperty num(std::string_view name, UnitType unit, std::optional<double> lower = {},
                    std::optional<double> upper = {}, bool findOnly = false) {
  return NumericProperty{name, unit, lower, upper, findOnly};
}

}  // namespace

std::string_view replaceKindName(ReplaceKind kind) {
  return kKindNames[static_cast<int>(kind)];
}

std::string_view replaceKindNoun(ReplaceKind kind) {
  return kKindNouns[static_cast<int>(kind)];
}

std::vector<TextProperty> textProperties(ReplaceKind kind, bool forReplace) {
  std::vector<TextProperty> all;
  switch (kind) {
    case ReplaceKind::Ahs:
      all = {{"Kin Rxn - Ret"}, {"Kin Rxn - Sup"}};
      break;
    case ReplaceKind::AhsReturn:
    case ReplaceKind::AhsSupply:
      all = {{"AHS", true}, {"Filter", true}, {"Schedule"}};
      break;
    case ReplaceKind::Path:
      all = {{"Element"}, {"Filter", true}, {"Schedule"}, {"WP Option"}, {"WP Profile"}};
      break;
    case ReplaceKind::ControlNode:
      all = {{"Type", true}};
      break;
    case ReplaceKind::Junction:
      all = {{"Color"}, {"Schedule"}};
      break;
    case ReplaceKind::DuctSegment:
      all = {{"Color"}, {"Element"}, {"Filter", true}, {"Schedule"}};
      break;
    case ReplaceKind::Occupant:
      all = {{"Inhalation Schedule"}};
      break;
    case ReplaceKind::SourceSink:
      all = {{"Element"}, {"Schedule"}, {"Species", true}};
      break;
    case ReplaceKind::Terminal:
      all = {{"Balanced"}, {"Color"}, {"Filter", true}, {"Schedule"}};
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

std::vector<NumericProperty> numericProperties(ReplaceKind kind, bool forReplace) {
  using U = UnitType;
  std::vector<NumericProperty> all;
  switch (kind) {
    case ReplaceKind::Ahs:
      all = {num("System Vol - Ret", U::Volume, 0.0), num("System Vol - Sup", U::Volume, 0.0)};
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
      all = {num("Balance Loss Coef", U::Dimensionless),
             num("Design Flow Rate", U::MassFlowRate),
             num("Duct Area", U::Area, 0.0001, std::nullopt, true),
             num("Free Face Area", U::Area),
             num("Relative Elevation", U::Length),
             num("Temperature", U::Temperature, 0.0001),
             num("Terminal Loss Coef", U::Dimensionless, 0.01)};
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
  if (property == "Color") return {};
  if (property == "Element") {
    if (kind == ReplaceKind::Path) return names(project.airflowElements, false);
    if (kind == ReplaceKind::DuctSegment) return names(project.ductElements, false);
    return names(project.sourceElements, false);
  }
  if (property == "Filter") return names(project.filterElements, true);
  if (property == "Schedule" || property == "Inhalation Schedule") {
    if (kind == ReplaceKind::Junction || kind == ReplaceKind::Zone)
      return schedules(project, kTemperatureSchedules);
    return schedules(project, kind == ReplaceKind::Terminal ? 0 : kFractionSchedules);
  }
  if (property.starts_with("Kin") || property == "Kinetic Reaction")
    return names(project.reactions, true);
  if (property == "AHS") return names(project.ahs, false);
  if (property == "WP Profile") return names(project.windProfiles, true);
  if (property == "WP Option")
    return forReplace ? std::vector<std::string>{"None"}
                      : std::vector<std::string>{"none", "constant", "variable"};
  if (property == "Balanced" || property == "1D Zone") return {"True", "False"};
  if (property == "Species") return names(project.species, false);
  if (property == "Type") {
    std::vector<std::string> out;
    for (std::string_view title : kControlTypeTitles)
      if (std::find(out.begin(), out.end(), title) == out.end()) out.emplace_back(title);
    return out;
  }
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
  return FindKind::Zone;
}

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

bool meetsText(const Project& project, ReplaceKind kind, int number, const TextCriterion& c) {
  const std::string_view p = c.property;
  const std::string_view v = c.value;
  switch (kind) {
    case ReplaceKind::Ahs: {
      const SimpleAhs* ahs = ahsNumbered(project, number);
      if (!ahs) return false;
      const Zone* zone = project.zone(p == "Kin Rxn - Ret" ? ahs->returnZone : ahs->supplyZone);
      return zone && linkMeets(project.reactions, zone->reaction, v);
    }
    case ReplaceKind::AhsReturn:
    case ReplaceKind::AhsSupply:
    case ReplaceKind::Path: {
      const AirflowPath* path = pathOfKind(project, kind, number);
      if (!path) return false;
      if (p == "AHS") return linkMeets(project.ahs, path->ahs, v);
      if (p == "Element") return linkMeets(project.airflowElements, path->element, v);
      if (p == "Filter") return filterMeets(project, path->filter, v);
      if (p == "Schedule") return linkMeets(project.weekSchedules, path->schedule, v);
      if (p == "WP Option")
        return windMeets((path->flags & kWind) != 0, static_cast<bool>(path->windProfile), v);
      if (p == "WP Profile") return linkMeets(project.windProfiles, path->windProfile, v);
      return false;
    }
    case ReplaceKind::ControlNode: {
      const ControlNode* node = project.controls.at(number);
      if (!node || node->type < 0 ||
          static_cast<std::size_t>(node->type) >= kControlTypeTitles.size())
        return false;
      return contains(kControlTypeTitles[static_cast<std::size_t>(node->type)], v);
    }
    case ReplaceKind::Junction:
    case ReplaceKind::Terminal: {
      const Junction* j = junctionOfKind(project, kind, number);
      if (!j) return false;
      if (p == "Color") return j->colour == c.colour;
      if (p == "Schedule") return linkMeets(project.weekSchedules, j->schedule, v);
      if (p == "Balanced") return flagMeets(j->terminal.balance != 0, v);
      if (p == "Filter") return filterMeets(project, j->terminal.filter, v);
      return false;
    }
    case ReplaceKind::DuctSegment: {
      const DuctSegment* d = project.ducts.at(number);
      if (!d) return false;
      if (p == "Color") return d->colour == c.colour;
      if (p == "Element") return linkMeets(project.ductElements, d->element, v);
      if (p == "Filter") return filterMeets(project, d->filter, v);
      if (p == "Schedule") return linkMeets(project.weekSchedules, d->schedule, v);
      return false;
    }
    case ReplaceKind::Occupant: {
      const Exposure* e = project.exposures.at(number);
      return e && linkMeets(project.weekSchedules, e->inhalationSchedule, v);
    }
    case ReplaceKind::SourceSink: {
      const SourceSink* s = project.sourceSinks.at(number);
      if (!s) return false;
      if (p == "Element") return linkMeets(project.sourceElements, s->element, v);
      if (p == "Schedule") return linkMeets(project.weekSchedules, s->schedule, v);
      if (p == "Species") {
        const SourceElement* e = project.sourceElements.find(s->element);
        const Species* species = e ? project.species.find(e->species) : nullptr;
        return species && contains(species->name, v);
      }
      return false;
    }
    case ReplaceKind::Zone: {
      const Zone* z = project.zones.at(number);
      if (!z) return false;
      if (p == "1D Zone") return flagMeets(z->isOneDimensional(), v);
      if (p == "Color") return z->colour == c.colour;
      if (p == "Kinetic Reaction") return linkMeets(project.reactions, z->reaction, v);
      if (p == "Name") return contains(z->name, v);
      if (p == "Schedule") return linkMeets(project.weekSchedules, z->schedule, v);
      return false;
    }
    case ReplaceKind::Annotation: {
      const Annotation* a = project.annotations.at(number);
      return a && contains(a->text, v);
    }
  }
  return false;
}

std::optional<double> numericValue(const Project& project, ReplaceKind kind, int number,
                                   std::string_view p) {
  switch (kind) {
    case ReplaceKind::Ahs: {
      const SimpleAhs* ahs = ahsNumbered(project, number);
      const Zone* zone =
          ahs ? project.zone(p == "System Vol - Ret" ? ahs->returnZone : ahs->supplyZone) : nullptr;
      if (!zone) return std::nullopt;
      return zone->Vol;
    }
    case ReplaceKind::AhsReturn:
    case ReplaceKind::AhsSupply:
    case ReplaceKind::Path: {
      const AirflowPath* path = pathOfKind(project, kind, number);
      if (!path) return std::nullopt;
      if (p == "Flow Rate") return path->Fahs;
      if (p == "Azimuth Angle") return path->wazm;
      if (p == "Multiplier") return path->mult;
      if (p == "Relative Elevation") return path->relHt;
      if (p == "WP Constant Value") return path->wPset;
      if (p == "WS Modifier") return path->wPmod;
      return std::nullopt;
    }
    case ReplaceKind::Junction:
    case ReplaceKind::Terminal: {
      const Junction* j = junctionOfKind(project, kind, number);
      if (!j) return std::nullopt;
      const TerminalData& t = j->terminal;
      if (p == "Relative Elevation") return j->relHt;
      if (p == "Temperature") return j->T0;
      if (p == "Balance Loss Coef") return t.balanceCoefficient;
      if (p == "Design Flow Rate") return t.designFlow;
      if (p == "Duct Area") return t.ductArea;
      if (p == "Free Face Area") return t.freeFaceArea;
      if (p == "Terminal Loss Coef") return t.lossCoefficient;
      return std::nullopt;
    }
    case ReplaceKind::DuctSegment: {
      const DuctSegment* d = project.ducts.at(number);
      if (!d) return std::nullopt;
      if (p == "Length") return d->len;
      // Only a Darcy-Colebrook duct has a loss coefficient of its own.
      if (p == "Loss Coefficient" && dwcSegment(project, *d)) return d->sllc;
      return std::nullopt;
    }
    case ReplaceKind::Occupant: {
      const Exposure* e = project.exposures.at(number);
      if (!e) return std::nullopt;
      if (p == "Body Weight") return e->bodyWeight;
      if (p == "Multiplier") return e->multiplier;
      if (p == "Peak IR") return e->peakInhalation;
      return std::nullopt;
    }
    case ReplaceKind::SourceSink: {
      const SourceSink* s = project.sourceSinks.at(number);
      if (!s || p != "Multiplier") return std::nullopt;
      return s->mult;
    }
    case ReplaceKind::Zone: {
      const Zone* z = project.zones.at(number);
      if (!z) return std::nullopt;
      if (p == "Temperature") return z->T0;
      if (p == "Volume") return z->Vol;
      if (p == "Floor Area") {
        const Level* level = project.levels.find(z->level);
        if (!level || level->delHt <= 0.0f) return std::nullopt;
        return static_cast<double>(z->Vol) / level->delHt;
      }
      return std::nullopt;
    }
    case ReplaceKind::ControlNode:
    case ReplaceKind::Annotation:
      return std::nullopt;
  }
  return std::nullopt;
}

bool meetsNumber(const Project& project, ReplaceKind kind, int number, const NumericCriterion& c) {
  const std::optional<double> v = numericValue(project, kind, number, c.property);
  if (!v) return false;
  // Compared as stored: single precision.
  const float value = static_cast<float>(*v);
  const float lower = static_cast<float>(c.lower);
  const float upper = static_cast<float>(c.upper);
  switch (c.range) {
    case Range::AtLeast:
      return value >= lower;
    case Range::AtMost:
      return value <= upper;
    case Range::Between:
      return value >= lower && value <= upper;
  }
  return false;
}

}  // namespace mz

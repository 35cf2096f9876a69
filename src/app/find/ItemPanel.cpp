// The property panel of the Find & Replace window: one line per property of a listed record.

#include "app/find/ReplaceAll.h"

#include "foundation/Formats.h"
#include "model/Project.h"
#include "units/Units.h"

namespace mz {

namespace {

// The name of the record ref points to, or "None" when the list holds no such record.
template <class T>
std::string linkName(const ElementList<T>& list, Ref<T> ref) {
  const T* linked = list.find(ref);
  return linked ? linked->name : std::string("None");
}

// A filter is shown by the name of its filter element, two lookups deep; if either lookup fails
// the line reads "None".
std::string filterName(const Project& project, Ref<Filter> ref) {
  const Filter* filter = project.filters.find(ref);
  return filter ? linkName(project.filterElements, filter->element) : std::string("None");
}

std::string flag(bool set) {
  return set ? "True" : "False";
}

// Collects PropertyLine rows in the order they are added; shown_ and unit_ name the one property
// the window's numeric criterion uses and the unit it is displayed in.
class Panel {
 public:
  Panel(std::string_view shown, int unit) : shown_(shown), unit_(unit) {}
  void text(std::string label, std::string value) {
    lines_.push_back({std::move(label), std::move(value), {}});
  }
  void integer(std::string label, int value) { text(std::move(label), cformat("%d", value)); }
  // A quantity in SI; the numeric criterion's property in the window's unit.
  void quantity(std::string label, std::string_view property, double value, UnitType type) {
    // Only the property that matches shown_ is converted to the window's unit; every other
    // property is converted with unit 0.
    const int unit = property == shown_ ? unit_ : 0;
    const Conversion c = tryConvertUnits(value, UnitDirection::ToDisplay, type, unit, std::nullopt);
    // When conversion fails, the raw SI value is printed beside the label of unit 0, so the number
    // and its unit label still agree.
    const bool converted = c.status == ConversionStatus::Done;
    lines_.push_back({std::move(label), cformat("%g", converted ? c.value : value),
                      std::string(unitTextLabel(type, converted ? unit : 0))});
  }
  // Moves the lines out, so each panel yields its lines once.
  std::vector<PropertyLine> take() { return std::move(lines_); }

 private:
  std::string_view shown_;
  int unit_;
  std::vector<PropertyLine> lines_;
};

// No wind gives "None"; wind with a linked profile gives "Variable"; wind without a profile gives
// "Constant".
std::string windOption(bool wind, bool profile) {
  return !wind ? "None" : profile ? "Variable" : "Constant";
}

}  // namespace

std::vector<PropertyLine> itemProperties(const Project& project, ReplaceKind kind, int number,
                                         std::string_view shownProperty, int shownUnit) {
  // A record that does not exist gives an empty panel; the at() lookups below rely on this check
  // passing.
  if (!recordExists(project, kind, number)) return {};
  using U = UnitType;
  Panel p(shownProperty, shownUnit);
  switch (kind) {
    case ReplaceKind::Ahs: {
      // AHS numbers are 1-based positions in project.ahs, whereas the other kinds are looked up
      // through at().
      const SimpleAhs& ahs = project.ahs[static_cast<std::size_t>(number - 1)];
      const Zone* ret = project.zone(ahs.returnZone);
      const Zone* sup = project.zone(ahs.supplyZone);
      // The recirculation path holds the outdoor-air schedule, the minimum outdoor air and the
      // return filter; the outdoor-air path the supply's filter.
      const AirflowPath* recirculation = project.paths.find(ahs.recirculationPath);
      const AirflowPath* intake = project.paths.find(ahs.outdoorAirPath);
      p.text("Name:", ahs.name);
      p.integer("Number:", number);
      p.text("OA Schedule:",
             recirculation ? linkName(project.weekSchedules, recirculation->schedule) : "None");
      // A missing path or zone shows 0.0, which still goes through the unit conversion.
      p.quantity("Min Outdoor Air:", "Min OA", recirculation ? recirculation->Fahs : 0.0,
                 U::MassFlowRate);
      p.text("Return Filter:", recirculation ? filterName(project, recirculation->filter) : "None");
      p.text("Return KR:", ret ? linkName(project.reactions, ret->reaction) : "None");
      p.quantity("Return Volume:", "System Vol - Ret", ret ? ret->Vol : 0.0, U::Volume);
      p.text("Supply Filter:", intake ? filterName(project, intake->filter) : "None");
      p.text("Supply KR:", sup ? linkName(project.reactions, sup->reaction) : "None");
      p.quantity("Supply Volume:", "System Vol - Sup", sup ? sup->Vol : 0.0, U::Volume);
      break;
    }
    case ReplaceKind::AhsReturn:
    case ReplaceKind::AhsSupply: {
      // AHS return and supply points are airflow paths, so both kinds show the same path fields.
      const AirflowPath& path = *project.paths.at(number);
      p.integer("Number:", number);
      p.text("Air Handling System:", linkName(project.ahs, path.ahs));
      p.text("Filter:", filterName(project, path.filter));
      p.quantity("Flow Rate:", "Flow Rate", path.Fahs, U::MassFlowRate);
      p.text("Schedule:", linkName(project.weekSchedules, path.schedule));
      break;
    }
    case ReplaceKind::Path: {
      const AirflowPath& path = *project.paths.at(number);
      const bool wind = (path.flags & PathFlag::WindPressure) != 0;
      p.integer("Number:", number);
      p.text("Airflow Element:", linkName(project.airflowElements, path.element));
      p.quantity("Relative Elevation:", "Relative Elevation", path.relHt, U::Length);
      p.text("Filter:", filterName(project, path.filter));
      p.quantity("Multiplier:", "Multiplier", path.mult, U::Dimensionless);
      p.text("Schedule:", linkName(project.weekSchedules, path.schedule));
      // Casting the Ref to bool tests whether a wind profile is linked.
      p.text("WP Option:", windOption(wind, static_cast<bool>(path.windProfile)));
      p.quantity("Const WP:", "WP Constant Value", path.wPset, U::Pressure);
      p.quantity("WS modifier:", "WS Modifier", path.wPmod, U::Dimensionless);
      p.quantity("Azimuth angle:", "Azimuth Angle", path.wazm, U::Dimensionless);
      p.text("WP Profile:", linkName(project.windProfiles, path.windProfile));
      break;
    }
    case ReplaceKind::ControlNode: {
      const ControlNode& node = *project.controls.at(number);
      p.text("Name:", node.name);
      p.integer("Number:", number);
      p.integer("# of Phantoms:", node.phantoms);
      // The type index is range-checked against kControlTypes; any other value shows "?".
      p.text("Type:", node.type >= 0 && static_cast<std::size_t>(node.type) < kControlTypes
                          ? std::string(kControlTypeNames[static_cast<std::size_t>(node.type)])
                          : std::string("?"));
      break;
    }
    case ReplaceKind::Junction:
    case ReplaceKind::Terminal: {
      const Junction& j = *project.junctions.at(number);
      const TerminalData& t = j.terminal;
      p.integer("Number:", number);
      // One case serves both kinds: Type is shown only for Junction, and the balance, terminal and
      // wind fields only for Terminal.
      if (kind == ReplaceKind::Junction) p.text("Type:", j.isTerminal() ? "Terminal" : "Junction");
      if (kind == ReplaceKind::Terminal) p.text("Balanced:", flag(t.balance != 0));
      p.quantity("Relative Elevation:", "Relative Elevation", j.relHt, U::Length);
      p.quantity("Temperature:", "Temperature", j.T0, U::Temperature);
      if (kind == ReplaceKind::Terminal) {
        p.quantity("Balance Loss Coef:", "Balance Loss Coef", t.balanceCoefficient,
                   U::Dimensionless);
        p.quantity("Design Flow Rate:", "Design Flow Rate", t.designFlow, U::MassFlowRate);
        p.quantity("Duct Area:", "Duct Area", t.ductArea, U::Area);
        p.quantity("Free Face Area:", "Free Face Area", t.freeFaceArea, U::Area);
        p.quantity("Terminal Loss Coef:", "Terminal Loss Coef", t.lossCoefficient,
                   U::Dimensionless);
      }
      p.text("Schedule:", linkName(project.weekSchedules, j.schedule));
      if (kind == ReplaceKind::Terminal) {
        // For a terminal, wind counts as on only when its kind is AmbientTerminal.
        p.text("WP Option:",
               windOption(j.t == JunctionKind::AmbientTerminal, static_cast<bool>(t.windProfile)));
        p.quantity("Const WP:", "WP Constant Value", t.wPset, U::Pressure);
        p.quantity("WS modifier:", "WS Modifier", t.wPmod, U::Dimensionless);
        p.quantity("Azimuth angle:", "Azimuth Angle", t.wazm, U::Dimensionless);
        p.text("WP Profile:", linkName(project.windProfiles, t.windProfile));
      }
      break;
    }
    case ReplaceKind::DuctSegment: {
      const DuctSegment& d = *project.ducts.at(number);
      const DuctElement* e = project.ductElements.find(d.element);
      p.integer("Number:", number);
      p.text("Airflow Element:", linkName(project.ductElements, d.element));
      p.text("Filter:", filterName(project, d.filter));
      p.quantity("Length:", "Length", d.len, U::Length);
      // The loss coefficient line appears only when the duct element uses the Darcy-Colebrook
      // model; a missing element leaves it out.
      if (e && std::holds_alternative<DarcyColebrookData>(e->typeData.model))
        p.quantity("Loss Coefficient:", "Loss Coefficient", d.sllc, U::Dimensionless);
      p.text("Schedule:", linkName(project.weekSchedules, d.schedule));
      break;
    }
    case ReplaceKind::Occupant: {
      const Exposure& e = *project.exposures.at(number);
      p.integer("Number:", number);
      p.quantity("Body Weight:", "Body Weight", e.bodyWeight, U::Mass);
      p.text("Description:", e.description);
      p.quantity("Multiplier:", "Multiplier", e.multiplier, U::Dimensionless);
      p.quantity("Peak Inhalation Rate:", "Peak IR", e.peakInhalation, U::MassFlowRate);
      p.text("Inhalation Schedule:", linkName(project.weekSchedules, e.inhalationSchedule));
      break;
    }
    case ReplaceKind::SourceSink: {
      const SourceSink& s = *project.sourceSinks.at(number);
      const SourceElement* e = project.sourceElements.find(s.element);
      p.integer("Number:", number);
      p.quantity("Multiplier:", "Multiplier", s.mult, U::Dimensionless);
      p.text("Schedule:", linkName(project.weekSchedules, s.schedule));
      p.text("Source Element:", linkName(project.sourceElements, s.element));
      // The species is reached through the source element; without an element the line reads
      // "None".
      p.text("Species:", e ? linkName(project.species, e->species) : std::string("None"));
      break;
    }
    case ReplaceKind::Zone: {
      const Zone& z = *project.zones.at(number);
      const Level* level = project.levels.find(z.level);
      p.text("Name:", z.name);
      p.integer("Number:", number);
      // A zone whose level is not found shows level number 0 and an empty level name.
      p.integer("Level #:", level ? level->number : 0);
      p.text("Level Name:", level ? level->name : std::string());
      p.text("Is 1D Zone:", flag(z.isOneDimensional()));
      // The floor area comes from numericValue, and the line is left out when that gives no value.
      if (const auto area = numericValue(project, kind, number, "Floor Area"))
        p.quantity("Floor Area:", "Floor Area", *area, U::Area);
      p.text("Kinetic Reaction:", linkName(project.reactions, z.reaction));
      p.text("Schedule:", linkName(project.weekSchedules, z.schedule));
      p.quantity("Temperature:", "Temperature", z.T0, U::Temperature);
      p.quantity("Volume:", "Volume", z.Vol, U::Volume);
      break;
    }
    case ReplaceKind::Annotation: {
      p.integer("Number:", number);
      // Annotations show only their number and their text.
      p.text("Note:", project.annotations.at(number)->text);
      break;
    }
  }
  return p.take();
}

}  // namespace mz

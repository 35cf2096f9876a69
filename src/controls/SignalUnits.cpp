/*
 * Finds the header, unit label, offset and gain that a report node applies to its input, by
 * walking upstream along input 1 to the signal's source. A sensor's units depend on its measure: a
 * species' display label for mass fraction, the zone's or junction's temperature unit, the
 * project's default units for flow and pressure, and none for occupants. A schedule's units come
 * from its week schedule's unit family. Unknown measure, source or schedule codes are reported as
 * warnings and give no result.
 */
#include "controls/SignalUnits.h"

#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "units/UnitTables.h"

namespace mz {

namespace {

// Temperature units by index: K, R, °C, °F.
SignalUnits temperature(int unit) {
  // Starts as kelvin (offset 0, gain 1). For example, 300 K shown in °F (unit 3) gives (300 -
  // 255.37222) * 1.8 = 80.33. An index outside 1..3 keeps the kelvin label.
  SignalUnits u{"Temperature", std::string(unitTextLabel(UnitType::Temperature, unit)), 0, 1};
  switch (unit) {
    case 1:
      u.gain = 1.8f;
      break;
    case 2:
      u.offset = 273.15f;
      break;
    case 3:
      u.offset = 255.37222f;
      u.gain = 1.8f;
      break;
    default:
      u.units = std::string(unitTextLabel(UnitType::Temperature, 0));
  }
  return u;
}

SignalUnits scaled(const char* header, UnitType type, int unit) {
  const UnitDef* def = findUnit(type, unit);
  // An unknown unit index falls back to the family's unit 0. The unit's factor becomes the gain,
  // with no offset.
  if (!def) def = findUnit(type, 0);
  return {header, def->textLabel, 0.0f, static_cast<float>(def->factor)};
}

std::optional<SignalUnits> ofSensor(ErrorReporter& reporter, const Project& project,
                                    const ControlNode& node, const SensorData& s) {
  switch (s.measure) {
    case 0: {
      const Species* species = project.species.find(s.species);
      // A species that is not found, or has no display label, is shown as raw kg/kg.
      if (species && !species->displayLabels[0].empty())
        return SignalUnits{"MassFraction", species->displayLabels[0], 0.0f, species->displayFactor};
      return SignalUnits{"MassFraction", "kg/kg", 0.0f, 1.0f};
    }
    case 1: {
      if (s.source == SensorSource::Zone) {
        // The ambient id is matched to the project's ambient zone before the zone table is
        // searched. A zone or junction that is not found is shown in kelvin.
        const Zone* zone = s.item == Ref<Zone>::kAmbientId ? &project.ambient
                                                           : project.zones.find(Ref<Zone>{s.item});
        return temperature(zone ? zone->units[1] : 0);
      }
      if (s.source == SensorSource::Junction || s.source == SensorSource::Terminal) {
        const Junction* junction = project.junctions.find(Ref<Junction>{s.item});
        return temperature(junction ? junction->units[1] : 0);
      }
      reporter.report(Severity::Warning,
                      {"Invalid source type: ", formatInt(s.source), " (", node.name, ")"});
      return std::nullopt;
    }
    case 2:
      return scaled("FlowRate", UnitType::MassFlowRate, project.settings.defaults.uf);
    case 3:
    case 4:
      return scaled(s.measure == 3 ? "DiffPressure" : "GagePressure", UnitType::PressureDifference,
                    project.settings.defaults.ud != 0 ? 1 : 0);
    case 5:
      return SignalUnits{"Occupants", "n/a", 0.0f, 1.0f};
    default:
      reporter.report(Severity::Warning,
                      {"Invalid measure type: ", formatInt(s.measure), " (", node.name, ")"});
      return std::nullopt;
  }
}

}  // namespace

std::optional<SignalUnits> signalUnits(ErrorReporter& reporter, const Project& project,
                                       const ComponentTable<ControlNode>& network,
                                       const ControlNode& report, Ref<ControlNode> firstInput) {
  // Starts from the report node's own input 1, or from firstInput when that input is not linked
  // yet.
  const ControlNode* node = network.find(report.input1 ? report.input1 : firstInput);
  // A loop upstream would never end the walk; no network is longer than its count.
  for (int steps = 0; node && steps <= network.count(); ++steps) {
    // A two-input node combines signals, and a flagged node applies its own gain or offset. In
    // both cases the source's units no longer describe the value.
    if (node->inputCount == 2 || (node->flags & 1U) != 0) return std::nullopt;
    if (const auto* s = std::get_if<SensorData>(&node->data))
      return ofSensor(reporter, project, *node, *s);
    if (const auto* sch = std::get_if<ScheduleSignal>(&node->data)) {
      const WeekSchedule* week = project.weekSchedules.find(sch->schedule);
      if (!week) return std::nullopt;
      if (week->utyp == unitTypeCode(UnitType::Dimensionless))
        return SignalUnits{"NoUnits", "n/a", 0.0f, 1.0f};
      if (week->utyp == unitTypeCode(UnitType::Temperature)) return temperature(0);
      reporter.report(Severity::Warning,
                      {"Invalid schedule units: ", formatInt(week->utyp), " (", node->name, ")"});
      return std::nullopt;
    }
    // Any other node is passed through, so the walk steps to its input 1.
    node = network.find(node->input1);
  }
  return std::nullopt;
}

}  // namespace mz

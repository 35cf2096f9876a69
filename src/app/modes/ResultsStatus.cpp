// The status text of results mode: the item under the cursor with its results of the shown step
// in the display units of the configuration.

#include <algorithm>
#include <cmath>

#include "app/modes/Bsketch.h"
#include "app/modes/ResultsMode.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "foundation/Formats.h"
#include "sketchpad/ResultBars.h"
#include "sketchpad/SketchSymbols.h"
#include "timeinputs/Atmosphere.h"
#include "units/Units.h"

namespace mz {

namespace {

// Junction icon codes whose status text also reports the junction's downward duct.
constexpr std::uint8_t kJunctionDownIcon = 160, kJunctionUpDownIcon = 161;

bool isTerminalIcon(std::uint8_t code) {
  return code >= kTerminalIcon && code <= kTerminalDownIcon;
}

// Converts an SI value to display unit `index` of `type`. Only the value field of the conversion's
// result is used.
float toDisplay(float si, UnitType type, int index) {
  return tryConvertUnits(si, UnitDirection::ToDisplay, type, index, std::nullopt).value;
}

std::string labelOf(UnitType type, int index) {
  return std::string(unitLabel(type, index));
}

// Builds one status-bar fragment for one kind of item under the cursor. It is constructed per
// statusText call from the reader's record tables and the spans of currently loaded path and node
// records, so it always describes the shown step. Each fragment begins with a space or separator
// so it can follow the others.
class StatusWriter {
 public:
  // Reading a record moves only the reader's file position.
  StatusWriter(const Project& project, const Configuration& config, Resultsw& reader)
      : project_(project),
        config_(config),
        reader_(reader),
        records_(reader.records()),
        paths_(reader.loadedPaths()),
        nodes_(reader.loadedNodes()),
        system_(config.defaultUnitSystem) {}

  // A signed value with the arrow of a direction code (none for 0) and its unit.
  std::string value(float si, UnitType type, int index, int dir) const {
    // The number is printed as a magnitude, so a direction shows only through the arrow. A
    // direction code of 0 or less gives no arrow, just the value and unit label.
    std::string text;
    if (dir > 0) {
      text += ' ';
      text += barArrow(dir, si);
    }
    text += ' ';
    text += formatFloat(std::fabs(toDisplay(si, type, index)), 5);
    text += ' ';
    text += labelOf(type, index);
    return text;
  }
  std::string flow(float si, int dir) const {
    return value(si, UnitType::MassFlowRate, config_.defaultFlowUnit, dir);
  }
  std::string pressureDrop(float si, int dir) const {
    return value(si, UnitType::PressureDifference, system_, dir);
  }
  std::string temperature(float kelvin, const char* format) const {
    // If the configured temperature unit cannot be produced, the raw kelvin value is printed.
    const float shown = kelvinToTemperature(kelvin, config_.temperatureUnit).value_or(kelvin);
    return cformat(format, double(shown),
                   labelOf(UnitType::Temperature, config_.temperatureUnit).c_str());
  }
  std::string pressure(const SimNodeRecord& n) const {
    return cformat("; Pg: %g %s", double(toDisplay(n.P, UnitType::Pressure, system_)),
                   labelOf(UnitType::Pressure, system_).c_str());
  }
  // Density is narrowed to float for the unit conversion.
  std::string density(double rho) const {
    return cformat("; Density: %g %s", double(toDisplay(float(rho), UnitType::Density, system_)),
                   labelOf(UnitType::Density, system_).c_str());
  }
  // A junction's or terminal's node: temperature to a tenth, gauge pressure, density.
  std::string junctionNode(const SimNodeRecord& n) const {
    return temperature(n.T, "; T: %.1f %s") + pressure(n) + density(n.rho);
  }

  // Node record numbers are 1-based. An absent or out-of-range record gives null, and callers then
  // omit the node's part of the text.
  const SimNodeRecord* node(std::int32_t record) const {
    return record >= 1 && std::size_t(record) <= nodes_.size() ? &nodes_[std::size_t(record - 1)]
                                                               : nullptr;
  }
  const SimPathRecord* path(const std::vector<std::int32_t>& table, int number) const {
    const std::int32_t r = SimRecordNumbers::at(table, number);
    return r >= 1 && std::size_t(r) <= paths_.size() ? &paths_[std::size_t(r - 1)] : nullptr;
  }

  // A segment's pressure difference and flow with its arrow, and the air's speed in it: the
  // flow over the density at its first junction and its element's flow area.
  std::string ductFlow(int number) const {
    const DuctSegment* s = project_.ducts.at(number);
    const SimPathRecord* r = path(records_.ductRecord, number);
    if (!s || !r) return {};
    std::string text = pressureDrop(r->dP, s->dir);
    text += ';';
    text += flow(r->flow0, s->dir);
    const DuctElement* e = project_.ductElements.find(s->element);
    const SimNodeRecord* n =
        node(SimRecordNumbers::at(records_.junctionNode, project_.junctions.numberOf(s->from)));
    if (e && n && n->rho > 0.0f && e->typeData.shape.A > 0.0f) {
      // The arrow gives the direction: the speed is shown as a magnitude, as at terminals.
      const float speed = std::fabs(r->flow0) / (n->rho * e->typeData.shape.A);
      text += cformat("; Vel: %s %s",
                      formatSignificant(toDisplay(speed, UnitType::Speed, system_), 3).c_str(),
                      labelOf(UnitType::Speed, system_).c_str());
    }
    return text;
  }
  std::string ductName(const DuctSegment& s) const {
    const DuctElement* e = project_.ductElements.find(s.element);
    return e ? e->name : std::string();
  }

  std::string ductCell(int number) const {
    const DuctSegment* s = project_.ducts.at(number);
    if (!s) return " Undefined duct segment";
    std::string text = cformat(" Duct (%d): %s;", number, ductName(*s).c_str());
    text += ductFlow(number);
    const Filter* filter = project_.filters.find(s->filter);
    const FilterElement* fe = filter ? project_.filterElements.find(filter->element) : nullptr;
    text += cformat("; Flt: %s", fe ? fe->name.c_str() : "<none>");
    const WeekSchedule* sched = project_.weekSchedules.find(s->schedule);
    text += cformat("; Sched: %s", sched ? sched->name.c_str() : "<none>");
    return text;
  }

  // Terminals and plain junctions are written differently. A terminal shows its duct flow with the
  // terminal's direction, design data when it is balanced, and face speed. A plain junction shows
  // its node, the duct flow with direction code 3, any leakage and a downward duct.
  std::string junction(const LevelItem& item) const {
    const Junction* j = project_.junctions.at(item.number);
    const bool terminal = j && j->isTerminal();
    std::string text = cformat(terminal ? " Terminal point(%d)" : " Junction(%d)", item.number);
    const SimNodeRecord* n = node(SimRecordNumbers::at(records_.junctionNode, item.number));
    const SimPathRecord* duct = path(records_.terminalPath, item.number);
    if (terminal) {
      const TerminalData& t = j->terminal;
      if (duct) {
        text += "; Flow:";
        text += flow(duct->flow0, t.dir);
      }
      if (t.balance) {
        text += "; Fdes: ";
        // The design flow is passed direction 0, so it prints without an arrow.
        text += flow(t.designFlow, 0);
        text += cformat("; Cl: %.3g, Cb: %.3g", double(t.lossCoefficient),
                        double(t.balanceCoefficient));
      }
      // The face speed is |flow| / (density × free face area). It is only written when both
      // records exist and both divisors are positive.
      if (n && duct && n->rho > 0.0f && t.freeFaceArea > 0.0f)
        text += cformat("; Vel: %.3g %s",
                        double(toDisplay(std::fabs(duct->flow0) / (n->rho * t.freeFaceArea),
                                         UnitType::Speed, system_)),
                        labelOf(UnitType::Speed, system_).c_str());
      if (n) text += junctionNode(*n);
      return text;
    }
    if (n) text += junctionNode(*n);
    if (duct) {
      text += "; duct ";
      text += flow(duct->flow0, 3);
    }
    if (const SimPathRecord* leak = path(records_.leakPath, item.number);
        leak && std::fabs(leak->flow0) >= 1e-6f) {
      text += leak->flow0 > 0.0f ? "; Leak out " : "; Leak in ";
      text += flow(std::fabs(leak->flow0), 0);
    }
    if (item.code == kJunctionDownIcon || item.code == kJunctionUpDownIcon)
      if (const int down = downwardDuct(project_, item.number)) {
        text +=
            cformat("; Downward Duct(%d): %s;", down, ductName(*project_.ducts.at(down)).c_str());
        text += ductFlow(down);
      }
    return text;
  }

  // A zone holding water vapour: its relative humidity and dew point from the H2O mass fraction.
  std::string humidity(int zone, const SimNodeRecord& n) const {
    // Reads the zone's concentration record for the shown step directly from the file. It gives up
    // silently if there is no water-vapour species, no concentration results, no zone record, a
    // failed read, or a species index past the record.
    const int h2o = project_.waterVapour;
    SimConcRecord c;
    const std::int32_t record = SimRecordNumbers::at(records_.zoneNode, zone);
    if (h2o < 0 || !reader_.hasConcentrations() || record < 1 ||
        !reader_.readConc(record, reader_.index(), c) || std::size_t(h2o) >= c.c.size())
      return {};
    const double w = c.c[std::size_t(h2o)];
    // Also rejects NaN. A mass fraction of 1 would make the humidity ratio infinite.
    if (!(w >= 0.0 && w < 1.0)) return {};
    const double W = w / (1.0 - w);
    const double P = double(n.P) + double(reader_.loadedTime().Pb);
    // The humidity ratio W = w / (1 − w) and the absolute pressure give the vapour pressure. For
    // example, w = 0.01 gives W ≈ 0.0101, and at 101325 Pa that is Pw ≈ 0.0101 × 101325 / 0.6328 ≈
    // 1617 Pa.
    const double Pw = W * P / (W + 0.62472);
    const double rh = 100.0 * Pw / saturationPressure(n.T);
    const double dew = saturationTemperature(Pw);
    return cformat("; RH %3.0f%%; Tdp %.2f %s", rh,
                   double(kelvinToTemperature(dew, config_.temperatureUnit).value_or(float(dew))),
                   labelOf(UnitType::Temperature, config_.temperatureUnit).c_str());
  }

  // A missing zone prints an empty name. The node's temperature, pressure, humidity and density
  // are added only when the zone has a node record.
  std::string zone(int number, const Level& level) const {
    const Zone* z = project_.zones.at(number);
    std::string text =
        cformat(" Zone(%d): %s / %s", number, z ? z->name.c_str() : "", level.name.c_str());
    if (const SimNodeRecord* n = node(SimRecordNumbers::at(records_.zoneNode, number))) {
      text += temperature(n->T, "; T: %g %s");
      text += pressure(*n);
      text += humidity(number, *n);
      text += density(n->rho);
    }
    if (z && z->isOneDimensional()) {
      const ZoneAxis& a = z->oneD;
      // The axis end points are shown in the length unit stored second in the zone's
      // one-dimensional units.
      const int unit = z->oneDUnits[1];
      auto at = [&](float v) { return double(toDisplay(v, UnitType::Length, unit)); };
      text += cformat("; 1D axis (%g, %g, %g):", at(a.x1), at(a.y1), at(a.h1));
      text += cformat("(%g, %g, %g) %s ", at(a.x2), at(a.y2), at(a.h2),
                      labelOf(UnitType::Length, unit).c_str());
    }
    return text;
  }

  std::string ambient(const Level& level) const {
    const SimTimeRecord& t = reader_.loadedTime();
    std::string text = " Zone: Ambt";
    text += temperature(t.Ta, "; T: %.2f %s");
    // The ideal-gas density of dry air. For example, 101325 Pa at 293.15 K gives about 1.204
    // kg/m³. A non-positive ambient temperature gives density 0, which also makes Pambt 0.
    const double rho = t.Ta > 0.0f ? t.Pb / (287.055 * t.Ta) : 0.0;
    // (+ 0.0: the ground floor's 0 is not shown as -0.000)
    const double pambt = -rho * 9.8055 * level.refHt + 0.0;
    text +=
        cformat("; Pambt: %.3f %s", double(toDisplay(float(pambt), UnitType::Pressure, system_)),
                labelOf(UnitType::Pressure, system_).c_str());
    // The wind of the weather means nothing to the openings when a WPC file gives their
    // pressures.
    if (!project_.settings.wpc.inUse()) {
      text += cformat("; ws: %.1f %s", double(toDisplay(t.Ws, UnitType::Speed, system_)),
                      labelOf(UnitType::Speed, system_).c_str());
      text += cformat(" @ %.0f deg", double(t.Wd));
    }
    text += density(rho);
    return text;
  }

  std::string point(const LevelItem& item, int lengthUnit) const {
    const AirflowPath* p = project_.paths.at(item.number);
    const SimpleAhs* ahs = p ? project_.ahs.find(p->ahs) : nullptr;
    // The choice is made only between supply and return, because statusText calls this only for
    // those two icons.
    std::string text = cformat(
        item.code == icon::kSupply ? " Supply(%d) from %s: " : "Return(%d) to %s: ", item.number,
        ahs ? ahs->name.c_str() : "");
    if (const SimPathRecord* r = path(records_.pathRecord, item.number)) text += flow(r->flow0, 0);
    if (p) {
      auto at = [&](float v) { return double(toDisplay(v, UnitType::Length, lengthUnit)); };
      text += cformat("; (%g, %g, %g) %s", at(p->X), at(p->Y), at(p->relHt),
                      labelOf(UnitType::Length, lengthUnit).c_str());
    }
    return text;
  }

  // The system is found by counting the project's systems from 1. A number past the end prints the
  // header with an empty name and no flows.
  std::string system(int number) const {
    // Systems are numbered in list order.
    const SimpleAhs* ahs = nullptr;
    int k = 0;
    for (const SimpleAhs& a : project_.ahs.all())
      if (++k == number) ahs = &a;
    std::string text = cformat(" System(%d): %s", number, ahs ? ahs->name.c_str() : "");
    if (!ahs) return text;
    const std::pair<const char*, Ref<AirflowPath>> parts[] = {{"; O/A:", ahs->outdoorAirPath},
                                                              {"; R/A:", ahs->recirculationPath},
                                                              {"; X/A:", ahs->exhaustPath}};
    // Each of the outdoor, recirculation and exhaust paths adds its flow only if that path has a
    // result record.
    for (const auto& [label, ref] : parts)
      if (const SimPathRecord* r = path(records_.pathRecord, project_.paths.numberOf(ref))) {
        text += label;
        text += flow(r->flow0, 0);
      }
    return text;
  }

  std::string flowPath(int number) const {
    const AirflowPath* p = project_.paths.at(number);
    const AirflowElement* e = p ? project_.airflowElements.find(p->element) : nullptr;
    std::string text = cformat(" Path(%d): %s", number, e ? e->name.c_str() : "");
    if (const SimPathRecord* r = path(records_.pathRecord, number); p && r) {
      text += ';';
      text += pressureDrop(r->dP, p->dir);
      text += ';';
      text += flow(r->flow0, p->dir);
      // A second flow is listed only when the path's second flow value is nonzero.
      if (r->flow1 != 0.0f) {
        text += ';';
        text += flow(r->flow1, p->dir);
      }
    }
    return text;
  }

 private:
  const Project& project_;
  const Configuration& config_;
  Resultsw& reader_;
  const SimRecordNumbers& records_;
  std::span<const SimPathRecord> paths_;
  std::span<const SimNodeRecord> nodes_;
  int system_;
};

}  // namespace

// Returns empty text when no results are open or the current level cannot be found.
std::string ResultsMode::statusText(CellPos cell) const {
  if (!active()) return {};
  const Project& project = life_.project();
  const Level* level = project.levels.find(project.currentLevel);
  if (!level) return {};
  const Configuration& config = session_.config;
  const StatusWriter writer(project, config, reader_);

  // Icons first, then duct cells, then the zone map.
  const auto found = std::find_if(
      level->items.begin(), level->items.end(),
      [&](const LevelItem& i) { return i.row == cell.row && i.column == cell.column; });
  // An icon with a positive number at the cell takes precedence. Icons of other kinds fall through
  // to the duct and zone layers.
  if (found != level->items.end() && found->number > 0) {
    const LevelItem& item = *found;
    if (item.code == icon::kSupply || item.code == icon::kReturn)
      return writer.point(item, defaultUnitIndex(UnitType::Length, {config.defaultUnitSystem,
                                                                    config.defaultFlowUnit, 0}));
    if (item.code == icon::kAhs) return writer.system(item.number);
    if (isPathIcon(item.code)) return writer.flowPath(item.number);
    if (isTerminalIcon(item.code) || hasFlag(item.code, flag::kJunction))
      return writer.junction(item);
  }
  const SketchPad& pad = life_.pad();
  if (!pad.inside(cell.row, cell.column)) return {};
  const LevelLayers& layers = pad.current();
  const std::uint8_t duct = layers.ducts.at(cell.row, cell.column);
  // Only duct layer codes from kDuctHorizontal to kSegmentLeft count, except crossings. The path
  // layer at the same cell must also hold a positive segment number.
  if (duct >= icon::kDuctHorizontal && duct <= icon::kSegmentLeft && duct != icon::kDuctCrossing &&
      layers.paths.at(cell.row, cell.column) > 0)
    return writer.ductCell(layers.paths.at(cell.row, cell.column));
  const int zone = layers.zones.at(cell.row, cell.column);
  if (zone > 0) return writer.zone(zone, *level);
  // Ambient text is written only when the reader has node results. Any other zone-map value leaves
  // the status empty.
  if (zone == zonemap::kAmbient && reader_.hasNodes()) return writer.ambient(*level);
  return {};
}

}  // namespace mz

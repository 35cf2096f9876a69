// The results reports: a header with the project and the time written, the weather of the time
// shown, and the zones' concentrations at one time or over a period.

#include <algorithm>

#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "results/export/Export.h"
#include "units/Units.h"

namespace mz {

// The injected clock supplies the time when set; otherwise the local clock does, and a failed
// localtime leaves every field zero.
std::string ResultsExport::reportHeader() const {
  std::tm local{};
  if (now_) {
    local = now_();
  } else {
    const std::time_t t = std::time(nullptr);
    if (const std::tm* l = std::localtime(&t)) local = *l;
  }
  // The 24-character form Www Mmm dd hh:mm:ss yyyy, the day padded with a blank.
  char stamp[64];
  std::strftime(stamp, sizeof stamp, "%a %b %e %H:%M:%S %Y", &local);
  std::string out = cformat("project:  %s", project_.settings.name.c_str());
  // Thirty blanks separate the project name from the stamp.
  out += cformat("%30s%s\n", "", stamp);
  out += cformat("description:  %s\n\n", project_.settings.description.c_str());
  return out;
}

std::string ResultsExport::weatherLines(int day) const {
  // Reads the time record the reader last loaded, so a step must be loaded first; day only labels
  // the date line.
  const SimTimeRecord& t = reader_.loadedTime();
  const auto& units = project_.settings.runControl.steady.units;
  // Unlike displayed(), this converts at every unit index, 0 included.
  auto shown = [](double si, UnitType type, int index) {
    return double(tryConvertUnits(si, UnitDirection::ToDisplay, type, index, std::nullopt).value);
  };
  // The steady run's unit indices give the temperature, pressure and wind speed units, in that
  // order.
  const int uT = units[0], uP = units[1], uW = units[2];
  // When the conversion gives nothing, the kelvin value is printed.
  const double Ta = kelvinToTemperature(t.Ta, uT).value_or(t.Ta);
  std::string out;
  out += cformat("    simulation date: %8s\n", formatMonthDay(day).c_str());
  out += cformat("    simulation time: %8s\n", formatTime(t.time).c_str());
  out += cformat("ambient temperature:%9.1f %s\n", Ta,
                 std::string(unitLabel(UnitType::Temperature, uT)).c_str());
  out += cformat("barometric pressure:%9.1f %s\n", shown(t.Pb, UnitType::Pressure, uP),
                 std::string(unitLabel(UnitType::Pressure, uP)).c_str());
  out += cformat("         wind speed:%9.1f %s\n", shown(t.Ws, UnitType::Speed, uW),
                 std::string(unitLabel(UnitType::Speed, uW)).c_str());
  out += cformat("     wind direction:%9.1f deg\n\n", double(t.Wd));
  return out;
}

// Levels come in their stored order and the zones within each by number; a zone whose level
// matches none is left out.
std::vector<int> ResultsExport::zonesByLevel() const {
  std::vector<int> zones;
  for (std::size_t l = 0; l < project_.levels.size(); ++l) {
    const Ref<Level> level = Levels::ref(&project_.levels[l]);
    for (int z = 1; z <= project_.zones.count(); ++z)
      if (const Zone* zone = project_.zones.at(z); zone && zone->level == level) zones.push_back(z);
  }
  return zones;
}

namespace {

// Each species fills a 12-character right-aligned cell holding its name or its bracketed first
// unit label. An unknown species gives an empty cell.
std::string speciesLine(const Project& project, bool units) {
  std::string out;
  for (const Ref<Species>& ref : project.contaminants) {
    const Species* s = project.species.find(ref);
    const std::string text =
        s ? (units ? std::string("[").append(s->displayLabels[0]).append("]") : s->name) : "";
    out += cformat("%12s", text.c_str());
  }
  return out;
}

std::string levelOf(const Project& project, int zone) {
  const Level* level = project.levels.find(project.zones.at(zone)->level);
  return level ? level->name : std::string();
}

}  // namespace

namespace {

// Flow formats by flow unit.
constexpr const char* kFlowFormats[9] = {"%10.4f", "%10.2f", "%10.2f", "%10.4f", "%10.2f",
                                         "%10.1f", "%10.0f", "%10.0f", "%10.2f"};

// Unit index 0 returns the stored value unchanged.
double displayed(double si, UnitType type, int index) {
  return index == 0
             ? si
             : double(
                   tryConvertUnits(si, UnitDirection::ToDisplay, type, index, std::nullopt).value);
}

std::string label(UnitType type, int index) {
  return std::string(unitLabel(type, index));
}

}  // namespace

bool ResultsExport::airflowReport(int day, std::int32_t time, std::string& out) {
  const int last = reader_.lastIndexOf(day);
  if (last < 0 || !reader_.hasPaths()) return false;
  const ExportStep step{day, std::clamp(reader_.timeIndexOf(day, time), 0, last)};
  const int shownDay = reader_.day(), shownIndex = reader_.index();
  // A failed load restores the shown step before returning false, as the other exits do.
  if (!loadPaths(step)) {
    restore(shownDay, shownIndex);
    return false;
  }
  const ProjectDefaults& units = project_.settings.defaults;
  // The flow unit is clamped to 0..8 so it always indexes kFlowFormats. defaultUnitIndex picks the
  // length unit from the pressure, flow and temperature units.
  const int ud = units.ud, uf = std::clamp<int>(units.uf, 0, 8), uT = units.uT;
  const int uL = defaultUnitIndex(UnitType::Length, {ud, uf, uT});
  const SimRecordNumbers& records = reader_.records();
  const auto paths = reader_.loadedPaths();
  const auto nodes = reader_.loadedNodes();
  // Looks a component's record up through one of the file's tables, giving null for a number
  // outside the loaded records.
  auto pathRecord = [&](const std::vector<std::int32_t>& table, int n) -> const SimPathRecord* {
    const std::int32_t r = SimRecordNumbers::at(table, n);
    return r >= 1 && std::size_t(r) <= paths.size() ? &paths[std::size_t(r - 1)] : nullptr;
  };
  auto flow = [&](double si) {
    return cformat(kFlowFormats[uf], displayed(si, UnitType::MassFlowRate, uf));
  };

  out += reportHeader();
  out += weatherLines(day);
  for (std::size_t l = 0; l < project_.levels.size(); ++l) {
    const Level& level = project_.levels[l];
    out +=
        cformat("level: %s    elevation: %.1f %s\n\n", level.name.c_str(),
                displayed(level.refHt, UnitType::Length, uL), label(UnitType::Length, uL).c_str());
    out += "zone      P      T      path        from          dP      Flow1      Flow2\n";
    for (int z = 1; z <= project_.zones.count(); ++z) {
      const Zone& zone = *project_.zones.at(z);
      if (zone.level != Levels::ref(&level)) continue;
      // A zone with no node record shows pressure 0 and its T0 in place of the node temperature.
      const std::int32_t node = SimRecordNumbers::at(records.zoneNode, z);
      const SimNodeRecord* n =
          node >= 1 && std::size_t(node) <= nodes.size() ? &nodes[std::size_t(node - 1)] : nullptr;
      const double P = displayed(n ? n->P : 0.0f, UnitType::Pressure, ud);
      // The temperature of the time shown, where node records give it.
      const float kelvin = n ? n->T : zone.T0;
      const double T = kelvinToTemperature(kelvin, uT).value_or(kelvin);
      out += cformat("%-4s ", zone.name.c_str());
      // Unit index 0 prints one decimal, other units three.
      out += cformat(ud == 0 ? "%8.1f" : "%8.3f", P);
      out += cformat("%7.1f ", T);
      bool first = true;
      // Each path touching the zone gets one line; paths without a record are skipped.
      const Ref<Zone> self = project_.zones.ref(z);
      for (int k = 1; k <= project_.paths.count(); ++k) {
        const AirflowPath& p = *project_.paths.at(k);
        if (p.from != self && p.to != self) continue;
        const SimPathRecord* r = pathRecord(records.pathRecord, k);
        if (!r) continue;
        // As seen from the zone: positive into it.
        const double sign = p.from == self ? -1.0 : 1.0;
        // Continuation lines start with 21 blanks, the width of the name (5), pressure (8) and
        // temperature (8) fields, so the paths stack in one column.
        if (!first) out.append(21, ' ');
        first = false;
        const SimpleAhs* system = p.ahs ? project_.ahs.find(p.ahs) : nullptr;
        // A path whose ahs finds a system shows that system's name: "return" when the zone is its
        // from end, "supply" otherwise, and no pressure difference.
        if (system) {
          out +=
              cformat(p.from == self ? " return   %12s " : " supply   %12s ", system->name.c_str());
          out += "      n/a ";
        } else {
          const AirflowElement* e = project_.airflowElements.find(p.element);
          out += cformat(" %-12s", e ? e->name.c_str() : "");
          const Ref<Zone> other = p.from == self ? p.to : p.from;
          if (other.isAmbient()) {
            out += "   Ambt   ";
          } else {
            const Zone* o = project_.zones.at(project_.zones.numberOf(other));
            const Level* ol = o ? project_.levels.find(o->level) : nullptr;
            out += cformat(" %4s/%-4s", o ? o->name.c_str() : "", ol ? ol->name.c_str() : "");
          }
          // With flag bit 0x80 set, a stored dP outside Xmin..Xmax is marked with a star. The
          // limits are tested on the stored value, before the sign flip.
          const bool dpOver = (p.flags & 0x80) && (r->dP > p.Xmax || r->dP < p.Xmin);
          out += cformat("%9.2f", displayed(sign * r->dP, UnitType::PressureDifference, ud));
          out += dpOver ? '*' : ' ';
        }
        // Flag bit 0x100 does the same for each flow.
        auto over = [&](float v) { return (p.flags & 0x100) && (v > p.Xmax || v < p.Xmin); };
        out += flow(sign * r->flow0);
        out += over(r->flow0) ? '*' : ' ';
        // The second flow is printed only when nonzero.
        if (r->flow1 != 0.0f) {
          out += flow(sign * r->flow1);
          out += over(r->flow1) ? '*' : ' ';
        }
        out += '\n';
      }
      // A zone with no path lines still ends its line here.
      if (first) out += '\n';
      // Then each junction in the zone prints its terminal and leak flows, where the file's tables
      // hold records for them.
      for (int j = 1; j <= project_.junctions.count(); ++j) {
        const Junction& junction = *project_.junctions.at(j);
        if (junction.zone != self) continue;
        if (const SimPathRecord* r = pathRecord(records.terminalPath, j))
          out.append("          duct terminal          ").append(flow(r->flow0)).append("\n");
        if (const SimPathRecord* r = pathRecord(records.leakPath, j))
          out.append("              duct leak          ").append(flow(r->flow0)).append("\n");
      }
    }
    out += '\n';
  }
  if (project_.ahs.size() > 0) {
    out += "systems:\n";
    out += "        name       air flows:\n";
    out += "                recirc    outside\n";
    for (const SimpleAhs& system : project_.ahs.all()) {
      // A path that finds no record prints a zero flow.
      auto flowOf = [&](Ref<AirflowPath> ref) {
        const SimPathRecord* r = pathRecord(records.pathRecord, project_.paths.numberOf(ref));
        return flow(r ? r->flow0 : 0.0f);
      };
      out += cformat("%12s", system.name.c_str());
      out.append(flowOf(system.recirculationPath)).append(flowOf(system.outdoorAirPath));
      out += '\n';
    }
  }
  out += "\n Note:\n";
  out += cformat("        flows in %s\n", label(UnitType::MassFlowRate, uf).c_str());
  out += cformat("    pressures in %s\n", label(UnitType::Pressure, ud).c_str());
  out += cformat(" temperatures in %s\n", label(UnitType::Temperature, uT).c_str());
  out += " * indicates limit exceeded\n\n\n";
  restore(shownDay, shownIndex);
  return true;
}

bool ResultsExport::concentrationReport(int day, std::int32_t time, std::string& out) {
  const int last = reader_.lastIndexOf(day);
  if (last < 0 || !reader_.hasConcentrations()) return false;
  const ExportStep step{day, std::clamp(reader_.timeIndexOf(day, time), 0, last)};
  const int shownDay = reader_.day(), shownIndex = reader_.index();
  // loadPaths loads the whole step, which weatherLines needs for the time record; the
  // concentrations are still read one record at a time.
  bool ok = loadPaths(step);
  if (ok) {
    out += reportHeader();
    out += weatherLines(day);
    // A blank between the level and the zone, so that names that fill their columns stay apart.
    out.append("level  zone ").append(speciesLine(project_, false)).append("\n");
    out.append(12, ' ').append(speciesLine(project_, true)).append("\n");
    std::vector<float> c;
    for (int z : zonesByLevel()) {
      ok = concentrations(z, step, c);
      // A failed read stops at that zone; out keeps the lines already written and the result is
      // false.
      if (!ok) break;
      // Level and zone names are right-aligned in five columns; longer names widen the row.
      out += cformat("%5s %5s ", levelOf(project_, z).c_str(), project_.zones.at(z)->name.c_str());
      for (float v : c) out += cformat("%12.3e", double(v));
      out += '\n';
    }
  }
  restore(shownDay, shownIndex);
  return ok;
}

bool ResultsExport::concentrationReportPeriod(const ExportPeriod& period, std::string& out) {
  const std::vector<ExportStep> walk = steps(period);
  if (walk.empty() || !reader_.hasConcentrations()) return false;
  const int shownDay = reader_.day(), shownIndex = reader_.index();
  out += reportHeader();
  out.append(" date   time    time").append(speciesLine(project_, false)).append("\n");
  out.append("       of day    [s]").append(speciesLine(project_, true)).append("\n");
  bool ok = true;
  std::vector<float> c;
  // Each zone gets its own block with one line per step, the zones ordered as zonesByLevel() gives
  // them.
  for (int z : zonesByLevel()) {
    out += cformat("\nlevel: %s    zone: %s\n\n", levelOf(project_, z).c_str(),
                   project_.zones.at(z)->name.c_str());
    for (const ExportStep& step : walk) {
      ok = concentrations(z, step, c);
      if (!ok) break;
      std::int32_t t = reader_.times()[std::size_t(step.index)];
      // A 0 past the first index is the day's closing midnight, printed as 86400.
      if (t == 0 && step.index > 0) t = kSecondsPerDay;
      out +=
          cformat("%-6s%s%6ld", formatMonthDay(step.day).c_str(), formatTime(t).c_str(), long(t));
      for (float v : c) out += cformat("%12.3e", double(v));
      out += '\n';
    }
    if (!ok) break;
  }
  // The trailing blank lines are added only when every read succeeded.
  if (ok) out += "\n\n";
  restore(shownDay, shownIndex);
  return ok;
}

}  // namespace mz

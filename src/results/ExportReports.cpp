// The results reports: a header with the project and the time written, the weather of the time
// shown, and the zones' concentrations at one time or over a period.

#include <algorithm>

#include "elements/Units.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "results/Export.h"

namespace mz {

std::string ResultsExport::reportHeader() const {
  std::tm local{};
  // The time comes from now_ when it is set, otherwise from the local clock; if localtime fails,
  // the zeroed tm is used.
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
  // The stamp stays on the project's line after 30 blanks; only this part ends the line.
  out += cformat("%30s%s\n", "", stamp);
  out += cformat("description:  %s\n\n", project_.settings.description.c_str());
  return out;
}

std::string ResultsExport::weatherLines(int day) const {
  // Values come from the time step the reader has loaded, so callers load the wanted step first.
  // They are stored in SI and shown in the steady run control's units: index 0 for temperature, 1
  // for pressure, 2 for wind speed. A temperature that cannot be converted falls back to the raw
  // t.Ta.
  const SimTimeRecord& t = reader_.loadedTime();
  const auto& units = project_.settings.runControl.steady.units;
  auto shown = [](double si, UnitType type, int index) {
    return double(tryConvertUnits(si, UnitDirection::ToDisplay, type, index, std::nullopt).value);
  };
  const int uT = units[0], uP = units[1], uW = units[2];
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

std::vector<int> ResultsExport::zonesByLevel() const {
  std::vector<int> zones;
  // Zone numbers are listed level by level in level order, ascending within a level; a zone whose
  // level is none of the project's levels is left out.
  for (std::size_t l = 0; l < project_.levels.size(); ++l) {
    const Ref<Level> level = Levels::ref(&project_.levels[l]);
    for (int z = 1; z <= project_.zones.count(); ++z)
      if (const Zone* zone = project_.zones.at(z); zone && zone->level == level) zones.push_back(z);
  }
  return zones;
}

namespace {

std::string speciesLine(const Project& project, bool units) {
  std::string out;
  // One 12-character right-aligned column per contaminant: its name, or with units its first
  // display label in brackets. A contaminant not found in species gives a blank column, so the
  // rest stay aligned.
  for (const Ref<Species>& ref : project.contaminants) {
    const Species* s = project.species.find(ref);
    const std::string text =
        s ? (units ? std::string("[").append(s->displayLabels[0]).append("]") : s->name) : "";
    out += cformat("%12s", text.c_str());
  }
  return out;
}

std::string levelOf(const Project& project, int zone) {
  // The zone must exist; callers pass numbers from zonesByLevel.
  const Level* level = project.levels.find(project.zones.at(zone)->level);
  return level ? level->name : std::string();
}

}  // namespace

bool ResultsExport::concentrationReport(int day, std::int32_t time, std::string& out) {
  const int last = reader_.lastIndexOf(day);
  if (last < 0 || !reader_.hasConcentrations()) return false;
  // The requested time becomes that day's index, clamped to 0..last, so a time past the day's
  // outputs reads its last step. Nothing is written when the day has no steps or the file has no
  // concentrations.
  const ExportStep step{day, std::clamp(reader_.timeIndexOf(day, time), 0, last)};
  const int shownDay = reader_.day(), shownIndex = reader_.index();
  bool ok = loadPaths(step);
  if (ok) {
    out += reportHeader();
    out += weatherLines(day);
    out.append("level zone ").append(speciesLine(project_, false)).append("\n");
    // Eleven blanks put the unit labels under the species names, past "level zone ".
    out.append(11, ' ').append(speciesLine(project_, true)).append("\n");
    std::vector<float> c;
    for (int z : zonesByLevel()) {
      ok = concentrations(z, step, c);
      // On a failed read, the lines written so far stay in out and false is returned; the reader
      // still goes back to the step it showed.
      if (!ok) break;
      out += cformat("%5s%5s ", levelOf(project_, z).c_str(), project_.zones.at(z)->name.c_str());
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
  for (int z : zonesByLevel()) {
    out += cformat("\nlevel: %s    zone: %s\n\n", levelOf(project_, z).c_str(),
                   project_.zones.at(z)->name.c_str());
    for (const ExportStep& step : walk) {
      ok = concentrations(z, step, c);
      if (!ok) break;
      std::int32_t t = reader_.times()[std::size_t(step.index)];
      // A time of 0 at a later index is the end of the day, so it prints as 86400 seconds; at
      // index 0 it stays midnight.
      if (t == 0 && step.index > 0) t = kSecondsPerDay;
      out +=
          cformat("%-6s%s%6ld", formatMonthDay(step.day).c_str(), formatTime(t).c_str(), long(t));
      for (float v : c) out += cformat("%12.3e", double(v));
      out += '\n';
    }
    if (!ok) break;
  }
  // The closing blank lines are written only after every zone is complete.
  if (ok) out += "\n\n";
  restore(shownDay, shownIndex);
  return ok;
}

}  // namespace mz

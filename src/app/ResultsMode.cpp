#include "app/ResultsMode.h"

#include <algorithm>
#include <cmath>

#include "app/Commands.h"
#include "app/Prjinout.h"
#include "app/Session.h"
#include "elements/Units.h"
#include "foundation/Formats.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

namespace {

constexpr std::uint8_t kTerminalFirst = 162, kTerminalLast = 164;

bool isTerminalIcon(std::uint8_t code) {
  return code >= kTerminalFirst && code <= kTerminalLast;
}

// The arrow of a direction code for a value's sign.
const char* arrowOf(int dir, float value) {
  switch (dir + (value < 0.0f ? 6 : 0)) {
    case 2:
    case 11:
      return ">";
    case 5:
    case 8:
      return "<";
    case 4:
    case 6:
    case 7:
    case 9:
      return "v";
    default:
      return "^";
  }
}

float toDisplay(float si, UnitType type, int index) {
  return tryConvertUnits(si, UnitDirection::ToDisplay, type, index, std::nullopt).value;
}

}  // namespace

ResultsMode::ResultsMode(Session& session, ProjectLife& life)
    : session_(session), life_(life), reader_(session.reporter) {}

SimHeader ResultsMode::expectedHeader() const {
  return simHeaderOf(life_.project());
}

void ResultsMode::checkProject() {
  available_ = false;
  if (life_.path().empty()) return;
  available_ = reader_.check(resultsPathOf(life_.path()), expectedHeader()) == 0;
}

bool ResultsMode::enter() {
  if (active()) return true;
  if (!available_ || life_.path().empty()) return false;
  const std::filesystem::path sim = resultsPathOf(life_.path());
  const SimHeader expected = expectedHeader();
  if (reader_.check(sim, expected) != 0 || reader_.open(sim, life_.path(), expected) != 0) {
    available_ = false;
    return false;
  }
  // Results mode draws from the level's items: bring them up to the drawing.
  life_.storeCurrentLevel();
  return true;
}

void ResultsMode::leave() {
  reader_.close();
}

bool ResultsMode::step(int command) {
  const int jump = std::max<int>(2, session_.config.timeJump);
  switch (command) {
    case cmd::kNextStep:
      return reader_.next();
    case cmd::kPreviousStep:
      return reader_.previous();
    case cmd::kFirstStep:
      reader_.first();
      return true;
    case cmd::kLastStep:
      reader_.last();
      return true;
    case cmd::kJumpAhead:
      return reader_.jump(jump, true);
    case cmd::kJumpBack:
      return reader_.jump(jump, false);
    default:
      return false;
  }
}

std::string ResultsMode::dateTimeText() const {
  if (!active()) return {};
  const auto times = reader_.times();
  const int i = reader_.index();
  const std::int32_t t = i >= 0 && std::size_t(i) < times.size() ? times[std::size_t(i)] : 0;
  return cformat("%5s/%s ", formatMonthDay(reader_.day()).c_str(), formatTime(t).c_str());
}

void ResultsMode::showStep() {
  if (!active()) return;
  reader_.loadTimeStep(reader_.index());
  session_.ui.setStatusText(dateTimeText());
}

std::shared_ptr<const ResultBars> ResultsMode::bars(const Level& level) const {
  auto bars = std::make_shared<ResultBars>();
  const Palette& palette = session_.config.drawingColours;
  bars->pressureColour = palette[PaletteRole::PressureResults];
  bars->flowColour = palette[PaletteRole::FlowResults];
  bars->errorColour = palette[PaletteRole::Errors];
  bars->resultLines = session_.config.resultLines;
  bars->dPScale = reader_.dPScale();
  bars->flowScale = reader_.flowScale();
  const auto loaded = reader_.loadedPaths();
  if (!reader_.hasPaths() || loaded.empty()) return bars;
  const Project& project = life_.project();
  const SimRecordNumbers& records = reader_.records();
  const std::size_t room = std::size_t(reader_.header().NP) + 20;
  auto recordOf = [&](std::int32_t record) -> const SimPathRecord* {
    return record >= 1 && std::size_t(record) <= loaded.size() ? &loaded[std::size_t(record - 1)]
                                                               : nullptr;
  };
  for (const LevelItem& item : level.items) {
    if (item.number < 1) continue;
    PathResult e{.row = item.row, .column = item.column};
    if (isTerminalIcon(item.code)) {
      const Junction* j = project.junctions.at(item.number);
      if (!j || !j->isTerminal()) continue;
      const SimPathRecord* r = recordOf(SimRecordNumbers::at(records.terminalPath, item.number));
      if (!r) continue;
      e.dir = j->terminal.dir;
      e.flow0 = r->flow0;
      e.flow1 = r->flow1;
    } else if (item.code != icon::kAhs && hasFlag(item.code, flag::kFlow)) {
      const AirflowPath* p = project.paths.at(item.number);
      const SimPathRecord* r = recordOf(SimRecordNumbers::at(records.pathRecord, item.number));
      if (!p || !r) continue;
      e.dir = p->dir;
      e.dP = r->dP;
      e.flow0 = r->flow0;
      e.flow1 = r->flow1;
      auto outside = [&](float v) { return v > p->Xmax || v < p->Xmin; };
      if (p->flags & 0x80) e.outOfLimits = outside(r->dP);
      if (p->flags & 0x100)
        e.outOfLimits = outside(r->flow0) || (r->flow1 != 0.0f && outside(r->flow1));
    } else {
      continue;
    }
    if (bars->entries.size() >= room) {
      session_.reporter.report(Severity::Error, {kNpathTooLarge});
      break;
    }
    bars->entries.push_back(e);
  }
  return bars;
}

std::string ResultsMode::statusText(CellPos cell) const {
  if (!active()) return {};
  const Project& project = life_.project();
  const Level* level = project.levels.find(project.currentLevel);
  if (!level) return {};
  const Configuration& config = session_.config;
  const int system = config.defaultUnitSystem;
  auto value = [&](float si, UnitType type, int index, int dir) {
    std::string text;
    if (dir > 0) {
      text += ' ';
      text += arrowOf(dir, si);
    }
    text += ' ';
    text += formatFloat(std::fabs(toDisplay(si, type, index)), 5);
    text += ' ';
    text += unitLabel(type, index);
    return text;
  };
  auto flow = [&](float si, int dir) {
    return value(si, UnitType::MassFlowRate, config.defaultFlowUnit, dir);
  };
  auto temperature = [&](float kelvin, const char* format) {
    const float shown = kelvinToTemperature(kelvin, config.temperatureUnit).value_or(kelvin);
    return cformat(format, double(shown),
                   std::string(unitLabel(UnitType::Temperature, config.temperatureUnit)).c_str());
  };
  auto nodeText = [&](std::int32_t record) {
    std::string text;
    const auto nodes = reader_.loadedNodes();
    if (record < 1 || std::size_t(record) > nodes.size()) return text;
    const SimNodeRecord& n = nodes[std::size_t(record - 1)];
    text += temperature(n.T, "; T: %g %s");
    text += cformat("; Pg: %g %s", double(toDisplay(n.P, UnitType::Pressure, system)),
                    std::string(unitLabel(UnitType::Pressure, system)).c_str());
    text += cformat("; Density: %g %s", double(toDisplay(n.rho, UnitType::Density, system)),
                    std::string(unitLabel(UnitType::Density, system)).c_str());
    return text;
  };

  const auto found = std::find_if(
      level->items.begin(), level->items.end(),
      [&](const LevelItem& i) { return i.row == cell.row && i.column == cell.column; });
  const auto paths = reader_.loadedPaths();
  if (found != level->items.end() && found->number > 0) {
    const LevelItem& item = *found;
    if (isPathIcon(item.code) || item.code == icon::kSupply || item.code == icon::kReturn) {
      std::string text = cformat(" Path(%d):", item.number);
      const std::int32_t record = SimRecordNumbers::at(reader_.records().pathRecord, item.number);
      const AirflowPath* p = project.paths.at(item.number);
      if (p && record >= 1 && std::size_t(record) <= paths.size()) {
        const SimPathRecord& r = paths[std::size_t(record - 1)];
        text += value(r.dP, UnitType::PressureDifference, system, p->dir);
        text += ';';
        text += flow(r.flow0, p->dir);
        if (r.flow1 != 0.0f) {
          text += ';';
          text += flow(r.flow1, p->dir);
        }
      }
      return text;
    }
    if (isTerminalIcon(item.code) || hasFlag(item.code, flag::kJunction)) {
      const Junction* j = project.junctions.at(item.number);
      std::string text =
          cformat(j && j->isTerminal() ? " Terminal point(%d)" : " Junction(%d)", item.number);
      const std::int32_t duct = SimRecordNumbers::at(reader_.records().terminalPath, item.number);
      if (duct >= 1 && std::size_t(duct) <= paths.size()) {
        text += "; Flow:";
        text += flow(paths[std::size_t(duct - 1)].flow0, j ? j->terminal.dir : 0);
      }
      text += nodeText(SimRecordNumbers::at(reader_.records().junctionNode, item.number));
      return text;
    }
  }
  const LevelLayers& layers = life_.pad().current();
  if (!life_.pad().inside(cell.row, cell.column)) return {};
  const int zone = layers.zones.at(cell.row, cell.column);
  if (zone > 0) {
    const Zone* z = project.zones.at(zone);
    std::string text =
        cformat(" Zone(%d): %s / %s", zone, z ? z->name.c_str() : "", level->name.c_str());
    text += nodeText(SimRecordNumbers::at(reader_.records().zoneNode, zone));
    return text;
  }
  if (zone == zonemap::kAmbient && reader_.hasNodes()) {
    const SimTimeRecord& t = reader_.loadedTime();
    std::string text = " Zone: Ambt";
    text += temperature(t.Ta, "; T: %.2f %s");
    const double rho = t.Ta > 0.0f ? t.Pb / (287.055 * t.Ta) : 0.0;
    const double pambt = -rho * 9.8055 * level->refHt;
    text += cformat("; Pambt: %.3f %s", double(toDisplay(float(pambt), UnitType::Pressure, system)),
                    std::string(unitLabel(UnitType::Pressure, system)).c_str());
    text += cformat("; ws: %.1f %s", double(toDisplay(t.Ws, UnitType::Speed, system)),
                    std::string(unitLabel(UnitType::Speed, system)).c_str());
    text += cformat(" @ %.0f deg", double(t.Wd));
    text += cformat("; Density: %g %s", double(toDisplay(float(rho), UnitType::Density, system)),
                    std::string(unitLabel(UnitType::Density, system)).c_str());
    return text;
  }
  return {};
}

}  // namespace mz

/*
 * Drives the results mode of the sketchpad: whether the project's simulation results match the
 * building, stepping through their time steps, the bars drawn for paths and terminals, and the
 * status line for the cell under the cursor. checkProject sets `available_`, enter opens the
 * reader only when the results still match the header built from the project, and leave closes it.
 * bars and statusText read the records loaded for the current step, turning 1-based record numbers
 * from the reader's tables into positions in the loaded vectors. Values are kept in SI units and
 * converted only for display.
 */
#include "app/ResultsMode.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/Commands.h"
#include "app/Prjinout.h"
#include "app/Session.h"
#include "elements/Units.h"
#include "foundation/Formats.h"
#include "results/SimBytes.h"
#include "sketchpad/SketchSymbols.h"
#include "timeinputs/Atmosphere.h"

namespace mz {

namespace {

// Icon codes from 162 to 164 inclusive count as terminals.
constexpr std::uint8_t kTerminalFirst = 162, kTerminalLast = 164;

bool isTerminalIcon(std::uint8_t code) {
  return code >= kTerminalFirst && code <= kTerminalLast;
}

// The arrow of a direction code for a value's sign.
const char* arrowOf(int dir, float value) {
  // A negative value adds 6 to the direction, which reverses the arrow. For example, direction 2
  // gives ">" for a positive value; a negative value gives 8, so "<". Direction 5 gives "<", or 11
  // and so ">". Directions 4 and 6 give "v" when positive and 10 or 12, so "^", when negative.
  // Directions 1 and 3 give "^" when positive and 7 or 9, so "v", when negative.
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
  // A failed conversion is not checked; whatever value the converter returns is shown.
  return tryConvertUnits(si, UnitDirection::ToDisplay, type, index, std::nullopt).value;
}

}  // namespace

ResultsMode::ResultsMode(Session& session, ProjectLife& life)
    : session_(session), life_(life), reader_(session.reporter) {}

SimHeader ResultsMode::expectedHeader() const {
  return simHeaderOf(life_.project());
}

void ResultsMode::checkProject() {
  // Cleared first, so an unsaved project (empty path) or a failed check both leave results
  // unavailable; a check result of 0 means the file fits.
  available_ = false;
  if (life_.path().empty()) return;
  available_ = reader_.check(resultsPathOf(life_.path()), expectedHeader()) == 0;
}

bool ResultsMode::enter() {
  if (active()) return true;
  // Entering needs a prior successful checkProject. The file is checked again because the project
  // may have changed since then.
  if (!available_ || life_.path().empty()) return false;
  const std::filesystem::path sim = resultsPathOf(life_.path());
  const SimHeader expected = expectedHeader();
  if (reader_.check(sim, expected) != 0) {
    available_ = false;
    // After an edit the results may no longer fit the building; exposure results that still
    // fit keep quiet.
    if (life_.project().marks.modified && !exposureResultsFit())
      session_.reporter.showMessage(0, {kResultsNotAvailable});
    return false;
  }
  if (reader_.open(sim, life_.path(), expected) != 0) {
    available_ = false;
    return false;
  }
  // Results mode draws from the level's items: bring them up to the drawing.
  life_.storeCurrentLevel();
  return true;
}

bool ResultsMode::exposureResultsFit() const {
  // The exposure file sits next to the project with the extension changed to .ebw. A missing or
  // short file reads as not fitting.
  std::filesystem::path ebw = life_.path();
  ebw.replace_extension(".ebw");
  std::ifstream in(ebw, std::ios::binary);
  char bytes[8];
  if (!in.read(bytes, sizeof bytes)) return false;
  const Project& project = life_.project();
  // The first two 4-byte integers must equal the exposure count and nctm.
  return simInt(bytes) == project.exposures.count() && simInt(bytes + 4) == project.nctm();
}

void ResultsMode::leave() {
  reader_.close();
}

bool ResultsMode::step(int command) {
  // Jumps cover at least two steps, even when the configured time jump is 0 or 1.
  const int jump = std::max<int>(2, session_.config.timeJump);
  switch (command) {
    case cmd::kNextStep:
      return reader_.next();
    case cmd::kPreviousStep:
      return reader_.previous();
    case cmd::kFirstStep:
      reader_.first();
      // Moving to the first or last step is reported as a success even when the position does not
      // change.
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
  // An index outside the loaded times shows time 0 instead of reading past the vector.
  const std::int32_t t = i >= 0 && std::size_t(i) < times.size() ? times[std::size_t(i)] : 0;
  return cformat("%5s/%s ", formatMonthDay(reader_.day()).c_str(), formatTime(t).c_str());
}

void ResultsMode::showStep() {
  if (!active()) return;
  // The step at the reader's index is loaded before the status text, so the date and time shown
  // belong to the loaded step.
  reader_.loadTimeStep(reader_.index());
  session_.ui.setStatusText(dateTimeText());
}

// The colours and scales are always filled. Entries are added only when path results are loaded,
// so a bars object without entries is still returned for drawing.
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
  // At most NP + 20 entries are allowed. One more reports an error and stops the scan, keeping the
  // entries found so far.
  const std::size_t room = std::size_t(reader_.header().NP) + 20;
  auto recordOf = [&](std::int32_t record) -> const SimPathRecord* {
    // Record numbers are 1-based: record 1 is loaded[0], and 0, negative or too-large records give
    // null.
    return record >= 1 && std::size_t(record) <= loaded.size() ? &loaded[std::size_t(record - 1)]
                                                               : nullptr;
  };
  for (const LevelItem& item : level.items) {
    // Items without an assigned number have no results and are skipped.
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
      // With bit 0x80 set, the pressure difference is checked against Xmin..Xmax. With bit 0x100
      // set, the flows are checked, and this result replaces the pressure check when both bits are
      // set. A zero flow1 is not checked.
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
  // The status line describes the project's current level, looked up by number. An unknown level
  // gives an empty text.
  const Level* level = project.levels.find(project.currentLevel);
  if (!level) return {};
  const Configuration& config = session_.config;
  const int system = config.defaultUnitSystem;
  auto value = [&](float si, UnitType type, int index, int dir) {
    std::string text;
    // A direction of 0 or less shows no arrow, only the magnitude.
    if (dir > 0) {
      text += ' ';
      text += arrowOf(dir, si);
    }
    text += ' ';
    // The magnitude is shown with its sign dropped; the direction is carried only by the arrow.
    text += formatFloat(std::fabs(toDisplay(si, type, index)), 5);
    text += ' ';
    text += unitLabel(type, index);
    return text;
  };
  auto flow = [&](float si, int dir) {
    return value(si, UnitType::MassFlowRate, config.defaultFlowUnit, dir);
  };
  auto temperature = [&](float kelvin, const char* format) {
    // Without a conversion for the chosen unit, the Kelvin value is shown as it is.
    const float shown = kelvinToTemperature(kelvin, config.temperatureUnit).value_or(kelvin);
    return cformat(format, double(shown),
                   std::string(unitLabel(UnitType::Temperature, config.temperatureUnit)).c_str());
  };
  auto labelOf = [](UnitType type, int index) { return std::string(unitLabel(type, index)); };
  const auto nodes = reader_.loadedNodes();
  auto nodeOf = [&](std::int32_t record) -> const SimNodeRecord* {
    return record >= 1 && std::size_t(record) <= nodes.size() ? &nodes[std::size_t(record - 1)]
                                                              : nullptr;
  };
  auto pressureText = [&](const SimNodeRecord& n) {
    return cformat("; Pg: %g %s", double(toDisplay(n.P, UnitType::Pressure, system)),
                   labelOf(UnitType::Pressure, system).c_str());
  };
  auto densityText = [&](double rho) {
    return cformat("; Density: %g %s", double(toDisplay(float(rho), UnitType::Density, system)),
                   labelOf(UnitType::Density, system).c_str());
  };
  // A junction's or terminal's node: temperature to a tenth, gauge pressure, density.
  auto junctionNodeText = [&](const SimNodeRecord& n) {
    return temperature(n.T, "; T: %.1f %s") + pressureText(n) + densityText(n.rho);
  };
  const auto paths = reader_.loadedPaths();
  auto pathOf = [&](const std::vector<std::int32_t>& table, int number) -> const SimPathRecord* {
    const std::int32_t r = SimRecordNumbers::at(table, number);
    return r >= 1 && std::size_t(r) <= paths.size() ? &paths[std::size_t(r - 1)] : nullptr;
  };
  const SimRecordNumbers& records = reader_.records();
  // The length unit follows the default unit system and flow unit, not a separate setting.
  const int lengthUnit = defaultUnitIndex(UnitType::Length, {system, config.defaultFlowUnit, 0});

  // A zone holding water vapour: its relative humidity and dew point from the H2O mass fraction.
  auto humidityText = [&](int zone, const SimNodeRecord& n) -> std::string {
    const int h2o = project.waterVapour;
    SimConcRecord c;
    const std::int32_t record = SimRecordNumbers::at(records.zoneNode, zone);
    // Humidity is omitted when the project has no water-vapour species, concentrations are not
    // loaded, the zone has no record, the read fails or the species index is past the record.
    if (h2o < 0 || !reader_.hasConcentrations() || record < 1 ||
        !reader_.readConc(record, reader_.index(), c) || std::size_t(h2o) >= c.c.size())
      return {};
    const double w = c.c[std::size_t(h2o)];
    // Only a mass fraction in [0, 1) is usable. At 1 the humidity ratio below would divide by
    // zero; NaN also fails this test.
    if (!(w >= 0.0 && w < 1.0)) return {};
    // The mass fraction becomes a humidity ratio: w = 0.01 gives W = 0.01 / 0.99 ≈ 0.0101.
    const double W = w / (1.0 - w);
    // Saturation is compared at absolute pressure, which is the node's gauge pressure plus the
    // step's barometric pressure.
    const double P = double(n.P) + double(reader_.loadedTime().Pb);
    const double Pw = W * P / (W + 0.62472);
    const double rh = 100.0 * Pw / saturationPressure(n.T);
    const double dew = saturationTemperature(Pw);
    return cformat("; RH %3.0f%%; Tdp %.2f %s", rh,
                   double(kelvinToTemperature(dew, config.temperatureUnit).value_or(float(dew))),
                   labelOf(UnitType::Temperature, config.temperatureUnit).c_str());
  };

  // The first item at the cell is used. An item that matches none of the kinds below falls through
  // to the zone under the cell.
  const auto found = std::find_if(
      level->items.begin(), level->items.end(),
      [&](const LevelItem& i) { return i.row == cell.row && i.column == cell.column; });
  if (found != level->items.end() && found->number > 0) {
    const LevelItem& item = *found;
    if (item.code == icon::kSupply || item.code == icon::kReturn) {
      const AirflowPath* p = project.paths.at(item.number);
      const SimpleAhs* ahs = p ? project.ahs.find(p->ahs) : nullptr;
      // Both texts carry the path number and the name of the path's simple AHS. The name is empty
      // when the path or system is not found.
      std::string text = cformat(
          item.code == icon::kSupply ? " Supply(%d) from %s: " : "Return(%d) to %s: ", item.number,
          ahs ? ahs->name.c_str() : "");
      if (const SimPathRecord* r = pathOf(records.pathRecord, item.number))
        text += flow(r->flow0, 0);
      if (p)
        text += cformat("; (%g, %g, %g) %s", double(toDisplay(p->X, UnitType::Length, lengthUnit)),
                        double(toDisplay(p->Y, UnitType::Length, lengthUnit)),
                        double(toDisplay(p->relHt, UnitType::Length, lengthUnit)),
                        labelOf(UnitType::Length, lengthUnit).c_str());
      return text;
    }
    if (item.code == icon::kAhs) {
      // Systems are numbered in list order.
      const SimpleAhs* ahs = nullptr;
      int k = 0;
      // The loop runs through the whole list. The item number picks the k-th system counted from
      // 1.
      for (const SimpleAhs& a : project.ahs.all())
        if (++k == item.number) ahs = &a;
      std::string text = cformat(" System(%d): %s", item.number, ahs ? ahs->name.c_str() : "");
      if (!ahs) return text;
      const std::pair<const char*, Ref<AirflowPath>> parts[] = {{"; O/A:", ahs->outdoorAirPath},
                                                                {"; R/A:", ahs->recirculationPath},
                                                                {"; X/A:", ahs->exhaustPath}};
      // Each of the system's three paths adds its flow only when it has a loaded record; the
      // others are left out.
      for (const auto& [label, ref] : parts)
        if (const SimPathRecord* r = pathOf(records.pathRecord, project.paths.numberOf(ref))) {
          text += label;
          text += flow(r->flow0, 0);
        }
      return text;
    }
    if (isPathIcon(item.code)) {
      std::string text = cformat(" Path(%d):", item.number);
      const AirflowPath* p = project.paths.at(item.number);
      if (const SimPathRecord* r = pathOf(records.pathRecord, item.number); p && r) {
        text += value(r->dP, UnitType::PressureDifference, system, p->dir);
        text += ';';
        text += flow(r->flow0, p->dir);
        // A second flow is shown only when it is not zero.
        if (r->flow1 != 0.0f) {
          text += ';';
          text += flow(r->flow1, p->dir);
        }
      }
      return text;
    }
    if (isTerminalIcon(item.code) || hasFlag(item.code, flag::kJunction)) {
      const Junction* j = project.junctions.at(item.number);
      const bool terminal = j && j->isTerminal();
      std::string text = cformat(terminal ? " Terminal point(%d)" : " Junction(%d)", item.number);
      const SimNodeRecord* n = nodeOf(SimRecordNumbers::at(records.junctionNode, item.number));
      // The terminal-path table holds the duct record tied to the junction or terminal, looked up
      // by the item's number.
      const SimPathRecord* duct = pathOf(records.terminalPath, item.number);
      if (terminal) {
        const TerminalData& t = j->terminal;
        if (duct) {
          text += "; Flow:";
          text += flow(duct->flow0, t.dir);
        }
        if (t.balance) {
          text += "; Fdes: ";
          text += flow(t.designFlow, 0);
          text += cformat("; Cl: %.3g, Cb: %.3g", double(t.lossCoefficient),
                          double(t.balanceCoefficient));
        }
        // Velocity is |mass flow| / (density × free face area): 0.12 kg/s at 1.2 kg/m³ through
        // 0.05 m² gives 2 m/s. It is skipped when density or area is not positive.
        if (n && duct && n->rho > 0.0f && t.freeFaceArea > 0.0f)
          text += cformat("; Vel: %.3g %s",
                          double(toDisplay(std::fabs(duct->flow0) / (n->rho * t.freeFaceArea),
                                           UnitType::Speed, system)),
                          labelOf(UnitType::Speed, system).c_str());
        if (n) text += junctionNodeText(*n);
        return text;
      }
      if (n) text += junctionNodeText(*n);
      if (duct) {
        text += "; duct ";
        // Direction 3 is fixed, so a positive duct flow shows "^" and a negative one shows "v".
        text += flow(duct->flow0, 3);
      }
      if (const SimPathRecord* leak = pathOf(records.leakPath, item.number);
          leak && std::fabs(leak->flow0) >= 1e-6f) {
        text += leak->flow0 > 0.0f ? "; Leak out " : "; Leak in ";
        text += flow(std::fabs(leak->flow0), 0);
      }
      return text;
    }
  }
  const LevelLayers& layers = life_.pad().current();
  // Cells outside the pad give an empty text before the zone map is read.
  if (!life_.pad().inside(cell.row, cell.column)) return {};
  const int zone = layers.zones.at(cell.row, cell.column);
  if (zone > 0) {
    const Zone* z = project.zones.at(zone);
    std::string text =
        cformat(" Zone(%d): %s / %s", zone, z ? z->name.c_str() : "", level->name.c_str());
    if (const SimNodeRecord* n = nodeOf(SimRecordNumbers::at(records.zoneNode, zone))) {
      text += temperature(n->T, "; T: %g %s");
      text += pressureText(*n);
      text += humidityText(zone, *n);
      text += densityText(n->rho);
    }
    return text;
  }
  if (zone == zonemap::kAmbient && reader_.hasNodes()) {
    const SimTimeRecord& t = reader_.loadedTime();
    std::string text = " Zone: Ambt";
    text += temperature(t.Ta, "; T: %.2f %s");
    // Ambient density uses the ideal-gas relation from barometric pressure and ambient
    // temperature. It is 0 when the temperature is not positive.
    const double rho = t.Ta > 0.0f ? t.Pb / (287.055 * t.Ta) : 0.0;
    // The ambient pressure shown is the hydrostatic change over the level's reference height,
    // using the density above.
    const double pambt = -rho * 9.8055 * level->refHt;
    text += cformat("; Pambt: %.3f %s", double(toDisplay(float(pambt), UnitType::Pressure, system)),
                    std::string(unitLabel(UnitType::Pressure, system)).c_str());
    text += cformat("; ws: %.1f %s", double(toDisplay(t.Ws, UnitType::Speed, system)),
                    std::string(unitLabel(UnitType::Speed, system)).c_str());
    // The wind direction is shown in whole degrees as read, with no unit conversion.
    text += cformat(" @ %.0f deg", double(t.Wd));
    text += densityText(rho);
    return text;
  }
  return {};
}

}  // namespace mz

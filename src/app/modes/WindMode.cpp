/*
 * Drives the wind-pressure display. enter reads the chosen source's file; move and goTo pick a
 * record; each of the three then calls compute, which fills the opening pressures, the bar scale
 * and, for the WPC source, that record's ambient pressure and density. bars, statusText and the
 * unmapped helpers read that state for one level, and all of them give nothing while the mode is
 * not active. For the weather file and the steady wind, the pressures come from windPressures and
 * are logged. For the WPC source, they are taken from the file's column for each matching
 * location, and the unmapped openings are found once, at enter.
 */
#include "app/modes/WindMode.h"

#include <algorithm>
#include <cmath>

#include "app/commands/Commands.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "simulation/RunChecks.h"
#include "simulation/WpcCreate.h"
#include "sketchpad/SketchSymbols.h"
#include "timeinputs/WeatherFile.h"
#include "timeinputs/WpcFile.h"
#include "timeinputs/WpcMatch.h"
#include "units/Units.h"

namespace mz {

namespace {

// A file the project names, in the project's folder; one not chosen is looked for by its name,
// and the reader says it is missing.
std::filesystem::path inProjectFolder(const Project& project, const std::string& name) {
  // When dataFilePath gives nothing, the bare name is used, so the reader still runs and reports
  // the file as missing.
  return dataFilePath(project.settings, name).value_or(name);
}

bool isTerminalIcon(std::uint8_t code) {
  // Terminal icons are the codes from kTerminalIcon through kTerminalDownIcon, both included.
  return code >= kTerminalIcon && code <= kTerminalDownIcon;
}

const OpeningLocation* locationOf(const std::vector<OpeningLocation>& all, OpeningKind kind,
                                  int number) {
  // The first entry matching both kind and number is returned; nullptr when none does.
  for (const OpeningLocation& o : all)
    if (o.kind == kind && o.number == number) return &o;
  return nullptr;
}

const OpeningPressure* pressureOf(const std::vector<OpeningPressure>& all, OpeningKind kind,
                                  int number) {
  for (const OpeningPressure& o : all)
    if (o.kind == kind && o.number == number) return &o;
  return nullptr;
}

}  // namespace

double windBarScale(double largest) {
  // The magnitude is taken, so a negative largest value still gives a positive scale: 0 gives
  // 0.001, -20 gives 20.
  return std::max(std::fabs(largest), 0.001);
}

int windBarDirection(const Project& project, const AirflowPath& path) {
  // A second zone whose number is -1 turns the code round with reverseDirection; any other zone
  // keeps path.dir.
  return project.zoneNumber(path.to) == -1 ? reverseDirection(path.dir) : path.dir;
}

bool WindPressureMode::enter(ErrorReporter& reporter, const Project& project, WindSource source) {
  // The former source's files, record and unmapped list are dropped before the new source is read.
  source_ = source;
  record_ = 0;
  weatherFile_.reset();
  wpc_.reset();
  unmapped_.clear();
  loggedLevel_ = nullptr;
  if (source == WindSource::WeatherFile) {
    auto read = readWeatherFile(reporter, inProjectFolder(project, project.settings.files.weather));
    // A file with no records is refused like one that cannot be read, which also keeps
    // recordCount() - 1 from wrapping in move.
    if (!read || read->records.empty()) return false;
    weatherFile_ = std::make_shared<const WeatherFile>(std::move(*read));
  } else if (source == WindSource::Wpc) {
    auto read = readWpcFile(reporter, inProjectFolder(project, project.settings.files.wpc), 3,
                            WpcMapping::Highlight);
    if (!read || read->records.empty()) return false;
    wpc_ = std::make_shared<const WpcFile>(std::move(*read));
    // The unmapped openings are found only here, against the locations of this entry, and only for
    // the WPC source.
    unmapped_ = unmappedOpenings(reporter, openingLocations(project), *wpc_);
  }
  // Set before compute, so the first record's pressures are computed with the mode active.
  active_ = true;
  compute(reporter, project);
  return true;
}

std::size_t WindPressureMode::recordCount() const {
  if (weatherFile_) return weatherFile_->records.size();
  if (wpc_) return wpc_->records.size();
  // The steady wind counts as one record, so last is 0 for it.
  return 1;
}

bool WindPressureMode::move(ErrorReporter& reporter, const Project& project, int command,
                            int jump) {
  if (!active_ || source_ == WindSource::Steady) return false;
  const std::size_t last = recordCount() - 1;
  std::size_t to = record_;
  switch (command) {
    case cmd::kNextStep:
      to = std::min(last, record_ + 1);
      break;
    case cmd::kPreviousStep:
      to = record_ > 0 ? record_ - 1 : 0;
      break;
    case cmd::kFirstStep:
      to = 0;
      break;
    case cmd::kLastStep:
      to = last;
      break;
    case cmd::kJumpAhead:
      // A jump below 1 counts as 1, and the move stops at the last record: record 5, jump 10, last
      // 8 gives 8.
      to = std::min(last, record_ + std::size_t(std::max(jump, 1)));
      break;
    case cmd::kJumpBack:
      // Going back past the first record stops at 0: record 3, jump 10 gives 0, and record 10,
      // jump 10 also gives 0.
      to = record_ > std::size_t(std::max(jump, 1)) ? record_ - std::size_t(std::max(jump, 1)) : 0;
      break;
    default:
      return false;
  }
  // A move that stays put, such as next at the last record, gives false and computes nothing.
  if (to == record_) return false;
  record_ = to;
  compute(reporter, project);
  return true;
}

void WindPressureMode::compute(ErrorReporter& reporter, const Project& project) {
  if (source_ == WindSource::Wpc) {
    // A WPC record holds the ambient pressure, the density, then one pressure per file location in
    // the order of wpc_->locations.
    const auto v = wpc_->records.values(record_);
    ambientPressure_ = v[0];
    density_ = v[1];
    pressures_.clear();
    // Each opening takes the pressure of the first file location matching it; an opening with no
    // match gets no entry, so bars and statusText skip it. Without pressures in the file, the list
    // stays empty.
    if (wpc_->pressures)
      for (const OpeningLocation& o : openingLocations(project))
        for (std::size_t i = 0; i < wpc_->locations.size(); ++i)
          if (const WpcLocation& l = wpc_->locations[i]; sameLocation(o, l.X, l.Y, l.Z)) {
            pressures_.push_back({o.kind, o.number, v[2 + i]});
            break;
          }
    // The WPC source returns here, so its pressures are not logged.
    scale_ = windBarScale(wpc_->maxPressure);
    return;
  }
  if (source_ == WindSource::WeatherFile) {
    const auto v = weatherFile_->records.values(record_);
    weather_ = {v[0], v[1], v[2], v[3]};
    scale_ = windBarScale(weatherFile_->maxDynamicPressure);
  } else {
    const SteadyWeather& s = project.settings.runControl.windTest;
    weather_ = {s.Ta, s.Pb, s.Ws, s.Wd};
    // For the steady wind, the scale is that wind's own dynamic pressure.
    scale_ = windBarScale(dynamicPressure(weather_));
  }
  pressures_ = windPressures(project, weather_);
  reporter.logText(windPressureLines(weather_, pressures_));
}

const TimeSeries* WindPressureMode::records() const {
  if (!active_) return nullptr;
  // The steady wind has no series, so recordPeriod, goTo and dateTimeText give nothing for it.
  return weatherFile_ ? &weatherFile_->records : wpc_ ? &wpc_->records : nullptr;
}

std::optional<SimHeader> WindPressureMode::recordPeriod() const {
  const TimeSeries* series = records();
  if (!series || series->empty()) return std::nullopt;
  SimHeader period;
  period.day0 = series->day(0);
  period.time0 = series->time(0);
  period.day1 = series->day(series->size() - 1);
  period.time1 = series->time(series->size() - 1);
  return period;
}

bool WindPressureMode::goTo(ErrorReporter& reporter, const Project& project, int day,
                            std::int32_t time) {
  const TimeSeries* series = records();
  const std::optional<std::size_t> to = series ? series->find(day, time) : std::nullopt;
  // A time before every record finds nothing and leaves the record as it was.
  if (!to || *to == record_) return false;
  record_ = *to;
  compute(reporter, project);
  return true;
}

std::string WindPressureMode::dateTimeText() const {
  const TimeSeries* records = this->records();
  if (!records || record_ >= records->size()) return {};
  // The month and day are right-aligned in five characters, followed by a slash, the time and a
  // blank.
  return cformat("%5s/%s ", formatMonthDay(records->day(record_)).c_str(),
                 formatTime(records->time(record_)).c_str());
}

std::shared_ptr<const ResultBars> WindPressureMode::bars(const Project& project, const Level& level,
                                                         std::uint8_t colour) const {
  auto bars = std::make_shared<ResultBars>();
  bars->resultLines = 2;  // the pressure bar only
  bars->pressureColour = colour;
  bars->dPScale = float(scale_);
  // While inactive, the bars are empty, but the scale and colour are still set.
  if (!active_) return bars;
  for (const LevelItem& item : level.items) {
    // Items numbered below 1 are not tied to an element and get no bar.
    if (item.number < 1) continue;
    PathResult e{.row = item.row, .column = item.column};
    const OpeningPressure* o = nullptr;
    if (isTerminalIcon(item.code)) {
      const Junction* j = project.junctions.at(item.number);
      o = pressureOf(pressures_, OpeningKind::Terminal, item.number);
      // An opening whose element is missing, or that has no pressure in this record, gets no bar.
      if (!j || !o) continue;
      e.dir = j->terminal.dir;
    } else if (isPathIcon(item.code)) {
      const AirflowPath* p = project.paths.at(item.number);
      o = pressureOf(pressures_, OpeningKind::Path, item.number);
      if (!p || !o) continue;
      e.dir = std::int16_t(windBarDirection(project, *p));
    } else {
      continue;
    }
    // An exactly zero pressure draws no bar.
    if (o->wP == 0.0) continue;
    e.dP = float(o->wP);
    bars->entries.push_back(e);
  }
  return bars;
}

std::string WindPressureMode::statusText(const Project& project, const Level& level, CellPos cell,
                                         bool ambient) const {
  if (!active_) return {};
  // An opening on the building's outer wall lies in an ambient cell: its own text comes first.
  for (const LevelItem& item : level.items) {
    // The first numbered item at the cell decides the text; a non-opening icon there gives empty
    // text, even in an ambient cell.
    if (item.row != cell.row || item.column != cell.column || item.number < 1) continue;
    const bool terminal = isTerminalIcon(item.code);
    if (!terminal && !isPathIcon(item.code)) return {};
    const OpeningKind kind = terminal ? OpeningKind::Terminal : OpeningKind::Path;
    // The note is added only for openings in unmapped_, which only a WPC entry fills.
    const std::string_view unmapped =
        !locationOf(unmapped_, kind, item.number) ? std::string_view()
        : terminal ? "; Terminal location (absolute coordinates) not found in the WPC file."
                   : "; Path location (absolute coordinates) not found in the WPC file.";
    const OpeningPressure* o = pressureOf(pressures_, kind, item.number);
    // An opening without a pressure shows only the note, which may be empty.
    if (!o) return std::string(unmapped);
    const WindProfile* profile = nullptr;
    // Z starts at the level's reference height; the opening's relative height is added below.
    double wazm = 0, wPmod = 0, X = 0, Y = 0, Z = level.refHt;
    int dir = 0, pressureUnit = 0, lengthUnit = 0;
    if (terminal) {
      const Junction& j = *project.junctions.at(item.number);
      profile = project.windProfiles.find(j.terminal.windProfile);
      wazm = j.terminal.wazm;
      wPmod = j.terminal.wPmod;
      X = j.X;
      Y = j.Y;
      Z += j.relHt;
      dir = j.terminal.dir;
      pressureUnit = j.units[2];
      lengthUnit = j.units[0];
    } else {
      const AirflowPath& p = *project.paths.at(item.number);
      profile = project.windProfiles.find(p.windProfile);
      wazm = p.wazm;
      wPmod = p.wPmod;
      X = p.X;
      Y = p.Y;
      Z += p.relHt;
      dir = windBarDirection(project, p);
      pressureUnit = p.units[2];
      lengthUnit = p.units[0];
    }
    auto shown = [](double si, UnitType type, int unit) {
      // The converted value is used as it comes from tryConvertUnits.
      return tryConvertUnits(si, UnitDirection::ToDisplay, type, unit, std::nullopt).value;
    };
    auto label = [](UnitType type, int unit) { return unitLabel(type, unit).data(); };
    std::string text = "; wP: ";
    // The arrow is that of the opening's bar; the value its magnitude in the opening's unit.
    text += barArrow(dir, float(o->wP));
    text.append(cformat(" %g %s; Azimuth: %g",
                        std::fabs(shown(o->wP, UnitType::PressureDifference, pressureUnit)),
                        label(UnitType::PressureDifference, pressureUnit), wazm));
    if (profile) text.append(cformat("; Profile: %s; Modifier: %g", profile->name.c_str(), wPmod));
    text.append(cformat("; Absolute: (%g, %g, %g) %s", shown(X, UnitType::Length, lengthUnit),
                        shown(Y, UnitType::Length, lengthUnit),
                        shown(Z, UnitType::Length, lengthUnit),
                        label(UnitType::Length, lengthUnit)));
    text += unmapped;
    return text;
  }
  // A cell with no opening shows wind text only when it is ambient.
  if (!ambient) return {};
  // The ambient's values in the units of the "Wind Pressure Display" page.
  const auto& units = project.settings.runControl.windTest.units;
  auto shown = [](double si, UnitType type, int unit) {
    return cformat("%g %s",
                   tryConvertUnits(si, UnitDirection::ToDisplay, type, unit, std::nullopt).value,
                   unitLabel(type, unit).data());
  };
  // The WPC source shows its record's ambient pressure and density (density in unit 0); the other
  // sources show the wind speed and direction.
  if (source_ == WindSource::Wpc)
    return "; Pbar = " + shown(ambientPressure_, UnitType::Pressure, units[1]) +
           "; Density: " + shown(density_, UnitType::Density, 0);
  return "; wind speed = " + shown(weather_.Ws, UnitType::Speed, units[2]) +
         cformat("; direction = %g deg", weather_.Wd);
}

std::vector<const LevelItem*> WindPressureMode::unmappedItems(const Level& level) const {
  std::vector<const LevelItem*> items;
  if (!active_) return items;
  for (const LevelItem& item : level.items) {
    const bool terminal = isTerminalIcon(item.code);
    // Only path and terminal icons numbered 1 or more are checked, as in bars and statusText.
    if (item.number < 1 || (!terminal && !isPathIcon(item.code))) continue;
    if (locationOf(unmapped_, terminal ? OpeningKind::Terminal : OpeningKind::Path, item.number))
      items.push_back(&item);
  }
  return items;
}

std::vector<CellPos> WindPressureMode::unmappedCells(const Level& level) const {
  std::vector<CellPos> cells;
  for (const LevelItem* item : unmappedItems(level)) cells.push_back({item->row, item->column});
  return cells;
}

void WindPressureMode::logUnmapped(ErrorReporter& reporter, const Level& level) {
  // The level is compared by address; enter clears it, so each entry logs the shown level again.
  if (!active_ || unmapped_.empty() || loggedLevel_ == &level) return;
  loggedLevel_ = &level;
  reporter.logText(cformat("Wind Pressure Display: %s\n", level.name.c_str()));
  for (const LevelItem* item : unmappedItems(level))
    reporter.logText(cformat("Highlighting %s %d at (%d,%d)\n",
                             isTerminalIcon(item->code) ? "terminal" : "path", item->number,
                             item->column, item->row));
  reporter.logText("End Wind Pressure Display\n");
}

}  // namespace mz

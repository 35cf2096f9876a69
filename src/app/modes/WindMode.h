#pragma once
// Wind-pressure mode: the wind pressures of the openings to the outdoors drawn as bars on the
// SketchPad, for the wind of one source: the steady wind of the "Wind Pressure Display" page (0),
// the records of the weather file (1) or the records of the WPC file (2), stepped through record
// by record. Each bar uses the result bars of results mode, with one scale for the source: the
// wind's dynamic pressure, the weather file's largest one, or the WPC file's largest pressure.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "results/SimLayout.h"
#include "sketchpad/ResultBars.h"
#include "sketchpad/SketchLayers.h"
#include "timeinputs/WindPressures.h"

namespace mz {

class ErrorReporter;
class Project;
struct AirflowPath;
struct WeatherFile;
class TimeSeries;
struct WpcFile;
struct Level;
struct LevelItem;

enum class WindSource { Steady = 0, WeatherFile = 1, Wpc = 2 };

// The scale of the bars, never below 0.001 Pa.
double windBarScale(double largest);

// The direction a wind bar points for a path: away from the ambient side. A path's direction
// code is that of its positive flow, from its first zone to its second; one whose second zone is
// ambient is turned round.
int windBarDirection(const Project& project, const AirflowPath& path);

class WindPressureMode {
 public:
  // Reads what the source needs and computes the pressures of its first record; false (after
  // the reader's report) when a file cannot be read.
  bool enter(ErrorReporter& reporter, const Project& project, WindSource source);
  void leave() { active_ = false; }
  bool active() const { return active_; }
  WindSource source() const { return source_; }

  // Moves through the records (next, previous, first, last, or by `jump` records as far as
  // they go); false when no record can be passed. The pressures are computed again.
  bool move(ErrorReporter& reporter, const Project& project, int command, int jump);
  std::size_t record() const { return record_; }
  // The first and last records' days and times as a period for the Go To Date/Time sheet;
  // nothing for the steady wind.
  std::optional<SimHeader> recordPeriod() const;
  // Moves to the last record at or before the day and time; false when that is the record shown
  // or there is none. The pressures are computed again.
  bool goTo(ErrorReporter& reporter, const Project& project, int day, std::int32_t time);
  // "Jan01/hh:mm:ss " of the current record; empty for the steady wind.
  std::string dateTimeText() const;

  const std::vector<OpeningPressure>& pressures() const { return pressures_; }
  double scale() const { return scale_; }
  const WindWeather& weather() const { return weather_; }

  // The bars of the shown level's openings with a non-zero wind pressure.
  std::shared_ptr<const ResultBars> bars(const Project& project, const Level& level,
                                         std::uint8_t colour) const;
  // The wind part of the status text of a path or terminal icon, or of an ambient cell.
  std::string statusText(const Project& project, const Level& level, CellPos cell,
                         bool ambient) const;

  // The openings the WPC file does not map: their location is not in the file, or the
  // translator gave it a non-zero status.
  const std::vector<OpeningLocation>& unmapped() const { return unmapped_; }
  // The cells of the shown level's unmapped openings, which the drawing highlights.
  std::vector<CellPos> unmappedCells(const Level& level) const;
  // Logs those cells between "Wind Pressure Display: " and "End Wind Pressure Display" when
  // the level shown is another than the one last logged.
  void logUnmapped(ErrorReporter& reporter, const Level& level);

 private:
  void compute(ErrorReporter& reporter, const Project& project);
  std::vector<const LevelItem*> unmappedItems(const Level& level) const;
  std::size_t recordCount() const;
  const TimeSeries* records() const;

  bool active_ = false;
  WindSource source_ = WindSource::Steady;
  std::shared_ptr<const WeatherFile> weatherFile_;
  std::shared_ptr<const WpcFile> wpc_;
  std::size_t record_ = 0;
  WindWeather weather_;
  double density_ = 0.0, ambientPressure_ = 0.0;  // of the WPC record
  std::vector<OpeningPressure> pressures_;
  double scale_ = 0.001;
  std::vector<OpeningLocation> unmapped_;
  const Level* loggedLevel_ = nullptr;
};

}  // namespace mz

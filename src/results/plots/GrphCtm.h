#pragma once
// The contaminant plot: one contaminant's concentration in the zones chosen, in one of the
// species' concentration units, or for water vapour its humidity ratio or relative humidity;
// and the concentration units shared with the exposure plot.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "results/plots/Grph.h"

namespace mz {

class ErrorReporter;
class Project;
class Resultsw;
struct Species;

inline constexpr const char* kContaminantPlotTitle = "Transient Contaminant Results";
inline constexpr const char* kNoZonesToPlot = "There are no zones to plot.";
inline constexpr const char* kNoConcentrationRecords =
    "The results file holds no concentrations (none were saved or no contaminant was "
    "simulated): there is nothing to plot.";
inline constexpr const char* kNoNodeRecordsForRh =
    "The results file holds no zone temperatures and pressures (nodes were not saved): %RH "
    "cannot be plotted.";
inline constexpr const char* kNoSuchContaminant = "Choose a contaminant to plot.";

enum class Moisture { MassFraction = 0, HumidityRatio = 1, RelativeHumidity = 2 };
inline constexpr const char* kMoistureUnits[] = {"Mass Fraction", "Humidity Ratio", "%RH"};

// The species of contaminant k (0 first), or none.
const Species* contaminantSpecies(const Project& project, int k);
// The species of contaminant k when the results hold its concentrations; nothing after the notice
// (no concentration records, no such contaminant).
const Species* plottedContaminant(ErrorReporter& reporter, const Project& project,
                                  const Resultsw& reader, int k);
// Water vapour, the only species whose moisture can be shown otherwise than as mass fraction.
bool isWaterVapour(const Species& species);
// The labels of the concentration units the species' properties allow.
std::vector<std::string> concentrationUnits(const Species& species);
// The unit a plot of the species starts with: its own concentration unit.
int startingConcentrationUnit(const Species& species);
// A mass fraction (kg/kg) in the unit of the species' concentration family.
double shownConcentration(const Species& species, int unit, double kgPerKg);
std::string concentrationUnitLabel(const Species& species, int unit);

// Humidity ratio (kg water per kg dry air) of a water vapour mass fraction; nothing at w >= 1.
std::optional<double> humidityRatioOf(double w);
// Relative humidity in % of air at T (K) and absolute pressure P (Pa) holding mass fraction w of
// water vapour; nothing when it cannot be computed.
std::optional<double> relativeHumidityOf(double w, double T, double P);

struct ZonePlotItem {
  int number = 0;
  std::int32_t record = 0;  // the zone's node and concentration record
  std::string label;
  friend bool operator==(const ZonePlotItem& a, const ZonePlotItem& b) {
    return a.number == b.number;
  }
};
// "%4d: %5s\%5s": zone number, level name, zone name.
std::string zoneItemLabel(const Project& project, int zone);
// The zone with its record and label; nothing when it has no record in the results.
std::optional<ZonePlotItem> zonePlotItem(const Project& project, const Resultsw& reader, int zone);
// The zones' numbers level by level from the lowest, each level's zones by number.
std::vector<int> zonesByLevel(const Project& project);

struct ContaminantPlotRequest {
  std::vector<ZonePlotItem> zones;
  int contaminant = 0;  // place in the project's contaminant list
  int unit = 0;         // of the species' concentration family
  Moisture moisture = Moisture::MassFraction;
  int fromDay = 1, toDay = 1;
  std::string comment;
  std::size_t mostValues = kMostPlotValues;
};

// Gathers the plot through the reader (which comes back to the step it showed). Refusals (no
// concentration records, %RH without node records, no zone, days reversed or outside, too large
// a plot) are reported through the reporter and give nothing. Moisture other than mass fraction
// applies to water vapour only.
std::optional<PlotData> gatherContaminantPlot(ErrorReporter& reporter, const Project& project,
                                              Resultsw& reader, const ContaminantPlotRequest& q);

}  // namespace mz

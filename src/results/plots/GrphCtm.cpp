/*
 * Gathers one contaminant's results in the chosen zones into a PlotData, as a concentration in one
 * of the species' units or, for water vapour, as humidity ratio or relative humidity.
 * gatherContaminantPlot runs its checks in turn (species, node records for %RH, zones, days,
 * size), builds the titles and reserves the table. It then hands walkPlot a callback that reads
 * each zone's concentration record, plus the time and node records for %RH, and converts it. The
 * smaller helpers supply unit lists, labels and the zone order used when choosing items.
 */
#include "results/plots/GrphCtm.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "elements/models/SpeciesUnits.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "results/Resultsw.h"
#include "timeinputs/Atmosphere.h"
#include "units/Units.h"

namespace mz {

namespace {

// A gap: the chart breaks its line there and plotCsv leaves the cell empty.
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();
// Molar mass of water over that of dry air, as the weather's humidity ratio uses it.
constexpr double kWaterOverAir = 0.62472;

}  // namespace

const Species* contaminantSpecies(const Project& project, int k) {
  // k is checked against nctm before the project's contaminant list is indexed.
  if (k < 0 || k >= project.nctm()) return nullptr;
  return project.species.find(project.contaminants[std::size_t(k)]);
}

const Species* plottedContaminant(ErrorReporter& reporter, const Project& project,
                                  const Resultsw& reader, int k) {
  const char* refusal = nullptr;
  const Species* species = contaminantSpecies(project, k);
  // Missing concentrations are reported before a bad choice. k must also lie within the results'
  // contaminant count, since the walk reads c.c[k].
  if (!reader.hasConcentrations() || reader.header().nctm < 1)
    refusal = kNoConcentrationRecords;
  else if (!species || k >= reader.header().nctm)
    refusal = kNoSuchContaminant;
  if (!refusal) return species;
  reporter.showMessage(2, {refusal});
  return nullptr;
}

bool isWaterVapour(const Species& species) {
  return species.name == "H2O";
}

std::vector<std::string> concentrationUnits(const Species& species) {
  std::vector<std::string> out;
  for (std::string_view u : unitLabels(concentrationFamily(unitProperties(species))))
    out.emplace_back(u);
  return out;
}

int startingConcentrationUnit(const Species& species) {
  const UnitType family = concentrationFamily(unitProperties(species));
  // Falls back to unit 0 when the species' stored unit is not valid in its concentration family.
  return isValidUnit(family, species.units[0]) ? species.units[0] : 0;
}

double shownConcentration(const Species& species, int unit, double kgPerKg) {
  const SpeciesUnitProperties props = unitProperties(species);
  return tryConvertUnits(kgPerKg, UnitDirection::ToDisplay, concentrationFamily(props), unit, props)
      .value;
}

std::string concentrationUnitLabel(const Species& species, int unit) {
  return std::string(unitLabel(concentrationFamily(unitProperties(species)), unit));
}

std::optional<double> humidityRatioOf(double w) {
  if (!std::isfinite(w) || w >= 1) return std::nullopt;
  // Water over the rest of the mass, the dry air: w = 0.01 gives 0.01 / 0.99 ≈ 0.0101. A NaN, or w
  // ≥ 1 with no dry air left, gives nothing.
  return w / (1 - w);
}

std::optional<double> relativeHumidityOf(double w, double T, double P) {
  const std::optional<double> W = humidityRatioOf(w);
  if (!W || !(T > 0) || !(P > 0) || *W + kWaterOverAir <= 0) return std::nullopt;
  // The water's partial pressure follows from W = ε·Pw / (P − Pw) with ε = kWaterOverAir. W = 0.01
  // at P = 101325 Pa gives Pw = 1013.25 / 0.63472 ≈ 1596 Pa, and the check above keeps the divisor
  // positive.
  const double Pw = *W * P / (*W + kWaterOverAir);
  const double rh = 100 * Pw / saturationPressure(T);
  // A non-finite ratio, as a zero saturation pressure would give, yields nothing instead of an
  // infinite percentage.
  if (!std::isfinite(rh)) return std::nullopt;
  return rh;
}

std::string zoneItemLabel(const Project& project, int zone) {
  const Zone* z = project.zones.at(zone);
  const Level* level = z ? project.levels.find(z->level) : nullptr;
  // A missing zone or level leaves its name blank; the doubled backslash prints as one.
  return cformat("%4d: %5s\\%5s", zone, level ? level->name.c_str() : "", z ? z->name.c_str() : "");
}

std::optional<ZonePlotItem> zonePlotItem(const Project& project, const Resultsw& reader, int zone) {
  const std::int32_t record = SimRecordNumbers::at(reader.records().zoneNode, zone);
  // A record number of 0 or below means the zone has no record in the results.
  if (record <= 0 || !project.zones.at(zone)) return std::nullopt;
  return ZonePlotItem{zone, record, zoneItemLabel(project, zone)};
}

std::vector<int> zonesByLevel(const Project& project) {
  std::vector<std::pair<int, int>> order;
  for (int n = 1; n <= project.zones.count(); ++n)
    if (const Zone* z = project.zones.at(n)) {
      const Level* level = project.levels.find(z->level);
      // Pairs sort by level number, then zone number. A zone whose level is not found counts as
      // level 0, and absent zone numbers are skipped.
      order.emplace_back(level ? level->number : 0, n);
    }
  std::sort(order.begin(), order.end());
  std::vector<int> out;
  for (const auto& [level, n] : order) out.push_back(n);
  return out;
}

std::optional<PlotData> gatherContaminantPlot(ErrorReporter& reporter, const Project& project,
                                              Resultsw& reader, const ContaminantPlotRequest& q) {
  auto refuse = [&](const char* text) -> std::optional<PlotData> {
    reporter.showMessage(2, {text});
    return std::nullopt;
  };
  const Species* species = plottedContaminant(reporter, project, reader, q.contaminant);
  if (!species) return std::nullopt;
  // Any species but water vapour is shown as mass fraction, whatever was asked.
  const Moisture moisture = isWaterVapour(*species) ? q.moisture : Moisture::MassFraction;
  if (moisture == Moisture::RelativeHumidity && !reader.hasNodes())
    return refuse(kNoNodeRecordsForRh);
  if (q.zones.empty()) return refuse(kNothingChosen);
  const std::optional<PlotDays> days = plotDays(reporter, reader, q.fromDay, q.toDay);
  if (!days) return std::nullopt;
  if (!plotFits(reporter, *days, q.zones.size(), q.mostValues)) return std::nullopt;

  PlotData data;
  // The setup allocates up front and reserves the full point count, so the walk's appends do not
  // reallocate; a failed allocation becomes the memory refusal.
  try {
    data.header = plotHeader(project, q.fromDay, q.toDay, q.comment);
    data.xTitle = "Time of Day";
    switch (moisture) {
      case Moisture::MassFraction:
        data.yUnit = concentrationUnitLabel(*species, q.unit);
        data.yTitle = species->name;
        data.yTitle.append(" concentration [").append(data.yUnit).append("]");
        break;
      case Moisture::HumidityRatio:
        data.yUnit = concentrationUnitLabel(*species, q.unit);
        data.yTitle = "Humidity Ratio [";
        data.yTitle.append(data.yUnit).append("]");
        break;
      case Moisture::RelativeHumidity:
        // Built, not assigned: g++ 12 at -O3 sees a false overlap in assigning a short literal.
        data.yUnit = std::string(1, '%');
        data.yTitle = std::string("% Relative Humidity");
        break;
    }
    data.x.reserve(days->points);
    for (const ZonePlotItem& zone : q.zones) {
      // Every zone is plotted on the first axis.
      data.columns.push_back({zone.label, false, {}});
      data.columns.back().y.reserve(days->points);
    }
  } catch (const std::bad_alloc&) {
    return refuse(kNotEnoughMemory);
  }

  // The contaminant's place within each concentration record, already checked against the results'
  // count.
  const std::size_t k = std::size_t(q.contaminant);
  // Kept outside the callback so that every point reuses the same records.
  SimConcRecord c;
  SimNodeRecord node;
  SimTimeRecord time;
  walkPlot(reporter, reader, *days, data, [&](int, int i, std::span<double> row) {
    // Only for %RH is the time record read, once per point, for its Pb, which added to a node's P
    // gives the absolute pressure relativeHumidityOf takes.
    if (moisture == Moisture::RelativeHumidity && !reader.readTime(i, time)) return false;
    for (std::size_t z = 0; z < q.zones.size(); ++z) {
      // A failed read returns false, which ends the walk and leaves walkPlot's early-end note.
      if (!reader.readConc(q.zones[z].record, i, c)) return false;
      const double w = c.c[k];
      switch (moisture) {
        case Moisture::MassFraction:
          row[z] = shownConcentration(*species, q.unit, w);
          break;
        case Moisture::HumidityRatio: {
          const std::optional<double> W = humidityRatioOf(w);
          // The humidity ratio is shown in the chosen unit; a mass fraction with no ratio becomes
          // a gap.
          row[z] = W ? shownConcentration(*species, q.unit, *W) : kGap;
          break;
        }
        case Moisture::RelativeHumidity: {
          if (!reader.readNode(q.zones[z].record, i, node)) return false;
          const std::optional<double> rh =
              relativeHumidityOf(w, node.T, double(node.P) + double(time.Pb));
          row[z] = rh ? *rh : kGap;
          break;
        }
      }
    }
    return true;
  });
  return data;
}

}  // namespace mz

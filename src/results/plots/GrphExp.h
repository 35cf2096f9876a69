#pragma once
// The exposure plot: the concentration of one contaminant that each chosen occupant breathes,
// following the occupancy schedule of each day's type through the zones, ambient or out of the
// building. Over an output step the zone concentrations are taken as changing linearly, so each
// stretch the occupant spends in one place contributes its exact mean; the step's value is the
// mean over the time spent in the building or ambient (0 for a step spent wholly outside).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/Occupants.h"
#include "results/plots/Grph.h"
#include "timeinputs/Occupancy.h"

namespace mz {

class ErrorReporter;
class Project;
class Resultsw;

inline constexpr const char* kExposurePlotTitle = "Transient Exposure Results";
inline constexpr const char* kNoOccupantsToPlot = "There are no occupants to plot.";
inline constexpr const char* kInvalidDayType = "invalid day type: ";

struct OccupantPlotItem {
  int number = 0;
  std::string label;  // "%4d"
  friend bool operator==(const OccupantPlotItem& a, const OccupantPlotItem& b) {
    return a.number == b.number;
  }
};
// The occupant with its label; nothing for a number without an occupant.
std::optional<OccupantPlotItem> occupantPlotItem(const Project& project, int number);

// The concentrations at the step's start and end in one place; nothing when they cannot be read.
using StepConcentrations =
    std::function<std::optional<std::pair<double, double>>(const OccupantPlace&)>;
// The mean concentration breathed over a step of length dt spent in the stretches: each stretch
// in a zone or ambient adds the mean of the linear change between the step's end values over
// it; the sum is divided by the time spent there. 0 when the whole step is spent outside;
// nothing when a concentration cannot be read.
std::optional<double> stepExposure(std::span<const OccupantStay> stays, double dt,
                                   const StepConcentrations& at);

struct ExposurePlotRequest {
  std::vector<OccupantPlotItem> occupants;
  int contaminant = 0;  // place in the project's contaminant list
  int unit = 0;         // of the species' concentration family
  int fromDay = 1, toDay = 1;
  std::string comment;
  std::size_t mostValues = kMostPlotValues;
};

// Gathers the plot through the reader (which comes back to the step it showed). Refusals (no
// concentration records, no occupant, days reversed or outside, too large a plot) are reported
// and give nothing; a day of an invalid type ends the gathering with "invalid day type: ".
std::optional<PlotData> gatherExposurePlot(ErrorReporter& reporter, const Project& project,
                                           Resultsw& reader, const ExposurePlotRequest& q);

}  // namespace mz

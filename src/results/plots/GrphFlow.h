#pragma once
// The airflow plot: the items chosen (flow paths, duct segments, junctions), the days plotted and
// the units, gathered from the results file into the plots' table of flows and pressure
// differences.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "results/plots/Grph.h"

namespace mz {

class ErrorReporter;
class Project;
class Resultsw;
struct SimHeader;
class SimLayout;

inline constexpr const char* kAirflowPlotTitle = "Transient Airflow Results";
inline constexpr const char* kNoPathRecords =
    "The results file holds no airflow records (paths were not saved): there is nothing to plot.";
inline constexpr const char* kNoFlowOrPressure =
    "Choose \"Plot Airflow Rates\" or \"Plot Pressure Differences\".";
enum class FlowItemKind { Path, Duct, Junction };

struct FlowPlotItem {
  FlowItemKind kind = FlowItemKind::Path;
  int number = 0;
  std::int32_t record = 0;  // the path record plotted
  std::string label;
  friend bool operator==(const FlowPlotItem& a, const FlowPlotItem& b) {
    return a.kind == b.kind && a.number == b.number;
  }
};

// The item of that kind and number with its record and label; nothing when it has no record in
// the results (a junction without terminal or leak, a number outside the tables).
std::optional<FlowPlotItem> flowPlotItem(const Project& project, const Resultsw& reader,
                                         FlowItemKind kind, int number);
// The label of a flow item ("p   3: crack", "d   1: round", "j   2: Terminal").
std::string flowItemLabel(const Project& project, FlowItemKind kind, int number, bool leak);

struct FlowPlotRequest {
  std::vector<FlowPlotItem> items;
  int fromDay = 1, toDay = 1;  // days of year
  bool flows = true;
  int flowUnit = 0;  // mass flow unit index
  bool twoWay = false;
  bool pressures = false;
  int pressureUnit = 0;  // pressure difference unit index
  std::string comment;
  std::size_t mostValues = kMostPlotValues;
};

// Gathers the plot through the reader (which comes back to the step it showed). Refusals (no
// path records, no item, days reversed or outside, too large a plot) are reported through the
// reporter and give nothing.
std::optional<PlotData> gatherFlowPlot(ErrorReporter& reporter, const Project& project,
                                       Resultsw& reader, const FlowPlotRequest& request);

}  // namespace mz

#pragma once
// Result plots over time, and the airflow plot: the items chosen (flow paths, duct segments,
// junctions), the days plotted and the units, gathered from the results file into a plain table
// (x in seconds, one column per series) that becomes a chart description or CSV. Only the points
// actually read are plotted: a file that ends early gives a shorter plot and a note saying so.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "results/Chart.h"

namespace mz {

class ErrorReporter;
class Project;
class Resultsw;
struct SimHeader;
class SimLayout;

inline constexpr const char* kNotEnoughMemory = "Not enough memory to show graph.";
inline constexpr const char* kAirflowPlotTitle = "Transient Airflow Results";
inline constexpr const char* kNoPathRecords =
    "The results file holds no airflow records (paths were not saved): there is nothing to plot.";
inline constexpr const char* kDaysReversed = "The first day to plot lies after the last day.";
inline constexpr const char* kDaysOutside = "The days to plot lie outside the simulated days.";
inline constexpr const char* kNothingChosen = "Choose an item to plot.";
inline constexpr const char* kNoFlowOrPressure =
    "Choose \"Plot Airflow Rates\" or \"Plot Pressure Differences\".";
// Beyond this many values a plot is refused before anything is allocated.
inline constexpr std::size_t kMostPlotValues = std::size_t(1) << 26;

// The gathered data of one plot.
struct PlotData {
  struct Column {
    std::string label;
    bool secondAxis = false;  // pressure differences
    std::vector<double> y;
  };
  std::vector<std::string> header;  // three lines
  std::string xTitle, yTitle, y2Title;
  std::string yUnit, y2Unit;  // unit labels of the two y axes
  std::vector<double> x;      // seconds from the first plotted day's midnight
  std::vector<Column> columns;
  std::size_t expected = 0;  // the points the days hold; more than x.size() when reading failed
  std::string note;          // why the data ends early; empty when it does not
};

// Time-axis ticks of a plot spanning [from, to] seconds.
struct TimeTicks {
  double step = 3600;  // seconds
  std::vector<double> at;
  std::vector<std::string> labels;  // "%H", "%H:%M" or, below a minute, "%H:%M:%S"
};
// Hourly ticks, or the finer steps of 1 to 15 minutes that cut the span into 6 to 10 parts,
// chosen from the whole plotted span (not its last day). A span that such a step would leave
// with fewer than two ticks gets the coarsest step giving at least three; a span of more than a day
// gets 2- to 24-hour ticks (at most 24 of them) so that the labels stay apart. An empty span gets
// one tick.
TimeTicks timeTicks(double from, double to);

// The point count of days k0..k1 of the period (k from 0): each day's indices but the last one,
// and the final day's last one too.
std::size_t plotPointCount(const SimLayout& layout, int k0, int k1);
// The place of day of year d in the period (0 for its first day), or -1 outside it.
int periodDay(const SimHeader& h, int dayCount, int d);

// The chart header: project, date range, comment.
std::vector<std::string> plotHeader(const Project& project, int fromDay, int toDay,
                                    const std::string& comment);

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

// The chart description: one plot, the flows on the left axis, dP on the right, the time ticks.
chart::Chart plotChart(const PlotData& data);
// CSV: the header lines and the series labels, then one row per point: x in seconds and each
// series' value.
std::string plotCsv(const PlotData& data);

}  // namespace mz

#pragma once
// What the result plots over time share: the plotted days checked against the simulated ones,
// their points walked through the reader into a plain table (x in seconds, one column per
// series), the chart header, the time ticks, and the table made into a chart description or CSV.
// Only the points actually read are plotted: a file that ends early gives a shorter plot and a
// note saying so. A value that cannot be computed is a gap (not a number in the table, an empty
// cell in CSV, a break in the drawn line).

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chart/Chart.h"

namespace mz {

class ErrorReporter;
class Project;
class Resultsw;
struct SimHeader;
class SimLayout;

inline constexpr const char* kNotEnoughMemory = "Not enough memory to show graph.";
inline constexpr const char* kDaysReversed = "The first day to plot lies after the last day.";
inline constexpr const char* kDaysOutside = "The days to plot lie outside the simulated days.";
inline constexpr const char* kNothingChosen = "Choose an item to plot.";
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
  std::string yUnit, y2Unit;          // unit labels of the two y axes
  std::vector<double> x;              // seconds from the first plotted day's midnight
  std::vector<std::string> dayNames;  // "Jan01", ... of the plotted days in order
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

// The days of a plot within the period, in the order simulated (a period over the year's end
// runs Dec31 then Jan01).
struct PlotDays {
  int k0 = 0, k1 = 0;  // places in the period
  std::size_t points = 0;
  double x0 = 0;  // the first point's time: time0 on the period's first day, else 0
};
// The days from..to (days of year) checked against the reader's period: nothing after the
// refusal's notice (outside the period, reversed).
std::optional<PlotDays> plotDays(ErrorReporter& reporter, const Resultsw& reader, int fromDay,
                                 int toDay);
// Refuses (with "Not enough memory to show graph.") a plot of that many series over the days
// before anything is allocated.
bool plotFits(ErrorReporter& reporter, const PlotDays& days, std::size_t series,
              std::size_t mostValues);

// Fills one point's values (one per column); false when a record cannot be read, which ends
// the gathering. `k` is the day's place in the period, `i` its time index.
using PlotPoint = std::function<bool(int k, int i, std::span<double> row)>;
// Names the plotted days, then walks their points through the reader, appending x and each column's
// value, then brings the reader back to the step it showed. Points that cannot be read end the
// walk; the data then carries a note (also reported as a warning) saying how many points were read.
void walkPlot(ErrorReporter& reporter, Resultsw& reader, const PlotDays& days, PlotData& data,
              const PlotPoint& point);

// The chart description: one plot, the first axis on the left, the second on the right, the
// time ticks, the days marked on a plot over several, the legend beside the plot.
chart::Chart plotChart(const PlotData& data);
// CSV: the header lines and the series labels, then one row per point: x in seconds and each
// series' value (empty for a gap).
std::string plotCsv(const PlotData& data);

}  // namespace mz

#pragma once
// The chart model: what a chart shows (stacked plots of line, point and step series against a
// shared x axis, up to two y axes per plot, titles, a legend) and the layout worked out from it
// (axis ranges, tick positions and their labels, the mapping of values onto an axis). Drawing
// toolkits only read the layout; every decision about ranges and ticks is made here.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mz::chart {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

enum class Dash { Solid, Dashed, Dotted, DashDot };
enum class Marker { None, Circle, Square, Diamond, Triangle, Cross, Plus };

// Line: the points joined in order. Points: markers only. Steps: each value held from its own x
// to the next point's x (rectangular schedules), drawn as horizontal and vertical runs.
enum class SeriesKind { Line, Points, Steps };
enum class YAxis { Left, Right };

struct SeriesStyle {
  std::optional<Color> color;  // unset: the palette colour of the series' place in its plot
  double width = 1.5;          // line width in pixels
  Dash dash = Dash::Solid;
  Marker marker = Marker::None;
  double markerSize = 7.0;  // pixels
};

struct Series {
  std::string label;  // empty: not listed in the legend
  SeriesKind kind = SeriesKind::Line;
  std::vector<double> x, y;  // the shorter of the two decides how many points there are
  SeriesStyle style;
  YAxis axis = YAxis::Left;
};

enum class Scale { Linear, Log };
enum class TickFormat { Number, TimeOfDay };

struct AxisSpec {
  std::string title;  // "Flow Rate"
  std::string unit;   // "m3/h": shown as "Flow Rate [m3/h]"
  Scale scale = Scale::Linear;
  TickFormat format = TickFormat::Number;
  std::optional<double> min, max;       // a fixed end; an unset end follows the data
  std::optional<double> step;           // a fixed tick step (linear axes)
  std::vector<double> ticks;            // given tick positions; they replace the stepped ones
  std::vector<std::string> tickLabels;  // the given ticks' own labels, by position (time
                                        // plots' "%H" hours); missing ones are worked out
  double padding = 0.05;     // share of the data span added at each end that follows data
                             // (time-of-day axes follow their data without padding)
  bool includeZero = false;  // the range reaches 0 even when the data does not
  // An x axis of seconds from the first day's midnight over several days: the names of the days
  // from x = 0 on ("Jan01", "Jan02", ...). Set, the layout marks where each day starts and
  // which part of the axis each day takes.
  std::vector<std::string> dayNames;
};

struct Plot {
  std::vector<Series> series;
  AxisSpec y, y2;  // y2 is drawn when a series is on the right axis

  Series& add(Series s);
};

// Inside the plot's corners, or Beside: right of the plot area, where it covers no data.
enum class LegendPlace { TopRight, TopLeft, BottomRight, BottomLeft, Beside };

struct Chart {
  std::vector<std::string> header;  // title lines above the plots
  AxisSpec x;                       // shared by every plot
  std::vector<Plot> plots;          // stacked top to bottom, sharing the height equally
  bool legend = true;
  LegendPlace legendPlace = LegendPlace::TopRight;

  Plot& addPlot();
};

struct Tick {
  double value;
  std::string label;
  friend bool operator==(const Tick&, const Tick&) = default;
};

struct Range {
  double min, max;
  friend bool operator==(const Range&, const Range&) = default;
};

// The part of an axis one day takes, with the day's name.
struct DaySpan {
  double from, to;
  std::string label;
  friend bool operator==(const DaySpan&, const DaySpan&) = default;
};

// An axis as drawn: its range, ticks with their labels and its title.
struct AxisLayout {
  Range range{0.0, 1.0};
  Scale scale = Scale::Linear;
  std::vector<Tick> ticks;
  std::vector<double> minorTicks;  // log axes: 2..9 times each decade
  std::string title;
  // Axes over more than one day: the midnights inside the range, and each day's part of it.
  std::vector<double> dayStarts;
  std::vector<DaySpan> days;

  // 0 at range.min to 1 at range.max; on a log axis NaN for values that are not positive.
  double toFraction(double v) const;
  double fromFraction(double f) const;
};

struct PlotLayout {
  AxisLayout y;
  std::optional<AxisLayout> y2;
};

struct LegendEntry {
  std::string label;
  SeriesKind kind;
  SeriesStyle style;  // colour resolved
};

struct ChartLayout {
  AxisLayout x;
  std::vector<PlotLayout> plots;
};

// -- Building blocks, also used on their own --

// The smallest step of the form 1, 2 or 5 times a power of ten that cuts span into at most
// maxIntervals intervals. A span that is not positive and finite gives 1.
double niceStep(double span, int maxIntervals);
// The seconds step of a time-of-day axis: 1, 2, 5, 10, 15, 30 minutes or 1, 2, 3, 6, 12, 24 hours,
// the smallest cutting span into at most maxIntervals intervals.
double timeStep(double span, int maxIntervals);
// The multiples of step from min to max, both included when they fall on a multiple.
std::vector<double> stepTicks(Range r, double step);
// The powers of ten from min to max, and the 2..9 multiples between them.
std::vector<double> decadeTicks(Range r);
std::vector<double> decadeMinorTicks(Range r);

// The text of a number tick: as many decimals as the step needs ("0.25" for step 0.05, "1000"
// for step 200), powers of ten beyond 1e-4..1e6 in exponent form ("1e+07"); never "-0".
std::string numberLabel(double v, double step);
// "hh:mm" of the time of day of v seconds; whole positive days read "24:00".
std::string timeOfDayLabel(double seconds);
// The days a range of seconds from the first day's midnight crosses, each clipped to the range and
// named from names (by day from x = 0; "Day N" past their end). Nothing for a range within one
// day, since its header already names the day.
std::vector<DaySpan> daySpans(Range r, const std::vector<std::string>& names);
// "Title [unit]", or the title alone without a unit.
std::string axisTitle(const AxisSpec& wanted);

// The finite values (positive ones for a log axis) of the series on the given side; nullopt
// when there are none.
std::optional<Range> dataRange(const std::vector<const std::vector<double>*>& values, Scale scale);
// The range an axis is drawn over, worked out from the data range and the axis as asked for:
// padding never takes a range across zero; a range of one value is widened; log ranges end on whole
// decades; linear ends that follow the data are rounded out to the tick step.
AxisLayout layOutAxis(const AxisSpec& wanted, std::optional<Range> data);

// The points a series is drawn through: Steps doubled into horizontal and vertical runs.
struct Point {
  double x, y;
  friend bool operator==(const Point&, const Point&) = default;
};
std::vector<Point> drawnPoints(const Series& s);

// The colour of the n-th series of a plot that sets none.
Color paletteColor(std::size_t n);
SeriesStyle resolvedStyle(const Series& s, std::size_t indexInPlot);

std::vector<LegendEntry> legendEntries(const Plot& plot);
ChartLayout layOut(const Chart& chart);

// Printing: where a chart of the shown size goes on a page, in the page's units.
enum class PrintScaling {
  None = 1,
  ToWidth = 2,
  ToHeight = 3,
  FitKeepAspect = 4,
  FitIgnoreAspect = 5
};
struct Size {
  double width, height;
  friend bool operator==(const Size&, const Size&) = default;
};
Size printedSize(Size chart, Size page, PrintScaling scaling);

}  // namespace mz::chart

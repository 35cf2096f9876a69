/*
 * Lays out chart axes from the data and from each axis's spec. layOut gathers the x values of
 * every series into one shared x axis, and the left and right y values of each plot into that
 * plot's own axes. layOutAxis takes the log or the linear path, which settles the range first,
 * then the ticks and labels, then the day spans. The helpers compute nice steps, tick positions,
 * labels, colours and printed sizes.
 */
#include "chart/Chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace mz::chart {

namespace {

// Used both relatively (ratios, log10 values) and as a fraction of a step or span, so that a value
// one rounding error off a tick still counts as on it.
constexpr double kEps = 1e-9;
constexpr std::size_t kMostTicks = 10000;  // a step far too small for its range draws no ticks

// Non-finite values are always dropped; a log scale also drops zero and negative values.
bool usable(double v, Scale scale) {
  return std::isfinite(v) && (scale == Scale::Linear || v > 0.0);
}

// The decimals a step needs to be written exactly: 0 for 200, 2 for 0.05 or 0.25.
int decimalsOf(double step) {
  step = std::fabs(step);
  if (!(step > 0.0) || !std::isfinite(step)) return 0;
  // Tries each power of ten until step times it is whole within a relative 1e-6, and gives up at
  // 12 decimals.
  for (int d = 0; d <= 12; ++d) {
    const double scaled = step * std::pow(10.0, d);
    if (std::fabs(scaled - std::round(scaled)) <= 1e-6 * scaled) return d;
  }
  return 12;
}

std::string printed(const char* format, int precision, double v) {
  char buffer[64];
  // The precision is passed through the "*" in the format; text longer than the 64-byte buffer is
  // cut.
  std::snprintf(buffer, sizeof buffer, format, precision, v);
  return buffer;
}

// "1.50e+07" -> "1.5e+07", "1.0e+07" -> "1e+07".
std::string trimMantissa(std::string text) {
  const std::size_t e = text.find('e');
  if (e == std::string::npos || text.find('.') == std::string::npos) return text;
  // Only a text with both an exponent and a decimal point is trimmed: the zeros before the 'e' go
  // first, then a bare point.
  std::size_t end = e;
  while (end > 0 && text[end - 1] == '0') --end;
  if (end > 0 && text[end - 1] == '.') --end;
  return text.substr(0, end) + text.substr(e);
}

// i times step, divided by the step's reciprocal when that is whole so that 6 steps of 0.2 come
// out as the double nearest 1.2 rather than one ulp above it.
double multiple(double i, double step) {
  // Used only for steps below 1 whose reciprocal rounds to a whole number within kEps. Step 0.2
  // gives 5, so 6 is computed as 6/5; step 0.3 rounds to 3, and since 3 x 0.3 is not near 1, it is
  // multiplied plainly.
  if (step < 1.0) {
    const double inverse = std::round(1.0 / step);
    if (std::fabs(inverse * step - 1.0) < kEps) return i / inverse;
  }
  return i * step;
}

// kEps is added before the floor so that 0.6/0.2, which is 2.9999999999999996 in doubles, still
// floors to 3 rather than 2; snapUp does the same in the other direction.
double snapDown(double v, double step) {
  return multiple(std::floor(v / step + kEps), step);
}
double snapUp(double v, double step) {
  return multiple(std::ceil(v / step - kEps), step);
}

// A time-of-day axis ignores the step; its labels are clock times.
std::string tickLabel(const AxisSpec& wanted, double v, double step) {
  if (wanted.format == TickFormat::TimeOfDay) return timeOfDayLabel(v);
  return numberLabel(v, step);
}

// The step that writes every given tick exactly: the smallest gap between them.
double givenTickStep(const std::vector<double>& ticks) {
  // For ticks {0, 0.5, 2} the gaps are 0.5 and 1.5, so the step is 0.5 and the labels get one
  // decimal. A single tick {3} gives 3, and no positive gap at all gives 1.
  double step = 0.0;
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    const double gap = std::fabs(ticks[i] - ticks[i - 1]);
    if (gap > 0.0 && (step == 0.0 || gap < step)) step = gap;
  }
  if (step == 0.0 && !ticks.empty()) step = std::fabs(ticks.front());
  return step > 0.0 ? step : 1.0;
}

// A min or max counts as fixed only when it is positive; otherwise the data range is used, or
// 1..10 without data. Given positive ticks widen the unfixed ends.
AxisLayout layOutLog(const AxisSpec& wanted, std::optional<Range> data, AxisLayout axis) {
  const bool fixedMin = wanted.min && *wanted.min > 0.0;
  const bool fixedMax = wanted.max && *wanted.max > 0.0;
  double lo = fixedMin ? *wanted.min : (data ? data->min : 1.0);
  double hi = fixedMax ? *wanted.max : (data ? data->max : 10.0);
  for (double t : wanted.ticks) {
    if (t <= 0.0) continue;
    if (!fixedMin) lo = std::min(lo, t);
    if (!fixedMax) hi = std::max(hi, t);
  }
  // For example, a fixed min of 100 with data reaching only 5 would otherwise leave the range
  // inverted.
  if (lo > hi) std::swap(lo, hi);
  // Unfixed ends are rounded out to whole decades, so data 3..450 becomes 1..1000. kEps keeps an
  // exact decade such as 1000 from moving a decade further out.
  if (!fixedMin) lo = std::pow(10.0, std::floor(std::log10(lo) + kEps));
  if (!fixedMax) hi = std::pow(10.0, std::ceil(std::log10(hi) - kEps));
  // If the range is still empty, a fixed max with no fixed min gets a min one decade below it;
  // every other case gets a max one decade above the min.
  if (!(hi > lo)) {
    if (fixedMax && !fixedMin) {
      lo = hi / 10.0;
    } else {
      hi = lo * 10.0;
    }
  }
  axis.range = {lo, hi};
  if (wanted.ticks.empty()) {
    // Each decade is labelled with itself as the step, so 1000 prints as "1000", 0.01 as "0.01"
    // and 1e7 as "1e+07".
    for (double v : decadeTicks(axis.range)) axis.ticks.push_back({v, numberLabel(v, v)});
    axis.minorTicks = decadeMinorTicks(axis.range);
  } else {
    for (double v : wanted.ticks) {
      if (v >= lo * (1 - kEps) && v <= hi * (1 + kEps))
        axis.ticks.push_back({v, numberLabel(v, v)});
    }
  }
  return axis;
}

// The steps run in this order: the data range (0..1 without data), widened by the finite given
// ticks, then by zero if asked, then a lone value is spread by 10% of its size each way (5 gives
// 4.5..5.5; zero gives -1..1).
AxisLayout layOutLinear(const AxisSpec& wanted, std::optional<Range> data, AxisLayout axis) {
  double lo = data ? data->min : 0.0;
  double hi = data ? data->max : 1.0;
  for (double t : wanted.ticks) {
    if (!std::isfinite(t)) continue;
    lo = std::min(lo, t);
    hi = std::max(hi, t);
  }
  if (wanted.includeZero) {
    lo = std::min(lo, 0.0);
    hi = std::max(hi, 0.0);
  }
  if (!(hi > lo)) {  // one value: a band around it
    const double half = lo == 0.0 ? 1.0 : std::fabs(lo) * 0.1;
    lo -= half;
    hi += half;
  }
  const double padding =
      wanted.format == TickFormat::TimeOfDay ? 0.0 : std::max(0.0, wanted.padding);
  const double pad = (hi - lo) * padding;
  const double paddedLo = lo - pad, paddedHi = hi + pad;
  if (std::isfinite(paddedLo) && std::isfinite(paddedHi)) {  // data near the double's limits stays
    lo = (lo >= 0.0 && paddedLo < 0.0) ? 0.0 : paddedLo;
    hi = (hi <= 0.0 && paddedHi > 0.0) ? 0.0 : paddedHi;
  }
  // Explicit bounds override everything computed above.
  if (wanted.min) lo = *wanted.min;
  if (wanted.max) hi = *wanted.max;
  if (lo > hi) std::swap(lo, hi);
  if (!(hi > lo)) {
    if (wanted.max && !wanted.min) {
      lo = hi - 1.0;
    } else {
      hi = lo + 1.0;
    }
  }

  // A usable given step wins. Otherwise a time axis gets at most 12 intervals and a numeric axis
  // at most 8.
  double step = 0.0;
  if (wanted.step && *wanted.step > 0.0 && std::isfinite(*wanted.step)) {
    step = *wanted.step;
  } else if (wanted.format == TickFormat::TimeOfDay) {
    step = timeStep(hi - lo, 12);
  } else {
    step = niceStep(hi - lo, 8);
  }
  if (wanted.ticks.empty()) {
    // Without given ticks, each unfixed end snaps outward to a multiple of the step; for example
    // 0..10.4 with step 2 ends at 12.
    const double snappedLo = snapDown(lo, step), snappedHi = snapUp(hi, step);
    if (!wanted.min && std::isfinite(snappedLo)) lo = snappedLo;
    if (!wanted.max && std::isfinite(snappedHi)) hi = snappedHi;
  }
  axis.range = {lo, hi};

  if (wanted.ticks.empty()) {
    for (double v : stepTicks(axis.range, step))
      axis.ticks.push_back({v, tickLabel(wanted, v, step)});
  } else {
    // Given ticks outside the range, allowing a span-relative slack, are dropped. A kept tick
    // takes the label at its own index in tickLabels, or else is formatted with the smallest gap
    // between ticks.
    const double labelStep = givenTickStep(wanted.ticks);
    const double slack = (hi - lo) * kEps;
    for (std::size_t i = 0; i < wanted.ticks.size(); ++i) {
      const double v = wanted.ticks[i];
      if (v >= lo - slack && v <= hi + slack)
        axis.ticks.push_back({v, i < wanted.tickLabels.size() ? wanted.tickLabels[i]
                                                              : tickLabel(wanted, v, labelStep)});
    }
  }
  return axis;
}

}  // namespace

// The returned reference points into the vector, so a later add may move it, since push_back can
// reallocate.
Series& Plot::add(Series s) {
  series.push_back(std::move(s));
  return series.back();
}

Plot& Chart::addPlot() {
  plots.emplace_back();
  return plots.back();
}

// Gives 0 at range.min and 1 at range.max. A log axis works in log10 space, so on 1..1000 the
// value 10 gives 1/3; a value that is not positive gives NaN.
double AxisLayout::toFraction(double v) const {
  if (scale == Scale::Log) {
    if (!(v > 0.0)) return std::numeric_limits<double>::quiet_NaN();
    return (std::log10(v) - std::log10(range.min)) /
           (std::log10(range.max) - std::log10(range.min));
  }
  return (v - range.min) / (range.max - range.min);
}

// The inverse of toFraction on the same scale.
double AxisLayout::fromFraction(double f) const {
  if (scale == Scale::Log) {
    const double a = std::log10(range.min), b = std::log10(range.max);
    return std::pow(10.0, a + f * (b - a));
  }
  return range.min + f * (range.max - range.min);
}

// Picks the first of 1, 2 or 5 times a power of ten that covers span/maxIntervals. Span 7 with 8
// intervals gives a raw 0.875 and a base of 0.1; 0.1, 0.2 and 0.5 all fall short, so the result is
// 1. Bad input gives 1.
double niceStep(double span, int maxIntervals) {
  if (!(span > 0.0) || !std::isfinite(span) || maxIntervals < 1) return 1.0;
  const double raw = span / maxIntervals;
  const double base = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * base >= raw * (1.0 - kEps)) return m * base;
  }
  return 10.0 * base;
}

// Works in seconds and takes the first table step that needs no more than maxIntervals. A day with
// 12 intervals needs 24 steps of 3600, so it gets 7200. Above six hours it tries half a day, then
// whole days chosen by niceStep.
double timeStep(double span, int maxIntervals) {
  static constexpr std::array<double, 16> kSteps = {1,   2,   5,   10,   15,   30,   60,    120,
                                                    300, 600, 900, 1800, 3600, 7200, 10800, 21600};
  if (!(span > 0.0) || !std::isfinite(span) || maxIntervals < 1) return 3600.0;
  for (double s : kSteps) {
    if (span / s <= maxIntervals * (1.0 + kEps)) return s;
  }
  if (span / 43200.0 <= maxIntervals * (1.0 + kEps)) return 43200.0;
  return 86400.0 * std::max(1.0, std::ceil(niceStep(span / 86400.0, maxIntervals)));
}

std::vector<double> stepTicks(Range r, double step) {
  std::vector<double> ticks;
  if (!(step > 0.0) || !std::isfinite(step) || !(r.max >= r.min)) return ticks;
  // Returns no ticks when the step is unusable, the range is inverted, or there would be more than
  // kMostTicks intervals.
  if ((r.max - r.min) / step > static_cast<double>(kMostTicks)) return ticks;
  const double first = std::ceil(r.min / step - kEps);
  const double last = std::floor(r.max / step + kEps);
  for (double i = first; i <= last; i += 1.0) {
    double v = multiple(i, step);
    // A tick within a rounding error of zero becomes exactly 0.
    if (std::fabs(v) < step * kEps) v = 0.0;
    ticks.push_back(v);
  }
  return ticks;
}

// Gives the powers of ten inside the range: 0.5..2000 yields 1, 10, 100 and 1000.
std::vector<double> decadeTicks(Range r) {
  std::vector<double> ticks;
  if (!(r.min > 0.0) || !(r.max >= r.min)) return ticks;
  const int first = static_cast<int>(std::ceil(std::log10(r.min) - kEps));
  const int last = static_cast<int>(std::floor(std::log10(r.max) + kEps));
  for (int k = first; k <= last; ++k) ticks.push_back(std::pow(10.0, k));
  return ticks;
}

std::vector<double> decadeMinorTicks(Range r) {
  std::vector<double> ticks;
  if (!(r.min > 0.0) || !(r.max >= r.min)) return ticks;
  // Takes 2..9 times each decade from the one holding the min to the one holding the max, keeping
  // only those in range: 1..100 gives 2..9 and 20..90, but not 200.
  const int first = static_cast<int>(std::floor(std::log10(r.min)));
  const int last = static_cast<int>(std::floor(std::log10(r.max)));
  for (int k = first; k <= last; ++k) {
    for (int m = 2; m <= 9; ++m) {
      const double v = m * std::pow(10.0, k);
      if (v >= r.min * (1 - kEps) && v <= r.max * (1 + kEps)) ticks.push_back(v);
    }
  }
  return ticks;
}

std::string numberLabel(double v, double step) {
  step = std::fabs(step);
  if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
  // Values within step x kEps of zero print as "0".
  if (std::fabs(v) < step * kEps || v == 0.0) return "0";
  const double magnitude = std::fabs(v);
  // Very large or very small magnitudes switch to scientific notation, with as many mantissa
  // digits as the exponent gap between the value and the step, clamped to 0..10. For example 2.5e7
  // with step 5e6 gives "%.1e", which prints "2.5e+07".
  if (magnitude >= 1e7 || magnitude < 1e-4) {
    const int vExp = static_cast<int>(std::floor(std::log10(magnitude) + kEps));
    const int sExp = step > 0.0 ? static_cast<int>(std::floor(std::log10(step) + kEps)) : vExp;
    return trimMantissa(printed("%.*e", std::clamp(vExp - sExp, 0, 10), v));
  }
  std::string text = printed("%.*f", decimalsOf(step), v);
  // A fixed-point result made only of minus signs, zeros and points, such as "-0.00", becomes "0".
  if (text.find_first_not_of("-0.") == std::string::npos) return "0";
  return text;
}

std::string timeOfDayLabel(double seconds) {
  if (!std::isfinite(seconds)) return "--:--";
  const long long s = std::llround(seconds);
  // Rounds to whole seconds. A positive whole day prints "24:00", so an axis can end at midnight.
  // Other values wrap into one day, negatives included (-3600 gives "23:00"), and leftover seconds
  // are dropped.
  if (s > 0 && s % 86400 == 0) return "24:00";
  const long long inDay = ((s % 86400) + 86400) % 86400;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", inDay / 3600, (inDay % 3600) / 60);
  return buffer;
}

std::vector<DaySpan> daySpans(Range r, const std::vector<std::string>& names) {
  constexpr double kDay = 86400.0;
  std::vector<DaySpan> spans;
  if (!std::isfinite(r.min) || !std::isfinite(r.max) || !(r.max > r.min)) return spans;
  const double first = std::floor(r.min / kDay + kEps);
  // The range yields spans only when it touches at least two days: 0..172800 gives days 0 and 1,
  // while 0..86400 gives none. More than kMostTicks days also gives none.
  const double last = std::ceil(r.max / kDay - kEps) - 1.0;
  if (last <= first || last - first > static_cast<double>(kMostTicks)) return spans;
  for (double d = first; d <= last; d += 1.0) {
    std::string label;
    // Day d uses names[d] when that exists, and "Day d+1" otherwise; each span is clipped to the
    // range.
    if (d >= 0.0 && d < static_cast<double>(names.size())) {
      label = names[static_cast<std::size_t>(d)];
    } else {
      label = "Day ";
      label += std::to_string(static_cast<long long>(d) + 1);
    }
    spans.push_back({std::max(r.min, d * kDay), std::min(r.max, (d + 1.0) * kDay), label});
  }
  return spans;
}

// A title "Temperature" with unit "C" becomes "Temperature [C]"; with no unit the title stands
// alone.
std::string axisTitle(const AxisSpec& wanted) {
  if (wanted.unit.empty()) return wanted.title;
  std::string text = wanted.title;
  text += " [";
  text += wanted.unit;
  text += ']';
  return text;
}

// Returns nothing when no value is usable on the scale.
std::optional<Range> dataRange(const std::vector<const std::vector<double>*>& values, Scale scale) {
  std::optional<Range> r;
  for (const std::vector<double>* list : values) {
    for (double v : *list) {
      if (!usable(v, scale)) continue;
      if (!r) {
        r = Range{v, v};
      } else {
        r->min = std::min(r->min, v);
        r->max = std::max(r->max, v);
      }
    }
  }
  return r;
}

AxisLayout layOutAxis(const AxisSpec& wanted, std::optional<Range> data) {
  AxisLayout axis;
  axis.scale = wanted.scale;
  axis.title = axisTitle(wanted);
  axis = wanted.scale == Scale::Log ? layOutLog(wanted, data, std::move(axis))
                                    : layOutLinear(wanted, data, std::move(axis));
  if (!wanted.dayNames.empty() && wanted.scale == Scale::Linear) {
    axis.days = daySpans(axis.range, wanted.dayNames);
    // Day starts are the boundaries between spans, that is, the start of every span after the
    // first.
    for (std::size_t i = 1; i < axis.days.size(); ++i) axis.dayStarts.push_back(axis.days[i].from);
  }
  return axis;
}

std::vector<Point> drawnPoints(const Series& s) {
  // Only pairs up to the shorter of x and y are drawn.
  const std::size_t n = std::min(s.x.size(), s.y.size());
  std::vector<Point> points;
  points.reserve(s.kind == SeriesKind::Steps && n > 0 ? 2 * n - 1 : n);
  for (std::size_t i = 0; i < n; ++i) {
    points.push_back({s.x[i], s.y[i]});
    // Steps adds a point at the next x with the current y, so n points become 2n - 1: (0,1),(1,3)
    // becomes (0,1),(1,1),(1,3).
    if (s.kind == SeriesKind::Steps && i + 1 < n) points.push_back({s.x[i + 1], s.y[i]});
  }
  return points;
}

Color paletteColor(std::size_t n) {
  static constexpr std::array<Color, 10> kPalette = {{{31, 119, 180, 255},
                                                      {214, 39, 40, 255},
                                                      {44, 160, 44, 255},
                                                      {255, 127, 14, 255},
                                                      {148, 103, 189, 255},
                                                      {140, 86, 75, 255},
                                                      {227, 119, 194, 255},
                                                      {127, 127, 127, 255},
                                                      {188, 189, 34, 255},
                                                      {23, 190, 207, 255}}};
  // The ten colours repeat, so index 10 takes the first colour again.
  return kPalette[n % kPalette.size()];
}

SeriesStyle resolvedStyle(const Series& s, std::size_t indexInPlot) {
  SeriesStyle style = s.style;
  // Only a missing colour is filled in. The index counts within the plot, so each plot starts the
  // palette over.
  if (!style.color) style.color = paletteColor(indexInPlot);
  return style;
}

std::vector<LegendEntry> legendEntries(const Plot& plot) {
  std::vector<LegendEntry> entries;
  for (std::size_t i = 0; i < plot.series.size(); ++i) {
    const Series& s = plot.series[i];
    // Unlabelled series are skipped, but the index still counts them, so a legend swatch matches
    // the colour of its drawn line.
    if (!s.label.empty()) entries.push_back({s.label, s.kind, resolvedStyle(s, i)});
  }
  return entries;
}

ChartLayout layOut(const Chart& chart) {
  ChartLayout layout;
  std::vector<const std::vector<double>*> xs;
  for (const Plot& plot : chart.plots) {
    for (const Series& s : plot.series) xs.push_back(&s.x);
  }
  layout.x = layOutAxis(chart.x, dataRange(xs, chart.x.scale));
  for (const Plot& plot : chart.plots) {
    std::vector<const std::vector<double>*> left, right;
    // Every series not on the left axis goes to the right. The y2 axis is laid out only when some
    // series uses it.
    for (const Series& s : plot.series) (s.axis == YAxis::Left ? left : right).push_back(&s.y);
    PlotLayout p;
    p.y = layOutAxis(plot.y, dataRange(left, plot.y.scale));
    if (!right.empty()) p.y2 = layOutAxis(plot.y2, dataRange(right, plot.y2.scale));
    layout.plots.push_back(std::move(p));
  }
  return layout;
}

// A chart with no width or no height prints at zero size. With FitKeepAspect, an 800 x 600 chart
// on a 400 x 400 page scales by 0.5 to 400 x 300.
Size printedSize(Size chart, Size page, PrintScaling scaling) {
  if (!(chart.width > 0.0) || !(chart.height > 0.0)) return {0.0, 0.0};
  const double toWidth = page.width / chart.width, toHeight = page.height / chart.height;
  switch (scaling) {
    case PrintScaling::None:
      return chart;
    case PrintScaling::ToWidth:
      return {page.width, chart.height * toWidth};
    case PrintScaling::ToHeight:
      return {chart.width * toHeight, page.height};
    case PrintScaling::FitKeepAspect: {
      const double k = std::min(toWidth, toHeight);
      return {chart.width * k, chart.height * k};
    }
    case PrintScaling::FitIgnoreAspect:
      return page;
  }
  return chart;
}

}  // namespace mz::chart

/*
 * Turns simulation results over a span of days into a plot table, then into a chart or CSV. A
 * caller checks the days with plotDays and the size with plotFits. walkPlot then moves the reader
 * day by day and asks a PlotPoint callback for each point's row, appending x and every column in
 * step, and afterwards returns the reader to the step it showed. plotChart and plotCsv only read
 * the finished PlotData, and timeTicks places and names the time-axis ticks.
 */
#include "results/plots/Grph.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "results/Resultsw.h"

namespace mz {

namespace {

// The step sets the precision: hours alone at hourly or coarser steps, minutes at minute steps,
// seconds below. For x = 90000 and step 3600, 90000 % 86400 = 3600 gives "01".
std::string hourLabel(double x, double step) {
  const long t = std::lround(x);
  // Midnight after the first day reads 24, as a day's end does on a one-day plot.
  const long ofDay = t > 0 && t % kSecondsPerDay == 0 ? kSecondsPerDay : t % kSecondsPerDay;
  const long h = ofDay / 3600, m = ofDay / 60 % 60, s = ofDay % 60;
  if (step >= 3600) return cformat("%02ld", h);
  if (step >= 60) return cformat("%02ld:%02ld", h, m);
  return cformat("%02ld:%02ld:%02ld", h, m, s);
}

std::vector<double> ticksOf(double from, double to, double step) {
  std::vector<double> at;
  // Starts at the first multiple of step not below from; the 1e-9 slack keeps ends that sit on a
  // multiple despite rounding. From 0 to 7200 with step 3600 gives 0, 3600, 7200.
  for (double v = std::ceil(from / step - 1e-9) * step; v <= to + 1e-9; v += step) at.push_back(v);
  return at;
}

}  // namespace

TimeTicks timeTicks(double from, double to) {
  TimeTicks out;
  const double span = to - from;
  // This also catches a NaN span. The lone tick is labelled in hours when from is on the hour,
  // else in minutes.
  if (!(span > 0)) {
    out.step = 3600;
    out.at = {from};
    out.labels = {hourLabel(from, std::fmod(from, 3600) == 0 ? 3600 : 60)};
    return out;
  }
  // Each later test that passes overrides the earlier ones, so the coarsest step cutting the span
  // into 6 to 10 parts wins. For S = 5400, 600 gives 9 parts and 900 gives 6, so 900 is kept.
  // Spans under 660 s start at 60, and hourly stays when nothing fits.
  const long S = std::lround(span);
  double step = 3600;
  if (S / 60 <= 10) step = 60;
  if (S / 120 >= 6 && S / 120 <= 10) step = 120;
  if (S / 300 >= 6 && S / 300 <= 10) step = 300;
  if (S / 600 >= 6 && S / 600 <= 10) step = 600;
  if (S / 900 >= 6 && S / 900 <= 10) step = 900;
  if (step == 3600 && span > kSecondsPerDay) {
    // Hourly labels over more than a day would run into each other.
    for (double hours : {2.0, 3.0, 6.0, 12.0, 24.0}) {
      step = hours * 3600;
      // If even 24 hours leaves more than 24 ticks, the loop ends on 24 hours. A three-day span
      // (259200 s) gives 36 ticks at 2 h and 24 at 3 h, so 3 h is kept.
      if (span / step <= 24) break;
    }
  }
  // Keeps the coarsest listed step giving at least three ticks, or 1 s if none does. For 100 to
  // 130 the 60 s step gives only 120; 10 s gives four ticks and 15 s only two, so 10 s is kept.
  if (ticksOf(from, to, step).size() < 2) {
    step = 1;
    for (double s : {1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 300.0, 600.0, 900.0, 1800.0})
      if (ticksOf(from, to, s).size() >= 3) step = s;
  }
  out.step = step;
  out.at = ticksOf(from, to, step);
  for (double v : out.at) out.labels.push_back(hourLabel(v, step));
  return out;
}

int periodDay(const SimHeader& h, int dayCount, int d) {
  if (d < 1 || d > kDaysPerYear) return -1;
  // A day of year before day0 lies past the year's end, so it wraps; any place at or beyond
  // dayCount is outside.
  int k = d - h.day0;
  if (k < 0) k += kDaysPerYear;
  return k < dayCount ? k : -1;
}

std::size_t plotPointCount(const SimLayout& layout, int k0, int k1) {
  // Each day gives all but its last index, and the final day adds that one back, hence the start
  // at 1. Two days of 25 output times give 1 + 24 + 24 = 49. walkPlot must walk the same points,
  // or it reports an early end.
  std::size_t n = 1;
  for (int k = k0; k <= k1; ++k) n += std::size_t(layout.outputTimes(k) - 1);
  return n;
}

std::vector<std::string> plotHeader(const Project& project, int fromDay, int toDay,
                                    const std::string& comment) {
  std::string name = "MULZON Project: ";
  name += project.settings.name;
  name += ".prj";
  std::string date = "Date: ";
  date += formatMonthDay(fromDay);
  if (toDay != fromDay) {
    date += " - ";
    date += formatMonthDay(toDay);
  }
  return {name, date, comment};
}

std::optional<PlotDays> plotDays(ErrorReporter& reporter, const Resultsw& reader, int fromDay,
                                 int toDay) {
  const SimHeader& h = reader.header();
  const SimLayout& L = reader.layout();
  PlotDays out;
  out.k0 = periodDay(h, L.dayCount(), fromDay);
  out.k1 = periodDay(h, L.dayCount(), toDay);
  // Both ends are checked before their order, so days outside the period are never reported as
  // reversed.
  if (out.k0 < 0 || out.k1 < 0) {
    reporter.showMessage(2, {kDaysOutside});
    return std::nullopt;
  }
  if (out.k0 > out.k1) {
    reporter.showMessage(2, {kDaysReversed});
    return std::nullopt;
  }
  out.points = plotPointCount(L, out.k0, out.k1);
  out.x0 = out.k0 == 0 ? h.time0 : 0;
  return out;
}

bool plotFits(ErrorReporter& reporter, const PlotDays& days, std::size_t series,
              std::size_t mostValues) {
  // series + 1 counts the x column too, and dividing the limit instead of multiplying the points
  // cannot overflow. With 2^26 values and 3 series, at most 16777216 points pass.
  if (days.points <= mostValues / (series + 1)) return true;
  reporter.showMessage(2, {kNotEnoughMemory});
  return false;
}

void walkPlot(ErrorReporter& reporter, Resultsw& reader, const PlotDays& days, PlotData& data,
              const PlotPoint& point) {
  const SimLayout& L = reader.layout();
  const double dt = reader.header().dt;
  const int shownDay = reader.day(), shownIndex = reader.index();
  data.expected = days.points;
  data.dayNames.clear();
  for (int k = days.k0; k <= days.k1; ++k) data.dayNames.push_back(formatMonthDay(L.dayOfYear(k)));
  std::vector<double> row(data.columns.size());
  bool complete = true;
  for (int k = days.k0; k <= days.k1 && complete; ++k) {
    const int last = L.outputTimes(k) - 1;
    if (!reader.setDay(L.dayOfYear(k))) break;
    // Every day but the last stops before its last index, matching plotPointCount.
    for (int i = 0; i < last + (k == days.k1 ? 1 : 0); ++i) {
      // Zeroed so that a column the callback leaves unset reads 0, not the previous point's value.
      std::fill(row.begin(), row.end(), 0.0);
      if (!point(k, i, row)) {
        complete = false;
        break;
      }
      // x follows from the points already kept, so point n lies at x0 + n·dt and times run on
      // without a break across days.
      data.x.push_back(days.x0 + double(data.x.size()) * dt);
      for (std::size_t s = 0; s < row.size(); ++s) data.columns[s].y.push_back(row[s]);
    }
  }
  if (data.x.size() < days.points) {
    data.note = cformat("The results end early: %zu of %zu points could be read.", data.x.size(),
                        days.points);
    reporter.showMessage(1, {data.note});
  }
  // The shown step is reloaded only when setStep succeeds.
  if (reader.setStep(shownDay, shownIndex)) reader.loadTimeStep(shownIndex);
}

chart::Chart plotChart(const PlotData& data) {
  chart::Chart c;
  c.header = data.header;
  c.x.title = data.xTitle;
  c.x.padding = 0;
  const double from = data.x.empty() ? 0 : data.x.front();
  double to = data.x.empty() ? 0 : data.x.back();
  // The ticks are computed before to is widened, so a single point takes the one-tick branch with
  // its 3600 s step and gets an axis one hour wide.
  const TimeTicks ticks = timeTicks(from, to);
  if (!(to > from)) to = from + ticks.step;  // a single point still gets an axis of some width
  c.x.min = from;
  c.x.max = to;
  c.x.ticks = ticks.at;
  c.x.tickLabels = ticks.labels;
  c.x.dayNames = data.dayNames;
  // Beside the plot the legend hides no line, however many series there are.
  c.legendPlace = chart::LegendPlace::Beside;
  chart::Plot& plot = c.addPlot();
  plot.y.title = data.yTitle;
  plot.y2.title = data.y2Title;
  for (const PlotData::Column& col : data.columns) {
    chart::Series s;
    s.label = col.label;
    s.x = data.x;
    s.y = col.y;
    s.axis = col.secondAxis ? chart::YAxis::Right : chart::YAxis::Left;
    if (col.secondAxis) s.style.dash = chart::Dash::Dashed;
    plot.add(std::move(s));
  }
  return c;
}

std::string plotCsv(const PlotData& data) {
  auto quoted = [](const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
      // A quote inside a field is doubled, as CSV requires.
      if (ch == '"') out += '"';
      out += ch;
    }
    return out += '"';
  };
  std::string out;
  for (const std::string& line : data.header) out.append(quoted(line)).append("\n");
  if (!data.note.empty()) out.append(quoted(data.note)).append("\n");
  out += quoted("x [s]");
  for (const PlotData::Column& col : data.columns) {
    out += ',';
    std::string title = col.label;
    title.append(" [").append(col.secondAxis ? data.y2Unit : data.yUnit).append("]");
    out += quoted(title);
  }
  out += '\n';
  for (std::size_t j = 0; j < data.x.size(); ++j) {
    // x is written as whole seconds. Indexing each column by j relies on walkPlot appending x and
    // every column together.
    out += cformat("%.0f", data.x[j]);
    // A gap (NaN) or an infinite value leaves the cell empty; other values keep nine significant
    // digits.
    for (const PlotData::Column& col : data.columns)
      out += std::isfinite(col.y[j]) ? cformat(",%.9g", col.y[j]) : std::string(",");
    out += '\n';
  }
  return out;
}

}  // namespace mz

/*
 * Gathers an airflow plot from the results reader into PlotData, which then becomes a chart
 * description or CSV. gatherFlowPlot checks the request and maps the days to places in the
 * simulated period with periodDay. It sizes the table with plotPointCount, lays out one to three
 * columns per item, and steps the reader day by day through each item's path record. Finally it
 * puts the reader back at the step it showed. timeTicks and hourLabel choose the x-axis ticks for
 * plotChart, and flowPlotItem with flowItemLabel find an item's record and label.
 */
#include "results/GrphFlow.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "elements/Units.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "results/Resultsw.h"

namespace mz {

namespace {

// Rounds x to whole seconds and labels its time of day with the detail the step needs. For
// example, x 5400 gives "01" at step 3600 and "01:30" at step 60; x 86400 gives "24", while x 0
// gives "00".
std::string hourLabel(double x, double step) {
  const long t = std::lround(x);
  // Midnight after the first day reads 24, as a day's end does on a one-day plot.
  const long ofDay = t > 0 && t % kSecondsPerDay == 0 ? kSecondsPerDay : t % kSecondsPerDay;
  const long h = ofDay / 3600, m = ofDay / 60 % 60, s = ofDay % 60;
  if (step >= 3600) return cformat("%02ld", h);
  if (step >= 60) return cformat("%02ld:%02ld", h, m);
  return cformat("%02ld:%02ld:%02ld", h, m, s);
}

// Returns the multiples of step within [from, to]; the 1e-9 slack keeps a bound that is itself a
// multiple despite rounding. For example, from 100 to 400 with step 120 gives 120, 240 and 360.
std::vector<double> ticksOf(double from, double to, double step) {
  std::vector<double> at;
  for (double v = std::ceil(from / step - 1e-9) * step; v <= to + 1e-9; v += step) at.push_back(v);
  return at;
}

}  // namespace

TimeTicks timeTicks(double from, double to) {
  TimeTicks out;
  const double span = to - from;
  // A zero, negative or NaN span gets one tick at from, labelled to the hour when from falls on
  // one.
  if (!(span > 0)) {
    out.step = 3600;
    out.at = {from};
    out.labels = {hourLabel(from, std::fmod(from, 3600) == 0 ? 3600 : 60)};
    return out;
  }
  const long S = std::lround(span);
  double step = 3600;
  // Each later match overrides an earlier one, judged on the whole span in seconds. For S = 3600,
  // a step of 600 gives 6 parts while 900 gives only 4, so the step is 600.
  if (S / 60 <= 10) step = 60;
  if (S / 120 >= 6 && S / 120 <= 10) step = 120;
  if (S / 300 >= 6 && S / 300 <= 10) step = 300;
  if (S / 600 >= 6 && S / 600 <= 10) step = 600;
  if (S / 900 >= 6 && S / 900 <= 10) step = 900;
  if (step == 3600 && span > kSecondsPerDay) {
    // Hourly labels over more than a day would run into each other.
    for (double hours : {2.0, 3.0, 6.0, 12.0, 24.0}) {
      step = hours * 3600;
      if (span / step <= 24) break;
    }
  }
  // For example, 10 to 40 s holds no multiple of 60. The loop then keeps the largest step giving
  // at least three ticks, here 10 (15 gives only two), or 1 when none does.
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
  // Days outside 1..kDaysPerYear give -1. A day before day0 wraps over the year's end: with day0
  // 10, d 12 gives 2 and d 9 gives kDaysPerYear - 1, which is kept only when the period is that
  // long.
  if (d < 1 || d > kDaysPerYear) return -1;
  int k = d - h.day0;
  if (k < 0) k += kDaysPerYear;
  return k < dayCount ? k : -1;
}

std::size_t plotPointCount(const SimLayout& layout, int k0, int k1) {
  // For example, two days of 25 output times each give 1 + 24 + 24 = 49 points, matching the read
  // loop in gatherFlowPlot.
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

std::string flowItemLabel(const Project& project, FlowItemKind kind, int number, bool leak) {
  switch (kind) {
    case FlowItemKind::Path: {
      std::string label = cformat("p%4d: ", number);
      const AirflowPath* p = project.paths.at(number);
      if (!p) return label;
      // The air-handling path flags are tested in this order and win over the element name; an
      // unknown path leaves only the number.
      if (p->flags & PathFlag::AhsRecirculation) return label.append("(Rec)");
      if (p->flags & PathFlag::AhsOutdoorAir) return label.append("(OA)");
      if (p->flags & PathFlag::AhsExhaust) return label.append("(Exh)");
      if (p->flags & PathFlag::AhsPoint) return label.append("AHS");
      return label.append(elementName(project.airflowElements, p->element));
    }
    case FlowItemKind::Duct: {
      std::string label = cformat("d%4d: ", number);
      const DuctSegment* d = project.ducts.at(number);
      return d ? label.append(elementName(project.ductElements, d->element)) : label;
    }
    case FlowItemKind::Junction:
      return cformat("j%4d: ", number).append(leak ? "Leak" : "Terminal");
  }
  return {};
}

std::optional<FlowPlotItem> flowPlotItem(const Project& project, const Resultsw& reader,
                                         FlowItemKind kind, int number) {
  const SimRecordNumbers& r = reader.records();
  FlowPlotItem item{kind, number, 0, {}};
  bool leak = false;
  switch (kind) {
    case FlowItemKind::Path:
      item.record = SimRecordNumbers::at(r.pathRecord, number);
      break;
    case FlowItemKind::Duct:
      item.record = SimRecordNumbers::at(r.ductRecord, number);
      break;
    // A junction plots its terminal record, or its leak record when the terminal one is 0.
    case FlowItemKind::Junction:
      item.record = SimRecordNumbers::at(r.terminalPath, number);
      if (item.record == 0) {
        item.record = SimRecordNumbers::at(r.leakPath, number);
        leak = true;
      }
      break;
  }
  if (item.record <= 0) return std::nullopt;
  item.label = flowItemLabel(project, kind, number, leak);
  return item;
}

std::optional<PlotData> gatherFlowPlot(ErrorReporter& reporter, const Project& project,
                                       Resultsw& reader, const FlowPlotRequest& q) {
  auto refuse = [&](const char* text) -> std::optional<PlotData> {
    reporter.showMessage(2, {text});
    return std::nullopt;
  };
  if (!reader.hasPaths()) return refuse(kNoPathRecords);
  if (q.items.empty()) return refuse(kNothingChosen);
  if (!q.flows && !q.pressures) return refuse(kNoFlowOrPressure);
  const SimHeader& h = reader.header();
  const SimLayout& L = reader.layout();
  const int k0 = periodDay(h, L.dayCount(), q.fromDay), k1 = periodDay(h, L.dayCount(), q.toDay);
  if (k0 < 0 || k1 < 0) return refuse(kDaysOutside);
  if (k0 > k1) return refuse(kDaysReversed);

  const std::size_t points = plotPointCount(L, k0, k1);
  // Each item adds two columns for two-way flows or one for net flow, plus one for pressure
  // differences.
  const std::size_t perItem = (q.flows ? (q.twoWay ? 2 : 1) : 0) + (q.pressures ? 1 : 0);
  const std::size_t series = perItem * q.items.size();
  // This tests points * (series + 1) <= mostValues, where the +1 counts x; dividing instead of
  // multiplying avoids overflow. With 2^26 and 3 series, at most 16777216 points pass.
  if (points > q.mostValues / (series + 1)) return refuse(kNotEnoughMemory);

  PlotData data;
  // Any allocation failure while laying out the columns becomes the same memory refusal.
  try {
    data.header = plotHeader(project, q.fromDay, q.toDay, q.comment);
    data.xTitle = "Time of Day [hour]";
    data.yUnit = unitLabel(UnitType::MassFlowRate, q.flowUnit);
    data.y2Unit = unitLabel(UnitType::PressureDifference, q.pressureUnit);
    data.yTitle = "Flow Rate [";
    data.yTitle.append(data.yUnit).append("]");
    data.y2Title = "Pressure Difference [";
    data.y2Title.append(data.y2Unit).append("]");
    data.expected = points;
    data.x.reserve(points);
    for (const FlowPlotItem& item : q.items) {
      auto add = [&](std::string label, bool second) {
        data.columns.push_back({std::move(label), second, {}});
        data.columns.back().y.reserve(points);
      };
      if (q.flows && q.twoWay) {
        add(item.label + " (Flow0)", false);
        add(item.label + " (Flow1)", false);
      } else if (q.flows) {
        add(item.label, false);
      }
      if (q.pressures) add(item.label + "(dP)", true);
    }
  } catch (const std::bad_alloc&) {
    return refuse(kNotEnoughMemory);
  }

  auto flow = [&](double v) {
    return double(tryConvertUnits(v, UnitDirection::ToDisplay, UnitType::MassFlowRate, q.flowUnit,
                                  std::nullopt)
                      .value);
  };
  auto pressure = [&](double v) {
    return double(tryConvertUnits(v, UnitDirection::ToDisplay, UnitType::PressureDifference,
                                  q.pressureUnit, std::nullopt)
                      .value);
  };
  const int shownDay = reader.day(), shownIndex = reader.index();
  // x starts at h.time0 when the plot begins on the period's first day, otherwise at midnight.
  // Each later point adds h.dt rather than reading the file's times.
  const double x0 = k0 == 0 ? h.time0 : 0;
  std::vector<double> row(series);
  bool complete = true;
  for (int k = k0; k <= k1 && complete; ++k) {
    const int day = L.dayOfYear(k);
    const int last = L.outputTimes(k) - 1;
    if (!reader.setDay(day)) {
      complete = false;
      break;
    }
    // Each day reads indices 0..last-1, and only the final day also reads last, which gives
    // plotPointCount's total.
    for (int i = 0; i < last + (k == k1 ? 1 : 0); ++i) {
      std::size_t c = 0;
      for (const FlowPlotItem& item : q.items) {
        SimPathRecord r;
        if (!reader.readPath(item.record, i, r)) {
          complete = false;
          break;
        }
        if (q.flows && q.twoWay) {
          row[c++] = flow(r.flow0);
          row[c++] = flow(r.flow1);
        } else if (q.flows) {
          // Net flow adds the two directions in double before conversion.
          row[c++] = flow(double(r.flow0) + double(r.flow1));
        }
        if (q.pressures) row[c++] = pressure(r.dP);
      }
      if (!complete) break;
      // A row is kept only when every item was read, so each column stays as long as x.
      data.x.push_back(x0 + double(data.x.size()) * h.dt);
      for (std::size_t s = 0; s < series; ++s) data.columns[s].y.push_back(row[s]);
    }
  }
  // A short read still returns the points read, with a note that plotCsv also writes.
  if (data.x.size() < points) {
    data.note =
        cformat("The results end early: %zu of %zu points could be read.", data.x.size(), points);
    reporter.showMessage(1, {data.note});
  }
  // The reader returns to the step it showed before; that time step is reloaded only when setStep
  // succeeds.
  if (reader.setStep(shownDay, shownIndex)) reader.loadTimeStep(shownIndex);
  return data;
}

chart::Chart plotChart(const PlotData& data) {
  chart::Chart c;
  c.header = data.header;
  c.x.title = data.xTitle;
  c.x.padding = 0;
  const double from = data.x.empty() ? 0 : data.x.front();
  double to = data.x.empty() ? 0 : data.x.back();
  const TimeTicks ticks = timeTicks(from, to);
  if (!(to > from)) to = from + ticks.step;  // a single point still gets an axis of some width
  c.x.min = from;
  c.x.max = to;
  c.x.ticks = ticks.at;
  c.x.tickLabels = ticks.labels;
  chart::Plot& plot = c.addPlot();
  plot.y.title = data.yTitle;
  plot.y2.title = data.y2Title;
  for (const PlotData::Column& col : data.columns) {
    chart::Series s;
    s.label = col.label;
    s.x = data.x;
    s.y = col.y;
    // Pressure differences go on the right axis and are dashed.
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
      // Quotes inside a field are doubled, so a"b becomes "a""b".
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
    // x prints as whole seconds and values with up to 9 significant digits; each column must hold
    // x.size() values.
    out += cformat("%.0f", data.x[j]);
    for (const PlotData::Column& col : data.columns) out += cformat(",%.9g", col.y[j]);
    out += '\n';
  }
  return out;
}

}  // namespace mz

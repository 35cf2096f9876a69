// Renders sample charts to files for a look by eye: a fan curve (points and a fitted line), a
// filter efficiency curve on a log axis, and a day of results (stacked plots, a second y axis,
// a step schedule). Usage: mulzon-chart-demo <folder>; writes fan, efficiency and day as PNG,
// the day chart also as SVG and PDF, and the SVG drawn back as day-svg.png; year.png holds
// three series of 105,120 points.

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "ChartView.h"

namespace {

using mz::chart::Chart;
using mz::chart::Series;
using mz::chart::SeriesKind;

// Least-squares quadratic p = c0 + c1 q + c2 q^2 through the points (normal equations).
std::array<double, 3> fitQuadratic(const std::vector<double>& q, const std::vector<double>& p) {
  // The augmented 3x4 matrix [A|b] of the normal equations: A sums the outer products of (1, q,
  // q²), and b sums (1, q, q²) times p.
  double a[3][4] = {};
  // p must have at least as many entries as q.
  for (std::size_t i = 0; i < q.size(); ++i) {
    const double pw[3] = {1.0, q[i], q[i] * q[i]};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) a[r][c] += pw[r] * pw[c];
      a[r][3] += pw[r] * p[i];
    }
  }
  // Forward elimination without row swaps. The pivots are nonzero only when there are at least
  // three distinct q values.
  for (int k = 0; k < 3; ++k) {
    for (int r = k + 1; r < 3; ++r) {
      const double f = a[r][k] / a[k][k];
      for (int c = k; c < 4; ++c) a[r][c] -= f * a[k][c];
    }
  }
  std::array<double, 3> x{};
  // Back substitution, from c2 up to c0.
  for (int r = 2; r >= 0; --r) {
    double s = a[r][3];
    for (int c = r + 1; c < 3; ++c) s -= a[r][c] * x[c];
    x[r] = s / a[r][r];
  }
  return x;
}

Chart fanChart() {
  Chart c;
  c.header = {"Fan Performance Curve"};
  c.x.title = "Flow Rate";
  c.x.unit = "m3/h";
  mz::chart::Plot& p = c.addPlot();
  p.y.title = "Pressure Rise";
  p.y.unit = "Pa";
  const std::vector<double> q = {0, 500, 1000, 1500, 2000, 2400};
  const std::vector<double> dp = {420, 405, 370, 300, 195, 80};
  // k holds c0, c1 and c2, evaluated at each x in Horner form.
  const auto k = fitQuadratic(q, dp);
  // The fitted line over the flow range widened by an eighth on each side, in 500 steps.
  const double lo = q.front() - (q.back() - q.front()) / 8,
               hi = q.back() + (q.back() - q.front()) / 8;
  Series fit;
  fit.label = "fitted curve";
  fit.style.width = 2;
  // 501 points. With q from 0 to 2400, an eighth is 300, so the line runs from -300 to 2700.
  for (int i = 0; i <= 500; ++i) {
    const double x = lo + (hi - lo) * i / 500;
    fit.x.push_back(x);
    fit.y.push_back(k[0] + x * (k[1] + x * k[2]));
  }
  p.add(std::move(fit));
  Series points;
  points.label = "data points";
  points.kind = SeriesKind::Points;
  points.x = q;
  points.y = dp;
  points.style.marker = mz::chart::Marker::Circle;
  points.style.markerSize = 9;
  p.add(std::move(points));
  return c;
}

Chart efficiencyChart() {
  Chart c;
  c.header = {"Filter Efficiency"};
  c.x.title = "Particle Diameter";
  c.x.unit = "um";
  c.x.scale = mz::chart::Scale::Log;
  c.legendPlace = mz::chart::LegendPlace::BottomRight;
  mz::chart::Plot& p = c.addPlot();
  p.y.title = "Efficiency";
  // A fixed 0 to 1 range with a tick every 0.2, rather than one fitted to the data.
  p.y.min = 0;
  p.y.max = 1;
  p.y.step = 0.2;
  auto efficiency = [](double d) {
    // The dip is deepest at u = 0, that is d = 10^-0.6 µm, where the efficiency is 1 - 0.55 =
    // 0.45.
    const double u = std::log10(d) + 0.6;
    return 1.0 - 0.55 * std::exp(-u * u / 0.25);
  };
  Series line;
  line.label = "fitted curve";
  line.style.width = 2;
  for (int i = 0; i <= 400; ++i) {
    // 401 diameters, evenly spaced in log10 from -2 to 1, that is from 0.01 to 10 µm.
    const double d = std::pow(10.0, -2.0 + 3.0 * i / 400);
    line.x.push_back(d);
    line.y.push_back(efficiency(d));
  }
  p.add(std::move(line));
  Series points;
  points.label = "measured";
  points.kind = SeriesKind::Points;
  points.style.marker = mz::chart::Marker::Diamond;
  points.style.markerSize = 9;
  for (double d : {0.012, 0.03, 0.1, 0.25, 0.5, 1.0, 3.0, 8.0}) {
    points.x.push_back(d);
    // Capped at 1, so the added wobble never goes past the axis maximum.
    points.y.push_back(std::min(1.0, efficiency(d) + 0.02 * std::sin(d * 40)));
  }
  p.add(std::move(points));
  return c;
}

Chart dayChart() {
  Chart c;
  c.header = {"MULZON Project: office.prj", "Date: Jan01", "a day of sample results"};
  c.x.title = "Time of Day";
  c.x.unit = "hour";
  c.x.format = mz::chart::TickFormat::TimeOfDay;
  c.x.min = 0;
  // Seconds of the day, 0 to 86400, with a tick every 7200 s, or two hours.
  c.x.max = 86400;
  c.x.step = 7200;
  mz::chart::Plot& flows = c.addPlot();
  flows.y.title = "Flow Rate";
  flows.y.unit = "kg/s";
  flows.y2.title = "Pressure Difference";
  flows.y2.unit = "Pa";
  Series flow, dp;
  flow.label = "p   1: door";
  dp.label = "p   1: door(dP)";
  // Drawn against the right axis, which is set up because y2 has a title.
  dp.axis = mz::chart::YAxis::Right;
  dp.style.dash = mz::chart::Dash::Dashed;
  // 289 samples every 300 s cover 0 to 86400 inclusive.
  for (int i = 0; i <= 288; ++i) {
    const double t = i * 300.0;
    flow.x.push_back(t);
    flow.y.push_back(0.08 * std::sin(t * 2 * M_PI / 86400.0 - 1.2) + 0.02);
    dp.x.push_back(t);
    dp.y.push_back(3.0 * std::sin(t * 2 * M_PI / 86400.0 - 1.2) + 0.8);
  }
  flows.add(std::move(flow));
  flows.add(std::move(dp));
  mz::chart::Plot& conc = c.addPlot();
  conc.y.title = "CO2 concentration";
  conc.y.unit = "ppm";
  conc.y.includeZero = true;
  Series room, schedule;
  room.label = "   1: L1\\office";
  schedule.label = "occupants x 100";
  schedule.kind = SeriesKind::Steps;
  // Steps: 0 until 8:00 (28800 s), 400 until 12:00, 100 until 13:00, 400 until 17:30 (63000 s),
  // then 0.
  schedule.x = {0, 28800, 43200, 46800, 63000, 86400};
  schedule.y = {0, 400, 100, 400, 0, 0};
  double ppm = 420;
  for (int i = 0; i <= 288; ++i) {
    const double t = i * 300.0;
    // The same occupied hours as the schedule's steps of 400.
    const bool occupied = (t >= 28800 && t < 43200) || (t >= 46800 && t < 63000);
    // Each five-minute step closes 3% of the gap to 1100 ppm when occupied, or to 420 when not.
    // The first occupied step from 420 gives 420 + 680 × 0.03 = 440.4.
    ppm += ((occupied ? 1100.0 : 420.0) - ppm) * 0.03;
    room.x.push_back(t);
    room.y.push_back(ppm);
  }
  conc.add(std::move(room));
  conc.add(std::move(schedule));
  return c;
}

// A year of five-minute values: the long-series drawing path.
Chart yearChart() {
  Chart c;
  c.header.emplace_back("A year of five-minute results");
  c.x.title = "Day of Year";
  mz::chart::Plot& p = c.addPlot();
  p.y.title = "Flow Rate";
  p.y.unit = "kg/s";
  for (int s = 0; s < 3; ++s) {
    Series series;
    series.label = std::string("p   ") + std::to_string(s + 1);
    // 105120 = 365 × 288 five-minute values, so the day runs from 0 to just under 365.
    for (int i = 0; i < 105120; ++i) {
      const double day = i / 288.0;
      series.x.push_back(day);
      // A daily sine, a yearly sine and a fast jitter, scaled by the series number, so the three
      // series differ in size.
      series.y.push_back((s + 1) *
                         (std::sin(day * 2 * M_PI) + 0.5 * std::sin(day * 2 * M_PI / 365) +
                          0.1 * std::sin(i * 1.7 + s)));
    }
    p.add(std::move(series));
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The application object is made first because the view is a widget. A missing folder argument
  // exits with 2.
  if (argc < 2) {
    std::fprintf(stderr, "usage: mulzon-chart-demo <folder>\n");
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  // A folder that is missing is created; if that fails, the program exits with 1.
  if (!dir.exists() && !QDir().mkpath(dir.path())) return 1;
  mz::ChartView view;
  view.resize(800, 500);
  // Every export is tried even after one fails; ok keeps whether all of them succeeded.
  bool ok = true;
  view.setChart(fanChart());
  ok = view.exportPng(dir.filePath("fan.png")) && ok;
  view.setChart(efficiencyChart());
  ok = view.exportPng(dir.filePath("efficiency.png")) && ok;
  view.setChart(yearChart());
  ok = view.exportPng(dir.filePath("year.png")) && ok;
  // The day chart is set last, so the SVG and PDF below are of that chart.
  view.setChart(dayChart());
  ok = view.exportPng(dir.filePath("day.png")) && ok;
  ok = view.exportSvg(dir.filePath("day.svg")) && ok;
  ok = view.exportPdf(dir.filePath("day.pdf")) && ok;
  // The SVG drawn back into a picture, to see the vector output as well.
  QSvgRenderer svg(dir.filePath("day.svg"));
  QImage drawn(800, 500, QImage::Format_ARGB32_Premultiplied);
  drawn.fill(Qt::white);
  QPainter painter(&drawn);
  svg.render(&painter);
  painter.end();
  ok = svg.isValid() && drawn.save(dir.filePath("day-svg.png")) && ok;
  return ok ? 0 : 1;
}

// Drawing a year of five-minute results: three series of 105,120 points each on a 1000 x 600
// chart on Qt's offscreen platform. The goal for a redraw is under 30 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "ChartView.h"

namespace {

constexpr int kPoints = 105120;  // 365 days of 288 five-minute steps

QApplication& application() {
  static int argc = 1;
  static char name[] = "bench_chart";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QApplication> app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return std::make_unique<QApplication>(argc, argv);
  }();
  return *app;
}

// Titles are handed over by construction: g++ 12 at -O3 sees a false overlap in assigning a
// short literal to a string.
mz::chart::AxisSpec axis(std::string title, std::string unit) {
  mz::chart::AxisSpec a;
  a.title = std::move(title);
  a.unit = std::move(unit);
  return a;
}

mz::chart::Chart yearChart() {
  mz::chart::Chart c;
  c.header.emplace_back("MULZON Project: year.prj");
  c.x = axis("Time", "s");
  mz::chart::Plot& p = c.addPlot();
  p.y = axis("Flow Rate", "kg/s");
  p.y2 = axis("Pressure Difference", "Pa");
  for (int s = 0; s < 3; ++s) {
    mz::chart::Series series;
    series.label = std::string("p   ") + std::to_string(s + 1);
    series.x.resize(kPoints);
    series.y.resize(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      const double t = i * 300.0;
      series.x[i] = t;
      // A daily swing, a seasonal one and a fast wobble standing in for noise.
      series.y[i] =
          (s + 1) * (std::sin(t * 2 * M_PI / 86400.0) + 0.5 * std::sin(t * 2 * M_PI / 31536000.0) +
                     0.1 * std::sin(i * 1.7 + s));
    }
    if (s == 2) series.axis = mz::chart::YAxis::Right;
    p.add(std::move(series));
  }
  return c;
}

void BM_ChartRedraw(benchmark::State& state) {
  application();
  mz::ChartView view;
  view.resize(1000, 600);
  view.show();
  view.setChart(yearChart());
  QApplication::processEvents();
  for (auto _ : state) {
    view.replot(QCustomPlot::rpImmediateRefresh);
  }
  state.SetItemsProcessed(state.iterations() * 3 * kPoints);
}
BENCHMARK(BM_ChartRedraw)->Unit(benchmark::kMillisecond);

void BM_ChartRenderToImage(benchmark::State& state) {
  application();
  mz::ChartView view;
  view.resize(1000, 600);
  view.setChart(yearChart());
  for (auto _ : state) {
    benchmark::DoNotOptimize(view.toImage({1000, 600}));
  }
}
BENCHMARK(BM_ChartRenderToImage)->Unit(benchmark::kMillisecond);

// A result plot window (800 x 500) of 20 series over a month at five-minute steps, as many
// points as a plot of twenty paths or zones takes. The goal for a repaint is under 100 ms.
mz::chart::Chart monthOfTwentySeries() {
  constexpr int kMonthPoints = 9000;
  mz::chart::Chart c;
  c.header.emplace_back("MULZON Project: month.prj");
  c.x = axis("Time", "s");
  mz::chart::Plot& p = c.addPlot();
  p.y = axis("Flow Rate", "kg/s");
  for (int s = 0; s < 20; ++s) {
    mz::chart::Series series;
    series.label = std::string("p   ") + std::to_string(s + 1);
    series.x.resize(kMonthPoints);
    series.y.resize(kMonthPoints);
    for (int i = 0; i < kMonthPoints; ++i) {
      const double t = i * 300.0;
      series.x[i] = t;
      series.y[i] = (s + 1) * 0.01 * std::sin(t * 2 * M_PI / 86400.0 + s);
    }
    p.add(std::move(series));
  }
  return c;
}

void BM_PlotWindowRepaint(benchmark::State& state) {
  application();
  mz::ChartView view;
  view.resize(800, 500);
  view.show();
  view.setChart(monthOfTwentySeries());
  QApplication::processEvents();
  for (auto _ : state) {
    view.replot(QCustomPlot::rpImmediateRefresh);
  }
  state.SetItemsProcessed(state.iterations() * 20 * 9000);
}
BENCHMARK(BM_PlotWindowRepaint)->Unit(benchmark::kMillisecond);

// Handing a new chart over: its layout and the copy into the plot's data.
void BM_ChartSetChart(benchmark::State& state) {
  application();
  mz::ChartView view;
  view.resize(1000, 600);
  const mz::chart::Chart chart = yearChart();
  for (auto _ : state) {
    view.setChart(chart);
  }
}
BENCHMARK(BM_ChartSetChart)->Unit(benchmark::kMillisecond);

}  // namespace

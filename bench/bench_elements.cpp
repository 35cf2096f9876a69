// The element models: a spline of the largest size a model holds (256 points) fitted and
// checked as a dialog's OK and the engine's load do it, a particle filter curve of 256 points
// fitted, checked and sampled into its chart as the data sheet redraws it on every change (well
// under a frame of 16 ms), and single flow evaluations as the engine's Newton iteration makes
// them.

#include <benchmark/benchmark.h>

#include <cmath>

#include "chart/Chart.h"
#include "elements/models/flow/FanFlow.h"
#include "elements/models/flow/PowerLawFlow.h"
#include "elements/models/flow/SplineFlow.h"
#include "elements/sheets/FilterCharts.h"
#include "foundation/Heap.h"
#include "physics/Linear.h"
#include "ui/ScriptedUi.h"
#include "units/Units.h"

namespace {

// A rising, curved flow characteristic: y = x + x^3 / 100 on 0..10.
mz::SplineTable risingPoints(std::size_t n) {
  mz::SplineTable table;
  for (std::size_t i = 0; i < n; ++i) {
    const double x = 10.0 * double(i) / double(n - 1);
    table.push_back({x, x + x * x * x / 100.0});
  }
  return table;
}

void BM_SplineFitAndCheck(benchmark::State& state) {
  const mz::SplineTable points = risingPoints(static_cast<std::size_t>(state.range(0)));
  mz::ScriptedUi ui;
  mz::ErrorReporter reporter(ui);
  for (auto _ : state) {
    mz::SplineTable table = points;
    const bool fitted = mz::fitCubicSpline(reporter, table);
    const mz::SplineFindings findings =
        mz::checkSpline(reporter, "bench", table, mz::SplineCheck::Flow);
    benchmark::DoNotOptimize(fitted);
    benchmark::DoNotOptimize(findings.any());
  }
}
BENCHMARK(BM_SplineFitAndCheck)->Arg(256)->Unit(benchmark::kMicrosecond);

// A particle filter's efficiency rising smoothly over sizes from 1 nm to 100 µm.
mz::ParticleFilterData particlePoints(std::size_t n) {
  mz::ParticleFilterData data;
  for (std::size_t i = 0; i < n; ++i) {
    const double decade = -9.0 + 5.0 * double(i) / double(n - 1);
    const float efficiency = static_cast<float>(0.5 + 0.45 * std::tanh(decade + 6.5));
    data.points.push_back({static_cast<float>(std::pow(10.0, decade)), efficiency});
  }
  return data;
}

void BM_ParticleChart(benchmark::State& state) {
  const mz::ParticleFilterData data = particlePoints(static_cast<std::size_t>(state.range(0)));
  mz::ScriptedUi ui;
  mz::ErrorReporter reporter(ui);
  mz::UnitConverter units(reporter);
  std::size_t samples = 0;
  for (auto _ : state) {
    const auto chart = mz::particleChart(units, data);
    samples = 0;
    for (const mz::chart::Series& s : chart->plots[0].series) samples += s.x.size();
    benchmark::DoNotOptimize(samples);
  }
  // The points and the curve's samples (runs of flagged segments share their end samples).
  state.counters["series points"] = static_cast<double>(samples);
}
BENCHMARK(BM_ParticleChart)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_InverseSplineFlow(benchmark::State& state) {
  mz::ScriptedUi ui;
  mz::ErrorReporter reporter(ui);
  mz::SplineModel model{mz::SplineKind::PressureOfFlow, risingPoints(256)};
  mz::fitCubicSpline(reporter, model.table);
  double dP = 0.0;
  for (auto _ : state) {
    dP = dP > 19.0 ? 0.37 : dP + 0.731;
    benchmark::DoNotOptimize(mz::splineFlow(model, dP, 1.2041));
  }
}
BENCHMARK(BM_InverseSplineFlow);

void BM_PowerLawFlow(benchmark::State& state) {
  const mz::PowerLawCoefficients orifice{0.0084852814, 0.5, 2.70811e-5, mz::FlowForm::DensityRoot};
  double dP = -50.0;
  for (auto _ : state) {
    dP = dP > 50.0 ? -50.0 : dP + 0.731;
    benchmark::DoNotOptimize(mz::powerLawFlow(orifice, dP, 1.2041));
  }
}
BENCHMARK(BM_PowerLawFlow);

void BM_FanFlow(benchmark::State& state) {
  mz::FanData data;
  data.c = {170.0f, -100.0f, -50.0f, -20.0f};
  data.freeFlow = 1.0f;
  data.C = 0.0084852814f;
  data.laminar = 7.2e-6f;
  const mz::FanCurve fan = *mz::makeFanCurve(data);
  double dP = -160.0;
  for (auto _ : state) {
    dP = dP > 0.0 ? -160.0 : dP + 0.731;
    benchmark::DoNotOptimize(mz::fanFlow(fan, dP, 1.2041));
  }
}
BENCHMARK(BM_FanFlow);

}  // namespace

#include "results/plots/GrphExp.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "results/Resultsw.h"
#include "results/plots/GrphCtm.h"
#include "units/Units.h"

namespace mz {

std::optional<OccupantPlotItem> occupantPlotItem(const Project& project, int number) {
  if (!project.exposures.at(number)) return std::nullopt;
  return OccupantPlotItem{number, cformat("%4d", number)};
}

namespace {

Whereabouts placeOf(const Project& project, Ref<Zone> zone) {
  const std::int32_t n = project.zoneNumber(zone);
  if (n == -1) return {Whereabouts::Kind::Ambient, 0};
  if (n > 0) return {Whereabouts::Kind::Zone, n};
  return {};
}

}  // namespace

Whereabouts whereaboutsAt(const Project& project, const OccupancySchedule* schedule,
                          std::int32_t t) {
  if (!schedule || schedule->points.empty()) return {};
  const OccupancyPoint* at = &schedule->points.front();
  for (const OccupancyPoint& p : schedule->points)
    if (p.time <= t) at = &p;
  return placeOf(project, at->zone);
}

std::vector<Stay> staysDuring(const Project& project, const OccupancySchedule* schedule,
                              std::int32_t t0, std::int32_t t1) {
  std::vector<std::int32_t> cuts{t0};
  if (schedule)
    for (const OccupancyPoint& p : schedule->points)
      if (p.time > t0 && p.time < t1) cuts.push_back(p.time);
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  cuts.push_back(t1);
  std::vector<Stay> out;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const Whereabouts where = whereaboutsAt(project, schedule, cuts[i]);
    const double from = cuts[i] - t0, to = cuts[i + 1] - t0;
    // Neighbouring stretches in one place are one stretch.
    if (!out.empty() && out.back().where == where)
      out.back().to = to;
    else
      out.push_back({from, to, where});
  }
  return out;
}

std::optional<double> stepExposure(std::span<const Stay> stays, double dt,
                                   const StepConcentrations& at) {
  double sum = 0, inside = 0;
  for (const Stay& s : stays) {
    if (s.where.kind == Whereabouts::Kind::Outside || !(s.to > s.from)) continue;
    const std::optional<std::pair<double, double>> c = at(s.where);
    if (!c) return std::nullopt;
    const auto [C0, C1] = *c;
    auto value = [&](double u) { return ((dt - u) * C0 + u * C1) / dt; };
    sum += 0.5 * (value(s.from) + value(s.to)) * (s.to - s.from);
    inside += s.to - s.from;
  }
  return inside > 0 ? sum / inside : 0.0;
}

std::optional<PlotData> gatherExposurePlot(ErrorReporter& reporter, const Project& project,
                                           Resultsw& reader, const ExposurePlotRequest& q) {
  auto refuse = [&](const char* text) -> std::optional<PlotData> {
    reporter.showMessage(2, {text});
    return std::nullopt;
  };
  const Species* species = plottedContaminant(reporter, project, reader, q.contaminant);
  if (!species) return std::nullopt;
  if (q.occupants.empty()) return refuse(kNothingChosen);
  const std::optional<PlotDays> days = plotDays(reporter, reader, q.fromDay, q.toDay);
  if (!days) return std::nullopt;
  if (!plotFits(reporter, *days, q.occupants.size(), q.mostValues)) return std::nullopt;

  PlotData data;
  try {
    data.header = plotHeader(project, q.fromDay, q.toDay, q.comment);
    data.xTitle = "Time of Day [hour]";
    data.yUnit = concentrationUnitLabel(*species, q.unit);
    data.yTitle = species->name;
    data.yTitle.append(" concentration [").append(data.yUnit).append("]");
    data.x.reserve(days->points);
    for (const OccupantPlotItem& o : q.occupants) {
      data.columns.push_back({o.label, false, {}});
      data.columns.back().y.reserve(days->points);
    }
  } catch (const std::bad_alloc&) {
    return refuse(kNotEnoughMemory);
  }

  const std::size_t k = std::size_t(q.contaminant);
  const SimRecordNumbers& records = reader.records();
  // Each occupant's schedule of the current day.
  std::vector<const OccupancySchedule*> schedules(q.occupants.size());
  SimTimeRecord time;
  SimConcRecord conc;
  // A place's concentration at index i of the current day.
  auto concentration = [&](const Whereabouts& w, int i) -> std::optional<double> {
    if (w.kind == Whereabouts::Kind::Ambient) {
      if (!reader.readTime(i, time) || time.ambientC.size() <= k) return std::nullopt;
      return time.ambientC[k];
    }
    const std::int32_t record = SimRecordNumbers::at(records.zoneNode, w.zone);
    if (record <= 0 || !reader.readConc(record, i, conc)) return std::nullopt;
    return conc.c[k];
  };
  // The time of day of index i: a day's end is 86400, not the next day's 0.
  auto timeOf = [&](int i) {
    const std::int32_t t = reader.times()[std::size_t(i)];
    return t == 0 && i > 0 ? kSecondsPerDay : t;
  };
  walkPlot(reporter, reader, *days, data, [&](int, int i, std::span<double> row) {
    if (i == 0) {
      if (!reader.readTime(0, time)) return false;
      if (time.dayType < 1 || time.dayType > int(kDayTypes)) {
        reporter.showMessage(2, {kInvalidDayType, std::to_string(time.dayType)});
        return false;
      }
      for (std::size_t o = 0; o < q.occupants.size(); ++o) {
        const Exposure* e = project.exposures.at(q.occupants[o].number);
        schedules[o] =
            e ? project.occupancySchedules.find(e->occupancy[std::size_t(time.dayType - 1)])
              : nullptr;
      }
    }
    for (std::size_t o = 0; o < q.occupants.size(); ++o) {
      std::optional<double> value;
      if (i == 0) {
        // Where the occupant is when the day's output begins (06:00 on a first day that starts
        // then, not the schedule's first point).
        const Whereabouts w = whereaboutsAt(project, schedules[o], timeOf(0));
        value = w.kind == Whereabouts::Kind::Outside ? 0.0 : concentration(w, 0);
      } else {
        const std::int32_t t0 = timeOf(i - 1), t1 = timeOf(i);
        const std::vector<Stay> stays = staysDuring(project, schedules[o], t0, t1);
        value = stepExposure(stays, double(t1 - t0),
                             [&](const Whereabouts& w) -> std::optional<std::pair<double, double>> {
                               const std::optional<double> c0 = concentration(w, i - 1);
                               const std::optional<double> c1 =
                                   c0 ? concentration(w, i) : std::nullopt;
                               if (!c1) return std::nullopt;
                               return std::pair{*c0, *c1};
                             });
      }
      if (!value) return false;
      row[o] = shownConcentration(*species, q.unit, *value);
    }
    return true;
  });
  return data;
}

}  // namespace mz

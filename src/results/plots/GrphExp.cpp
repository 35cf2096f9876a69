/*
 * Gathers, for each chosen occupant, the concentration of one contaminant at the occupant's place,
 * as a plot table with one column per occupant. occupantPlotItem checks that an occupant exists
 * and labels it. stepExposure averages over one output step. gatherExposurePlot checks the
 * request, builds the header and columns, then lets walkPlot visit each output index. The
 * callback, the schedules vector and the time and concentration records keep their state between
 * calls. Index 0 of each day must come first: it reads the day type and picks the schedules that
 * the day's later indexes use.
 */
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
  // A number with no exposure entry in the project gives nothing, so only existing occupants can
  // be chosen.
  if (!project.exposures.at(number)) return std::nullopt;
  // The label is the number right-aligned in four characters, e.g. 7 gives "   7".
  return OccupantPlotItem{number, cformat("%4d", number)};
}

std::optional<double> stepExposure(std::span<const OccupantStay> stays, double dt,
                                   const StepConcentrations& at) {
  double sum = 0, inside = 0;
  for (const OccupantStay& s : stays) {
    // Stretches spent outside, and stretches whose end is not after their start, add neither
    // concentration nor time.
    if (s.place.kind == OccupantPlace::Kind::Outside || !(s.to > s.from)) continue;
    const std::optional<std::pair<double, double>> c = at(s.place);
    // One unreadable concentration makes the whole step unreadable, not just that stretch.
    if (!c) return std::nullopt;
    const auto [C0, C1] = *c;
    // The concentration is taken as linear over the step, with u measured from the step's start:
    // value(0) is C0 and value(dt) is C1.
    auto value = [&](double u) { return ((dt - u) * C0 + u * C1) / dt; };
    // The trapezoid of a linear function is its exact integral. For example, dt=600, C0=0, C1=6
    // and a stay from 0 to 300 give 0.5*(0+3)*300 = 450.
    sum += 0.5 * (value(s.from) + value(s.to)) * (s.to - s.from);
    inside += s.to - s.from;
  }
  // Continuing the example, 450/300 gives a mean of 1.5. A step spent wholly outside has inside 0
  // and gives 0.
  return inside > 0 ? sum / inside : 0.0;
}

std::optional<PlotData> gatherExposurePlot(ErrorReporter& reporter, const Project& project,
                                           Resultsw& reader, const ExposurePlotRequest& q) {
  // Reports the text as a level-2 message and gives nothing.
  auto refuse = [&](const char* text) -> std::optional<PlotData> {
    reporter.showMessage(2, {text});
    return std::nullopt;
  };
  // plottedContaminant reports its own refusal, so no further message is shown here.
  const Species* species = plottedContaminant(reporter, project, reader, q.contaminant);
  if (!species) return std::nullopt;
  if (q.occupants.empty()) return refuse(kNothingChosen);
  const std::optional<PlotDays> days = plotDays(reporter, reader, q.fromDay, q.toDay);
  if (!days) return std::nullopt;
  // One column per occupant is checked against the days' points and the value limit.
  if (!plotFits(reporter, *days, q.occupants.size(), q.mostValues)) return std::nullopt;

  PlotData data;
  // Running out of memory while building the header and columns becomes a reported refusal instead
  // of an exception.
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

  // k is the contaminant's index into both the ambient and the zone concentration arrays.
  const std::size_t k = std::size_t(q.contaminant);
  const SimRecordNumbers& records = reader.records();
  // Each occupant's schedule of the current day.
  std::vector<const OccupancySchedule*> schedules(q.occupants.size());
  // time and conc are reused by every read, and are overwritten by the day-type read and the
  // concentration reads.
  SimTimeRecord time;
  SimConcRecord conc;
  // A place's concentration at index i of the current day.
  auto concentration = [&](const OccupantPlace& w, int i) -> std::optional<double> {
    if (w.kind == OccupantPlace::Kind::Ambient) {
      // The ambient value comes from the time record. An index past its array counts as
      // unreadable.
      if (!reader.readTime(i, time) || time.ambientC.size() <= k) return std::nullopt;
      return time.ambientC[k];
    }
    const std::int32_t record = SimRecordNumbers::at(records.zoneNode, w.zone);
    // A zero or negative record number means the zone has no saved concentrations.
    if (record <= 0 || !reader.readConc(record, i, conc)) return std::nullopt;
    return conc.c[k];
  };
  // The time of day of index i: a day's end is 86400, not the next day's 0.
  auto timeOf = [&](int i) {
    const std::int32_t t = reader.times()[std::size_t(i)];
    // A 0 after the first index ends the day, so a step from 85800 to that point is 86400-85800 =
    // 600 seconds long, not negative.
    return t == 0 && i > 0 ? kSecondsPerDay : t;
  };
  // The callback fills one row per index i of a day, with one slot per column. Returning false
  // ends the gathering.
  walkPlot(reporter, reader, *days, data, [&](int, int i, std::span<double> row) {
    if (i == 0) {
      if (!reader.readTime(0, time)) return false;
      // Day types run from 1 to kDayTypes. Any other value is reported with its number.
      if (time.dayType < 1 || time.dayType > int(kDayTypes)) {
        reporter.showMessage(2, {kInvalidDayType, std::to_string(time.dayType)});
        return false;
      }
      for (std::size_t o = 0; o < q.occupants.size(); ++o) {
        // The occupancy array is indexed from 0, so day type 3 uses occupancy[2]. A missing
        // exposure leaves a null schedule.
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
        const OccupantPlace w = placeAt(project, schedules[o], timeOf(0));
        // At the first point the value is a single reading, not an average. Being outside gives 0
        // without reading anything.
        value = w.kind == OccupantPlace::Kind::Outside ? 0.0 : concentration(w, 0);
      } else {
        const std::int32_t t0 = timeOf(i - 1), t1 = timeOf(i);
        // These are the stretches between the previous output time and this one, averaged by
        // stepExposure.
        const std::vector<OccupantStay> stays = staysDuring(project, schedules[o], t0, t1);
        value =
            stepExposure(stays, double(t1 - t0),
                         [&](const OccupantPlace& w) -> std::optional<std::pair<double, double>> {
                           const std::optional<double> c0 = concentration(w, i - 1);
                           // The end value is read only when the start value could be read.
                           const std::optional<double> c1 = c0 ? concentration(w, i) : std::nullopt;
                           if (!c1) return std::nullopt;
                           return std::pair{*c0, *c1};
                         });
      }
      if (!value) return false;
      // The stored value is converted to the chosen display unit.
      row[o] = shownConcentration(*species, q.unit, *value);
    }
    return true;
  });
  return data;
}

}  // namespace mz

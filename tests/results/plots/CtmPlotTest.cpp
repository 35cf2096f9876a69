// The contaminant and exposure plots on a project of three zones with results from the test
// writer whose concentrations change linearly through each day: values in the chosen units
// against closed forms, humidity ratio and %RH (the saturation pressure from an independent
// formula), labels and headers, exposures that move between zones, leave the building, change
// place four times in one step, follow the day type or start at a late first output time, and
// the refusals and notes: missing records, an invalid day type, a file cut short.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "CtmFixture.h"
#include "elements/models/SpeciesUnits.h"
#include "results/plots/GrphCtm.h"
#include "results/plots/GrphExp.h"
#include "units/Units.h"

namespace mz {
namespace {

using test::concOf;
using test::hm;
using test::ZoneResults;

// Finds a unit's position in the species' concentration unit list by its label, so cases can name
// units rather than indexes. An unknown label records a failure and falls back to 0, so the test
// keeps running.
int unitIndexOf(const Species& s, std::string_view label) {
  const auto labels = unitLabels(concentrationFamily(unitProperties(s)));
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (labels[i] == label) return int(i);
  ADD_FAILURE() << "no unit " << label;
  return 0;
}

// Saturation pressure over water (Pa) by Buck's formula, within 0.05 % from 0 to 50 °C.
double buckPws(double T) {
  // c is in °C. At 20 °C the result is about 2338 Pa.
  const double c = T - 273.15;
  return 611.21 * std::exp((18.678 - c / 234.5) * (c / (257.14 + c)));
}

void expectRelNear(double actual, double expected, double rel) {
  // The tiny absolute margin lets an expected 0, such as an occupant out of the building, match
  // exactly.
  EXPECT_NEAR(actual, expected, rel * std::fabs(expected) + 1e-12);
}

TEST(ContaminantPlot, ConcentrationsLabelsAndHeaderInTheChosenUnits) {
  // Days 1 and 2: 24 hourly points on day 1, and 25 on day 2 up to its 24:00.
  ZoneResults r(1, 2);
  const Species& co2 = *contaminantSpecies(r.b.project, 0);
  // Hall and shop on level G come before the attic upstairs.
  EXPECT_EQ(zonesByLevel(r.b.project), (std::vector<int>{1, 3, 2}));
  struct Case {
    const char* unit;
    double factor;  // kg/kg to the unit
  } cases[] = {{"kg/kg", 1}, {"g/kg", 1000}, {"mg/m³", 1e6 * 1.2041}};
  // Each unit is checked against the kg/kg closed form times its factor.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    ContaminantPlotRequest q;
    // Columns follow the request's order, shop then attic, not the level order.
    q.zones = {r.zone(3), r.zone(2)};
    q.unit = unitIndexOf(co2, c.unit);
    q.fromDay = 1;
    q.toDay = 2;
    q.comment = "CO2";
    const auto data = gatherContaminantPlot(r.d.reporter, r.b.project, r.reader, q);
    ASSERT_TRUE(data);
    // The header lines are the project's file name, the day range and then the comment.
    EXPECT_EQ(data->header, (std::vector<std::string>{"MULZON Project: zones.prj",
                                                      "Date: Jan01 - Jan02", "CO2"}));
    EXPECT_EQ(data->columns[0].label, "   3:     G\\ shop");
    EXPECT_EQ(data->columns[1].label, "   2: Upper\\attic");
    EXPECT_EQ(data->yTitle, std::string("CO2 concentration [") + c.unit + "]");
    EXPECT_EQ(data->xTitle, "Time of Day");
    ASSERT_EQ(data->x.size(), 49u);
    // Points on day 2 carry x from 86400 on. For j = 30, x is 108000 and t is 21600, which is
    // 06:00 on day 2.
    for (std::size_t j = 0; j < 49; ++j) {
      const int day = j < 24 ? 1 : 2;
      const double t = data->x[j] - (day == 2 ? 86400 : 0);
      // The file holds floats, so values match only to a relative 1e-5.
      expectRelNear(data->columns[0].y[j], c.factor * concOf(3, 0, day, t), 1e-5);
      expectRelNear(data->columns[1].y[j], c.factor * concOf(2, 0, day, t), 1e-5);
    }
  }
  EXPECT_TRUE(r.d.messages().empty());
}

TEST(ContaminantPlot, MoistureAsMassFractionHumidityRatioAndRelativeHumidity) {
  ZoneResults r(1, 1);
  // Plots zones 1 and 3 in the default unit and days; only the contaminant and the moisture choice
  // vary.
  auto plot = [&](int k, Moisture m) {
    ContaminantPlotRequest q;
    q.zones = {r.zone(1), r.zone(3)};
    q.contaminant = k;
    q.moisture = m;
    return gatherContaminantPlot(r.d.reporter, r.b.project, r.reader, q);
  };
  const auto fraction = plot(1, Moisture::MassFraction);
  const auto ratio = plot(1, Moisture::HumidityRatio);
  const auto rh = plot(1, Moisture::RelativeHumidity);
  ASSERT_TRUE(fraction && ratio && rh);
  EXPECT_EQ(fraction->yTitle, "H2O concentration [kg/kg]");
  EXPECT_EQ(ratio->yTitle, "Humidity Ratio [kg/kg]");
  EXPECT_EQ(rh->yTitle, "% Relative Humidity");
  // One day gives 25 points, 00:00 to 24:00.
  for (std::size_t j = 0; j < 25; ++j)
    for (std::size_t z = 0; z < 2; ++z) {
      const int n = z == 0 ? 1 : 3;
      const double t = rh->x[j];
      // The humidity ratio comes from the mass fraction. Zone 1 at 00:00 has w = 0.009, so W =
      // 0.009 / 0.991 ≈ 0.00908.
      const double w = concOf(n, 1, 1, t), W = w / (1 - w);
      // The total pressure is the node's written pressure plus the day's barometric pressure: 10 +
      // 101425 Pa for zone 1 on day 1.
      const double P = test::pressureOf(n) + test::barometricOf(1);
      // The vapour pressure follows from the humidity ratio and the total pressure. For zone 1 at
      // 00:00 it is about 1453 Pa, against about 2487 Pa saturation at 21 °C, giving about 58 %
      // RH.
      const double Pw = W * P / (W + 0.62472);
      expectRelNear(fraction->columns[z].y[j], w, 1e-6);
      expectRelNear(ratio->columns[z].y[j], W, 1e-5);
      // %RH gets a looser relative 1e-3 because the plotted saturation pressure comes from a
      // formula independent of this one.
      expectRelNear(rh->columns[z].y[j], 100 * Pw / buckPws(test::temperatureOf(n, t)), 1e-3);
    }
  // Moisture units mean nothing for another species: CO2 stays a mass fraction.
  const auto co2 = plot(0, Moisture::RelativeHumidity);
  ASSERT_TRUE(co2);
  EXPECT_EQ(co2->yTitle, "CO2 concentration [kg/kg]");
}

TEST(ContaminantPlot, ValuesThatCannotBeComputedAreGaps) {
  // Each case gives a mass fraction, temperature and pressure, and says whether the humidity ratio
  // and %RH can be computed. A w of 1 or more, or NaN, allows neither; a zero temperature or a
  // negative pressure allows only the ratio.
  struct Case {
    double w, T, P;
    bool ratio, rh;
  } cases[] = {
      {0.01, 293.15, 101325, true, true},  {1.0, 293.15, 101325, false, false},
      {1.5, 293.15, 101325, false, false}, {0.01, 0, 101325, true, false},
      {0.01, 293.15, -5, true, false},     {NAN, 293.15, 101325, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    EXPECT_EQ(humidityRatioOf(c.w).has_value(), c.ratio);
    const auto rh = relativeHumidityOf(c.w, c.T, c.P);
    EXPECT_EQ(rh.has_value(), c.rh);
    if (rh) {
      // Any value that is returned is finite.
      EXPECT_TRUE(std::isfinite(*rh));
    }
  }
  // A NaN point writes an empty CSV cell after its time, while 1.5 is written as it is.
  PlotData data;
  data.header = {"h", "d", ""};
  data.yUnit = "%";
  data.x = {0, 60};
  data.columns = {{"z", false, {1.5, NAN}}};
  EXPECT_NE(plotCsv(data).find("\n0,1.5\n60,\n"), std::string::npos) << plotCsv(data);
  // The chart's y range stays finite despite the NaN.
  const chart::ChartLayout L = chart::layOut(plotChart(data));
  EXPECT_TRUE(std::isfinite(L.plots[0].y.range.min) && std::isfinite(L.plots[0].y.range.max));
}

TEST(ContaminantPlot, MissingRecordsAndChoicesAreRefusedWithANotice) {
  // Each case changes the header before the results open. Its request must be refused with exactly
  // that one notice.
  struct Case {
    const char* what;
    std::function<void(SimHeader&)> set;
    Moisture moisture;
    bool zones;
    const char* notice;
  } cases[] = {
      {"no concentrations saved", [](SimHeader& h) { h.concflag = 0; }, Moisture::MassFraction,
       true, kNoConcentrationRecords},
      {"%RH without node records", [](SimHeader& h) { h.nodeflag = 0; }, Moisture::RelativeHumidity,
       true, kNoNodeRecordsForRh},
      {"no zone chosen", {}, Moisture::MassFraction, false, kNothingChosen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh results for each case: one day of hourly steps, with the case's header change applied.
    ZoneResults r(1, 1, 0, 3600, kSecondsPerDay, 0, c.set);
    ContaminantPlotRequest q;
    // The third case leaves the zone list empty.
    if (c.zones) q.zones = {{1, 1, "z"}};
    q.contaminant = 1;
    q.moisture = c.moisture;
    EXPECT_FALSE(gatherContaminantPlot(r.d.reporter, r.b.project, r.reader, q));
    EXPECT_EQ(r.d.messages(), std::vector<std::string>{c.notice});
  }
}

TEST(ContaminantPlot, OverTheYearsEndInTheOrderSimulated) {
  // Simulated from day 365 to day 1.
  ZoneResults r(365, 1);
  ContaminantPlotRequest q;
  q.zones = {r.zone(1)};
  q.fromDay = 365;
  q.toDay = 1;
  const auto data = gatherContaminantPlot(r.d.reporter, r.b.project, r.reader, q);
  ASSERT_TRUE(data);
  ASSERT_EQ(data->x.size(), 49u);
  EXPECT_EQ(data->header[1], "Date: Dec31 - Jan01");
  // Point 23 is 23:00 on Dec31 and point 24 is 00:00 on Jan01. The day term 1e-5·day tells the two
  // days apart.
  expectRelNear(data->columns[0].y[23], concOf(1, 0, 365, hm(23)), 1e-5);
  expectRelNear(data->columns[0].y[24], concOf(1, 0, 1, 0), 1e-5);
  q.fromDay = 1;
  q.toDay = 365;
  // Day 1 to day 365 runs against the simulated order, so the request is refused.
  EXPECT_FALSE(gatherContaminantPlot(r.d.reporter, r.b.project, r.reader, q));
  EXPECT_EQ(r.d.messages(), std::vector<std::string>{kDaysReversed});
}

TEST(ContaminantPlot, AFileCutShortWhileOpenPlotsWhatWasRead) {
  ZoneResults r(1, 2);
  const SimLayout L = r.reader.layout();
  // Day 2's blocks end after its index 5: its time list cannot be read, so day 1 is plotted.
  std::filesystem::resize_file(r.file,
                               std::uintmax_t(L.base() + L.dayOffset(1) + L.blockSize() * 6));
  ContaminantPlotRequest q;
  q.zones = {r.zone(1)};
  q.fromDay = 1;
  q.toDay = 2;
  const auto data = gatherContaminantPlot(r.d.reporter, r.b.project, r.reader, q);
  ASSERT_TRUE(data);
  // Only day 1's 24 points remain, each with its value. The note counts 24 of the 49 expected, and
  // the CSV carries the same note.
  EXPECT_EQ(data->x.size(), 24u);
  EXPECT_EQ(data->columns[0].y.size(), data->x.size());
  expectRelNear(data->columns[0].y.back(), concOf(1, 0, 1, hm(23)), 1e-5);
  EXPECT_NE(data->note.find("24 of 49"), std::string::npos) << data->note;
  EXPECT_NE(plotCsv(*data).find(data->note), std::string::npos);
}

// The clerk's day-type-1 schedule: out, zone 1 from 05:00, zone 2 from 08:30, then zone 1,
// ambient, zone 2, out and zone 1 every ten minutes from 12:10, zone 2 from 13:00, out from 17:30.
TEST(ExposurePlot, AnOccupantFollowsTheScheduleThroughZonesAmbientAndOut) {
  // Two days: day 1 has type 1 (the clerk's office schedule), and day 2 has type 2 (home).
  ZoneResults r(1, 2);
  ExposurePlotRequest q;
  q.occupants = {r.occupant(1), r.occupant(2)};
  // The unit is g/kg, so the closed form C scales kg/kg by 1000.
  q.unit = unitIndexOf(*contaminantSpecies(r.b.project, 0), "g/kg");
  q.fromDay = 1;
  q.toDay = 2;
  const auto data = gatherExposurePlot(r.d.reporter, r.b.project, r.reader, q);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->columns[0].label, "   1");
  EXPECT_EQ(data->yTitle, "CO2 concentration [g/kg]");
  EXPECT_EQ(data->xTitle, "Time of Day [hour]");
  ASSERT_EQ(data->x.size(), 49u);
  // With concentrations linear over a step, a stretch's mean is the value at its middle.
  auto C = [](int zone, int day, double t) { return 1000 * concOf(zone, 0, day, t); };
  // Point i is hour i. Except at a day's first point, the value is the mean over the preceding
  // step of the time spent in a zone or in the ambient; time out of the building counts for
  // nothing and shortens the time averaged. So at 13:00, six ten-minute stretches with one of them
  // out give the sum of five stretch midpoints divided by 5, and a step spent wholly out gives 0.
  struct Case {
    const char* what;
    std::size_t point;
    double clerk;
  } cases[] = {
      {"midnight, out of the building", 0, 0},
      {"out until the step's end at 05:00", 5, 0},
      {"in zone 1 from 05:00", 6, C(1, 1, hm(5, 30))},
      {"zone 1, then zone 2 from 08:30", 9, (C(1, 1, hm(8, 15)) + C(2, 1, hm(8, 45))) / 2},
      {"five stretches in one step, ten minutes of it out", 13,
       (C(2, 1, hm(12, 5)) + C(1, 1, hm(12, 15)) + C(0, 1, hm(12, 25)) + C(2, 1, hm(12, 35)) +
        C(1, 1, hm(12, 55))) /
           5},
      {"leaves the building halfway through the step", 18, C(2, 1, hm(17, 15))},
      {"out for the whole step", 19, 0},
      {"day 2 is of type 2: at home in zone 3", 24, C(3, 2, 0)},
      {"at home through day 2", 24 + 10, C(3, 2, hm(9, 30))},
      {"day 2's end", 48, C(3, 2, hm(23, 30))},
  };
  // Each point is checked to a relative 1e-5; the clerk's expected zeros match through the
  // absolute margin.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectRelNear(data->columns[0].y[c.point], c.clerk, 1e-5);
  }
  // The keeper stays at home; at a point the value is the concentration then.
  expectRelNear(data->columns[1].y[0], C(3, 1, 0), 1e-5);
  expectRelNear(data->columns[1].y[7], C(3, 1, hm(6, 30)), 1e-5);
  // A valid run leaves no notices.
  EXPECT_TRUE(r.d.messages().empty());
}

TEST(ExposurePlot, AFirstDayStartingAt0600StartsWhereTheOccupantIsThen) {
  // The first day starts at 06:00, giving 18 points from 06:00 to 23:00, followed by day 2's 25.
  ZoneResults r(1, 2, hm(6));
  ExposurePlotRequest q;
  q.occupants = {r.occupant(1)};
  q.fromDay = 1;
  q.toDay = 2;
  const auto data = gatherExposurePlot(r.d.reporter, r.b.project, r.reader, q);
  ASSERT_TRUE(data);
  ASSERT_EQ(data->x.size(), 18u + 25u);
  EXPECT_EQ(data->x.front(), hm(6));
  // In zone 1 since 05:00, not out as at the schedule's first point.
  expectRelNear(data->columns[0].y[0], concOf(1, 0, 1, hm(6)), 1e-5);
  expectRelNear(data->columns[0].y[1], concOf(1, 0, 1, hm(6, 30)), 1e-5);
}

TEST(ExposurePlot, AnInvalidDayTypeEndsTheGatheringWithItsNotice) {
  // badDay 2 gives day 2 the invalid type 13.
  ZoneResults r(1, 2, 0, 3600, kSecondsPerDay, 2);
  ExposurePlotRequest q;
  q.occupants = {r.occupant(1)};
  q.fromDay = 1;
  q.toDay = 2;
  const auto data = gatherExposurePlot(r.d.reporter, r.b.project, r.reader, q);
  ASSERT_TRUE(data);
  // Gathering stops at day 2. Day 1's 24 points are kept with a note, and the invalid type's
  // notice comes first.
  EXPECT_EQ(data->x.size(), 24u);
  ASSERT_GE(r.d.messages().size(), 2u);
  EXPECT_EQ(r.d.messages()[0], "invalid day type: 13");
  EXPECT_NE(data->note.find("24 of 49"), std::string::npos);
  // The reader stays on day 1, the last step that was shown.
  EXPECT_EQ(r.reader.day(), 1) << "the shown step stays";
}

TEST(ExposurePlot, StretchesOfAStepCutAtEverySchedulePoint) {
  test::ZoneBuilding b;
  const OccupancySchedule* office = b.project.occupancySchedules.find(b.office);
  using K = OccupantPlace::Kind;
  // From 12:00 to 13:00 the office schedule cuts the step at 12:10, 12:20, 12:30, 12:40 and 12:50.
  // That gives six stays of 600 s each, timed from the step's start.
  const std::vector<OccupantStay> stays = staysDuring(b.project, office, hm(12), hm(13));
  // Schedule zone -1 is the ambient and zone 0 is outside the building.
  const std::vector<OccupantPlace> places = {{K::Zone, 2}, {K::Zone, 1},    {K::Ambient, 0},
                                             {K::Zone, 2}, {K::Outside, 0}, {K::Zone, 1}};
  ASSERT_EQ(stays.size(), places.size());
  for (std::size_t i = 0; i < stays.size(); ++i) {
    EXPECT_EQ(stays[i].place, places[i]);
    EXPECT_EQ(stays[i].from, 600.0 * double(i));
    EXPECT_EQ(stays[i].to, 600.0 * double(i + 1));
  }
  // A step wholly outside, and no schedule at all, give 0 without reading anything.
  auto never = [](const OccupantPlace&) -> std::optional<std::pair<double, double>> {
    ADD_FAILURE() << "read";
    return std::nullopt;
  };
  // The step from 18:00 to 19:00 is spent wholly out, since the occupant left at 17:30.
  EXPECT_EQ(stepExposure(staysDuring(b.project, office, hm(18), hm(19)), 3600, never), 0.0);
  // A null schedule gives no stays, so the exposure is 0.
  EXPECT_EQ(stepExposure(staysDuring(b.project, nullptr, 0, 3600), 3600, never), 0.0);
}

}  // namespace
}  // namespace mz

// Occupants follow the occupancy schedule of the day's type, and what they breathe over a step
// is the exact integral of the linearly changing concentrations of the places they pass.

#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "engine/Occupants.h"

namespace mz {
namespace {

constexpr std::int32_t kHour = 3600;

// Two rooms; an occupant who is out until 8:00, in room 1 until noon, outdoors for lunch, in
// room 2 from 13:00 to 17:00 and then out, on day type 1; on day type 2 in room 2 all day. The
// inhalation rate peaks at 1e-4 kg/s; its schedule halves it from noon on.
struct Office {
  test::Building building;
  Project& project = building.project();
  int occupant = 0;

  Office() {
    building.zone(293.15f);
    building.zone(293.15f);
    OccupancySchedule weekday;
    weekday.name = "weekday";
    auto point = [&](std::int32_t t, int zone) {
      OccupancyPoint p;
      p.time = t;
      p.zone = zone == 0 ? Ref<Zone>{} : building.zoneRef(zone);
      weekday.points.push_back(p);
    };
    point(0, 0);
    point(8 * kHour, 1);
    point(12 * kHour, -1);
    point(13 * kHour, 2);
    point(17 * kHour, 0);
    point(24 * kHour, 0);
    OccupancySchedule holiday;
    holiday.name = "holiday";
    OccupancyPoint p;
    p.zone = building.zoneRef(2);
    holiday.points = {p};
    p.time = 24 * kHour;
    holiday.points.push_back(p);
    Exposure e;
    e.peakInhalation = 1e-4f;
    e.occupancy.fill(
        ElementList<OccupancySchedule>::ref(&project.occupancySchedules.addElement(weekday)));
    e.occupancy[1] =
        ElementList<OccupancySchedule>::ref(&project.occupancySchedules.addElement(holiday));
    DaySchedule day;
    day.name = "half after noon";
    day.times = {0, 12 * kHour, 12 * kHour, 24 * kHour};
    day.values = {1.0f, 1.0f, 0.5f, 0.5f};
    WeekSchedule week;
    week.name = "inhalation";
    week.days.fill(ElementList<DaySchedule>::ref(&project.daySchedules.addElement(day)));
    e.inhalationSchedule = ElementList<WeekSchedule>::ref(&project.weekSchedules.addElement(week));
    occupant = project.addExposure(e);
  }
  const Exposure& exposure() const { return *project.exposures.at(occupant); }
};

TEST(Occupants, PlaceFollowsTheScheduleOfTheDayType) {
  Office o;
  using K = OccupantPlace::Kind;
  struct At {
    int dayType;
    std::int32_t t;
    OccupantPlace place;
  };
  const At cases[] = {
      {1, 0, {K::Outside, 0}},          {1, 8 * kHour - 1, {K::Outside, 0}},
      {1, 8 * kHour, {K::Zone, 1}},     {1, 12 * kHour + 1800, {K::Ambient, 0}},
      {1, 13 * kHour, {K::Zone, 2}},    {1, 20 * kHour, {K::Outside, 0}},
      {1, 24 * kHour, {K::Outside, 0}}, {2, 3 * kHour, {K::Zone, 2}},
      {2, 24 * kHour, {K::Zone, 2}},
  };
  for (const At& c : cases) {
    const OccupantPlace got =
        placeAt(o.project, occupancyOf(o.project, o.exposure(), c.dayType), c.t);
    EXPECT_EQ(got, c.place) << "day type " << c.dayType << " at " << c.t;
  }
  // A day type out of range names no schedule: outside.
  EXPECT_EQ(occupancyOf(o.project, o.exposure(), 13), nullptr);
  EXPECT_EQ(placeAt(o.project, nullptr, 0).code(), -1);
}

TEST(Occupants, BreathedConcentrationAndDoseOverAStep) {
  Office o;
  // Room 1 goes from 2e-3 to 4e-3 kg/kg over the step, room 2 from 1e-3 to 3e-3, and the outdoor
  // air stays at 1e-3.
  const std::vector<float> room1Start{2e-3f}, room1End{4e-3f}, room2Start{1e-3f}, room2End{3e-3f},
      outdoor{1e-3f};
  const ConcentrationsOf concentrations = [&](const OccupantPlace& p) -> PlaceConcentrations {
    if (p.kind == OccupantPlace::Kind::Ambient) return {outdoor, outdoor};
    if (p.zone == 1) return {room1Start, room1End};
    return {room2Start, room2End};
  };
  struct Step {
    const char* what;
    int dayType;
    std::int32_t t0, t1;
    double concentration, dose, inside;
  };
  // 11:30 to 12:30: half an hour in room 1 (the mean of 2e-3 and 3e-3 over the first half,
  // 1800 s x 2.5e-3 = 4.5) and half outdoors (1800 s x 1e-3 = 1.8): 6.3 over 3600 s, inhaled at
  // the rate of 12:30, 5e-5 kg/s.
  // 16:30 to 17:30: half an hour in room 2 (1800 s x 1.5e-3 = 2.7), then out of the building.
  // 9:00 to 10:00 in room 1 throughout: the mean 3e-3, inhaled at 1e-4 kg/s.
  const Step steps[] = {
      {"lunch", 1, 11 * kHour + 1800, 12 * kHour + 1800, 6.3 / 3600, 5e-5 * 6.3, 3600},
      {"going home", 1, 16 * kHour + 1800, 17 * kHour + 1800, 2.7 / 1800, 5e-5 * 2.7, 1800},
      {"a morning hour", 1, 9 * kHour, 10 * kHour, 3e-3, 1e-4 * 3e-3 * 3600, 3600},
      {"the evening out", 1, 20 * kHour, 21 * kHour, 0.0, 0.0, 0},
      {"a holiday hour", 2, 9 * kHour, 10 * kHour, 2e-3, 1e-4 * 2e-3 * 3600, 3600},
      {"midnight of a holiday: room 2 at once", 2, 0, 0, 3e-3, 0.0, 0},
  };
  for (const Step& s : steps) {
    const Breathed b =
        breathedOver(o.project, o.exposure(), s.dayType, s.t0, s.t1, 1, concentrations);
    ASSERT_EQ(b.concentration.size(), 1u) << s.what;
    EXPECT_NEAR(b.concentration[0], s.concentration, 1e-9) << s.what;
    EXPECT_NEAR(b.dose[0], s.dose, 1e-6 * s.dose) << s.what;
    EXPECT_DOUBLE_EQ(b.inside, s.inside) << s.what;
  }
}

TEST(Occupants, InhalationRateFollowsItsScheduleOrThePeak) {
  Office o;
  EXPECT_DOUBLE_EQ(inhalationRate(o.project, o.exposure(), 1, 6 * kHour), double(1e-4f));
  EXPECT_DOUBLE_EQ(inhalationRate(o.project, o.exposure(), 1, 18 * kHour), 0.5 * double(1e-4f));
  Exposure plain = o.exposure();
  plain.inhalationSchedule = {};
  EXPECT_DOUBLE_EQ(inhalationRate(o.project, plain, 1, 18 * kHour), double(1e-4f));
}

}  // namespace
}  // namespace mz

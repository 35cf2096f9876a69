// The occupancy day schedule's location: a location chosen for the selected point is that
// point's at once; for a time not in the list it waits for Insert, and the sheet says so.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/Heap.h"
#include "model/Project.h"
#include "support/TestSupport.h"
#include "timeinputs/schedulesheets/ScheduleSheets.h"
#include "units/Units.h"

namespace mz {
namespace {

namespace os = occupancy_sheet;
using test::Diagnostics;
using ::testing::ElementsAre;

// Builds a project with one level and one zone, kitchen, and a day schedule of three points. The
// points at 00:00:00 and 24:00:00 have empty locations, listed as null, and the one at 12:00:00 is
// the ambient, listed as ambt.
class OccupancySheetTest : public ::testing::Test {
 protected:
  OccupancySheetTest() {
    const Level& level = project.addLevel(nullptr);
    Zone kitchen = project.newZone();
    kitchen.name = "kitchen";
    kitchen.level.id = level.id;
    project.addZone(kitchen);
    schedule.name = "day";
    schedule.points = {
        {0, {}, 0, 0, 0}, {12 * 3600, Ref<Zone>::ambient(), 0, 0, 0}, {86400, {}, 0, 0, 0}};
  }
  // The location list's entry of that name.
  int location(const Sheet& sheet, std::string_view name) {
    // Index of the first choice equal to name; a name that is absent gives the list's size.
    const auto& choices = sheet.field(os::kLocation)->choices;
    return int(std::find(choices.begin(), choices.end(), name) - choices.begin());
  }
  std::vector<std::string> listed(const Sheet& sheet) { return sheet.field(os::kPoints)->choices; }

  Diagnostics d;
  UnitConverter units{d.reporter};
  Project project;
  OccupancySchedule schedule;
};

// Choosing point 0 then kitchen, and point 1 then null, keeps each point selected and leaves no
// hint. After ok, the first point refers to the project's zone 1, and the second, ambient before,
// is empty.
TEST_F(OccupancySheetTest, AChosenLocationIsTheSelectedPointsAtOnce) {
  OccupancyScheduleSheet sheet(d.reporter, units, project, schedule);
  sheet.showAll();
  for (const auto& [point, name] : {std::pair{0, "kitchen"}, std::pair{1, "null"}}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(sheet.choose(os::kPoints, point));
    ASSERT_TRUE(sheet.choose(os::kLocation, location(sheet, name)));
    EXPECT_EQ(sheet.field(os::kPoints)->selected, point);
    EXPECT_EQ(sheet.field(os::kHint)->text, "");
  }
  EXPECT_THAT(listed(sheet),
              ElementsAre("00:00:00     kitchen", "12:00:00     null", "24:00:00     null"));
  ASSERT_TRUE(sheet.ok());
  EXPECT_EQ(schedule.points[0].zone, project.zoneRef(1));
  EXPECT_TRUE(schedule.points[1].zone.empty());
  EXPECT_TRUE(d.messages().empty());
}

// Hours of 8 name 08:00:00, a time with no point, so choosing a location leaves the list unchanged
// and the hint asks for Insert. Insert adds the point in time order at index 1, selects it and
// clears the hint.
TEST_F(OccupancySheetTest, ALocationForATimeNotListedWaitsForInsertAndSaysSo) {
  OccupancyScheduleSheet sheet(d.reporter, units, project, schedule);
  sheet.showAll();
  ASSERT_TRUE(sheet.edit(os::kHours, "8"));
  ASSERT_TRUE(sheet.choose(os::kLocation, location(sheet, "kitchen")));
  EXPECT_THAT(listed(sheet),
              ElementsAre("00:00:00     null", "12:00:00     ambt", "24:00:00     null"));
  EXPECT_EQ(sheet.field(os::kHint)->text,
            "Press ^ Insert ^ to put this location into the list at 08:00:00.");
  ASSERT_TRUE(sheet.press(os::kInsert));
  EXPECT_THAT(listed(sheet), ElementsAre("00:00:00     null", "08:00:00     kitchen",
                                         "12:00:00     ambt", "24:00:00     null"));
  EXPECT_EQ(sheet.field(os::kPoints)->selected, 1);
  EXPECT_EQ(sheet.field(os::kHint)->text, "");
}

}  // namespace
}  // namespace mz

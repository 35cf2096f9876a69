// The full building check's one-dimensional zone step: zone 1 is a 1D zone whose axis runs 4 m
// along X at 1 m above the floor, holding a source, two duct terminals and a path to ambient;
// each case moves one item or changes the axis and expects the step's notices.

#include <gmock/gmock.h>

#include <functional>

#include "CheckFixture.h"

namespace mz::test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Terminals 1 and 2 at the ends of duct segment 1 lie inside zone 1; path 1 opens it to ambient.
constexpr std::string_view kOneDZone = R"(grid 8 16
................
.+---------+....
.|Z1..S1...F1...
.|.........|....
.+---------+....
@ 3 3 162 1
@ 3 4 145 1
@ 3 6 155 1
@ 3 9 162 2
)";

// One parameterised case: a label for PrintTo, a change applied to the project after SetUp, the
// result the full check must return, and every warning it must give, in order.
struct OneDCase {
  const char* name;
  std::function<void(Project&)> change;
  CheckResult result;
  std::vector<std::string> notices;
};

// gtest prints a parameter through PrintTo when it names or reports a case; printing only the
// label keeps the std::function out of the output.
void PrintTo(const OneDCase& c, std::ostream* out) {
  *out << c.name;
}

class OneDZoneCheck : public CheckFixture, public ::testing::WithParamInterface<OneDCase> {
 protected:
  // Builds a zone 1 that passes: the path at X 2, the source box shrunk to a point at X 1, and
  // terminals 1 and 2 at X 1 and 2, all at relHt 1. The cases then move one of these or change the
  // axis.
  void SetUp() override {
    addLevel(kOneDZone);
    Zone& zone = *project.zones.at(1);
    // The "normal zone" case sets axis to -1 and expects no notices even with the path at 5, so
    // this value is what brings zone 1 into the step.
    zone.axis = 1;
    zone.oneD = {0.0f, 0.0f, 1.0f, 4.0f, 0.0f, 1.0f, 0.1f, 0.1f};
    AirflowPath& path = *project.paths.at(1);
    path.X = 2.0f;
    path.relHt = 1.0f;
    SourceSink& source = *project.sourceSinks.at(1);
    source.Xmin = source.Xmax = 1.0f;
    source.Hmin = source.Hmax = 1.0f;
    for (int n : {1, 2}) {
      Junction& terminal = *project.junctions.at(n);
      terminal.X = float(n);
      terminal.relHt = 1.0f;
    }
    // The step needs both flags: the cases that clear either one move the path to 5 and still
    // expect Passed with no notices.
    RunControl& rc = project.settings.runControl;
    rc.sim_sts = 1;
    rc.sim_1dz = 1;
    open();
  }
};

// Moves the axis end and every item along with it.
std::function<void(Project&)> axisTo(float x) {
  // Scales every item with the axis, so only the axis rule can fire. For example, axisTo(0.5f)
  // puts the path at 0.25 and the source and both terminals at 0.125, all inside 0 to 0.5, and the
  // single notice is the length one.
  return [x](Project& p) {
    p.zones.at(1)->oneD.x2 = x;
    p.paths.at(1)->X = x / 2;
    p.sourceSinks.at(1)->Xmin = p.sourceSinks.at(1)->Xmax = x / 4;
    for (int n : {1, 2}) p.junctions.at(n)->X = x / 4;
  };
}

// A sensor node of zone 1's concentration with the location flags and X given.
void sensorAt(Project& p, std::uint16_t flags, float X) {
  // put(node, 1) stores the node as control 1, which is why the expected notice names "Sensor 1".
  ControlNode node;
  node.type = ControlType::Sensor;
  node.flags = flags;
  SensorData sensor;
  // The sensor reads zone 1's record through its id. Its X of 5 lies past the 4 m axis end, so the
  // flags alone decide whether a notice appears: 0x04 gets one and 0 does not.
  sensor.item = p.zoneRef(1).id;
  sensor.X = X;
  sensor.relHt = 1.0f;
  node.data = sensor;
  p.controls.put(node, 1);
}

// Builds the off-axis notice that paths, point sources, terminals and sensors share, prefixed with
// the item's label, for example "Path 1 location not within extent of 1D zone axis."
std::string offAxis(const char* item) {
  return std::string(item).append(" location not within extent of 1D zone axis.");
}

TEST_P(OneDZoneCheck, EachFindingIsANoticeAndTheFirstFailingOneEndsTheStep) {
  const OneDCase& c = GetParam();
  c.change(project);
  // The findings come back as warnings, and the result alone carries failure. An empty texts()
  // shows that none of them reach the problem list.
  EXPECT_EQ(checkBuilding(context, CheckMode::Full), c.result);
  EXPECT_THAT(warnings(), ElementsAreArray(c.notices));
  // Notices, not problems of the list.
  EXPECT_THAT(texts(), IsEmpty());
}

// The cases pin the limits. An axis of 0.005 m fails while 0.5 m is only noted. A path at 4.004 m,
// within 5 mm of the 4 m end, passes, while 4.01 m and -0.01 m fail. A diffusion coefficient of 0
// passes, but -0.1 fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneDZoneCheck,
    ::testing::Values(
        OneDCase{"an axis that holds everything", [](Project&) {}, CheckResult::Passed, {}},
        OneDCase{"an axis too short for a cell",
                 axisTo(0.005f),
                 CheckResult::Failed,
                 {"Zone 1 1D axis length (0.005 m) must be greater than 0.01 m."}},
        OneDCase{"a short axis is only noted",
                 axisTo(0.5f),
                 CheckResult::Passed,
                 {"Zone 1 1D axis length (0.5 m) is less than 1.0 m."}},
        OneDCase{"short cells are only noted, and the step goes on to the items",
                 [](Project& p) {
                   // A cell of 0.005 m is below 0.01 m but is only noted. The path at 4.1 m lies
                   // past the end, so both notices appear and the result is Failed: the cell-size
                   // notice does not stop the step.
                   p.zones.at(1)->oneD.cellSize = 0.005f;
                   p.paths.at(1)->X = 4.1f;
                 },
                 CheckResult::Failed,
                 {"Zone 1 1D cell length (0.005 m) is less than 0.01 m.", offAxis("Path 1")}},
        OneDCase{"a negative diffusion coefficient, before any item",
                 [](Project& p) {
                   // The path is off the axis here too, yet only the coefficient notice is
                   // expected. The coefficient is checked before any item, and its failure ends
                   // the step.
                   p.zones.at(1)->oneD.dispersion = -0.1f;
                   p.paths.at(1)->X = 4.1f;
                 },
                 CheckResult::Failed,
                 {"Zone 1 axial diffusion coef. must be greater than 0.0."}},
        OneDCase{"a zero diffusion coefficient",
                 [](Project& p) { p.zones.at(1)->oneD.dispersion = 0.0f; },
                 CheckResult::Passed,
                 {}},
        OneDCase{"a path within 5 mm beyond the end",
                 [](Project& p) { p.paths.at(1)->X = 4.004f; },
                 CheckResult::Passed,
                 {}},
        OneDCase{"a path 10 mm beyond the end",
                 [](Project& p) { p.paths.at(1)->X = 4.01f; },
                 CheckResult::Failed,
                 {offAxis("Path 1")}},
        OneDCase{"a path before the start",
                 [](Project& p) { p.paths.at(1)->X = -0.01f; },
                 CheckResult::Failed,
                 {offAxis("Path 1")}},
        OneDCase{"a point source",
                 [](Project& p) { p.sourceSinks.at(1)->Xmin = p.sourceSinks.at(1)->Xmax = 5; },
                 CheckResult::Failed,
                 {offAxis("Source 1")}},
        OneDCase{"a source whose box ends beyond the axis",
                 [](Project& p) { p.sourceSinks.at(1)->Xmax = 4.5f; },
                 CheckResult::Failed,
                 {"Source 1 Max point not located within extent of 1D zone axis."}},
        OneDCase{"a source whose box starts before the axis",
                 [](Project& p) { p.sourceSinks.at(1)->Xmin = -1.0f; },
                 CheckResult::Failed,
                 {"Source 1 Min point not located within extent of 1D zone axis."}},
        OneDCase{"a terminal",
                 [](Project& p) { p.junctions.at(2)->X = 6.0f; },
                 CheckResult::Failed,
                 {offAxis("Terminal 2")}},
        OneDCase{"the first failing item ends the step",
                 [](Project& p) {
                   // Both the source and the path lie at X 5, but only the source notice is
                   // expected. Sources are checked before paths, and the first item that fails
                   // stops the rest.
                   p.sourceSinks.at(1)->Xmin = p.sourceSinks.at(1)->Xmax = 5;
                   p.paths.at(1)->X = 5.0f;
                 },
                 CheckResult::Failed,
                 {offAxis("Source 1")}},
        OneDCase{"an axis along the height",
                 [](Project& p) {
                   // With x2 at 0 the axis spans no X and runs from height 0 to 2. The items are
                   // moved to X 0, and only terminal 2, raised to relHt 2.5, leaves the axis.
                   // Terminal 1 at relHt 1 stays inside.
                   ZoneAxis& a = p.zones.at(1)->oneD;
                   a.x2 = 0.0f;
                   a.h1 = 0.0f;
                   a.h2 = 2.0f;
                   p.paths.at(1)->X = 0.0f;
                   p.sourceSinks.at(1)->Xmin = p.sourceSinks.at(1)->Xmax = 0.0f;
                   for (int n : {1, 2}) p.junctions.at(n)->X = 0.0f;
                   p.junctions.at(2)->relHt = 2.5f;
                 },
                 CheckResult::Failed,
                 {offAxis("Terminal 2")}},
        OneDCase{"a sensor of a 1D cell",
                 [](Project& p) { sensorAt(p, 0x04, 5.0f); },
                 CheckResult::Failed,
                 {offAxis("Sensor 1")}},
        OneDCase{"a sensor of the zone's average has no location",
                 [](Project& p) { sensorAt(p, 0, 5.0f); },
                 CheckResult::Passed,
                 {}},
        OneDCase{"an occupant's position in the zone",
                 [](Project& p) {
                   // The level and zone names both appear in the expected notice, which also gives
                   // the schedule name and the point's time. The 12 * 3600 s point is printed as
                   // 12:00:00.
                   p.levels[0].name = "ground";
                   OccupancySchedule worker;
                   worker.name = "worker";
                   worker.points = {{0, {}, 0.0f, 0.0f, 0.0f},
                                    {8 * 3600, p.zoneRef(1), 2.0f, 0.0f, 1.0f},
                                    {12 * 3600, p.zoneRef(1), 2.0f, 0.5f, 1.0f},
                                    {86400, p.zoneRef(1), 2.0f, 0.0f, 1.0f}};
                   // Only the noon point leaves the axis, with X 4.5 past the 4 m end. The other
                   // points stay at X 2, so the notice names that one time only.
                   worker.points[2].X = 4.5f;
                   p.occupancySchedules.addElement(worker);
                 },
                 CheckResult::Failed,
                 {"Occupancy Schedule: worker at time 12:00:00 Level: ground Zone: Z1\n "
                  "Location not within extent of 1D zone axis."}},
        OneDCase{"without the short time step",
                 [](Project& p) {
                   // The path at X 5 would fail if the step ran; Passed with no notices shows the
                   // step is skipped when sim_sts is 0.
                   p.settings.runControl.sim_sts = 0;
                   p.paths.at(1)->X = 5.0f;
                 },
                 CheckResult::Passed,
                 {}},
        OneDCase{"without the 1D zone model",
                 [](Project& p) {
                   p.settings.runControl.sim_1dz = 0;
                   p.paths.at(1)->X = 5.0f;
                 },
                 CheckResult::Passed,
                 {}},
        OneDCase{"a normal zone keeping its axis",
                 [](Project& p) {
                   p.zones.at(1)->axis = -1;
                   p.paths.at(1)->X = 5.0f;
                 },
                 CheckResult::Passed,
                 {}}));

}  // namespace
}  // namespace mz::test

// The units a report node derives from the sensor or schedule upstream of it.

#include <gtest/gtest.h>

#include "controls/ControlTypes.h"
#include "controls/SignalUnits.h"
#include "model/Project.h"
#include "support/TestSupport.h"
#include "units/UnitTables.h"

namespace mz {
namespace {

// Holds the diagnostics that collect reported messages and the project whose control list receives
// the nodes.
struct Network {
  test::Diagnostics d;
  Project project;

  // Adds a node fed by `input` (0: none); returns its number.
  int add(ControlNode node, int input = 0) {
    // The link is set before add, so the stored node already carries it.
    node.input1 = project.controls.ref(input);
    return project.controls.add(node);
  }
  std::optional<SignalUnits> unitsOf(int report) {
    // An empty optional means no units could be derived for the report.
    return signalUnits(d.reporter, project, project.controls, *project.controls.at(report));
  }
};

TEST(SignalUnits, ZoneTemperatureShownInFahrenheit) {
  Network n;
  Zone zone;
  zone.units[1] = 3;  // °F
  n.project.zones.add(zone);
  ControlNode sensor = newControlNode(ControlType::Sensor);
  auto& s = std::get<SensorData>(sensor.data);
  s.measure = 1;
  s.item = n.project.zones.ref(1).id;
  const int sensed = n.add(sensor);
  const int passed = n.add(newControlNode(6), sensed);  // a split keeps the signal
  const int report = n.add(newControlNode(ControlType::Report), passed);
  const std::optional<SignalUnits> u = n.unitsOf(report);
  ASSERT_TRUE(u);
  EXPECT_EQ(u->header, "Temperature");
  EXPECT_EQ(u->units, unitTextLabel(UnitType::Temperature, 3));
  // 20 °C is 68 °F.
  EXPECT_NEAR((293.15 - u->offset) * u->gain, 68.0, 1e-4);
}

TEST(SignalUnits, EachSourceGivesItsUnitsOrNone) {
  struct Case {
    const char* what;
    std::int16_t measure;
    const char* header;
    double gain;  // of 1 SI unit
  };
  // Gains are shown units per SI unit. 1 kg/s is 1/1.2041 m³/s at standard air density, times
  // 2118.88 cfm per m³/s, and 1 Pa is 1/248.84 in. H2O.
  const Case cases[] = {
      {"flow in the default flow unit (scfm)", 2, "FlowRate", 2118.88 / 1.2041},
      {"pressure drop in the IP unit (in. H2O)", 3, "DiffPressure", 1 / 248.84},
      {"gage pressure", 4, "GagePressure", 1 / 248.84},
      {"occupancy", 5, "Occupants", 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Network n;
    // Default choices for flow and pressure difference; 1 picks the scfm and in. H2O of the cases
    // below.
    n.project.settings.defaults.uf = 1;
    n.project.settings.defaults.ud = 1;
    ControlNode sensor = newControlNode(ControlType::Sensor);
    std::get<SensorData>(sensor.data).measure = c.measure;
    std::get<SensorData>(sensor.data).source = SensorSource::Path;
    const int report = n.add(newControlNode(ControlType::Report), n.add(sensor));
    const std::optional<SignalUnits> u = n.unitsOf(report);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->header, c.header);
    // A relative tolerance of one part in a million of each gain.
    EXPECT_NEAR(u->gain, c.gain, 1e-6 * c.gain);
    EXPECT_EQ(u->offset, 0.0f);
  }
}

TEST(SignalUnits, NothingThroughTwoInputsAScaledReportOrAnUnknownSchedule) {
  Network n;
  const int sensor = n.add(newControlNode(ControlType::Sensor));
  ControlNode add = newControlNode(19);
  // A report fed through two-input node 19 gets no units, even though only one input is linked.
  const int sum = n.add(add, sensor);
  EXPECT_FALSE(n.unitsOf(n.add(newControlNode(ControlType::Report), sum)));

  ControlNode scaled = newControlNode(ControlType::Report);
  // flags set to 1 on the first report leaves the report fed from it with no units.
  scaled.flags = 1;
  const int first = n.add(scaled, sensor);
  EXPECT_FALSE(n.unitsOf(n.add(newControlNode(ControlType::Report), first)));

  WeekSchedule fraction, pressure;
  fraction.name = "fraction";
  fraction.utyp = unitTypeCode(UnitType::Dimensionless);
  pressure.name = "pressure";
  pressure.utyp = unitTypeCode(UnitType::Pressure);
  n.project.weekSchedules.addElement(fraction);
  n.project.weekSchedules.addElement(pressure);
  // Links a schedule node to the week schedule of that name and returns the number of a report fed
  // by it.
  auto schedule = [&](const char* name) {
    ControlNode node = newControlNode(ControlType::Schedule);
    for (const WeekSchedule& w : n.project.weekSchedules.all())
      if (w.name == name) std::get<ScheduleSignal>(node.data).schedule = Ref<WeekSchedule>{w.id};
    return n.add(newControlNode(ControlType::Report), n.add(node));
  };
  const std::optional<SignalUnits> plain = n.unitsOf(schedule("fraction"));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->header, "NoUnits");
  EXPECT_FALSE(n.unitsOf(schedule("pressure")));
  // Only the pressure schedule reports, so the count for the whole test is one.
  EXPECT_EQ(n.d.messages().size(), 1u);  // the pressure schedule: a warning, not an end

  // A report without an input yet takes the one its link brings.
  ControlNode fresh = newControlNode(ControlType::Report);
  // The fifth argument stands in for the report's missing input; the sensor with its default data
  // gives the header MassFraction.
  EXPECT_EQ(signalUnits(n.d.reporter, n.project, n.project.controls, fresh,
                        n.project.controls.ref(sensor))
                ->header,
            "MassFraction");
}

}  // namespace
}  // namespace mz

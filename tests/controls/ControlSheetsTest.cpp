// The control node sheets: every family's refusals through the steps a person takes, the
// naming rules, the report node's units and the type chooser.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "controls/ControlTypes.h"
#include "controls/sheets/ControlChooser.h"
#include "controls/sheets/ControlFamilySheets.h"
#include "model/Project.h"
#include "support/TestSupport.h"
#include "units/Units.h"

namespace mz {
namespace {

namespace cs = control_sheet;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One user action on a sheet; runSteps sends each one to the sheet method of the same name.
enum class Act { Edit, Choose, Press, Leave, Ok };

// accepted is the result the sheet method must return for the step.
struct Step {
  Act act;
  std::string id;
  std::string text = {};
  int index = 0;
  bool accepted = true;
  // The notice it gives; empty for none, "*" for any.
  std::string message = {};
};

// A refused edit given no message expects some notice ("*"); an accepted edit given none expects
// no new notice at all.
Step edit(std::string id, std::string text, bool accepted = true, std::string message = {}) {
  return {Act::Edit,
          std::move(id),
          std::move(text),
          0,
          accepted,
          accepted ? std::move(message) : (message.empty() ? "*" : std::move(message))};
}
// The message passes through unchanged, so a refused choice given no message expects no notice, as
// with the sensor's first measure.
Step choose(std::string id, int index, bool accepted = true, std::string message = {}) {
  return {Act::Choose, std::move(id), {}, index, accepted, std::move(message)};
}
// A refused leave always expects some notice.
Step leave(std::string id, bool accepted = true) {
  return {Act::Leave, std::move(id), {}, 0, accepted, accepted ? "" : "*"};
}
Step ok(bool accepted = true, std::string message = {}) {
  return {Act::Ok, {}, {}, 0, accepted, std::move(message)};
}

// A project with two week schedules, day schedules of each shape and no species or value files.
struct Harness {
  // d is declared before units because units is built on d.reporter.
  test::Diagnostics d;
  UnitConverter units{d.reporter};
  Project project;

  Harness() {
    WeekSchedule w;
    w.name = "occupied";
    project.weekSchedules.addElement(w);
    // Each day schedule spans 0 to 86400 s with two values; rise and fall get shape 1, step shape
    // 0.
    auto day = [&](const char* name, std::int16_t shape, std::vector<float> values) {
      DaySchedule s;
      s.name = name;
      s.shap = shape;
      s.times = {0, 86400};
      s.values = std::move(values);
      project.daySchedules.addElement(s);
    };
    // Sorted by name: fall 1, rise 2, step 3.
    day("rise", 1, {0.0f, 1.0f});
    day("fall", 1, {1.0f, 0.0f});
    day("step", 0, {0.0f, 1.0f});
  }
};

// what names the case in the failure trace; the steps run in order on one fresh sheet.
struct SheetCase {
  const char* what;
  std::int16_t type;
  std::vector<Step> steps;
};

// Shows every field first, then runs the steps, checking each result and the count of notices
// before and after. An empty expected message means no new notice, "*" means at least one, and
// otherwise the newest notice must equal the text exactly.
void runSteps(Harness& h, Sheet& sheet, const std::vector<Step>& steps) {
  sheet.showAll();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.id.empty() ? std::string("OK") : s.id);
    const std::size_t before = h.d.messages().size();
    bool result = false;
    switch (s.act) {
      case Act::Edit:
        result = sheet.edit(s.id, s.text);
        break;
      case Act::Choose:
        result = sheet.choose(s.id, s.index);
        break;
      case Act::Press:
        result = sheet.press(s.id);
        break;
      case Act::Leave:
        result = sheet.leave(s.id);
        break;
      case Act::Ok:
        result = sheet.ok();
        break;
    }
    EXPECT_EQ(result, s.accepted);
    const std::vector<std::string> after = h.d.messages();
    if (s.message.empty())
      EXPECT_EQ(after.size(), before) << (after.empty() ? "" : after.back());
    else if (s.message == "*")
      EXPECT_GT(after.size(), before);
    else
      EXPECT_EQ(after.size() > before ? after.back() : std::string(), s.message);
  }
}

TEST(ControlNodeSheets, RefuseWhatEachFamilyForbids) {
  namespace CT = ControlType;
  // In the scheduled delay case the indices follow the name order: step (3) is not trapezoidal,
  // fall (1) goes the wrong way for increasing, rise (2) the wrong way for decreasing. Rise for
  // increasing is then taken, OK is refused until decreasing takes fall, and then OK is accepted.
  const SheetCase cases[] = {
      {"a name with a blank", CT::Constant, {edit(cs::kName, "T 1"), ok(false, cs::kBlankName)}},
      {"a name with a comma", CT::Constant, {edit(cs::kName, "T,1"), ok(false, cs::kCommaName)}},
      {"a name another node has",
       CT::Constant,
       {edit(cs::kName, "taken"), ok(false, cs::kNotUnique), edit(cs::kName, "free"), ok()}},
      {"constants and controller gains have no bounds",
       CT::Proportional,
       {edit(cs::kValue, "-1e30"), ok()}},
      {"a band width below 0",
       CT::LowerBand,
       {edit(cs::kValue, "-0.1", false), edit(cs::kValue, "0"), ok()}},
      {"a modifier's gain below 1e-16",
       CT::Modifier,
       {edit(cs::kGain, "0", false), edit(cs::kOffset, "-5"), edit(cs::kGain, "1e-16"), ok()}},
      {"a slack outside 0.0001 to 0.5",
       CT::Hysteresis,
       {edit(cs::kSlack, "0.6", false), edit(cs::kSlack, "0.00005", false), edit(cs::kSlack, "0.5"),
        ok()}},
      {"a running average outside 10 s to a day",
       CT::RunningAverage,
       {edit(cs::kSpan, "9", false), edit(cs::kSpan, "86401", false), edit(cs::kSpan, "86400"),
        ok()}},
      {"a schedule node without its schedule",
       CT::Schedule,
       {ok(false, cs::kNoSchedule), choose(cs::kSchedule, 1), ok()}},
      {"a CVF node without the file",
       CT::Cvf,
       {ok(false,
           "A Continuous Values File (CVF) is required.\n Define the CFV from the DATA "
           "menu.")}},
      {"a DVF node without the file",
       CT::Dvf,
       {ok(false,
           "A Discrete Values File (DVF) is required.\n Define the DFV from the DATA "
           "menu.")}},
      {"a scheduled delay takes trapezoidal schedules of the right direction only",
       CT::ScheduledDelay,
       {choose(cs::kIncreasing, 3, false,
               "Schedule must be trapezoidal,\n start at 0, and end at 1.\nFix day schedule "
               "using the Data Menu."),
        choose(cs::kIncreasing, 1, false, "*"),
        choose(cs::kDecreasing, 2, false,
               "Schedule must be trapezoidal,\n start at 1, and end at 0.\nFix day schedule "
               "using the Data Menu."),
        choose(cs::kIncreasing, 2), ok(false, cs::kNoDelaySchedules), choose(cs::kDecreasing, 1),
        ok()}},
      {"an exponential delay needs both time constants, each within four hours",
       CT::ExponentialDelay,
       {ok(false, cs::kBothTimeConstants), edit("increasingHours", "4"),
        edit("increasingMinutes", "1"), leave("increasingMinutes", false),
        edit("increasingMinutes", "0"), leave("increasingMinutes"),
        ok(false, cs::kBothTimeConstants), edit("decreasingSeconds", "30"),
        leave("decreasingSeconds"), ok()}},
      {"a sensor's gain, time constant and a mass fraction without species",
       CT::Sensor,
       {edit(cs::kGain, "1e-17", false), edit(cs::kTimeConstant, "-1", false),
        edit(cs::kTimeConstant, "86401", false), edit(cs::kTimeConstant, "60"),
        choose(cs::kMeasure, 0, false), choose(cs::kMeasure, 2), ok()}},
      {"a report's header and units take neither blanks nor commas",
       CT::Report,
       {edit(cs::kGain, "0.00001", false), edit(cs::kHeader, "zone T"),
        ok(false, "Blanks not permitted in header"), edit(cs::kHeader, "T,1"),
        ok(false, "Commas not permitted in header"), edit(cs::kHeader, "T1"),
        edit(cs::kUnits, "deg C"), ok(false, "Blanks not permitted in units"),
        edit(cs::kUnits, "C,F"), ok(false, "Commas not permitted in units"), edit(cs::kUnits, "C"),
        ok()}},
  };
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    ControlNode node = newControlNode(c.type);
    // A copy made before the sheet exists, so a refused sheet can be checked for leaving the node
    // as it was.
    const ControlNode before = node;
    // The name "taken" in this list is what makes the uniqueness case refuse.
    ControlSheetContext context{&h.project, {"taken", "other"}, 4, std::nullopt};
    std::unique_ptr<ControlNodeSheet> sheet =
        makeControlSheet(h.d.reporter, h.units, context, node);
    ASSERT_TRUE(sheet);
    runSteps(h, *sheet, c.steps);
    // Cases that end with an accepted OK may change the node, so only sheets still refused at the
    // end are checked.
    if (sheet->state() != SheetState::Accepted) {
      // Refused to the end: nothing reached the node.
      EXPECT_EQ(node.name, before.name);
      // Comparing the variant index shows the node's data kept the same family.
      EXPECT_EQ(node.data.index(), before.data.index());
    }
  }
}

TEST(ControlNodeSheets, OkStoresTheCopyAndCancelLeavesTheNode) {
  Harness h;
  ControlNode node = newControlNode(ControlType::Modifier);
  ControlSheetContext context{&h.project, {}, 0, std::nullopt};
  auto sheet = makeControlSheet(h.d.reporter, h.units, context, node);
  sheet->showAll();
  ASSERT_TRUE(sheet->edit(cs::kGain, "2.5"));
  ASSERT_TRUE(sheet->edit(cs::kName, ""));
  sheet->cancel();
  EXPECT_FLOAT_EQ(std::get<ModifierData>(node.data).gain, 1.0f);

  sheet = makeControlSheet(h.d.reporter, h.units, context, node);
  sheet->showAll();
  ASSERT_TRUE(sheet->edit(cs::kGain, "2.5"));
  ASSERT_TRUE(sheet->edit(cs::kName, ""));
  ASSERT_TRUE(sheet->edit(cs::kDescription, std::string(80, 'd')));
  ASSERT_TRUE(sheet->ok());
  EXPECT_FLOAT_EQ(std::get<ModifierData>(node.data).gain, 2.5f);
  EXPECT_EQ(node.name, "<none>");  // an empty name is no name
  EXPECT_EQ(node.description.size(), kControlDescriptionLength);
}

// The new node starts at an order showing only a0 and a1. Choice 2 is order 3, which shows a2 and
// a3. The result is a0 unedited at 1, a1 = -3, a2 = 0.5, and a3 new at 1.
TEST(ControlNodeSheets, PolynomialOrderAddsCoefficientsOfOne) {
  Harness h;
  ControlNode node = newControlNode(ControlType::Polynomial);
  auto sheet = makeControlSheet(h.d.reporter, h.units, {&h.project, {}, 0, std::nullopt}, node);
  sheet->showAll();
  EXPECT_FALSE(sheet->field("a2")->visible);
  ASSERT_TRUE(sheet->edit("a1", "-3"));
  ASSERT_TRUE(sheet->choose(cs::kOrder, 2));  // order 3
  EXPECT_TRUE(sheet->field("a3")->visible);
  EXPECT_FALSE(sheet->field("a4")->visible);
  ASSERT_TRUE(sheet->edit("a2", "0.5"));
  ASSERT_TRUE(sheet->ok());
  EXPECT_THAT(std::get<PolynomialData>(node.data).coefficients,
              ElementsAre(1.0f, -3.0f, 0.5f, 1.0f));
}

// With derived units, a new report shows them as its units and header and enables reset; reset
// brings the gain back to the derived 1.8.
TEST(ControlNodeSheets, ReportKeepsDerivedUnitsUntilTheUserChangesThem) {
  Harness h;
  const SignalUnits fahrenheit{"Temperature", "F", 255.37222f, 1.8f};
  ControlNode node = newControlNode(ControlType::Report);
  auto sheet = makeControlSheet(h.d.reporter, h.units, {&h.project, {}, 0, fahrenheit}, node);
  sheet->showAll();
  // A new report takes the derived units wholesale.
  EXPECT_EQ(sheet->field(cs::kUnits)->text, "F");
  EXPECT_EQ(sheet->field(cs::kHeader)->text, "Temperature");
  EXPECT_TRUE(sheet->field(cs::kReset)->enabled);
  ASSERT_TRUE(sheet->edit(cs::kGain, "2"));
  ASSERT_TRUE(sheet->press(cs::kReset));
  EXPECT_EQ(sheet->field(cs::kGain)->text, "1.8");
  ASSERT_TRUE(sheet->edit(cs::kHeader, ""));  // an empty header takes the derived one
  ASSERT_TRUE(sheet->ok());
  const auto& r = std::get<ReportData>(node.data);
  // defaults is 1 while the derived units are kept, and flags is 1 because the stored gain, 1.8,
  // is not 1.
  EXPECT_EQ(r.defaults, 1);
  EXPECT_EQ(r.header, "Temperature");
  EXPECT_EQ(node.flags, 1);  // a gain other than 1 applies

  // Units typed differently from the derived ones are the user's.
  sheet = makeControlSheet(h.d.reporter, h.units, {&h.project, {}, 1, fahrenheit}, node);
  sheet->showAll();
  ASSERT_TRUE(sheet->edit(cs::kUnits, "degF"));
  ASSERT_TRUE(sheet->ok());
  EXPECT_EQ(std::get<ReportData>(node.data).defaults, 0);

  // Nothing derived: no reset, and a node still on defaults shows "n/a".
  ControlNode fresh = newControlNode(ControlType::Report);
  sheet = makeControlSheet(h.d.reporter, h.units, {&h.project, {}, 0, std::nullopt}, fresh);
  sheet->showAll();
  EXPECT_FALSE(sheet->field(cs::kReset)->enabled);
  EXPECT_FALSE(sheet->press(cs::kReset));
  ASSERT_TRUE(sheet->ok());
  EXPECT_EQ(std::get<ReportData>(fresh.data).units, "n/a");
  EXPECT_EQ(std::get<ReportData>(fresh.data).defaults, 0);
  EXPECT_EQ(fresh.flags, 0);
}

// The measure choices depend on the source, and for a zone on whether it is the ambient one, which
// loses gage pressure and occupancy. One species, CO2, is added so the mass fraction measure is
// available. The species field is enabled only for measure 0, and OK stores a new sensor as
// Sensor.
TEST(ControlNodeSheets, SensorOffersWhatItsSourceMeasures) {
  struct Case {
    std::int16_t source;
    bool ambient;
    std::int16_t measure;
    std::vector<std::string> choices;
  };
  const std::string mf = "Mass fraction of contaminant [kg/kg]", t = "Temperature [K]",
                    pg = "Gage Pressure [Pa]", occ = "Zone Occupancy", q = "Flow rate [kg/s]",
                    dp = "Pressure drop [Pa]";
  const Case cases[] = {
      {SensorSource::Zone, false, 1, {mf, t, pg, occ}},
      {SensorSource::Zone, true, 1, {mf, t}},
      {SensorSource::Junction, false, 1, {mf, t, pg}},
      {SensorSource::Terminal, false, 0, {mf, t, pg}},
      {SensorSource::Terminal, false, 2, {q, dp}},
      {SensorSource::Path, false, 2, {q, dp}},
      {SensorSource::Duct, false, 3, {q, dp}},
      {SensorSource::Occupant, false, 0, {mf}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Harness h;
    Species co2;
    co2.name = "CO2";
    h.project.species.addElement(co2);
    ControlNode node = newControlNode(ControlType::NewSensor);
    auto& s = std::get<SensorData>(node.data);
    s.source = c.source;
    s.measure = c.measure;
    if (c.ambient) s.item = Ref<Zone>::kAmbientId;
    auto sheet = makeControlSheet(h.d.reporter, h.units, {&h.project, {}, 0, std::nullopt}, node);
    sheet->showAll();
    EXPECT_EQ(sheet->field(cs::kMeasure)->choices, c.choices);
    EXPECT_THAT(sheet->field(cs::kMeasure)->unavailable, IsEmpty());
    EXPECT_EQ(sheet->field(cs::kSpecies)->enabled, c.measure == 0);
    ASSERT_TRUE(sheet->ok());
    EXPECT_EQ(node.type, ControlType::Sensor);
  }
}

// Only a zone with a nonzero axis enables the location field. Choosing location 1 enables X, and
// OK then stores relHt and sets bit 0x04 of flags.
TEST(ControlNodeSheets, SensorLocationOnlyInAOneDimensionalZone) {
  for (std::int16_t axis : {std::int16_t{0}, std::int16_t{2}}) {
    SCOPED_TRACE(axis);
    Harness h;
    Species co2;
    co2.name = "CO2";
    h.project.species.addElement(co2);
    Zone zone;
    zone.axis = axis;
    h.project.zones.add(zone);
    ControlNode node = newControlNode(ControlType::Sensor);
    auto& s = std::get<SensorData>(node.data);
    s.measure = 0;
    s.item = h.project.zones.ref(1).id;
    auto sheet = makeControlSheet(h.d.reporter, h.units, {&h.project, {}, 0, std::nullopt}, node);
    sheet->showAll();
    const bool oneD = axis > 0;
    EXPECT_EQ(sheet->field(cs::kLocation)->enabled, oneD);
    if (!oneD) continue;
    EXPECT_FALSE(sheet->field(cs::kX)->enabled);
    ASSERT_TRUE(sheet->choose(cs::kLocation, 1));
    EXPECT_TRUE(sheet->field(cs::kX)->enabled);
    ASSERT_TRUE(sheet->edit(cs::kRelHt, "1.5"));
    ASSERT_TRUE(sheet->ok());
    EXPECT_EQ(node.flags & 0x04, 0x04);
    EXPECT_FLOAT_EQ(std::get<SensorData>(node.data).relHt, 1.5f);
  }
}

// The main chooser has 49 entries. Index 35 is Super, and from index 36 on the type is the index
// plus 1, so index 47 gives 48. The last entry, index 48, is the phantom.
TEST(ControlChooser, OffersEveryTypeAndThePhantom) {
  test::Diagnostics d;
  ControlChooser main(d.reporter, false);
  main.showAll();
  const Field& list = *main.field(control_chooser::kTypes);
  // The 48 types of the chooser (no second sensor entry, no super phantom) and the phantom.
  ASSERT_EQ(list.choices.size(), 49u);
  EXPECT_EQ(list.choices.front(), "Sensor ...");
  EXPECT_EQ(list.choices.back(), "Phantom control ...");
  ASSERT_TRUE(main.choose(control_chooser::kTypes, 35));
  EXPECT_EQ(main.chosenType(), ControlType::Super);
  ASSERT_TRUE(main.choose(control_chooser::kTypes, 36));
  EXPECT_EQ(main.chosenType(), 37);  // EXP(x) follows the super element
  ASSERT_TRUE(main.choose(control_chooser::kTypes, 47));
  EXPECT_EQ(main.chosenType(), 48);
  EXPECT_FALSE(main.phantom());
  ASSERT_TRUE(main.choose(control_chooser::kTypes, 48));
  EXPECT_TRUE(main.phantom());

  // Inside a super element: no instances, and the phantom is a sub-node of its own.
  ControlChooser inside(d.reporter, true);
  inside.showAll();
  EXPECT_EQ(inside.field(control_chooser::kTypes)->choices.size(), 48u);
  ASSERT_TRUE(inside.choose(control_chooser::kTypes, 47));
  EXPECT_FALSE(inside.phantom());
  EXPECT_EQ(inside.chosenType(), ControlType::SuperPhantom);
}

TEST(ControlNodeSheets, TakenNamesLeaveOutInstancesAndUnnamedNodes) {
  ChangeMarks marks;
  ComponentTable<ControlNode> table{"CtLst", 512, "control", marks};
  for (auto [type, name] :
       {std::pair{ControlType::Sensor, "T1"}, std::pair{ControlType::Super, "SUP"},
        std::pair{ControlType::Constant, "<none>"}, std::pair{ControlType::Modifier, "M"}}) {
    ControlNode node = newControlNode(type);
    node.name = name;
    table.add(node);
  }
  EXPECT_THAT(takenControlNames(table, 4), ElementsAre("T1"));
  EXPECT_THAT(takenControlNames(table, 0), ElementsAre("T1", "M"));
}

}  // namespace
}  // namespace mz

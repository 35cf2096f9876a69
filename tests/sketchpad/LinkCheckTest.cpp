// The links' connection to node inputs and controlled items with its refusals, and the control
// steps of the building check, each with its message at its cell.

#include <gmock/gmock.h>

#include <functional>

#include "LinkFixture.h"
#include "controls/Sequence.h"

namespace mz::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// One report from connectLevelLinks. The defaulted == compares cell, text and severity, so
// ElementsAre can match a whole report. The cases below use severity 1 for the duplicate warning
// and 2 for refusals.
struct Refusal {
  CellPos at;
  std::string text;
  int severity;
  bool operator==(const Refusal&) const = default;
};

// Lets gmock print a mismatched refusal as its text, cell and severity instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Refusal& r) {
  return os << r.text << " at " << r.at.row << "," << r.at.column << " (" << r.severity << ")";
}

class LinkConnect : public LinkFixture {
 protected:
  // Runs connectLevelLinks over the current pad and project. The callback captures out by
  // reference, so every report is kept in the order it was made. An empty result means nothing was
  // refused.
  std::vector<Refusal> connect() {
    std::vector<Refusal> out;
    connectLevelLinks(pad, project, [&](CellPos at, std::string_view text, int severity) {
      out.push_back({at, std::string(text), severity});
    });
    return out;
  }
};

TEST_F(LinkConnect, ASubtractNodeTakesTheLeftSenderAsInput1AndTheUpperAsInput2) {
  addLevel(kLinkBuilding);
  open();
  // The first link reaches X at (8,9) along row 8 from the left. The second comes down column 9
  // from above, so X has one sender on each of two sides.
  ASSERT_TRUE(draw({{8, 3}, {8, 9}}));
  ASSERT_TRUE(draw({{5, 9}, {8, 9}}));
  const int a = define({8, 3}, ControlType::Constant, "A");
  const int b = define({5, 9}, ControlType::Constant, "B");
  // X is given the raw type 20, not a named ControlType. Its inputs are filled only by connect(),
  // not by define().
  const int x = define({8, 9}, 20, "X");
  reload();
  EXPECT_THAT(connect(), IsEmpty());
  // The sender that arrives from the left becomes input1 and the one from above becomes input2,
  // whatever order the links were drawn in.
  EXPECT_EQ(project.controls.at(x)->input1, ref(a));
  EXPECT_EQ(project.controls.at(x)->input2, ref(b));
  // Connecting again changes nothing.
  EXPECT_THAT(connect(), IsEmpty());
  EXPECT_EQ(project.controls.at(x)->input1, ref(a));
}

TEST_F(LinkConnect, TheSameSenderTwiceIntoASumIsKeptOnceWithAWarning) {
  addLevel(kLinkBuilding);
  open();
  ASSERT_TRUE(draw({{8, 3}, {8, 9}}));
  // The second link leaves A upward, runs along row 6 and comes down into S1 from above. A
  // therefore reaches S1 along two different links.
  ASSERT_TRUE(draw({{8, 3}, {6, 3}, {6, 9}, {8, 9}}));
  const int a = define({8, 3}, ControlType::Constant, "A");
  const int s = define({8, 9}, ControlType::Sum, "S1");
  reload();
  // Only one report is expected. It is at (8,8), the cell left of S1, and has severity 1.
  EXPECT_THAT(connect(), ElementsAre(Refusal{
                             {8, 8}, "Duplicate input to SUM/AVG node S1 will be ignored", 1}));
  // The duplicate is dropped, so the sum's input list holds A just once.
  const auto& many = std::get<MultipleInputData>(project.controls.at(s)->data);
  EXPECT_THAT(many.inputs, ElementsAre(ref(a)));
}

TEST_F(LinkConnect, APathBesideAnActuatorEndTakesTheSenderAsItsControl) {
  addLevel(kLinkBuilding);
  open();
  ASSERT_TRUE(draw({{6, 11}, {2, 11}, {2, 7}}));
  // The link's last cell, next to the item at (2,7), must hold the kEndRight symbol before
  // connecting. Connecting is what gives path 1 its control.
  EXPECT_EQ(code(2, 8), link::kEndRight);
  const int n = define({6, 11}, ControlType::Constant, "N");
  reload();
  EXPECT_THAT(connect(), IsEmpty());
  EXPECT_EQ(project.paths.at(1)->control, ref(n));
}

// Networks a drawing cannot make (read from a file, or a node's type changed since): node 1
// and node 2 both reach node 3, whose type decides what it refuses.
struct RefusalCase {
  // items is raw level text appended to kLinkBuilding. receiverType is the type of the third node.
  // refusal is the single report expected.
  const char* name;
  std::string items;
  std::int16_t receiverType;
  Refusal refusal;
};

class LinkRefusals : public LinkConnect, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LinkRefusals, ASecondSenderIsRefusedAtItsEnd) {
  const RefusalCase& c = GetParam();
  addLevel(std::string(kLinkBuilding) + c.items);
  // The nodes go straight into project.controls before open(), in the order Constant, Constant,
  // receiver, so no drawing or define() call is involved.
  for (std::int16_t type : {ControlType::Constant, ControlType::Constant, c.receiverType}) {
    ControlNode node;
    node.type = type;
    node.data = defaultControlData(type);
    project.controls.add(node);
  }
  open();
  EXPECT_THAT(connect(), ElementsAre(c.refusal));
  // A refused sender must still leave no record naming a node that does not exist.
  EXPECT_EQ(dangling().size(), 0u);
}

// EastWest and OneInput share the same items and differ only in the receiver's type, so that type
// alone changes the message at (8,10). The last lambda turns each case's name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Links, LinkRefusals,
    ::testing::Values(
        RefusalCase{"EastWest",
                    "@ 8 4 185 1\n@ 8 5 170 1\n@ 8 8 178 1\n@ 8 9 185 3\n@ 8 10 180 2\n"
                    "@ 8 14 185 2\n",
                    20,
                    {{8, 10}, "E-W input signal already defined", 2}},
        RefusalCase{"NorthSouth",
                    "@ 4 9 185 1\n@ 5 9 171 1\n@ 7 9 179 1\n@ 8 9 185 3\n@ 9 9 177 2\n"
                    "@ 12 9 185 2\n",
                    20,
                    {{9, 9}, "N-S input signal already defined", 2}},
        RefusalCase{"OneInput",
                    "@ 8 4 185 1\n@ 8 5 170 1\n@ 8 8 178 1\n@ 8 9 185 3\n@ 8 10 180 2\n"
                    "@ 8 14 185 2\n",
                    ControlType::Report,
                    {{8, 10}, "Input signal already defined", 2}},
        RefusalCase{"BesideNothing",
                    "@ 8 4 185 1\n@ 8 5 170 1\n@ 8 8 178 1\n",
                    ControlType::Constant,
                    {{8, 8}, "Actuator is not adjacent to controlable icon", 2}}),
    [](const testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });

// The full check on a drawn network.
class ControlCheck : public LinkFixture {
 public:
  // The table's set-ups build their networks through these.
  using LinkFixture::addLevel;
  using LinkFixture::define;
  using LinkFixture::draw;
  using LinkFixture::open;
  using LinkFixture::project;
  using LinkFixture::reload;

  // Sensor S on zone 1, constant K and upper limit switch U; U acts on path 1.
  void drawNetwork() {
    // Builds the same network that LinkDelete::SetUp builds. The sensor link enters U from the
    // left, K's link enters from below, and U's outgoing link ends at (2,7).
    addLevel(kLinkBuilding);
    open();
    ASSERT_TRUE(draw({{2, 2}, {7, 2}, {7, 5}}));
    ASSERT_TRUE(draw({{11, 5}, {7, 5}}));
    ASSERT_TRUE(draw({{7, 5}, {7, 10}, {2, 10}, {2, 7}}));
    // The sensor is defined at the link's end cell (3,2), naming zone 1 by its id. It is not
    // defined at the link's start.
    s = defineSensor({3, 2}, SensorSource::Zone, project.zones.at(1)->id, "S");
    u = define({7, 5}, 28, "U");
    k = define({11, 5}, ControlType::Constant, "K");
    reload();
  }
  // These hold the numbers that define() returned, so the set-up lambdas can reach the nodes
  // through f.s, f.u and f.k.
  int s = 0, u = 0, k = 0;

 protected:
  // Keeps only the text of displayed problems whose row and column equal (r, c). Problems at other
  // cells are ignored.
  std::vector<std::string> problemsAt(int r, int c) const {
    std::vector<std::string> out;
    for (const Problem& p : problems.displayed())
      if (p.row == r && p.column == c) out.push_back(p.text);
    return out;
  }
};

TEST_F(ControlCheck, ADrawnNetworkPassesConnectedAndSequenced) {
  drawNetwork();
  // On failure the message prints every problem text, so a stray problem shows up in the output.
  EXPECT_EQ(checkBuilding(context, CheckMode::Full), CheckResult::Passed)
      << ::testing::PrintToString(texts());
  // Numbered in drawing order: S, U, K.
  const ControlNode* sensor = project.controls.at(1);
  const ControlNode* limit = project.controls.at(2);
  const ControlNode* constant = project.controls.at(3);
  ASSERT_TRUE(sensor && limit && constant);
  EXPECT_EQ(sensor->name, "S");
  // Input1 is S, whose link arrives from the left, and input2 is K, whose link arrives from below.
  // This follows the same side rule as the first test.
  EXPECT_EQ(limit->input1, ref(1));
  EXPECT_EQ(limit->input2, ref(3));
  EXPECT_EQ(project.paths.at(1)->control, ref(2));
  // Each sender is sequenced before its receiver: S gets 1, K gets 2, and U, which needs both,
  // comes last with 3.
  EXPECT_EQ(sensor->sequence, 1);
  EXPECT_EQ(constant->sequence, 2);
  EXPECT_EQ(limit->sequence, 3);
}

struct CheckCase {
  const char* name;
  // setup builds one broken network on the fixture. at and text give the problem expected at that
  // cell.
  std::function<void(ControlCheck&)> setup;
  CellPos at;
  const char* text;
};

class ControlCheckCases : public ControlCheck, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ControlCheckCases, TheBrokenNetworkFailsWithItsProblemAtItsCell) {
  const CheckCase& c = GetParam();
  c.setup(*this);
  EXPECT_EQ(checkBuilding(context, CheckMode::Full), CheckResult::Failed);
  // Contains lets other problems share the cell. Only the named text has to be among them.
  EXPECT_THAT(problemsAt(c.at.row, c.at.column), Contains(c.text))
      << ::testing::PrintToString(texts());
}

INSTANTIATE_TEST_SUITE_P(
    Links, ControlCheckCases,
    ::testing::Values(
        CheckCase{"UndefinedSensor",
                  [](ControlCheck& f) {
                    // A link runs from zone 1 to a node, but no sensor is ever defined at (3,2),
                    // so the problem is reported at the sensor end.
                    f.addLevel(kLinkBuilding);
                    f.open();
                    ASSERT_TRUE(f.draw({{2, 2}, {7, 2}}));
                    f.define({7, 2}, ControlType::Modifier, "M");
                    f.reload();
                  },
                  {3, 2},
                  "Undefined control sensor."},
        CheckCase{"UndefinedNode",
                  [](ControlCheck& f) {
                    f.addLevel(kLinkBuilding);
                    f.open();
                    // Only the start node C is defined, so the far end at (7,8) has no node.
                    ASSERT_TRUE(f.draw({{7, 3}, {7, 8}}));
                    f.define({7, 3}, ControlType::Constant, "C");
                    f.reload();
                  },
                  {7, 8},
                  "Undefined control node."},
        CheckCase{"UndefinedSuperNode",
                  [](ControlCheck& f) {
                    // A single raw item at (8,5) is appended to the level with no matching node in
                    // project.controls.
                    f.addLevel(std::string(kLinkBuilding) + "@ 8 5 187 0\n");
                    f.open();
                  },
                  {8, 5},
                  "Undefined super control node."},
        CheckCase{"ActuatorBesideNothing",
                  [](ControlCheck& f) {
                    // This uses the same items and the same added constant node as the
                    // BesideNothing refusal. Under the full check it becomes a failing problem
                    // with different text.
                    f.addLevel(std::string(kLinkBuilding) +
                               "@ 8 4 185 1\n@ 8 5 170 1\n@ 8 8 178 1\n");
                    ControlNode node;
                    node.type = ControlType::Constant;
                    node.data = defaultControlData(node.type);
                    f.project.controls.add(node);
                    f.open();
                  },
                  {8, 8},
                  "There is no (or an incorrect) icon next to an actuator."},
        CheckCase{"SensorOfAnotherItem",
                  [](ControlCheck& f) {
                    f.drawNetwork();
                    // After the network is drawn, the sensor's item is changed to
                    // Ref<Zone>::kAmbientId, so it no longer matches zone 1 beside its end.
                    std::get<SensorData>(f.project.controls.at(f.s)->data).item =
                        Ref<Zone>::kAmbientId;
                  },
                  {3, 2},
                  "Sensor does not sense the item beside it."},
        CheckCase{"TooFewInputs",
                  [](ControlCheck& f) {
                    f.addLevel(kLinkBuilding);
                    f.open();
                    ASSERT_TRUE(f.draw({{8, 3}, {8, 9}}));
                    f.define({8, 3}, ControlType::Constant, "A");
                    // X has raw type 20 but is fed by only A, so its input count does not match
                    // what that type needs.
                    f.define({8, 9}, 20, "X");
                    f.reload();
                  },
                  {8, 9},
                  "Control has incorrect number of inputs."},
        CheckCase{"Circular",
                  [](ControlCheck& f) {
                    f.addLevel(kLinkBuilding);
                    f.open();
                    ASSERT_TRUE(f.draw({{8, 3}, {8, 9}}));
                    // The second link runs from Y back round row 6 into X, so X and Y feed each
                    // other. Neither can be sequenced first, and the problem is expected at Y's
                    // cell.
                    ASSERT_TRUE(f.draw({{8, 9}, {6, 9}, {6, 3}, {8, 3}}));
                    f.define({8, 3}, ControlType::Modifier, "X");
                    f.define({8, 9}, ControlType::Modifier, "Y");
                    f.reload();
                  },
                  {8, 9},
                  "This control cannot be sequenced because it is part of a circular control "
                  "network."}),
    [](const testing::TestParamInfo<CheckCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace mz::test

namespace mz::test {
namespace {

// In Renumber mode the same unconnectable actuator only produces a warning. The result is Passed
// and no error is counted.
TEST_F(ControlCheck, ARefusedConnectionIsToldButDoesNotStopASave) {
  addLevel(std::string(kLinkBuilding) + "@ 8 4 185 1\n@ 8 5 170 1\n@ 8 8 178 1\n");
  ControlNode node;
  node.type = ControlType::Constant;
  node.data = defaultControlData(node.type);
  project.controls.add(node);
  open();
  // The error count is reset after open(), so only errors from checkBuilding are counted.
  diag.reporter.resetCount();
  EXPECT_EQ(checkBuilding(context, CheckMode::Renumber), CheckResult::Passed);
  EXPECT_EQ(diag.reporter.errorCount(), 0);
  EXPECT_THAT(warnings(), Contains(HasSubstr("Actuator is not adjacent to controlable icon")));
}

}  // namespace
}  // namespace mz::test

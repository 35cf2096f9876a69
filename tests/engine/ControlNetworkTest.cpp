// The control network as the engine loads it from a project: a super element instance evaluated
// through the sub-node copies that follow it, the order recomputed from the inputs, the load
// errors that end a run before any result, what the actuators set, and the state that a
// restart record saves and restores.

#include <gtest/gtest.h>

#include <functional>

#include "EngineFixture.h"
#include "engine/controls/ControlRun.h"

namespace mz::controls {
namespace {

// A node of a test network; inputs name nodes by number (0: none).
struct NodeLine {
  // The type is an int16_t, so a line may give a bare number such as 20 in place of a named
  // ControlType.
  std::int16_t type = ControlType::Constant;
  int in1 = 0, in2 = 0;
  // The default edit does nothing, so a line without one keeps the data from defaultControlData
  // for its type.
  std::function<void(ControlData&)> data = [](ControlData&) {};
};

// Each test gets a fresh one-zone building whose project receives the control nodes; load() and
// said() share the fixture's log, so what a load reports can be checked afterwards.
class Controls : public ::testing::Test {
 protected:
  test::Building building;
  Project& project = building.project();
  // The zone index is kept so that zoneSensor can look up the zone's id when the data is filled.
  int zone = building.zone(293.15f);

  // Nodes are added in two passes because an input may name a node later in the list. The loop
  // case's node 2 reads node 3 before node 3 exists in the first pass. Input numbers go straight
  // to project.controls.ref, so they are project-wide numbers; `first` only locates this batch for
  // the second pass.
  void add(const std::vector<NodeLine>& lines) {
    // On an empty project, first is 1: three lines become nodes 1 to 3.
    const int first = project.controls.count() + 1;
    for (const NodeLine& s : lines) {
      ControlNode node;
      node.type = s.type;
      // The name is "n" plus the node's number, which is why the load messages quote names such as
      // "(n1)".
      node.name = concat({"n", std::to_string(project.controls.count() + 1)});
      node.data = defaultControlData(s.type);
      s.data(node.data);
      project.controls.add(node);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      ControlNode& node = *project.controls.at(first + int(i));
      node.input1 = project.controls.ref(lines[i].in1);
      node.input2 = project.controls.ref(lines[i].in2);
      // The count is of nonzero inputs: {20, 3, 4} gives 2 and {Super, 1} gives 1. The "missing
      // input" case relies on this, because its node 2 gets only one input.
      node.inputCount = std::int16_t((lines[i].in1 > 0) + (lines[i].in2 > 0));
    }
  }
  // std::get throws unless the type's default data holds a ValueSignal. The tests therefore use
  // value only for types whose data does, such as Constant, Proportional and LowerBand.
  std::function<void(ControlData&)> value(float v) {
    return [v](ControlData& d) { std::get<ValueSignal>(d).value = v; };
  }
  // A sensor of the test zone's temperature.
  std::function<void(ControlData&)> zoneSensor() {
    // `this` is captured and the zone is looked up when add applies the edit, not when the lambda
    // is made.
    return [this](ControlData& d) {
      auto& s = std::get<SensorData>(d);
      s.source = SensorSource::Zone;
      s.measure = 1;
      s.item = project.zones.ref(zone).id;
    };
  }
  // The super element of the worked case: sub-node 1 doubles its input, sub-node 3 subtracts
  // 0.5 from that; the instance is node 2, its copies nodes 3 to 5.
  void instance() {
    ControlSuperElement def;
    def.name = "SE_1";
    // The definition is added first because the instance data below must refer to the stored
    // element.
    auto& element = project.superElements.addElement(def);
    // The numbered inputs follow the worked case. Node 2 reads the sensor, and node 6 reads node
    // 5, the output copy.
    add({{ControlType::Sensor, 0, 0, zoneSensor()},
         {ControlType::Super, 1},
         {ControlType::Modifier, 1, 0, [](ControlData& d) { std::get<ModifierData>(d).gain = 2; }},
         {ControlType::Constant, 0, 0, value(0.5f)},
         {20, 3, 4},
         {ControlType::Proportional, 5, 0, value(2)}});
    // The instance data is filled after add, because its input, output and copies must name nodes
    // that already exist.
    auto& sup = std::get<SuperInstanceData>(project.controls.at(2)->data);
    sup.definition = ElementList<ControlSuperElement>::ref(&element);
    sup.input = project.controls.ref(3);
    sup.output = project.controls.ref(5);
    sup.copies = {project.controls.ref(3), project.controls.ref(4), project.controls.ref(5)};
  }
  // said() is used only to make a failing assertion print everything the log holds.
  std::string said() const {
    std::string all;
    for (const EngineMessage& m : log.messages()) all += messageLine(m) + "\n";
    return all;
  }
  std::optional<ControlNetwork> load() { return ControlNetwork::load(log, project, 300); }

  EngineLog log;
};

// Runs one initial pass with `sensed` as every sensor's reading.
std::vector<double> pass(const ControlNetwork& net, double sensed) {
  ControlState state = net.freshState();
  std::vector<double> outside(net.nodes().size(), 0.0);
  for (std::size_t i = 0; i < outside.size(); ++i) {
    const std::int16_t code = net.nodes()[i].params.code;
    if (code == Code::Sensor) outside[i] = sensed;
    if (code == Code::Constant) outside[i] = net.nodes()[i].params.a;
  }
  EventTally events;
  // The tally needs one entry per node before run is called.
  events.resize(net.nodes().size());
  std::vector<EventTally::Fresh> fresh;
  net.run(state, outside, {0, 0, true}, events, fresh);
  return state.y;
}

TEST_F(Controls, SuperElementInstanceRunsThroughItsCopies) {
  instance();
  std::optional<ControlNetwork> net = load();
  ASSERT_TRUE(net) << said();
  // The order holds zero-based indices recomputed at load, not the order of addition; the constant
  // at index 3 comes second.
  EXPECT_EQ(std::vector<int>(net->order().begin(), net->order().end()),
            (std::vector<int>{0, 3, 1, 2, 4, 5}));
  // Traced with a reading of 0.4: the modifier gives 0.8, and subtracting 0.5 gives 0.3. The
  // proportional node with 2 gives 0.6. EXPECT_NEAR allows for 0.8 - 0.5 not being exactly 0.3 in
  // doubles.
  const std::vector<double> y = pass(*net, 0.4);
  EXPECT_DOUBLE_EQ(y[2], 0.8);
  EXPECT_DOUBLE_EQ(y[3], 0.5);
  EXPECT_NEAR(y[4], 0.3, 1e-15);
  EXPECT_NEAR(y[5], 0.6, 1e-15);
  EXPECT_EQ(y[1], y[4]);  // the instance shows its output copy

  // A hand-edited input naming the instance reads its output copy; the stored (wrong) sequence
  // numbers change nothing but a note.
  project.controls.at(6)->input1 = project.controls.ref(2);
  // The stored sequence becomes 6, 5, ..., 1 for nodes 1 to 6, the reverse of the order of
  // addition.
  for (int n = 1; n <= 6; ++n) project.controls.at(n)->sequence = std::int16_t(7 - n);
  std::optional<ControlNetwork> edited = load();
  ASSERT_TRUE(edited) << said();
  // The whole result vector must match the first load's, element for element.
  EXPECT_EQ(pass(*edited, 0.4), y);
  EXPECT_TRUE(log.mentions("recomputed order"));
}

// Each case clears the nodes and the log, so the numbering restarts at 1 and the messages come
// from that case alone.
TEST_F(Controls, LoadRefusesWhatCannotRunNamingTheNode) {
  struct Case {
    const char* what;
    std::vector<NodeLine> nodes;
    const char* message;
  };
  // The sensor starts from the zone sensor and then takes the given source and measure.
  auto source = [this](std::int16_t src, std::int16_t measure) {
    return [this, src, measure](ControlData& d) {
      zoneSensor()(d);
      std::get<SensorData>(d).source = src;
      std::get<SensorData>(d).measure = measure;
    };
  };
  // In the loop case node 2 reads nodes 1 and 3, and node 3 reads node 2; the message names both.
  // In the "no item" case only measure is set, so the sensed item keeps its default.
  const std::vector<Case> cases{
      {"chooser type", {{ControlType::NewSensor}}, "control node 1 (n1) has the invalid type 36"},
      {"unknown type", {{ControlType::Unknown}}, "control node 1 (n1) has the invalid type 50"},
      {"loop", {{2}, {19, 1, 3}, {6, 2}}, "circular control network: nodes 2 3"},
      {"missing input", {{2}, {20, 1, 0}}, "control node 2 (n2) lacks input 2"},
      {"bad pair",
       {{ControlType::Sensor, 0, 0, source(2, 0)}},
       "sensor node 1 (n1): source type 2"},
      {"no species",
       {{ControlType::Sensor, 0, 0, source(1, 0)}},
       "sensor node 1 (n1): the sensed species"},
      {"no item",
       {{ControlType::Sensor, 0, 0, [](ControlData& d) { std::get<SensorData>(d).measure = 1; }}},
       "sensor node 1 (n1): the sensed item does not exist"},
      {"no schedule", {{ControlType::Schedule}}, "control node 1 (n1): it has no week schedule"},
      {"no day schedules",
       {{ControlType::Schedule, 0, 0,
         [this](ControlData& d) {
           // The week schedule is given only a name, so it has no day schedules.
           WeekSchedule week;
           week.name = "empty";
           std::get<ScheduleSignal>(d).schedule =
               ElementList<WeekSchedule>::ref(&project.weekSchedules.addElement(week));
         }}},
       "control node 1 (n1): its week schedule has no day schedule for day type 1"},
      {"no shapes", {{2}, {ControlType::ScheduledDelay, 1}}, "control node 2 (n2): it needs two"},
      {"no definition", {{ControlType::Super}}, "super element instance 1"},
  };
  for (const Case& c : cases) {
    project.controls.clear();
    log = EngineLog();
    add(c.nodes);
    // An empty optional is the refusal; the error itself is then looked for in the log.
    EXPECT_FALSE(load()) << c.what;
    EXPECT_TRUE(log.mentions(c.message, Severity::Error)) << c.what << "\n" << said();
  }
}

TEST_F(Controls, ActuatorsSetTemperaturesAndMultiplyScheduledFactors) {
  // The second zone gets its own path in and out, so the driven path joins the two zones.
  const int other = building.zone(293.15f);
  building.path(-1, zone, building.orifice("o", 0.01f));
  AirflowPath& driven = building.path(zone, other, building.orifice("p", 0.01f));
  building.path(other, -1, building.orifice("q", 0.01f));
  add({{ControlType::Constant, 0, 0, value(0.5f)}, {ControlType::Constant, 0, 0, value(303.15f)}});
  // Node 1 (0.5) drives the middle path, and node 2 (303.15) drives the second zone.
  driven.control = project.controls.ref(1);
  project.zones.at(other)->control = project.controls.ref(2);
  test::Steady steady(project);
  ASSERT_TRUE(steady.network);
  Network& net = *steady.network;
  std::optional<ControlRun> run = ControlRun::of(log, project, net, 300);
  ASSERT_TRUE(run) << said();
  // Signals go in binding order: zones, then paths. The path's schedule gives 0.8 at this moment;
  // the signal multiplies it, every time anew.
  net.links[1].schedule = Ref<WeekSchedule>{1};
  net.links[1].s = 0.8;
  // Both passes must give 0.4 (0.8 × 0.5); 0.16 would mean the factor compounded on the last
  // result.
  run->momentSet(net);
  for (int again = 0; again < 2; ++again) {
    // The signals are given by hand, not computed by the nodes.
    ASSERT_TRUE(run->act(log, net, std::vector<double>{303.15, 0.5}));
    EXPECT_DOUBLE_EQ(net.links[1].s, 0.4);
    EXPECT_EQ(net.nodes[1].T, 303.15);
    // The density must be recomputed from the new temperature.
    EXPECT_DOUBLE_EQ(net.nodes[1].rho, net.densityOf(net.nodes[1]));
  }
  // A negative factor closes the path; a temperature of 0 K ends the run naming the node.
  ASSERT_TRUE(run->act(log, net, std::vector<double>{303.15, -2}));
  EXPECT_EQ(net.links[1].s, 0.0);
  // `other` is zone 2. After the refused act the zone keeps 303.15, so a failing act leaves the
  // temperature unchanged.
  EXPECT_FALSE(run->act(log, net, std::vector<double>{0.0, 0.5}));
  EXPECT_TRUE(log.mentions("control node 2 (n2) gives zone 2", Severity::Error)) << said();
  EXPECT_EQ(net.nodes[1].T, 303.15);
}

// An undefined result gives 0 and one warning naming the node and the moment; the run's end
// counts the rest.
TEST_F(Controls, DefinedResultsWarnOnceAndAreCountedAtTheEnd) {
  building.path(-1, zone, building.orifice("o", 0.01f));
  // Node 3 divides node 1's 1 by node 2's 0 on every pass.
  add({{ControlType::Constant, 0, 0, value(1)},
       {ControlType::Constant, 0, 0, value(0)},
       {22, 1, 2}});
  test::Steady steady(project);
  ASSERT_TRUE(steady.network);
  std::optional<ControlRun> run = ControlRun::of(log, project, *steady.network, 300);
  ASSERT_TRUE(run) << said();
  log = EngineLog();  // the load's note on the order
  const Moment moment = Moment::steadyOf(project.settings.runControl);
  // The three passes are all undefined, yet only the first warns; summarise reports the count of
  // 3.
  for (int n = 0; n < 3; ++n) {
    run->sense({project, *steady.network, {}, nullptr, moment});
    // Only the first pass, at 0 s, has dt 0 and the first flag. The moment text ends in 00:00 for
    // that pass, which is the one the warning quotes.
    run->evaluate(log, {n == 0 ? 0.0 : 300.0, 300.0 * n, n == 0},
                  concat({"Jan01 00:0", std::to_string(5 * n)}));
    EXPECT_EQ(run->state().y[2], 0.0);
  }
  run->summarise(log);
  EXPECT_EQ(
      said(),
      "WARNING: control node 3 (n3): a division by zero gives 0 (first at Jan01 00:00)\n"
      "NOTE: control node 3 (n3): 3 steps gave a defined result in place of an undefined one\n");
}

// Nodes reading the values files: the continuous value linear between the records around the
// moment, the discrete one held from the record at or before it. tests/data/engine/signals.cvf
// and .dvf hold the same records (damper, Tset): Jan01 00:00 (0, 293.15), 06:00 (1, 295.15),
// 18:00 (0.25, 291.15), Jan02 00:00 (0.5, 293.15), Jan02 24:00 (0.5, 289.15).
class ValueFileNodes : public Controls {
 protected:
  // The open path gives the building a network. The three nodes read continuous damper, continuous
  // Tset and discrete damper, at indices 0 to 2.
  ValueFileNodes() {
    building.path(-1, zone, building.orifice("o", 0.01f));
    auto column = [](const char* name) {
      return [name](ControlData& d) { std::get<ValueFileSignal>(d).name = name; };
    };
    add({{ControlType::Cvf, 0, 0, column("damper")},
         {ControlType::Cvf, 0, 0, column("Tset")},
         {ControlType::Dvf, 0, 0, column("damper")}});
    DataFiles& files = project.settings.files;
    // Both files come from the test data directory.
    files.continuousValues = (data / "signals.cvf").string();
    files.discreteValues = (data / "signals.dvf").string();
  }
  // steady must be emplaced before run is called, since its network is dereferenced. A failure in
  // either ControlRun::of or readValueFiles gives no run.
  std::optional<ControlRun> run(const RunDays& days) {
    std::optional<ControlRun> r = ControlRun::of(log, project, *steady->network, 300);
    if (r && !r->readValueFiles(log, diagnostics.reporter, project, data / "p.prj", days))
      return std::nullopt;
    return r;
  }
  const std::filesystem::path data = std::filesystem::path(MULZON_TEST_DATA_DIR) / "engine";
  test::Diagnostics diagnostics;
  std::optional<test::Steady> steady;
};

TEST_F(ValueFileNodes, ReadTheirColumnAtEachMoment) {
  steady.emplace(project);
  ASSERT_TRUE(steady->network);
  std::optional<ControlRun> r = run({1, 0, 2});
  ASSERT_TRUE(r) << said();
  struct Case {
    int day;
    std::int32_t time;
    double cvfDamper, cvfTset, dvfDamper;
  };
  // Worked values, all found by linear interpolation. At 10800 the damper is 0 + 0.5 × (1 - 0) =
  // 0.5 and Tset is 293.15 + 0.5 × 2 = 294.15. At 32400 the damper is 1 + 0.25 × (0.25 - 1) =
  // 0.8125. At 75600 it is 0.25 + 0.5 × 0.25 = 0.375, while the discrete value holds the 18:00
  // record's 0.25.
  const Case cases[] = {
      {1, 0, 0.0, 293.15, 0.0},         // the first record
      {1, 10800, 0.5, 294.15, 0.0},     // halfway to 06:00
      {1, 21600, 1.0, 295.15, 1.0},     // at a record
      {1, 32400, 0.8125, 294.15, 1.0},  // a quarter of the way to 18:00
      {1, 75600, 0.375, 292.15, 0.25},  // half the way across midnight
      {2, 21600, 0.5, 292.15, 0.5},     // a quarter of the last day
      {2, 86400, 0.5, 289.15, 0.5},     // the last record
  };
  Moment moment = Moment::steadyOf(project.settings.runControl);
  for (const Case& c : cases) {
    moment.day = c.day;
    moment.time = c.time;
    r->sense({project, *steady->network, {}, nullptr, moment});
    // Each moment is evaluated as a first pass with dt 0, so no case depends on the one before.
    r->evaluate(log, {0.0, double(c.time), true}, "now");
    const std::vector<double>& y = r->state().y;
    const std::string at = concat({"day ", std::to_string(c.day), " ", std::to_string(c.time)});
    EXPECT_NEAR(y[0], c.cvfDamper, 1e-12) << at;
    EXPECT_NEAR(y[1], c.cvfTset, 1e-12) << at;
    // The discrete value is held from a record, so it must match exactly.
    EXPECT_EQ(y[2], c.dvfDamper) << at;
  }
}

TEST_F(ValueFileNodes, LoadRefusesValuesTheFilesDoNotHold) {
  struct Case {
    const char* what;
    std::function<void(Project&)> edit;
    RunDays days;
    std::vector<const char*> messages;
  };
  const std::vector<Case> cases{
      {"unknown name",
       [](Project& p) { std::get<ValueFileSignal>(p.controls.at(2)->data).name = "flow"; },
       {1, 0, 2},
       {"control node 2 (n2) reads the value flow, which the CVF file does not hold"}},
      {"no file",
       [](Project& p) { p.settings.files.discreteValues = kNoFile; },
       {1, 0, 2},
       {"the project names no discrete values file",
        "control node 3 (n3) reads the value damper, which the DVF file does not hold"}},
      {"unreadable file",
       [this](Project& p) { p.settings.files.continuousValues = (data / "none.cvf").string(); },
       {1, 0, 2},
       {"none.cvf could not be read",
        "control node 1 (n1) reads the value damper, which the CVF file does not hold",
        "control node 2 (n2) reads the value Tset, which the CVF file does not hold"}},
      {"run past the files",
       [](Project&) {},
       {1, 0, 3},
       {"signals.cvf covers Jan01 to Jan02, not the run from Jan01 00:00:00 to Jan03",
        "control node 1 (n1) reads the value damper, which the CVF file does not hold",
        "control node 3 (n3) reads the value damper, which the DVF file does not hold"}},
      {"run before the files",
       [](Project&) {},
       {365, 0, 1},
       {"control node 2 (n2) reads the value Tset, which the CVF file does not hold"}},
  };
  steady.emplace(project);
  ASSERT_TRUE(steady->network);
  const DataFiles files = project.settings.files;
  // Edits persist in the project, so each case first restores the files and node 2's name.
  for (const Case& c : cases) {
    project.settings.files = files;
    std::get<ValueFileSignal>(project.controls.at(2)->data).name = "Tset";
    c.edit(project);
    log = EngineLog();
    EXPECT_FALSE(run(c.days)) << c.what;
    // Each listed message must appear as an error. One failure can refuse several nodes, as when a
    // missing file leaves every node reading it unresolved.
    for (const char* m : c.messages)
      EXPECT_TRUE(log.mentions(m, Severity::Error)) << c.what << "\n" << said();
  }
}

// Every dynamic node's state is a value: saved mid-run and restored, the run goes on exactly as
// if it had never stopped.
TEST_F(Controls, SavedStateContinuesBitIdentically) {
  // The nodes with state here are a lagging sensor, an exponential delay, a type 13 node fed by
  // nodes 1 and 5, a running average, a band, a hysteresis and a PI controller.
  add({{ControlType::Sensor, 0, 0,
        [this](ControlData& d) {
          zoneSensor()(d);
          std::get<SensorData>(d).timeConstant = 600;
        }},
       {ControlType::ExponentialDelay, 1, 0,
        [](ControlData& d) {
          std::get<ExponentialDelayData>(d) = {600, 1200};
        }},
       {13, 1, 5},
       {ControlType::RunningAverage, 1, 0,
        [](ControlData& d) { std::get<RunningAverageData>(d).span = 1200; }},
       {ControlType::Constant, 0, 0, value(0.5f)},
       {ControlType::LowerBand, 1, 5, value(0.2f)},
       {ControlType::Hysteresis, 1, 0,
        [](ControlData& d) { std::get<HysteresisData>(d).slack = 0.3f; }},
       {ControlType::ProportionalIntegral, 1, 0, [](ControlData& d) {
          std::get<PiControllerData>(d) = {0.5f, 0.001f, 0, 0};
        }}});
  std::optional<ControlNetwork> net = load();
  ASSERT_TRUE(net) << said();
  EventTally events;
  events.resize(net->nodes().size());
  std::vector<EventTally::Fresh> fresh;
  // The sensor reads sin(0.7n) and the constant at index 4 gets 0.5. Every other outside value is
  // 0 on each step. The events and fresh vectors are shared by both continuations.
  auto step = [&](ControlState& state, int n) {
    std::vector<double> outside(net->nodes().size(), 0.0);
    outside[0] = std::sin(0.7 * n);
    outside[4] = 0.5;
    net->run(state, outside, {n == 0 ? 0.0 : 300.0, 300.0 * n, n == 0}, events, fresh);
  };
  ControlState state = net->freshState();
  for (int n = 0; n < 7; ++n) step(state, n);
  // The state is copied after seven steps, covering times 0 to 1800 s.
  const ControlState saved = state;
  std::vector<std::vector<double>> onward, resumed;
  for (int n = 7; n < 14; ++n) {
    step(state, n);
    onward.push_back(state.y);
  }
  // The restored copy replays the same steps 7 to 13 that the original went on with.
  ControlState restored = saved;
  for (int n = 7; n < 14; ++n) {
    step(restored, n);
    resumed.push_back(restored.y);
  }
  EXPECT_EQ(onward, resumed);
  EXPECT_EQ(state, restored);
  // The state did change after the save, so the equalities above are not met trivially.
  EXPECT_NE(state, saved);
}

}  // namespace
}  // namespace mz::controls

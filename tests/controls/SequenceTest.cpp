/*
 * Checks the order that sequenceControls gives control nodes. Starting nodes are numbered first.
 * Repeated passes then number each waiting node once its inputs are numbered, and whatever still
 * waits at the end is reported as pending. build and definition turn compact NodeDef lists into a
 * component table or a super element definition, and table-driven cases compare the numbers, the
 * pending list and the hasInitial flag. storeSequence is checked to write each node's result back.
 * literalPasses restates the pass rule step by step so that random networks can be compared
 * against it, and a last test checks the texts that list unsequenced nodes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "controls/Sequence.h"

namespace mz {
namespace {

// A node of a test network; inputs name nodes by number (0: none).
struct NodeDef {
  std::int16_t type = ControlType::Constant;
  // The node stores this count as given, and the pass rule reads it: a count of 1 waits for in1
  // only and 2 waits for in1 and in2, while a multiple-input node goes by its list instead.
  std::int16_t inputCount = 0;
  int in1 = 0, in2 = 0;
  // Numbers of the inputs of a node whose default data is MultipleInputData; they are linked in
  // this order.
  std::vector<int> list{};
  int output = 0;  // "sup": its output sub-node
};

// Adds the nodes to `table` at numbers 1..n, or at the given numbers, then links them.
void build(ComponentTable<ControlNode>& table, const std::vector<NodeDef>& defs,
           const std::vector<int>& numbers = {}) {
  // With no numbers given, defs[i] goes to number i + 1. With {1, 3, 4}, three defs fill 1, 3 and
  // 4, and number 2 stays an empty slot.
  auto numberOf = [&](std::size_t i) { return numbers.empty() ? int(i) + 1 : numbers[i]; };
  // Every node is put before any link is made, so an input may name a node that comes later in
  // defs, such as a report listed before its modifier.
  for (std::size_t i = 0; i < defs.size(); ++i) {
    ControlNode node;
    node.type = defs[i].type;
    node.inputCount = defs[i].inputCount;
    // The type's default data decides which variant alternative the node holds, and so whether the
    // list link or the output link below applies.
    node.data = defaultControlData(node.type);
    table.put(node, numberOf(i));
  }
  for (std::size_t i = 0; i < defs.size(); ++i) {
    ControlNode& node = *table.at(numberOf(i));
    // Input numbers become refs through the table; 0 stands for no input.
    node.input1 = table.ref(defs[i].in1);
    node.input2 = table.ref(defs[i].in2);
    if (auto* multi = std::get_if<MultipleInputData>(&node.data))
      for (int k : defs[i].list) multi->inputs.push_back(table.ref(k));
    // Only a super instance takes an output sub-node; a node that reads the instance waits for
    // that sub-node, as the instance cases show.
    if (auto* sup = std::get_if<SuperInstanceData>(&node.data))
      sup->output = table.ref(defs[i].output);
  }
}

// Builds a super element definition without a table. Node i gets id and number i + 1, and each
// link is a raw record id, so NodeDef numbers go straight into refs. `input` names the input
// sub-node, or 0 for none.
ControlSuperElement definition(const std::vector<NodeDef>& defs, int input) {
  ControlSuperElement e;
  e.name = "SE_1";
  for (std::size_t i = 0; i < defs.size(); ++i) {
    ControlNode node;
    node.id = static_cast<RecordId>(i + 1);
    node.number = static_cast<std::int32_t>(i + 1);
    node.type = defs[i].type;
    node.inputCount = defs[i].inputCount;
    node.data = defaultControlData(node.type);
    node.input1 = Ref<ControlNode>{static_cast<RecordId>(defs[i].in1)};
    node.input2 = Ref<ControlNode>{static_cast<RecordId>(defs[i].in2)};
    if (auto* multi = std::get_if<MultipleInputData>(&node.data))
      for (int k : defs[i].list) multi->inputs.push_back(Ref<ControlNode>{RecordId(k)});
    e.nodes.push_back(node);
  }
  e.input = Ref<ControlNode>{static_cast<RecordId>(input)};
  return e;
}

using T = std::int16_t;
namespace CT = ControlType;
constexpr T kAdd = 19, kSub = 20, kMul = 21;

// numbers holds each node's expected sequence in def order, with 0 for unsequenced. pending holds
// the node numbers left over. hasInitial is false only when no node can start.
struct NetworkCase {
  const char* what;
  std::vector<NodeDef> nodes;
  std::vector<std::int32_t> numbers;
  std::vector<std::int32_t> pending;
  bool hasInitial = true;
};

TEST(SequenceControls, MainNetworksInPassOrder) {
  // Worked example, the third case: constant 3 and sensor 4 start as 1 and 2. The first pass skips
  // the subtraction, since node 2 is not yet numbered, and numbers modifier 2 as 3. The second
  // pass gives the subtraction 4.
  const NetworkCase cases[] = {
      {"sensor, modifier, report",
       {{CT::Sensor}, {CT::Modifier, 1, 1}, {CT::Report, 1, 2}},
       {1, 2, 3},
       {}},
      {"listed against the signal: one pass per step back",
       {{CT::Report, 1, 2}, {CT::Modifier, 1, 3}, {CT::Sensor}},
       {3, 2, 1},
       {}},
      {"two inputs wait for both",
       {{kSub, 2, 3, 2}, {CT::Modifier, 1, 4}, {CT::Constant}, {CT::Sensor}},
       {4, 3, 1, 2},
       {}},
      {"a sum waits for every listed input and ignores its count",
       {{CT::Sum, 3, 0, 0, {2, 3, 4}},
        {CT::Constant},
        {CT::Constant},
        {CT::Modifier, 1, 5},
        {CT::Sensor}},
       {5, 1, 2, 4, 3},
       {}},
      {"an adder fed back through a delay is circular, and so is what follows it",
       {{CT::Sensor},
        {kAdd, 2, 1, 3},
        {CT::ExponentialDelay, 1, 2},
        {CT::Report, 1, 2},
        {CT::Modifier, 1, 1}},
       {1, 0, 0, 0, 2},
       {2, 3, 4}},
      {"a node fed by itself", {{CT::Sensor}, {kMul, 2, 1, 2}}, {1, 0}, {2}},
      {"an input that names no node never comes",
       {{CT::Sensor}, {CT::Modifier, 1, 0}},
       {1, 0},
       {2}},
      {"no node without inputs: nothing is numbered",
       {{CT::Modifier, 1, 2}, {CT::Modifier, 1, 1}},
       {0, 0},
       {1, 2},
       false},
      // The instance (input node 1, output copy 5) with its copies 3-5; node 6 reads the output.
      {"a super element instance and its copies",
       {{CT::Sensor},
        {CT::Super, 1, 1, 0, {}, 5},
        {CT::Modifier, 1, 1},
        {CT::Constant},
        {kSub, 2, 3, 4},
        {CT::Proportional, 1, 5}},
       {1, 3, 4, 2, 5, 6},
       {}},
      {"an input naming the instance waits for its output copy",
       {{CT::Sensor}, {CT::Super, 1, 1, 0, {}, 4}, {CT::Proportional, 1, 2}, {CT::Modifier, 1, 1}},
       {1, 2, 4, 3},
       {}},
      {"a super phantom follows the node it mirrors and never starts",
       {{CT::SuperPhantom, 0, 3}, {CT::SuperPhantom, 0, 0}, {CT::Modifier, 1, 4}, {CT::Sensor}},
       {3, 0, 2, 1},
       {2}},
  };
  for (const NetworkCase& c : cases) {
    SCOPED_TRACE(c.what);
    ChangeMarks marks;
    ComponentTable<ControlNode> table{"CtLst", 512, "control", marks};
    build(table, c.nodes);
    // In the case where an input names the instance, the first pass numbers instance 2 as 2 and
    // modifier 4 as 3. Proportional 3 waits a pass, because its input stands for output copy 4. A
    // node numbered earlier in the same pass already counts as ready.
    ControlSequence s = sequenceControls(table);
    EXPECT_EQ(s.numbers, c.numbers);
    EXPECT_EQ(s.pending, c.pending);
    EXPECT_EQ(s.hasInitial, c.hasInitial);
    // complete() holds only when nothing is pending and some node could start; the no-start case
    // fails on both counts.
    EXPECT_EQ(s.complete(), c.pending.empty() && c.hasInitial);
  }
}

TEST(SequenceControls, EmptySlotsAreNoNodesAndStoringWritesEveryNode) {
  ChangeMarks marks;
  ComponentTable<ControlNode> table{"CtLst", 512, "control", marks};
  // Nodes stand at 1, 3 and 4, leaving slot 2 empty. Node 4's second link first names number 5 and
  // is then replaced by a link to itself.
  build(table, {{CT::Modifier, 1, 3}, {CT::Sensor}, {kAdd, 2, 1, 5}}, {1, 3, 4});
  table.at(4)->input2 = table.ref(4);  // fed by itself: pending
  // Stale values of 9 on a numbered node and a pending node show that storing overwrites both.
  table.at(1)->sequence = 9;
  table.at(4)->sequence = 9;
  ControlSequence s = sequenceControls(table);
  // numbers is indexed by slot. Empty slot 2 and pending node 4 read 0, sensor 3 starts as 1, and
  // modifier 1 follows as 2.
  EXPECT_EQ(s.numbers, (std::vector<std::int32_t>{2, 0, 1, 0}));
  EXPECT_EQ(s.pending, (std::vector<std::int32_t>{4}));
  storeSequence(table, s);
  EXPECT_EQ(table.at(1)->sequence, 2);
  EXPECT_EQ(table.at(3)->sequence, 1);
  // A pending node is written back as 0 rather than keeping its old value.
  EXPECT_EQ(table.at(4)->sequence, 0);
}

struct DefinitionCase {
  const char* what;
  std::vector<NodeDef> nodes;
  int input;
  std::vector<std::int32_t> numbers;
  std::vector<std::int32_t> pending;
  bool hasInitial = true;
};

TEST(SequenceControls, SuperElementDefinitions) {
  // The input sub-node starts even though it has an input count. In the first case, input modifier
  // 1 and constant 2 start as 1 and 2, and the subtraction follows as 3.
  const DefinitionCase cases[] = {
      {"input modifier, constant, subtraction",
       {{CT::Modifier, 1}, {CT::Constant}, {kSub, 2, 1, 2}},
       1,
       {1, 2, 3},
       {}},
      {"the input sub-node is the only start; a super phantom is ready in the first pass",
       {{kSub, 2, 2, 3}, {CT::Modifier, 1}, {CT::SuperPhantom, 1}},
       2,
       {3, 1, 2},
       {}},
      {"a two-input input sub-node waits for its second input",
       {{kAdd, 2, 0, 2}, {CT::Modifier, 1, 3}, {CT::Constant}},
       1,
       {3, 2, 1},
       {}},
      {"neither an initial node nor an input sub-node",
       {{CT::Modifier, 1, 2}, {CT::SuperPhantom, 1}},
       0,
       {0, 0},
       {1, 2},
       false},
      {"a loop inside the definition",
       {{CT::Constant}, {kAdd, 2, 1, 3}, {CT::Modifier, 1, 2}},
       0,
       {1, 0, 0},
       {2, 3}},
  };
  // The third case traces a two-input input sub-node: constant 3 starts as 1 and modifier 2
  // follows as 2. Only then does the adder, whose first link is the element input, become 3.
  for (const DefinitionCase& c : cases) {
    SCOPED_TRACE(c.what);
    ControlSuperElement e = definition(c.nodes, c.input);
    ControlSequence s = sequenceControls(e);
    EXPECT_EQ(s.numbers, c.numbers);
    EXPECT_EQ(s.pending, c.pending);
    EXPECT_EQ(s.hasInitial, c.hasInitial);
    // storeSequence writes numbers[i] into node i in definition order, including the zeros of
    // unsequenced nodes.
    storeSequence(e, s);
    for (std::size_t i = 0; i < e.nodes.size(); ++i) EXPECT_EQ(e.nodes[i].sequence, c.numbers[i]);
  }
}

// The ordering as the rule states it, pass after pass, for comparison on random networks.
std::vector<std::int32_t> literalPasses(const ComponentTable<ControlNode>& table) {
  // Counts on slots 1..n all being filled, as build leaves them with default numbers, because
  // every slot is read through at(k).
  const int n = table.count();
  std::vector<std::int32_t> numbers(static_cast<std::size_t>(n), 0);
  std::int32_t next = 0;
  std::vector<int> pending;
  // Starting nodes are numbered in slot order before any pass.
  for (int k = 1; k <= n; ++k) {
    if (table.at(k)->inputCount == 0)
      numbers[std::size_t(k - 1)] = ++next;
    else
      pending.push_back(k);
  }
  // An input that resolves to no node is never numbered, so the node reading it stays pending.
  auto numbered = [&](Ref<ControlNode> r) {
    const ControlNode* node = table.find(r);
    return node && numbers[std::size_t(node->number - 1)] != 0;
  };
  // Passes repeat until one numbers nothing. Within a pass, a node numbered earlier already
  // satisfies later readers, so a chain listed in signal order finishes in one pass.
  for (bool progress = true; progress;) {
    progress = false;
    for (auto it = pending.begin(); it != pending.end();) {
      const ControlNode& node = *table.at(*it);
      // Any count other than 1, including a Sum's 3, checks input1 and input2; for multiple-input
      // nodes the list check below then replaces that result.
      bool ready = node.inputCount == 1 ? numbered(node.input1)
                                        : numbered(node.input1) && numbered(node.input2);
      if (auto* multi = std::get_if<MultipleInputData>(&node.data))
        ready = std::all_of(multi->inputs.begin(), multi->inputs.end(), numbered);
      if (ready) {
        numbers[std::size_t(*it - 1)] = ++next;
        // erase keeps pending in slot order for the next pass and returns the next position.
        it = pending.erase(it);
        progress = true;
      } else {
        ++it;
      }
    }
  }
  return numbers;
}

TEST(SequenceControls, RandomNetworksGiveThePassNumbers) {
  // A fixed seed makes the 40 networks the same on every run.
  std::mt19937 random(31);
  for (int round = 0; round < 40; ++round) {
    const int n = 300;
    // pick can name any node, including the reader itself, so loops and self-feeds occur. On
    // average, kind gives 1 sensor, 2 adders, 1 three-input sum and 6 modifiers in every 10 nodes.
    std::uniform_int_distribution<int> pick(1, n), kind(0, 9);
    std::vector<NodeDef> defs(static_cast<std::size_t>(n));
    for (NodeDef& s : defs) {
      switch (kind(random)) {
        case 0:
          s = {CT::Sensor};
          break;
        case 1:
        case 2:
          s = {kAdd, 2, pick(random), pick(random)};
          break;
        case 3:
          s = {CT::Sum, 3, 0, 0, {pick(random), pick(random), pick(random)}};
          break;
        default:
          s = {CT::Modifier, 1, pick(random)};
      }
    }
    ChangeMarks marks;
    ComponentTable<ControlNode> table{"CtLst", 512, "control", marks};
    build(table, defs);
    ControlSequence s = sequenceControls(table);
    // ASSERT stops at the first round that differs, and the message names that round.
    ASSERT_EQ(s.numbers, literalPasses(table)) << "round " << round;
  }
}

TEST(SequenceControls, UnsequencedTextsListTheNodes) {
  const std::vector<std::int32_t> twelve{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Twelve numbers give eleven in the message, after a header line, each followed by a space.
  EXPECT_EQ(unsequencedMessage(twelve), "Unsequenced control nodes:\n1 2 3 4 5 6 7 8 9 10 11 ");
  const std::vector<std::int32_t> two{3, 14};
  // The log line is indented by two spaces and also ends each number with a space.
  EXPECT_EQ(unsequencedLogLine(two), "  Unsequenced controls: 3 14 ");
}

}  // namespace
}  // namespace mz

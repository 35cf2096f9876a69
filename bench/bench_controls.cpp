// Ordering a large control network listed in random order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "controls/Sequence.h"

namespace mz {
namespace {

constexpr int kNodes = 10000;

// Nodes drawn in signal order (each input from the 50 nodes drawn before it, every tenth a
// sensor), then listed in a random order, so that ordering takes hundreds of passes.
void generate(ComponentTable<ControlNode>& table) {
  // Seed 7 fixes the shuffle, so every run lists the same network.
  std::mt19937 random(7);
  // position[d] is the table number of the node drawn d-th: a shuffled permutation of 1 to kNodes.
  std::vector<int> position(kNodes);
  std::iota(position.begin(), position.end(), 1);
  std::shuffle(position.begin(), position.end(), random);
  // Returns the number of a node drawn 1 to 50 steps earlier, fewer near the start (drawn 7 looks
  // back at most 7), so every input precedes its node in signal order and no loop forms.
  auto earlier = [&](int drawn) {
    std::uniform_int_distribution<int> back(1, std::min(drawn, 50));
    return position[static_cast<std::size_t>(drawn - back(random))];
  };
  std::vector<ControlNode> nodes(kNodes);
  for (int drawn = 0; drawn < kNodes; ++drawn) {
    ControlNode node;
    // The first five and every tenth are sensors; otherwise drawn % 10 picks the type: 1 to 5 a
    // one-input modifier, 6 to 8 type 19 with two inputs, 9 a sum with three.
    int kind = drawn < 5 || drawn % 10 == 0 ? 0 : drawn % 10;
    node.type = kind == 0  ? ControlType::Sensor
                : kind < 6 ? ControlType::Modifier
                : kind < 9 ? std::int16_t{19}
                           : ControlType::Sum;
    node.inputCount = kind == 0 ? 0 : kind < 6 ? 1 : kind < 9 ? 2 : 3;
    node.data = defaultControlData(node.type);
    table.put(node, position[static_cast<std::size_t>(drawn)]);
  }
  // Replacing the engine with a fresh one seeded 11 keeps the wiring draws independent of how many
  // numbers the shuffle used.
  std::mt19937 wiring(11);
  random = wiring;
  // Starts at 5 because the first five are sensors without inputs.
  for (int drawn = 5; drawn < kNodes; ++drawn) {
    ControlNode& node = *table.at(position[static_cast<std::size_t>(drawn)]);
    // Nodes whose data holds an input list get three entries there instead of input1 and input2.
    if (auto* multi = std::get_if<MultipleInputData>(&node.data)) {
      for (int k = 0; k < 3; ++k) multi->inputs.push_back(table.ref(earlier(drawn)));
    } else if (node.inputCount > 0) {
      node.input1 = table.ref(earlier(drawn));
      if (node.inputCount == 2) node.input2 = table.ref(earlier(drawn));
    }
  }
}

// The rule pass after pass, to confirm the numbers once.
std::vector<std::int32_t> literalPasses(const ComponentTable<ControlNode>& table) {
  std::vector<std::int32_t> numbers(kNodes, 0);
  std::int32_t next = 0;
  std::vector<int> pending;
  // Inputless nodes are numbered first, in table order.
  for (int k = 1; k <= kNodes; ++k) {
    if (table.at(k)->inputCount == 0)
      numbers[static_cast<std::size_t>(k - 1)] = ++next;
    else
      pending.push_back(k);
  }
  // A reference that finds no node counts as unnumbered, so a node fed by it keeps 0.
  auto numbered = [&](Ref<ControlNode> r) {
    const ControlNode* node = table.find(r);
    return node && numbers[static_cast<std::size_t>(node->number - 1)] != 0;
  };
  // Each pass walks the pending nodes in table order, and a node numbered early in a pass can
  // ready a later one in the same pass; passes stop once one numbers nothing.
  for (bool progress = true; progress;) {
    progress = false;
    std::vector<int> left;
    for (int k : pending) {
      const ControlNode& node = *table.at(k);
      bool ready = numbered(node.input1) && (node.inputCount < 2 || numbered(node.input2));
      // For list nodes the list alone decides readiness.
      if (auto* multi = std::get_if<MultipleInputData>(&node.data))
        ready = std::all_of(multi->inputs.begin(), multi->inputs.end(), numbered);
      if (ready) {
        numbers[static_cast<std::size_t>(k - 1)] = ++next;
        progress = true;
      } else {
        left.push_back(k);
      }
    }
    pending = std::move(left);
  }
  return numbers;
}

void BM_SequenceControls(benchmark::State& state) {
  ChangeMarks marks;
  ComponentTable<ControlNode> table{"CtLst", 512, "control", marks};
  generate(table);
  // Checked once against the passes before timing; a mismatch skips the benchmark.
  if (sequenceControls(table).numbers != literalPasses(table)) {
    state.SkipWithError("numbers differ from the passes");
    return;
  }
  for (auto _ : state) {
    ControlSequence s = sequenceControls(table);
    benchmark::DoNotOptimize(s.numbers.data());
  }
}
BENCHMARK(BM_SequenceControls)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mz

#include "controls/Sequence.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <unordered_map>
#include <variant>

#include "foundation/Formats.h"

namespace mz {

namespace {

constexpr std::int32_t kNoIndex = -1;

struct Entry {
  const ControlNode* node = nullptr;
  std::int32_t number = 0;
};

bool isMultipleInput(const ControlNode& node) {
  return std::holds_alternative<MultipleInputData>(node.data);
}

// The nodes whose numbers a node waits for, as far as its kind says; `initial` when it waits
// for none and starts the ordering.
struct Needs {
  bool initial = false;
  std::vector<Ref<ControlNode>> inputs;
};

Needs needsOf(const ControlNode& node, bool inDefinition, bool isDefinitionInput) {
  Needs needs;
  if (node.type == ControlType::SuperPhantom) {
    // Inside a definition the mirrored node lies outside it; in the main network it is input 1.
    if (!inDefinition) needs.inputs.push_back(node.input1);
    return needs;
  }
  if (node.inputCount == 0) {
    needs.initial = true;
    return needs;
  }
  if (isMultipleInput(node)) {
    needs.inputs = std::get<MultipleInputData>(node.data).inputs;
  } else if (isDefinitionInput) {
    // Input 1 arrives from outside the definition; a second input is its own.
    if (node.inputCount >= 2) needs.inputs.push_back(node.input2);
  } else {
    needs.inputs.push_back(node.input1);
    if (node.inputCount >= 2) needs.inputs.push_back(node.input2);
  }
  if (isDefinitionInput && needs.inputs.empty()) needs.initial = true;
  return needs;
}

// Numbers the entries by the pass rule without repeating passes: a node is taken in the first
// pass in which every input is numbered before its turn, that is pass
//   max(1, max over inputs u of pass(u) + (u lies after the node in the list ? 1 : 0))
// with pass 0 for starting nodes, and within a pass in list order. The passes of the nodes
// follow from their inputs' passes in dependency order (nodes on or behind a loop never get one),
// which keeps large networks in random order fast.
template <class Resolve>
ControlSequence order(std::span<const Entry> entries, std::size_t slots, Resolve resolve,
                      bool inDefinition, const ControlNode* definitionInput) {
  const std::size_t n = entries.size();
  ControlSequence result;
  result.numbers.assign(slots, 0);

  std::vector<char> initial(n, 0);
  std::vector<char> blocked(n, 0);
  std::vector<std::int32_t> waiting(n, 0);
  std::vector<std::vector<std::int32_t>> dependents(n);
  std::int32_t next = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const ControlNode& node = *entries[i].node;
    Needs needs = needsOf(node, inDefinition, &node == definitionInput);
    if (needs.initial) {
      initial[i] = 1;
      result.numbers[static_cast<std::size_t>(entries[i].number - 1)] = ++next;
      continue;
    }
    for (Ref<ControlNode> input : needs.inputs) {
      std::int32_t k = resolve(input);
      if (k == kNoIndex) {
        blocked[i] = 1;
        continue;
      }
      // A link from an instance carries its output sub-node's signal.
      if (const auto* sup =
              std::get_if<SuperInstanceData>(&entries[static_cast<std::size_t>(k)].node->data)) {
        if (std::int32_t out = resolve(sup->output); out != kNoIndex) k = out;
      }
      dependents[static_cast<std::size_t>(k)].push_back(static_cast<std::int32_t>(i));
      ++waiting[i];
    }
  }

  if (next == 0 && n > 0) {
    result.hasInitial = false;
    for (const Entry& e : entries) result.pending.push_back(e.number);
    return result;
  }

  std::vector<std::int32_t> pass(n, 0);
  std::vector<char> done(n, 0);
  std::vector<std::int32_t> ready;
  ready.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!initial[i]) pass[i] = 1;
    if (initial[i] || (!blocked[i] && waiting[i] == 0))
      ready.push_back(static_cast<std::int32_t>(i));
  }
  std::vector<std::int32_t> taken;
  taken.reserve(n);
  while (!ready.empty()) {
    auto u = static_cast<std::size_t>(ready.back());
    ready.pop_back();
    done[u] = 1;
    if (!initial[u]) taken.push_back(static_cast<std::int32_t>(u));
    for (std::int32_t vi : dependents[u]) {
      auto v = static_cast<std::size_t>(vi);
      pass[v] = std::max(pass[v], pass[u] + (u > v ? 1 : 0));
      if (--waiting[v] == 0 && !blocked[v]) ready.push_back(vi);
    }
  }
  std::sort(taken.begin(), taken.end(), [&](std::int32_t a, std::int32_t b) {
    auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    return pass[ua] != pass[ub] ? pass[ua] < pass[ub] : a < b;
  });
  for (std::int32_t i : taken)
    result.numbers[static_cast<std::size_t>(entries[static_cast<std::size_t>(i)].number - 1)] =
        ++next;
  for (std::size_t i = 0; i < n; ++i)
    if (!done[i]) result.pending.push_back(entries[i].number);
  return result;
}

}  // namespace

ControlSequence sequenceControls(const ComponentTable<ControlNode>& network) {
  const int count = network.count();
  std::vector<Entry> entries;
  entries.reserve(static_cast<std::size_t>(std::max(count, 0)));
  std::vector<std::int32_t> indexOf(static_cast<std::size_t>(std::max(count, 0)) + 1, kNoIndex);
  for (int number = 1; number <= count; ++number) {
    const ControlNode* node = network.at(number);
    if (!node) continue;
    indexOf[static_cast<std::size_t>(number)] = static_cast<std::int32_t>(entries.size());
    entries.push_back({node, number});
  }
  auto resolve = [&](Ref<ControlNode> ref) {
    const ControlNode* node = network.find(ref);
    if (!node || node->number < 1 || node->number > count) return kNoIndex;
    return indexOf[static_cast<std::size_t>(node->number)];
  };
  return order(entries, static_cast<std::size_t>(std::max(count, 0)), resolve, false, nullptr);
}

ControlSequence sequenceControls(const ControlSuperElement& definition) {
  std::vector<Entry> entries;
  entries.reserve(definition.nodes.size());
  std::unordered_map<RecordId, std::int32_t> indexOf;
  for (std::size_t i = 0; i < definition.nodes.size(); ++i) {
    const ControlNode& node = definition.nodes[i];
    indexOf.emplace(node.id, static_cast<std::int32_t>(i));
    entries.push_back({&node, static_cast<std::int32_t>(i + 1)});
  }
  auto resolve = [&](Ref<ControlNode> ref) {
    if (ref.empty()) return kNoIndex;
    auto it = indexOf.find(ref.id);
    return it == indexOf.end() ? kNoIndex : it->second;
  };
  return order(entries, entries.size(), resolve, true, definition.node(definition.input));
}

namespace {
std::int16_t stored(const ControlSequence& sequence, std::size_t index) {
  if (index >= sequence.numbers.size()) return 0;
  std::int32_t value = sequence.numbers[index];
  return value > std::numeric_limits<std::int16_t>::max() ? std::int16_t{0}
                                                          : static_cast<std::int16_t>(value);
}
}  // namespace

void storeSequence(ComponentTable<ControlNode>& network, const ControlSequence& sequence) {
  for (int number = 1; number <= network.count(); ++number)
    if (ControlNode* node = network.at(number))
      node->sequence = stored(sequence, static_cast<std::size_t>(number - 1));
}

void storeSequence(ControlSuperElement& definition, const ControlSequence& sequence) {
  for (std::size_t i = 0; i < definition.nodes.size(); ++i)
    definition.nodes[i].sequence = stored(sequence, i);
}

std::string unsequencedLogLine(std::span<const std::int32_t> pending) {
  std::string line = "  Unsequenced controls: ";
  for (std::int32_t number : pending) {
    line += formatInt(number);
    line += ' ';
  }
  return line;
}

std::string unsequencedMessage(std::span<const std::int32_t> pending) {
  constexpr std::size_t kMaxNumbers = 11, kMaxLength = 255;
  std::string text = "Unsequenced control nodes:\n";
  std::size_t shown = 0;
  for (std::int32_t number : pending) {
    std::string item = formatInt(number);
    item += ' ';
    if (shown == kMaxNumbers || text.size() + item.size() > kMaxLength) break;
    text += item;
    ++shown;
  }
  return text;
}

}  // namespace mz

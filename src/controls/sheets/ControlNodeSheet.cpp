/*
 * Builds the part shared by every control node sheet: number, type, name, description and inputs,
 * all over a copy of the node. On checkPage it checks the name and then the family's data, and on
 * commit it copies the copy back onto the node. makeControlSheet picks the family sheet from the
 * node's type. takenControlNames collects the names that a node's name must not repeat, from the
 * main network or from a super element definition.
 */
#include "controls/sheets/ControlNodeSheet.h"

#include <algorithm>

#include "controls/ControlTypes.h"
#include "controls/sheets/ControlFamilySheets.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "sheets/ValueFields.h"

namespace mz {

namespace cs = control_sheet;

namespace {

std::string inputsText(const ControlNode& node) {
  const std::optional<ControlTypeInfo> info = controlTypeInfo(node.type);
  // A type without an info entry also shows "none".
  if (!info || info->inputs == InputKind::None) return "none";
  if (const auto* multi = std::get_if<MultipleInputData>(&node.data)) {
    // A multiple-input node shows how many inputs it has, for example "3 linked". Other nodes show
    // the input count their type starts with.
    std::string text = formatInt(static_cast<long>(multi->inputs.size()));
    text += " linked";
    return text;
  }
  return formatInt(newInputCount(node.type));
}

}  // namespace

ControlNodeSheet::ControlNodeSheet(ErrorReporter& reporter, UnitConverter& units,
                                   ControlSheetContext context, ControlNode& node)
    : Sheet(reporter, "Control Node", "control-node"),
      work_(node),
      units_(units),
      context_(std::move(context)),
      target_(node) {
  const std::optional<ControlTypeInfo> info = controlTypeInfo(work_.type);
  page_ = &addPage(info ? std::string(info->description) : std::string("Control"));
  Field& number = addField(*page_, cs::kNumber, "Control Number:", FieldKind::ReadOnly);
  // A number of 0 or less marks a node not yet in a network.
  number.text = context_.number > 0 ? formatInt(context_.number) : std::string("new");
  Field& type = addField(*page_, cs::kType, "Type:", FieldKind::ReadOnly);
  type.text = std::string(kControlTypeNames[static_cast<std::size_t>(
      std::clamp<int>(work_.type, 0, static_cast<int>(kControlTypes) - 1))]);
  bindLine(addField(*page_, cs::kName, "Name:", FieldKind::Text), work_.name, kControlNameLength);
  bindLine(addField(*page_, cs::kDescription, "Description:", FieldKind::Text), work_.description,
           kControlDescriptionLength);
  Field& inputs = addField(*page_, cs::kInputs, "Inputs:", FieldKind::ReadOnly);
  inputs.text = inputsText(work_);
}

int& ControlNodeSheet::unitSlot() {
  // Hands out slots in call order, one per call. The first call gets slot 0, and asking for more
  // slots than exist makes at() throw.
  return unitSlots_.at(usedSlots_++);
}

bool ControlNodeSheet::checkName() {
  // Blanks and commas are refused before anything else is changed.
  if (work_.name.find(' ') != std::string::npos) {
    reporter().showMessage(1, {cs::kBlankName});
    return false;
  }
  if (work_.name.find(',') != std::string::npos) {
    reporter().showMessage(1, {cs::kCommaName});
    return false;
  }
  // An empty name becomes kNoName. It stays that way even if the uniqueness check below then
  // fails.
  if (work_.name.empty()) work_.name = std::string(kNoName);
  // Any number of nodes may share kNoName; every other name must not be among the other nodes'
  // names.
  if (work_.name != kNoName && std::find(context_.otherNames.begin(), context_.otherNames.end(),
                                         work_.name) != context_.otherNames.end()) {
    reporter().showMessage(1, {cs::kNotUnique});
    return false;
  }
  return true;
}

bool ControlNodeSheet::checkPage(std::size_t) {
  // The page index is ignored, and checkData runs only after the name passes.
  return checkName() && checkData();
}

bool ControlNodeSheet::commit() {
  // The whole copy replaces the node, so fields of the node that the sheet never showed also come
  // from the copy taken at construction.
  target_ = work_;
  return true;
}

std::unique_ptr<ControlNodeSheet> makeControlSheet(ErrorReporter& reporter, UnitConverter& units,
                                                   ControlSheetContext context, ControlNode& node) {
  using namespace ControlType;
  switch (node.type) {
    case Super:
    case SuperPhantom:
      // Super element instances and super phantoms have no sheet here, so the caller must handle a
      // null result.
      return nullptr;
    case Sensor:
    case NewSensor:
      return std::make_unique<SensorSheet>(reporter, units, std::move(context), node);
    case Report:
      return std::make_unique<ReportSheet>(reporter, units, std::move(context), node);
    case Schedule:
      return std::make_unique<ScheduleNodeSheet>(reporter, units, std::move(context), node);
    case Cvf:
    case Dvf:
      return std::make_unique<ValueFileNodeSheet>(reporter, units, std::move(context), node);
    case ScheduledDelay:
      return std::make_unique<ScheduledDelaySheet>(reporter, units, std::move(context), node);
    case ExponentialDelay:
      return std::make_unique<ExponentialDelaySheet>(reporter, units, std::move(context), node);
    case Polynomial:
      return std::make_unique<PolynomialSheet>(reporter, units, std::move(context), node);
    default:
      // Every other type, including ones with no data, uses the numbers sheet.
      return std::make_unique<NumbersNodeSheet>(reporter, units, std::move(context), node);
  }
}

namespace {

template <class Nodes>
void addNames(std::vector<std::string>& names, const Nodes& nodes, int exceptNumber) {
  for (const ControlNode* node : nodes) {
    // Skips empty slots, the node being edited (exceptNumber), and super element instances.
    if (!node || node->number == exceptNumber || node->type == ControlType::Super) continue;
    if (node->name != kNoName && !node->name.empty()) names.push_back(node->name);
  }
}

}  // namespace

std::vector<std::string> takenControlNames(const ComponentTable<ControlNode>& network,
                                           int exceptNumber) {
  std::vector<const ControlNode*> nodes;
  // at(n) is taken for every slot 1..count; empty slots come through as null and are skipped by
  // addNames.
  for (int n = 1; n <= network.count(); ++n) nodes.push_back(network.at(n));
  std::vector<std::string> names;
  addNames(names, nodes, exceptNumber);
  return names;
}

std::vector<std::string> takenControlNames(const ControlSuperElement& definition,
                                           int exceptNumber) {
  std::vector<const ControlNode*> nodes;
  // The sub-nodes are copied and numbered by position from 1, so exceptNumber names the position
  // without changing the definition.
  std::vector<ControlNode> numbered(definition.nodes);
  for (std::size_t i = 0; i < numbered.size(); ++i) {
    numbered[i].number = static_cast<std::int32_t>(i + 1);
    nodes.push_back(&numbered[i]);
  }
  std::vector<std::string> names;
  addNames(names, nodes, exceptNumber);
  return names;
}

}  // namespace mz

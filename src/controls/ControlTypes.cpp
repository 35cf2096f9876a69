/*
 * Describes each control type code through one table indexed by code, giving its chooser label,
 * starting description and input kind. controlTypeInfo checks a code against the table's bounds.
 * newInputCount turns the input kind into the count a new node starts with. newControlNode
 * combines both with the type's default data into a fresh node named kNoName.
 */
#include "controls/ControlTypes.h"

#include <array>

namespace mz {

namespace {

using I = InputKind;

// Indexed by type code.
constexpr std::array<ControlTypeInfo, kControlTypes> kTypes{{
    {"Sensor ...", "Sensor", I::None},
    {"Schedule...", "Scheduled value", I::None},
    {"Constant...", "Constant value", I::None},
    {"CVF Name ...", "Continuous (CVF) value", I::None},
    {"DVF Name ...", "Discrete (DVF) value", I::None},
    {"Report a value ...", "Report input", I::One},
    {"Signal split", "Split (or pass) input", I::One},
    {"Modifier...", "Modify input", I::One},
    {"Hysteresis ...", "Hysteresis effect", I::One},
    {"Absolute value", "Absolute value of input", I::One},
    {"Binary (0 or 1)", "Convert Real to Binary", I::One},
    {"Scheduled delay ...", "Delay input by schedule", I::One},
    {"Exponential delay ...", "Delay input by exponential", I::One},
    {"Integrate over time", "Integrate input over time", I::Two},
    {"Running average...", "Running average of input", I::One},
    {"NOT", "NOT (or invert) input", I::One},
    {"AND", "AND two inputs", I::Two},
    {"OR", "OR two inputs", I::Two},
    {"XOR", "XOR two inputs", I::Two},
    {"+ Add", "Add two inputs", I::Two},
    {"- Subtract", "Subtract input", I::Two},
    {"* Multiply", "Multiply two inputs", I::Two},
    {"/ Divide", "Divide input", I::Two},
    {"Sum", "Sum of all inputs", I::Many},
    {"Average", "Average of all inputs", I::Many},
    {"Maximum", "Maximum of all inputs", I::Many},
    {"Minimum", "Minimum of all inputs", I::Many},
    {"Lower limit switch", "Lower limit switch", I::Two},
    {"Upper limit switch", "Upper limit switch", I::Two},
    {"Lower band switch ...", "Lower band switch", I::Two},
    {"Upper band switch ...", "Upper band switch", I::Two},
    {"Lower limit control", "Lower limit control", I::Two},
    {"Upper limit control", "Upper limit control", I::Two},
    {"Proportional controller...", "Proportional control", I::One},
    {"P/I controller...", "Proportional-Integral control", I::One},
    {"Super element ...", "Super element", I::None},
    {"", "Sensor", I::None},
    {"EXP(x)", "Exponent", I::One},
    {"LN(x)", "Log base e", I::One},
    {"LOG10(x)", "Log base 10", I::One},
    {"POW(x,y)", "Raise x to power y", I::Two},
    {"SQRT(x)", "Square Root", I::One},
    {"Polynomial(x)", "Polynomial", I::One},
    {"SIN(x)", "Sin", I::One},
    {"COS(x)", "Cos", I::One},
    {"TAN(x)", "Tan", I::One},
    {"MOD(x,y)", "Modulo", I::Two},
    {"CEIL(x)", "Ceiling", I::One},
    {"FLOOR(x)", "Floor", I::One},
    {"", "Super phantom", I::One},
}};

}  // namespace

std::optional<ControlTypeInfo> controlTypeInfo(std::int16_t type) {
  // Negative codes and codes at or past the table's size give nothing; newInputCount reads that as
  // 0 inputs and newControlNode as no description.
  if (type < 0 || static_cast<std::size_t>(type) >= kTypes.size()) return std::nullopt;
  return kTypes[static_cast<std::size_t>(type)];
}

std::int16_t newInputCount(std::int16_t type) {
  const std::optional<ControlTypeInfo> info = controlTypeInfo(type);
  if (!info) return 0;
  switch (info->inputs) {
    case InputKind::None:
      return 0;
    case InputKind::One:
      return 1;
    case InputKind::Two:
      return 2;
    case InputKind::Many:
      // A list-input type starts by counting three inputs, while its links themselves are held in
      // its multiple-input data.
      return 3;
  }
  // Reached only for an InputKind value outside the four enumerators.
  return 0;
}

ControlNode newControlNode(std::int16_t type) {
  // The chooser's new-sensor code is folded into Sensor first, so the stored type and every later
  // lookup use Sensor's entry.
  if (type == ControlType::NewSensor) type = ControlType::Sensor;
  ControlNode node;
  node.type = type;
  node.name = std::string(kNoName);
  if (const std::optional<ControlTypeInfo> info = controlTypeInfo(type))
    node.description = std::string(info->description);
  node.inputCount = newInputCount(type);
  // The data comes from defaultControlData for the folded type, so a new sensor gets Sensor's
  // data.
  node.data = defaultControlData(type);
  return node;
}

}  // namespace mz

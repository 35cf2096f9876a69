#pragma once
// What each control node type is to the person making one: its chooser label, the description
// a new node starts with, how many inputs it takes, and the node a new one starts as.

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/ControlNodes.h"

namespace mz {

// How many inputs a type takes: none, one, two, or a list set by the links drawn.
enum class InputKind { None, One, Two, Many };

struct ControlTypeInfo {
  std::string_view label;        // the chooser's entry; empty for types the chooser never offers
  std::string_view description;  // a new node's description
  InputKind inputs = InputKind::None;
};

// The entry of a type code 0 to 49; nothing for any other code.
std::optional<ControlTypeInfo> controlTypeInfo(std::int16_t type);

// The inputs a new node of the type counts (a sum starts with three).
std::int16_t newInputCount(std::int16_t type);

// A new node of the type: name "<none>", the type's description, input count and data. A new
// sensor (36, the chooser's value) becomes type 0.
ControlNode newControlNode(std::int16_t type);

inline constexpr std::string_view kNoName = "<none>";
inline constexpr std::size_t kControlNameLength = 15;
inline constexpr std::size_t kControlDescriptionLength = 70;
inline constexpr std::size_t kReportHeaderLength = 31;
inline constexpr std::size_t kReportUnitsLength = 15;
inline constexpr std::size_t kValueNameLength = 15;

}  // namespace mz

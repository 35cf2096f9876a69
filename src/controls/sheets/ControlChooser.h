#pragma once
// "Control Element Types": the list of node types a new control node can be, and the phantom
// of an existing node. Its OK only reports the choice; the caller opens the chosen type's sheet
// on a new node.

#include <cstdint>
#include <string>
#include <vector>

#include "sheets/Sheet.h"

namespace mz {

namespace control_chooser {
inline constexpr const char* kTypes = "type";
inline constexpr const char* kPrompt = "Select the type of control element to create:";
inline constexpr const char* kPhantom = "Phantom control ...";
}  // namespace control_chooser

class ControlChooser final : public Sheet {
 public:
  // `inDefinition`: the chooser serves a super element's own drawing, where a phantom is a
  // sub-node of its own and no instance of a super element can be placed.
  ControlChooser(ErrorReporter& reporter, bool inDefinition);

  // The chosen type code (a new sensor is 0); the super phantom (49) for the phantom entry in a
  // definition. Meaningful after OK, and false for phantom() in the main network.
  std::int16_t chosenType() const { return codes_[static_cast<std::size_t>(choice_)]; }
  // The main network's phantom: an icon that refers to an existing node, not a node.
  bool phantom() const { return !inDefinition_ && chosenType() < 0; }

 private:
  bool commit() override { return true; }

  bool inDefinition_;
  std::vector<std::int16_t> codes_;  // per entry; -1 for the main network's phantom
  int choice_ = 0;
};

}  // namespace mz

namespace mz {

// A sensor at a duct terminal senses either as a junction or as a duct: the person chooses
// first.
class TerminalSensorChooser final : public Sheet {
 public:
  static constexpr const char* kKind = "kind";
  explicit TerminalSensorChooser(ErrorReporter& reporter);
  // Whether the flow rate and pressure drop were chosen.
  bool flowKind() const { return flow_; }

 private:
  bool commit() override { return true; }
  bool flow_ = false;
};

}  // namespace mz

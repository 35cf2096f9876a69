/*
 * Builds the sheets that ask what kind of control node to create. One lists the node types with a
 * phantom entry at the end. The other asks whether a terminal sensor senses as a junction or as a
 * flow path. Each keeps the choice in a member that its accessors read after OK.
 */
#include "controls/sheets/ControlChooser.h"

#include "controls/ControlTypes.h"

namespace mz {

ControlChooser::ControlChooser(ErrorReporter& reporter, bool inDefinition)
    : Sheet(reporter, "Control Element Types", "control-types"), inDefinition_(inDefinition) {
  Page& page = addPage("Control Element Types");
  Field& prompt = addField(page, "prompt", "", FieldKind::ReadOnly);
  prompt.text = control_chooser::kPrompt;
  Field& list = addField(page, control_chooser::kTypes, "", FieldKind::List);
  // One code is pushed for each choice, so an entry's index is also its index in codes_. Types
  // without a label are left out, and so is the super element inside a definition.
  for (std::int16_t code = 0; code < static_cast<std::int16_t>(kControlTypes); ++code) {
    const std::optional<ControlTypeInfo> info = controlTypeInfo(code);
    if (!info || info->label.empty()) continue;
    if (inDefinition && code == ControlType::Super) continue;
    list.choices.emplace_back(info->label);
    codes_.push_back(code);
  }
  list.choices.emplace_back(control_chooser::kPhantom);
  // The phantom entry is always last. It holds the super phantom code in a definition and -1 in
  // the main network, which is what phantom() tests.
  codes_.push_back(inDefinition ? ControlType::SuperPhantom : std::int16_t{-1});
  list.show = [this](Field& f) { f.selected = choice_; };
  list.onChoose = [this](Field& f, int index) {
    // An out-of-range index is refused and leaves the previous choice in place.
    if (index < 0 || index >= static_cast<int>(codes_.size())) return false;
    choice_ = index;
    f.selected = index;
    return true;
  };
}

}  // namespace mz

namespace mz {

TerminalSensorChooser::TerminalSensorChooser(ErrorReporter& reporter)
    : Sheet(reporter, "Terminal Sensor", "control-types") {
  Page& page = addPage("Terminal Sensor");
  Field& kind = addField(page, kKind, "Sense:", FieldKind::Radio);
  kind.choices = {"Mass Fraction, Temperature and Gage Pressure", "Flow Rate and Pressure Drop"};
  kind.show = [this](Field& f) { f.selected = flow_ ? 1 : 0; };
  kind.onChoose = [this](Field& f, int index) {
    if (index < 0 || index > 1) return false;
    flow_ = index == 1;
    f.selected = index;
    return true;
  };
}

}  // namespace mz

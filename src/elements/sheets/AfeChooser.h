#pragma once
// The airflow model chooser: the 28 airflow element types in their groups, one radio group per
// group, with the rules that make some unavailable. Its OK only reports the choice; the caller
// opens the chosen type's sheet on a new element.

#include <cstdint>
#include <optional>

#include "elements/sheets/AfeSheet.h"
#include "sheets/Sheet.h"

namespace mz {

// Which models the chooser offers.
struct ModelChoiceRules {
  // Set when the chooser serves a path on the SketchPad: whether the path's cell lies on a wall.
  // On a wall the stairwell and shaft models are unavailable; off a wall the one- and
  // two-opening models.
  std::optional<bool> pathOnWall;
  // The super element needs elements to hold, and is never offered while a sub-element is
  // being made from within a super element's sheet.
  bool superAvailable = true;
};

// Whether the rules offer the type.
bool modelAvailable(std::int16_t type, const ModelChoiceRules& rules);

class AirflowModelChooser final : public Sheet {
 public:
  // `preselected`: the edited element's type or the previous choice; an unavailable one (or a
  // code outside 0 to 27) becomes the orifice.
  AirflowModelChooser(ErrorReporter& reporter, std::int16_t preselected, ModelChoiceRules rules);

  std::int16_t chosenType() const { return chosen_; }
  // The radio field id of a group: "group0" .. "group6" in the order of the group titles.
  static std::string groupFieldId(AirflowModelGroup group);

 private:
  bool commit() override { return true; }
  void update() override;

  ModelChoiceRules rules_;
  std::int16_t chosen_ = 0;
};

}  // namespace mz

#pragma once
// The duct flow element chooser "Duct Flow Element Models": the 13 duct element types in four
// groups, one radio group per group, and the names the lists and sheets give each type. Its OK
// only reports the choice; the caller opens the type's sheet (DctAeDlg.h) on a new element.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "elements/sheets/AfeSheet.h"
#include "sheets/Sheet.h"

namespace mz {

enum class DuctModelGroup { Resistance, FanAndForced, Backdraft, CubicSpline };
inline constexpr std::array<std::string_view, 4> kDuctModelGroupTitles = {
    "Resistance Flow Models", "Fan and Forced-flow Models", "Backdraft Damper Flow Models",
    "Cubic Spline Flow Models"};

inline constexpr std::int16_t kDarcyColebrookType = 28;
inline constexpr std::int16_t kDuctOrificeType = 29;

bool isDuctType(std::int16_t type);
// The group, the chooser's label and the model page's title of a duct type; empty texts (and
// the resistance group) for other codes.
DuctModelGroup ductModelGroup(std::int16_t type);
std::string_view ductModelName(std::int16_t type);
std::string_view ductModelPageTitle(std::int16_t type);
// "group: model", as the list of duct elements shows an element's type.
std::string ductTypeText(std::int16_t type);

// A new element of the duct type with the defaults of its model, its shape in the default unit
// system's units and icon 23; the name is empty.
DuctElement newDuctElement(std::int16_t type, const NewElementDefaults& defaults);

class DuctModelChooser final : public Sheet {
 public:
  // `preselected`: the edited element's type or the previous choice. A code outside 28 to 40 is
  // reported ("Invalid duct element type ", severity 2) and becomes the Darcy-Colebrook model.
  DuctModelChooser(ErrorReporter& reporter, std::int16_t preselected);

  std::int16_t chosenType() const { return chosen_; }
  // "group0" .. "group3" in the order of the group titles.
  static std::string groupFieldId(DuctModelGroup group);

 private:
  bool commit() override { return true; }
  void update() override;

  std::int16_t chosen_ = kDarcyColebrookType;
};

}  // namespace mz

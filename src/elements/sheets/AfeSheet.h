#pragma once
// The airflow element dialogs without their widgets: what every element sheet shares (the name
// and description, the opening-size icon, the OK that derives, checks the name and writes the
// copy back), the defaults of a new element, and the names the model chooser and the lists show.
//
// A type's sheet derives from AirflowElementSheet, adds its fields to mainPage() (and pages of
// its own) over the work copy's type data, and overrides prepare() when OK needs more than the
// derivation of its type. The caller owns the element the sheet edits and decides what OK
// means for the list: insert a new element or replace an edited one (see makeAirflowElementSheet).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "foundation/Lists.h"
#include "model/DataElements.h"
#include "sheets/Sheet.h"

namespace mz {

class ErrorReporter;
class UnitConverter;

// Path icon codes that elements hand to their paths.
inline constexpr std::uint8_t kSmallOneWayIcon = 23;
inline constexpr std::uint8_t kLargeOneWayIcon = 25;
inline constexpr std::uint8_t kSmallTwoWayIcon = 24;
inline constexpr std::uint8_t kLargeTwoWayIcon = 27;

// The chooser's groups, in the order it shows them.
enum class AirflowModelGroup {
  PowerLaw,
  Quadratic,
  TwoWay,
  Backdraft,
  FanAndForced,
  CubicSpline,
  Super,
};
inline constexpr std::array<std::string_view, 7> kAirflowModelGroupTitles = {
    "One-way Flow using Powerlaw Models",
    "One-way Flow using Quadratic Models",
    "Two-way Flow Models",
    "Backdraft Damper Flow Models",
    "Fan and Forced-flow Models",
    "Cubic Spline Flow Models",
    "Super Element"};

// The group and model text of an airflow type (0 to 27); the model text of other codes is empty.
AirflowModelGroup airflowModelGroup(std::int16_t type);
std::string_view airflowModelName(std::int16_t type);
// "group: model", as lists of elements show an element's type.
std::string airflowTypeText(std::int16_t type);

// What a new element starts from besides its type: the project's default units of new data and
// the level it is made on.
struct NewElementDefaults {
  bool ip = false;                // the default unit system is IP
  std::int16_t massFlowUnit = 0;  // the default mass-flow unit (Mass Flow Rate family index)
  float levelHeight = 3.0f;       // the current level's height (3 m when there is none)
  // Program-wide: the first leakage element made while the defaults are IP starts from its own
  // IP values; later ones do not, until the program starts again. Nothing: no such exception.
  bool* firstIpLeakagePending = nullptr;
};

// A new element of the type (0 to 27) with the defaults of its type, its units and its icon;
// the name is empty.
AirflowElement newAirflowElement(std::int16_t type, const NewElementDefaults& defaults);

// What an element sheet needs besides the element.
struct AirflowSheetContext {
  ErrorReporter& reporter;
  UnitConverter& units;
  // The project's elements: the name must differ from theirs, and super elements offer them.
  ElementList<AirflowElement>& elements;
  // The defaults of new data: the fan and spline editors' units for points not yet entered.
  NewElementDefaults defaults;
  // The super element's "New Element" (the chooser without super elements, then the type's
  // sheet; the element made, or nothing) and "Edit Element" (whether it ended with OK). The
  // caller owns the list, so it inserts and replaces. Unset: those buttons are disabled.
  std::function<const AirflowElement*(SheetHost&)> newSubElement;
  std::function<bool(SheetHost&, const AirflowElement&)> editSubElement;
};

class AirflowElementSheet : public Sheet {
 public:
  // Works on a copy of `element`; OK writes the copy back into it (the caller's record) and
  // nothing else. A type's sheet is made through makeAirflowElementSheet.
  AirflowElementSheet(AirflowSheetContext& context, AirflowElement& element, std::string caption,
                      std::string helpContext);

  const AirflowElement& work() const { return work_; }

 protected:
  // The first page, holding "name" ("Name:") and "description" ("Description:").
  Page& mainPage() { return *main_; }
  AirflowSheetContext& context() { return context_; }
  UnitConverter& units() { return context_.units; }
  AirflowElement& workCopy() { return work_; }
  template <class T>
  T& data() {
    return std::get<T>(work_.typeData);
  }

  // A radio "icon" with "Small opening" and "Large opening" over the work copy's icon code,
  // one-way (23, 25) or two-way (24, 27) codes.
  void addOpeningSize(Page& page, bool twoWay);

  // What OK does between the name check and writing back; the default derives the type's
  // coefficients. False (after its notice) keeps the sheet open.
  virtual bool prepare();
  // OK: the name (at most 15 characters, not another element's), then prepare(), then the copy
  // is written back.
  bool commit() override;

 private:
  AirflowSheetContext& context_;
  AirflowElement& target_;
  AirflowElement work_;
  Page* main_;
};

// The sheet of the element's type (0 to 27), working on a copy of `element`. OK writes the
// copy back into `element`; the caller then inserts or replaces it in the project's list.
// Nothing for an element whose type data are not those of its type.
std::unique_ptr<Sheet> makeAirflowElementSheet(AirflowSheetContext& context,
                                               AirflowElement& element);

}  // namespace mz

#pragma once
// The source/sink element dialogs without their widgets: the model chooser, one sheet per model
// (0 to 8, 10, 11) and the super source/sink sheet, with the names and equations the chooser
// and the lists show and the defaults of a new element.
//
// Every model sheet holds "name", "description", the species choice "species" (the element's
// species, which is also the species the units of its fields are shown for), the read-only
// "model" and "equation", then the model's values as unit fields:
//   0 ccf  G (Source Strength), D (Deposition Flow Rate)
//   1 prs  G, n
//   2 cut  G, Ccut (the species' concentration family; its unit follows a change of species)
//   3 eds  Go, k (Time Constant)
//   4 bls  h (Speed), d (Density), k, mass (Mass)
//   5 brs  mass
//   6 dvs  Vd (Speed), As (Area)
//   7 drs  Kd (Time Constant)
//   8 dvr  Vd, r (Time Constant), Ad (Area, at least 1.1920929e-7 m2), Ar (Area)
//  10 plm  tp (Time, at least 1 s), b, Ep (Source Strength); a read-only in mg/h, derived
//  11 pkm  a (Source Strength, at least 1e-17 kg/s), b (at least 1e-7), tp (Time, at least 1 s)
// Every other bound is 0 from below. The caller owns the element and decides what OK means for
// the list (see makeSourceElementSheet).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Lists.h"
#include "model/DataElements.h"
#include "sheets/Sheet.h"

namespace mz {

class ErrorReporter;
class UnitConverter;

namespace source_sheet {
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kDescription = "description";
inline constexpr std::string_view kSpecies = "species";
inline constexpr std::string_view kModel = "model";
inline constexpr std::string_view kEquation = "equation";
// "plm": the coefficient a in mg/h, shown only.
inline constexpr std::string_view kCoefficient = "a";
// The super source/sink.
inline constexpr std::string_view kAvailable = "available";
inline constexpr std::string_view kAvailableModel = "availableModel";
inline constexpr std::string_view kEditElement = "editElement";
inline constexpr std::string_view kNewElement = "newElement";
inline constexpr std::string_view kAdd = "add";
inline constexpr std::string_view kRemove = "remove";
inline constexpr std::string_view kSubElements = "subElements";
// The chooser's radio group.
inline constexpr std::string_view kModels = "model";
}  // namespace source_sheet

inline constexpr std::string_view kSuperSourceTooFew =
    "A super source element requires at least 2 sub elements.";
inline constexpr std::string_view kSourceNeedsSpecies = "A species must be selected.";
inline constexpr std::string_view kPowerLawOutOfRange =
    "These values give a coefficient a out of range; they are not taken.";

// The model as the chooser shows it (types 0 to 11), as a super element lists its sub-elements
// (by type code), and the equation shown to the user; empty for other codes.
std::string_view sourceModelName(std::int16_t type);
std::string_view sourceSubModelName(std::int16_t type);
std::string_view sourceEquation(std::int16_t type);
// Whether a dialog can make or change an element of the type (0 to 11).
bool sourceTypeEditable(std::int16_t type);

// A new element of the type with the defaults of its type; no name, no species.
SourceElement newSourceElement(std::int16_t type);

// "plm": the coefficient a (kg/s) from the initial emission factor Ep (kg/s), the exponent and
// the model time (s, taken in hours): a = Ep (tp/3600)^b, and back. Nothing when the result is
// not a finite single-precision value, or a coefficient of 0 for an emission that is not.
std::optional<float> powerLawCoefficient(double ep, double b, double tp);
std::optional<float> powerLawEmission(double a, double b, double tp);

struct SourceSheetContext {
  ErrorReporter& reporter;
  UnitConverter& units;
  ElementList<Species>& species;
  // The name must differ from these elements'; a super element offers them.
  ElementList<SourceElement>& elements;
  // The super element's "New Element" (the chooser without the super model, then the model's
  // sheet; the element made, or nothing) and "Edit Element" (whether it ended with OK). Unset:
  // those buttons are disabled.
  std::function<const SourceElement*(SheetHost&)> newSubElement;
  std::function<bool(SheetHost&, const SourceElement&)> editSubElement;
};

// The sheet of the element's model (0 to 11), on a copy of `element`; OK writes the copy back
// into `element` and the caller inserts or replaces it. Nothing for the kept types "sxd" and
// "dxd" and for an element whose type data are not those of its type.
std::unique_ptr<Sheet> makeSourceElementSheet(SourceSheetContext& context, SourceElement& element);

// "Source/Sink Element Models": the twelve models as one radio group. OK only reports the
// choice.
class SourceModelChooser final : public Sheet {
 public:
  // `preselected`: the edited element's model or the last choice; one that cannot be chosen
  // becomes the first. `superAvailable` is false while a sub-element is made from within a super
  // element's sheet.
  SourceModelChooser(ErrorReporter& reporter, std::int16_t preselected, bool superAvailable);

  std::int16_t chosenType() const { return chosen_; }

 private:
  bool commit() override { return true; }

  std::int16_t chosen_ = 0;
};

}  // namespace mz

#pragma once
// The Species dialog without its widgets: the species' properties with their units and bounds,
// the concentration family that follows the properties, and the OK that checks the name, the
// contaminant list the flags would make, and the display factor of the default-concentration
// unit before anything is written back.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Lists.h"
#include "model/DataElements.h"
#include "sheets/Sheet.h"
#include "units/UnitTables.h"

namespace mz {

class ErrorReporter;
class UnitConverter;

// Field ids of the sheet.
namespace species_sheet {
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kMolwt = "molwt";
inline constexpr std::string_view kDiffusion = "Dm";
inline constexpr std::string_view kSpecificHeat = "Cp";
inline constexpr std::string_view kDiameter = "mdiam";
inline constexpr std::string_view kDensity = "edens";
inline constexpr std::string_view kDecay = "decay";
inline constexpr std::string_view kDefault = "CCdef";
inline constexpr std::string_view kSimulated = "s";
inline constexpr std::string_view kNonTrace = "t";
inline constexpr std::string_view kGuideline = "guideline";
inline constexpr std::string_view kGuidelineText = "guidelineText";
inline constexpr std::string_view kDescription = "description";
}  // namespace species_sheet

// Indices of Species::units.
namespace species_unit {
inline constexpr std::size_t kConcentration = 0;
inline constexpr std::size_t kDiameter = 1;
inline constexpr std::size_t kDensity = 2;
inline constexpr std::size_t kDiffusion = 3;
inline constexpr std::size_t kSpecificHeat = 4;
}  // namespace species_unit

inline constexpr std::string_view kSpeciesPropertyWarning =
    "Warning: Modifying contaminant properties (molecular weight, effective density or "
    "diameter) will change emission rates of sources and initial concentrations that implement "
    "volumetric units.";

// A new species: every value 0 but the diffusion coefficient (2.0e-5 m²/s), the specific heat
// (1000 J/(kg K)) and "use in simulation"; its default concentration in kg/kg.
Species newSpecies();

struct SpeciesSheetContext {
  ErrorReporter& reporter;
  UnitConverter& units;
  // The project's species: the name must differ from theirs.
  ElementList<Species>& species;
  // The notice the project's contaminant list would give with the edited species in it, or
  // nothing when it would take it. Unset: every list is taken.
  std::function<std::optional<std::string_view>(const Species&)> contaminantRefusal;
};

class SpeciesSheet final : public Sheet {
 public:
  // Works on a copy of `species`; OK writes the copy back into it and nothing else: the caller
  // inserts or replaces it and rebuilds the contaminant list, which OK has found acceptable.
  SpeciesSheet(SpeciesSheetContext& context, Species& species);

  const Species& work() const { return work_; }
  // The field the user is sent to when OK could not show the default concentration in its
  // unit (the property that unit needs); nothing otherwise.
  const std::optional<std::string>& focus() const { return focus_; }

 private:
  bool commit() override;
  // Binds the default concentration to the family the properties allow now.
  void bindConcentration();
  // A property that decides the concentration family; `warn` for the ones that change volumetric
  // units of sources already defined.
  void bindProperty(Field& field, float& stored, UnitType type, std::int16_t* unit, bool warn);
  // After a property changed: the family again, the unit remapped into it.
  void refamily();

  SpeciesSheetContext& context_;
  Species& target_;
  Species work_;
  UnitType family_;
  Field* concentration_ = nullptr;
  int fixedUnit_ = 0;  // the unit of the fields shown in a fixed unit
  std::optional<std::string> focus_;
};

}  // namespace mz

#pragma once
// The project's species as the Data menu makes and changes them, and the contaminant list: the
// Species sheet for a new species and for an edit, deletion refused while an element, a filter,
// an occupant or a sensor refers to the species, and the "Contaminants" sheet of every species'
// flags. Each change that touches a simulated species rebuilds the contaminant list, and none is
// made that the list would refuse.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/data/DataTarget.h"
#include "elements/sheets/ReactionSheet.h"
#include "elements/sheets/SpeciesSheet.h"
#include "sheets/ElementListSheet.h"
#include "units/Units.h"

namespace mz {

struct Session;
class ProjectLife;
class Project;

class SpeciesData final : public ElementListModel {
 public:
  SpeciesData(Session& session, DataTarget target);

  // Why the species may not be deleted (the first referrer, or the contaminant list that would
  // be refused without it), or nothing.
  std::optional<std::string> usedBy(const Species& species) const;

  std::vector<ElementRow> rows() const override;
  std::optional<std::size_t> create(SheetHost& host) override;
  std::optional<std::size_t> edit(SheetHost& host, std::size_t row) override;
  std::optional<std::string> deleteRefusal(std::size_t row) const override;
  void remove(std::size_t row) override;
  std::string_view deleteQuestion() const override { return "Delete this species?"; }

 private:
  SpeciesSheetContext context();
  std::optional<std::size_t> rowOf(const Species* species) const;

  Session& session_;
  DataTarget target_;
  UnitConverter units_;
};

// The project's kinetic reactions: the reaction sheet for a new one and for an edit, deletion
// refused while a zone or a junction uses the reaction.
class ReactionsData final : public ElementListModel {
 public:
  ReactionsData(Session& session, DataTarget target);

  std::vector<ElementRow> rows() const override;
  std::optional<std::size_t> create(SheetHost& host) override;
  std::optional<std::size_t> edit(SheetHost& host, std::size_t row) override;
  std::optional<std::string> deleteRefusal(std::size_t row) const override;
  void remove(std::size_t row) override;

 private:
  std::optional<std::size_t> rowOf(const KineticReaction* reaction) const;

  Session& session_;
  DataTarget target_;
  UnitConverter units_;
};

// Field ids of the "Contaminants" sheet.
namespace contaminants_sheet {
inline constexpr std::string_view kSpecies = "species";  // list: name, then the two flags
inline constexpr std::string_view kSimulated = "s";      // the selected species' flags
inline constexpr std::string_view kNonTrace = "t";
}  // namespace contaminants_sheet

// Every species with its "Use in Simulation" and "Non-trace" flags, worked on as a copy; OK
// stores the flags only when the contaminant list they make is accepted, then rebuilds it.
class ContaminantsSheet final : public Sheet {
 public:
  ContaminantsSheet(ErrorReporter& reporter, Project& project);

 private:
  bool commit() override;
  void update() override;
  std::string row(std::size_t index) const;

  Project& project_;
  std::vector<Species> work_;  // copies of the species, in list order
  std::optional<std::size_t> selected_;
};

}  // namespace mz

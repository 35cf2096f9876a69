#pragma once
// The kinetic reaction dialog without its widgets: a name, a description and the list of
// reactant -> product pairs with their first-order coefficients, kept sorted by the joined names
// and then by coefficient. Pairs are added, replaced and deleted on the work copy; OK checks the
// name and that there is a pair, and writes the copy back.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Lists.h"
#include "model/DataElements.h"
#include "sheets/Sheet.h"

namespace mz {

class ErrorReporter;
class UnitConverter;

namespace reaction_sheet {
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kDescription = "description";
inline constexpr std::string_view kReactant = "reactant";
inline constexpr std::string_view kProduct = "product";
inline constexpr std::string_view kCoefficient = "coefficient";
inline constexpr std::string_view kPairs = "pairs";
inline constexpr std::string_view kAdd = "add";
inline constexpr std::string_view kReplace = "replace";
inline constexpr std::string_view kDelete = "delete";
}  // namespace reaction_sheet

inline constexpr std::string_view kNoReactions =
    "No reactions defined.\nEither Cancel or define reactions.";

// The place of a pair in the sorted list: after every pair whose joined names sort before its
// own, or are equal with a coefficient not above its own.
std::size_t reactionPairPosition(const std::vector<ReactionPair>& pairs, const ReactionPair& pair,
                                 const ElementList<Species>& species);

class ReactionSheet final : public Sheet {
 public:
  // Works on a copy of `reaction`; OK writes it back and nothing else (the caller inserts or
  // replaces it in the project's list, which marks the project modified).
  ReactionSheet(ErrorReporter& reporter, UnitConverter& units, ElementList<Species>& species,
                ElementList<KineticReaction>& reactions, KineticReaction& reaction);

  const KineticReaction& work() const { return work_; }

 private:
  bool commit() override;
  void update() override;
  std::string line(const ReactionPair& pair) const;
  std::string nameOf(Ref<Species> ref) const;
  std::optional<ReactionPair> edited() const;
  bool add();
  bool replace();
  bool removeSelected();
  void showPairs();

  UnitConverter& units_;
  ElementList<Species>& species_;
  ElementList<KineticReaction>& reactions_;
  KineticReaction& target_;
  KineticReaction work_;
  int reactant_ = -1;  // index in the species list
  int product_ = -1;
  float rate_ = 0.0f;  // 1/s
  std::int16_t rateUnit_ = 0;
  std::optional<std::size_t> selected_;
};

}  // namespace mz

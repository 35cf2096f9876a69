/*
 * Edits a work copy of a kinetic reaction. The reactant and product choices hold indices into the
 * species list, and together with `rate_` they form the pair being entered. `edited()` builds that
 * pair, and add, replace and delete change `work_.pairs`, which stays sorted through
 * reactionPairPosition. `selected_` follows the list's selection. On OK, `commit` copies the work
 * copy over the target but keeps the target's id.
 */
#include "elements/sheets/ReactionSheet.h"

#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "sheets/ValueFields.h"

namespace mz {

namespace rs = reaction_sheet;

namespace {

constexpr std::size_t kDescriptionLimit = 70;

// A species that cannot be found adds nothing, so a pair with a missing product sorts by the
// reactant's name alone; for example "CO" and "CO2" give "COCO2".
std::string joined(const ReactionPair& pair, const ElementList<Species>& species) {
  const Species* r = species.find(pair.reactant);
  const Species* p = species.find(pair.product);
  std::string key = r ? r->name : std::string();
  key += p ? p->name : std::string();
  return key;
}

}  // namespace

// Linear scan that stops at the first pair sorting after the new one. For existing "AB" pairs with
// rates 1 and 3, a new "AB" pair of rate 2 lands at 1, and an equal rate goes after its equals.
std::size_t reactionPairPosition(const std::vector<ReactionPair>& pairs, const ReactionPair& pair,
                                 const ElementList<Species>& species) {
  const std::string key = joined(pair, species);
  std::size_t i = 0;
  while (i < pairs.size()) {
    const int order = joined(pairs[i], species).compare(key);
    if (order > 0 || (order == 0 && pairs[i].rate > pair.rate)) break;
    ++i;
  }
  return i;
}

ReactionSheet::ReactionSheet(ErrorReporter& reporter, UnitConverter& units,
                             ElementList<Species>& species, ElementList<KineticReaction>& reactions,
                             KineticReaction& reaction)
    : Sheet(reporter, "Kinetic Reaction", "kinetic_reaction"),
      units_(units),
      species_(species),
      reactions_(reactions),
      target_(reaction),
      work_(reaction) {
  // With any species, both choices start at the first one; otherwise they stay -1 and `edited()`
  // gives nothing.
  if (!species_.empty()) reactant_ = product_ = 0;
  Page& page = addPage("Reactions");
  // The name rules are checked on OK, when the user has finished with it.
  bindName(addField(page, std::string(rs::kName), "Name:", FieldKind::Text), work_.name);
  bindLine(addField(page, std::string(rs::kDescription), "Description:", FieldKind::Text),
           work_.description, kDescriptionLimit);
  // Each choice lambda captures a pointer to its own index member, so one loop serves both
  // choices.
  for (auto [id, label, index] : {std::tuple{rs::kReactant, "Reactant:", &reactant_},
                                  std::tuple{rs::kProduct, "Product:", &product_}}) {
    Field& choice = addField(page, std::string(id), label, FieldKind::Choice);
    // The choices are rebuilt from the species list on every show, so they follow the list's
    // current contents.
    choice.show = [this, index](Field& f) {
      f.choices.clear();
      for (const Species& s : species_.all()) f.choices.push_back(s.name);
      f.selected = *index;
    };
    choice.onChoose = [this, index](Field& f, int i) {
      // An index outside the species list is refused and leaves both the index and the field as
      // they were.
      if (i < 0 || static_cast<std::size_t>(i) >= species_.size()) return false;
      *index = i;
      f.selected = i;
      return true;
    };
  }
  // `rate_` is held in 1/s and shown in `rateUnit_`.
  bindReal(addField(page, std::string(rs::kCoefficient), "Coefficient:", FieldKind::Real), units_,
           rate_, UnitType::TimeConstant, rateUnit_);
  Field& pairs = addField(page, std::string(rs::kPairs), "Reactions:", FieldKind::List);
  pairs.columns = true;
  pairs.show = [this](Field&) { showPairs(); };
  pairs.onChoose = [this](Field& f, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= work_.pairs.size()) return false;
    selected_ = static_cast<std::size_t>(i);
    f.selected = i;
    // The pair's values go into the fields, for a replacement.
    const ReactionPair& pair = work_.pairs[*selected_];
    // Species are matched by id; if a species is no longer found, its choice keeps its previous
    // index.
    for (std::size_t s = 0; s < species_.size(); ++s) {
      if (species_[s].id == pair.reactant.id) reactant_ = static_cast<int>(s);
      if (species_[s].id == pair.product.id) product_ = static_cast<int>(s);
    }
    rate_ = pair.rate;
    // These fields are shown again so they display the values just loaded from the pair.
    for (std::string_view id : {rs::kReactant, rs::kProduct, rs::kCoefficient})
      if (Field* field = findField(id)) field->show(*field);
    return true;
  };
  addButton(page, std::string(rs::kAdd), "Add R->P Pair").onPress = [this](Field&) {
    return add();
  };
  addButton(page, std::string(rs::kReplace), "Replace R->P Pair").onPress = [this](Field&) {
    return replace();
  };
  addButton(page, std::string(rs::kDelete), "Delete R->P Pair").onPress = [this](Field&) {
    return removeSelected();
  };
}

std::string ReactionSheet::nameOf(Ref<Species> ref) const {
  const Species* s = species_.find(ref);
  return s ? s->name : std::string("?");
}

std::string ReactionSheet::line(const ReactionPair& pair) const {
  // Three right-aligned columns 16 wide; the rate uses 6 significant digits, so 0.00125 shows as
  // "0.00125".
  return cformat("%16s  %16s  %16.6g", nameOf(pair.reactant).c_str(), nameOf(pair.product).c_str(),
                 double(pair.rate));
}

void ReactionSheet::showPairs() {
  Field* pairs = findField(rs::kPairs);
  pairs->choices.clear();
  for (const ReactionPair& pair : work_.pairs) pairs->choices.push_back(line(pair));
  // -1 tells the list that nothing is selected.
  pairs->selected = selected_ ? static_cast<int>(*selected_) : -1;
}

std::optional<ReactionPair> ReactionSheet::edited() const {
  // Nothing when a choice is unset or points past the species list.
  if (reactant_ < 0 || product_ < 0) return std::nullopt;
  const auto r = static_cast<std::size_t>(reactant_);
  const auto p = static_cast<std::size_t>(product_);
  if (r >= species_.size() || p >= species_.size()) return std::nullopt;
  return ReactionPair{ElementList<Species>::ref(&species_[r]),
                      ElementList<Species>::ref(&species_[p]), rate_};
}

bool ReactionSheet::add() {
  const std::optional<ReactionPair> pair = edited();
  if (!pair) return false;
  const std::size_t at = reactionPairPosition(work_.pairs, *pair, species_);
  work_.pairs.insert(work_.pairs.begin() + static_cast<std::ptrdiff_t>(at), *pair);
  // The selection moves to the pair just inserted.
  selected_ = at;
  showPairs();
  return true;
}

bool ReactionSheet::removeSelected() {
  if (!selected_ || *selected_ >= work_.pairs.size()) {
    // Not worth stopping the program for: the list is left as it was.
    reporter().report(Severity::Error, {"Failed to delete kinetic reaction pair."});
    return false;
  }
  work_.pairs.erase(work_.pairs.begin() + static_cast<std::ptrdiff_t>(*selected_));
  // The selection keeps its position, or moves to the new last pair. With 3 pairs, deleting index
  // 2 selects 1; deleting the only pair clears it.
  selected_ = work_.pairs.empty()
                  ? std::nullopt
                  : std::optional<std::size_t>(std::min(*selected_, work_.pairs.size() - 1));
  showPairs();
  return true;
}

bool ReactionSheet::replace() {
  const std::optional<ReactionPair> pair = edited();
  // `edited()` is checked first so the old pair is not deleted when no new pair can be built. The
  // new pair is inserted at its sorted place, which need not be the old one's.
  if (!pair || !removeSelected()) return false;
  return add();
}

void ReactionSheet::update() {
  const bool any = !work_.pairs.empty();
  // Replace and Delete depend on there being any pair, and Add on there being any species.
  findField(rs::kReplace)->enabled = any;
  findField(rs::kDelete)->enabled = any;
  findField(rs::kAdd)->enabled = !species_.empty();
}

bool ReactionSheet::commit() {
  // The new name is checked against the other reactions, with the target's current name passed so
  // it can be kept.
  if (!reactions_.checkNewName(reporter(), work_.name, target_.name)) return false;
  if (work_.pairs.empty()) {
    reporter().showMessage(1, {kNoReactions});
    return false;
  }
  // The target's id is restored after the copy so the record keeps its identity.
  const RecordId id = target_.id;
  target_ = work_;
  target_.id = id;
  return true;
}

}  // namespace mz

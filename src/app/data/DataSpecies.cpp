/*
 * Backs the Data lists of species and kinetic reactions, and the Contaminants sheet. Both lists
 * follow the same pattern: a sheet on a fresh element or on a copy, which OK appends or swaps into
 * the project's list, and rows found again by address. Species create and edit always call
 * setContaminants afterwards. Remove calls it only when the deleted species was simulated.
 * contaminantRefusal is asked first wherever a change could leave a species set the project
 * refuses. The Contaminants sheet works on copies of every species and writes back only the two
 * flags on OK.
 */
#include "app/data/DataSpecies.h"

#include <algorithm>

#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "foundation/Formats.h"

namespace mz {

namespace {

namespace cs = contaminants_sheet;

// Built by appending: g++ 12 at -O3 takes a prepend to a temporary for an overlapping copy.
std::string usedText(std::string_view name, std::string_view user) {
  std::string text = "Species ";
  text.append(name).append(" is used by ").append(user).append(" and cannot be deleted.");
  return text;
}

// Gives "kind name"; numbered below gives "kind n", so numbered("filter", 3) is "filter 3".
std::string named(std::string_view kind, std::string_view name) {
  std::string text(kind);
  text.append(" ").append(name);
  return text;
}

std::string numbered(std::string_view kind, int number) {
  std::string text(kind);
  text.append(" ").append(std::to_string(number));
  return text;
}

// Only constant-efficiency and gaseous filter data list species; a filter of any other type never
// uses one.
bool filterUses(const FilterElement& filter, Ref<Species> ref) {
  if (const auto* cef = std::get_if<ConstantEfficiencyData>(&filter.typeData))
    for (const SpeciesEfficiency& e : cef->species)
      if (e.species == ref) return true;
  if (const auto* gf0 = std::get_if<GaseousFilterData>(&filter.typeData))
    for (const GaseousSpecies& g : gf0->species)
      if (g.species == ref) return true;
  return false;
}

}  // namespace

SpeciesData::SpeciesData(Session& session, DataTarget target)
    : session_(session), target_(target), units_(session.reporter) {}

// The sheet's check passes the species being edited to contaminantRefusal as a span of one, so the
// sheet can refuse a change before OK. The lambda captures the project by reference.
SpeciesSheetContext SpeciesData::context() {
  Project& project = target_.project();
  return SpeciesSheetContext{session_.reporter, units_, project.species,
                             [&project](const Species& s) {
                               return project.contaminantRefusal(std::span<const Species>(&s, 1));
                             }};
}

// The search runs in a fixed order and reports only the first referrer it finds. The order is
// source elements, reactions (as reactant or product), filter elements, the loadings of placed
// filters, occupants' generations, and sensor control nodes. The numbered lists run from slot 1 to
// the capacity and skip empty slots.
std::optional<std::string> SpeciesData::usedBy(const Species& species) const {
  const Project& project = target_.project();
  const Ref<Species> ref = ElementList<Species>::ref(&species);
  for (const SourceElement& e : project.sourceElements.all())
    if (e.species == ref) return usedText(species.name, named("source/sink element", e.name));
  for (const KineticReaction& r : project.reactions.all())
    for (const ReactionPair& p : r.pairs)
      if (p.reactant == ref || p.product == ref)
        return usedText(species.name, named("kinetic reaction", r.name));
  for (const FilterElement& f : project.filterElements.all())
    if (filterUses(f, ref)) return usedText(species.name, named("filter element", f.name));
  for (int n = 1; n <= project.filters.capacity(); ++n)
    if (const Filter* f = project.filters.at(n))
      for (const FilterSubElement& sub : f->subElements)
        for (const SpeciesLoading& l : sub.loadings)
          if (l.species == ref) return usedText(species.name, numbered("filter", n));
  for (int n = 1; n <= project.exposures.capacity(); ++n)
    if (const Exposure* e = project.exposures.at(n))
      for (const Generation& g : e->generations)
        if (g.species == ref) return usedText(species.name, numbered("occupant", n));
  for (int n = 1; n <= project.controls.capacity(); ++n)
    if (const ControlNode* c = project.controls.at(n))
      if (const auto* sensor = std::get_if<SensorData>(&c->data); sensor && sensor->species == ref)
        return usedText(species.name, numbered("control node", n));
  // Without this species the simulated ones would make a list the project refuses.
  if (species.s == 1)
    if (const auto refusal = project.contaminantRefusal({}, &species)) {
      std::string text = "Species ";
      text.append(species.name).append(" cannot be deleted: ").append(*refusal);
      return text;
    }
  return std::nullopt;
}

std::vector<ElementRow> SpeciesData::rows() const {
  std::vector<ElementRow> out;
  for (const Species& s : target_.project().species.all())
    out.push_back({s.name, "", s.description});
  return out;
}

std::optional<std::size_t> SpeciesData::rowOf(const Species* species) const {
  const auto& list = target_.project().species;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (&list[i] == species) return i;
  return std::nullopt;
}

// setContaminants runs after the append, so a new species flagged as simulated enters the
// contaminant list; its result is not checked here.
std::optional<std::size_t> SpeciesData::create(SheetHost& host) {
  SpeciesSheetContext c = context();
  Species fresh = newSpecies();
  SpeciesSheet sheet(c, fresh);
  sheet.setHost(&host);
  if (!host.run(sheet)) return std::nullopt;
  Project& project = target_.project();
  const Species& added = project.species.addElement(fresh);
  project.setContaminants(session_.reporter);
  return rowOf(&added);
}

std::optional<std::size_t> SpeciesData::edit(SheetHost& host, std::size_t row) {
  Project& project = target_.project();
  auto& list = project.species;
  if (row >= list.size()) return std::nullopt;
  Species& species = list[row];
  SpeciesSheetContext c = context();
  Species copy = species;
  SpeciesSheet sheet(c, copy);
  sheet.setHost(&host);
  if (!host.run(sheet)) return std::nullopt;
  // The row is taken from the element that replaceElement returns, not from the reference taken
  // before the sheet ran.
  Species& stored = list.replaceElement(session_.reporter, species, copy);
  project.setContaminants(session_.reporter);
  return rowOf(&stored);
}

std::optional<std::string> SpeciesData::deleteRefusal(std::size_t row) const {
  const auto& list = target_.project().species;
  if (row >= list.size()) return std::nullopt;
  return usedBy(list[row]);
}

void SpeciesData::remove(std::size_t row) {
  Project& project = target_.project();
  auto& list = project.species;
  if (row >= list.size()) return;
  // The flag is read before deletion, because list[row] no longer refers to this species
  // afterwards.
  const bool simulated = list[row].s == 1;
  list.deleteElement(session_.reporter, list[row]);
  if (simulated) project.setContaminants(session_.reporter);
}

// ---- kinetic reactions ----

ReactionsData::ReactionsData(Session& session, DataTarget target)
    : session_(session), target_(target), units_(session.reporter) {}

std::vector<ElementRow> ReactionsData::rows() const {
  std::vector<ElementRow> out;
  for (const KineticReaction& r : target_.project().reactions.all())
    out.push_back({r.name, "", r.description});
  return out;
}

std::optional<std::size_t> ReactionsData::rowOf(const KineticReaction* reaction) const {
  const auto& list = target_.project().reactions;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (&list[i] == reaction) return i;
  return std::nullopt;
}

std::optional<std::size_t> ReactionsData::create(SheetHost& host) {
  Project& project = target_.project();
  KineticReaction fresh;
  ReactionSheet sheet(session_.reporter, units_, project.species, project.reactions, fresh);
  sheet.setHost(&host);
  if (!host.run(sheet)) return std::nullopt;
  return rowOf(&project.reactions.addElement(fresh));
}

std::optional<std::size_t> ReactionsData::edit(SheetHost& host, std::size_t row) {
  Project& project = target_.project();
  if (row >= project.reactions.size()) return std::nullopt;
  KineticReaction& reaction = project.reactions[row];
  KineticReaction copy = reaction;
  ReactionSheet sheet(session_.reporter, units_, project.species, project.reactions, copy);
  sheet.setHost(&host);
  // The project is marked modified by the replacement on OK, not by the sheet's buttons.
  if (!host.run(sheet)) return std::nullopt;
  return rowOf(&project.reactions.replaceElement(session_.reporter, reaction, copy));
}

// The message head is built once. Zones are checked before junctions; a zone is named, while a
// junction is given by its slot, as in "Kinetic reaction R1 is used by junction 4 and cannot be
// deleted."
std::optional<std::string> ReactionsData::deleteRefusal(std::size_t row) const {
  const Project& project = target_.project();
  if (row >= project.reactions.size()) return std::nullopt;
  const KineticReaction& reaction = project.reactions[row];
  const Ref<KineticReaction> ref = ElementList<KineticReaction>::ref(&reaction);
  std::string text = "Kinetic reaction ";
  text.append(reaction.name).append(" is used by ");
  for (int n = 1; n <= project.zones.capacity(); ++n)
    if (const Zone* z = project.zones.at(n); z && z->reaction == ref)
      return text.append("zone ").append(z->name).append(" and cannot be deleted.");
  for (int n = 1; n <= project.junctions.capacity(); ++n)
    if (const Junction* j = project.junctions.at(n); j && j->reaction == ref)
      return text.append(numbered("junction", n)).append(" and cannot be deleted.");
  return std::nullopt;
}

void ReactionsData::remove(std::size_t row) {
  auto& list = target_.project().reactions;
  if (row < list.size()) list.deleteElement(session_.reporter, list[row]);
}

// ---- Contaminants ----

ContaminantsSheet::ContaminantsSheet(ErrorReporter& reporter, Project& project)
    : Sheet(reporter, "Contaminants", "contaminants"), project_(project) {
  // work_ copies the species in list order, so choice index i is list position i. The selection
  // starts on the first species, or stays empty when there is none.
  for (const Species& s : project.species.all()) work_.push_back(s);
  if (!work_.empty()) selected_ = 0;
  Page& page = addPage("Contaminants");
  Field& list = addField(page, std::string(cs::kSpecies), "Species:", FieldKind::List);
  list.columns = true;
  // Every row is rebuilt from work_, so a flag change shows in the list at once; -1 shows no
  // selection.
  list.show = [this](Field& f) {
    f.choices.clear();
    for (std::size_t i = 0; i < work_.size(); ++i) f.choices.push_back(row(i));
    f.selected = selected_ ? static_cast<int>(*selected_) : -1;
  };
  // An index outside work_ is refused and leaves the selection as it was.
  list.onChoose = [this](Field& f, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= work_.size()) return false;
    selected_ = static_cast<std::size_t>(index);
    f.selected = index;
    return true;
  };
  // Both check boxes come from this builder. member points at the Species flag (s or t) that the
  // box reads and writes as 1 or 0. Checking with no species selected is refused.
  auto flag = [this, &page](std::string_view id, const char* label, std::int16_t Species::*member) {
    Field& box = addField(page, std::string(id), label, FieldKind::Check);
    box.show = [this, member](Field& f) {
      f.checked = selected_ && work_[*selected_].*member == 1;
    };
    box.onCheck = [this, member](Field& f, bool on) {
      if (!selected_) return false;
      work_[*selected_].*member = on ? 1 : 0;
      f.checked = on;
      // The list is redrawn so that the selected row's flag text follows the box.
      if (Field* species = findField(cs::kSpecies)) species->show(*species);
      return true;
    };
  };
  flag(cs::kSimulated, "Use in Simulation", &Species::s);
  flag(cs::kNonTrace, "Non-trace", &Species::t);
}

// The width is the longest name in work_, recomputed on each call. With the names "CO2" and "H2O2"
// the width is 4, so a simulated CO2 reads "CO2   simulated". An unsimulated row pads the empty
// flag to 9 characters, which keeps "non-trace" in the same column.
std::string ContaminantsSheet::row(std::size_t index) const {
  // The names padded to the longest, so that the flags line up in a narrow list.
  int width = 0;
  for (const Species& w : work_) width = std::max(width, static_cast<int>(w.name.size()));
  const Species& s = work_[index];
  std::string text = cformat("%-*s  %-9s", width, s.name.c_str(), s.s == 1 ? "simulated" : "");
  if (s.t == 1) text += "  non-trace";
  return text;
}

// The boxes are disabled while nothing is selected, and otherwise show the selected species'
// flags.
void ContaminantsSheet::update() {
  for (std::string_view id : {cs::kSimulated, cs::kNonTrace}) {
    Field* box = findField(id);
    box->enabled = selected_.has_value();
    box->show(*box);
  }
}

// The whole edited set is checked before the project is touched. A refused set leaves every
// species unchanged and keeps the sheet open by returning false. Species are matched by id, so a
// copy whose id is no longer in the project is skipped. Only a real flag change marks the project
// modified. The contaminant list is rebuilt either way, and its result ends the commit.
bool ContaminantsSheet::commit() {
  if (const auto refusal = project_.contaminantRefusal(work_)) {
    reporter().showMessage(1, {*refusal});
    return false;
  }
  bool changed = false;
  for (const Species& w : work_)
    if (Species* s = project_.species.find(Ref<Species>{w.id}); s && (s->s != w.s || s->t != w.t)) {
      s->s = w.s;
      s->t = w.t;
      changed = true;
    }
  if (changed) project_.marks.modified = true;
  return project_.setContaminants(reporter());
}

}  // namespace mz

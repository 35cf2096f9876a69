/*
 * Backs the project's filter element list and the Filter Properties dialog: rows, create, edit and
 * delete, each running the model chooser or the model's sheet through a SheetHost. The sheet
 * contexts built here hand the sheets callbacks into createElement and editElement, so a super
 * element's sheet makes or edits its sub-elements through this same object, which must outlive
 * those sheets. Edits work on a copy written back only on OK, and deletion is refused while a
 * super element lists the element or a filter refers to it.
 */
#include "app/data/DataFilters.h"

#include "app/data/DataDialogs.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"

namespace mz {

namespace {

// Built by appending: g++ 12 at -O3 takes a prepend to a temporary for an overlapping copy.
std::string usedText(std::string_view name, std::string_view user) {
  // E.g. name F1 and user "filter 2" give "Filter element F1 is used by filter 2 and cannot be
  // deleted."
  std::string text = "Filter element ";
  text.append(name).append(" is used by ").append(user).append(" and cannot be deleted.");
  return text;
}

}  // namespace

FilterElementsData::FilterElementsData(Session& session, DataTarget target)
    : session_(session), target_(target), units_(session.reporter) {}

FilterSheetContext FilterElementsData::context() {
  FilterSheetContext c{session_.reporter, units_, target_.project(), {}, {}};
  // Sub-elements made from within a sheet pass allowSuper as false into the chooser's rules.
  c.newSubElement = [this](SheetHost& host) { return createElement(host, false); };
  c.editSubElement = [this](SheetHost& host, const FilterElement& element) {
    // Looks up the project's stored element by the reference of the one the sheet passes and edits
    // that; returns false when none is stored.
    FilterElement* stored =
        target_.project().filterElements.find(ElementList<FilterElement>::ref(&element));
    return stored && editElement(host, *stored);
  };
  return c;
}

const FilterElement* FilterElementsData::createElement(SheetHost& host, bool allowSuper) {
  Project& project = target_.project();
  FilterModelChooser chooser(session_.reporter,
                             static_cast<FilterType>(session_.dialogs.lastFilterModel),
                             filterModelRules(project, allowSuper));
  chooser.setHost(&host);
  if (!host.run(chooser)) return nullptr;
  // Remembered before the element's sheet runs, so a cancelled sheet still leaves this model
  // preselected next time.
  session_.dialogs.lastFilterModel = static_cast<std::int16_t>(chooser.chosenType());
  FilterSheetContext c = context();
  FilterElement fresh = newFilterElement(chooser.chosenType());
  std::unique_ptr<Sheet> sheet = makeFilterElementSheet(c, fresh);
  sheet->setHost(&host);
  if (!host.run(*sheet)) return nullptr;
  return &project.filterElements.addElement(fresh);
}

bool FilterElementsData::editElement(SheetHost& host, FilterElement& element) {
  FilterSheetContext c = context();
  FilterElement copy = element;
  std::unique_ptr<Sheet> sheet = makeFilterElementSheet(c, copy);
  if (!sheet) return false;
  sheet->setHost(&host);
  if (!host.run(*sheet)) return false;
  target_.project().filterElements.replaceElement(session_.reporter, element, copy);
  return true;
}

bool FilterElementsData::editFilter(SheetHost& host, Filter& filter) {
  FilterPropertiesContext c{session_.reporter, units_, target_.project(), {}, {}, {}, {}};
  // Elements made from Filter Properties keep allowSuper at its default of true.
  c.newElement = [this](SheetHost& h) { return createElement(h); };
  c.editElement = [this](SheetHost& h, const FilterElement& element) {
    FilterElement* stored =
        target_.project().filterElements.find(ElementList<FilterElement>::ref(&element));
    return stored && editElement(h, *stored);
  };
  c.libraryNote = unbound_note::kLibrary;
  // The filter elements of a library, through the registry's manager when it is bound.
  if (const DataDialogs* dialogs = host.dataDialogs(); dialogs && dialogs->library)
    c.library = [dialogs](SheetHost& h) { return dialogs->library(h, "filter"); };
  FilterPropertiesSheet sheet(c, filter);
  sheet.setHost(&host);
  return host.run(sheet);
}

std::optional<std::string> FilterElementsData::usedBy(const FilterElement& element) const {
  const Project& project = target_.project();
  const Ref<FilterElement> ref = ElementList<FilterElement>::ref(&element);
  // Super elements are checked before filters, so an element used by both is reported through the
  // super element, e.g. "Filter element F1 is used by super filter element S and cannot be
  // deleted."
  for (const FilterElement& other : project.filterElements.all())
    if (const auto* super = std::get_if<SuperFilterData>(&other.typeData))
      for (Ref<FilterElement> sub : super->subElements)
        if (sub == ref) {
          std::string user = "super filter element ";
          user += other.name;
          return usedText(element.name, user);
        }
  // Filters are numbered from 1 up to the table's capacity; empty slots are skipped.
  for (int n = 1; n <= project.filters.capacity(); ++n)
    if (const Filter* f = project.filters.at(n); f && f->element == ref)
      return usedText(element.name, std::string("filter ").append(std::to_string(n)));
  return std::nullopt;
}

std::vector<ElementRow> FilterElementsData::rows() const {
  std::vector<ElementRow> out;
  for (const FilterElement& e : target_.project().filterElements.all())
    out.push_back({e.name, std::string(filterModelName(e.type)), e.description});
  return out;
}

std::optional<std::size_t> FilterElementsData::rowOf(const FilterElement* element) const {
  const auto& list = target_.project().filterElements;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (&list[i] == element) return i;
  return std::nullopt;
}

std::optional<std::size_t> FilterElementsData::create(SheetHost& host) {
  return rowOf(createElement(host));
}

std::optional<std::size_t> FilterElementsData::edit(SheetHost& host, std::size_t row) {
  auto& list = target_.project().filterElements;
  if (row >= list.size()) return std::nullopt;
  FilterElement& element = list[row];
  // The record id is read before the edit, and the row is found afterwards from the element stored
  // under that id rather than from the reference held before the replace.
  const RecordId id = element.id;
  if (!editElement(host, element)) return std::nullopt;
  return rowOf(list.find(Ref<FilterElement>{id}));
}

std::optional<std::string> FilterElementsData::deleteRefusal(std::size_t row) const {
  const auto& list = target_.project().filterElements;
  if (row >= list.size()) return std::nullopt;
  return usedBy(list[row]);
}

void FilterElementsData::remove(std::size_t row) {
  auto& list = target_.project().filterElements;
  if (row < list.size()) list.deleteElement(session_.reporter, list[row]);
}

}  // namespace mz

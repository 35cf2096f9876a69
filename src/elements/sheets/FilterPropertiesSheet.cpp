/*
 * Builds the "Filter Properties" sheet over a work copy of a filter. The copy holds the linked
 * filter element and one relative loading per sub-element. The element choice runs through an
 * ElementPick whose callbacks relink, edit, make or import elements, and loadings change one at a
 * time through a single real field and "Replace". setElement alone relinks and rebuilds the
 * entries, update only enables buttons from the link, the host and the context's callbacks, and
 * commit refuses an unlinked element before copying the work into the target under the target's id
 * and number.
 */
#include "elements/sheets/FilterPropertiesSheet.h"

#include "elements/sheets/FilterSheet.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "sheets/PickLists.h"
#include "sheets/ValueFields.h"

namespace mz {

namespace fp = filter_properties;

// An unknown ref gives an empty list. A super element gives one entry per sub-element ref in its
// order, duplicates included: a super element holding A, B, A gives three entries, all at loading
// 0.
std::vector<FilterSubElement> filterEntries(const Project& project, Ref<FilterElement> element) {
  const FilterElement* e = project.filterElements.find(element);
  if (!e) return {};
  std::vector<FilterSubElement> entries;
  // Only super data is expanded; the entries then name the sub-elements, never the super element
  // itself.
  if (const auto* super = std::get_if<SuperFilterData>(&e->typeData)) {
    for (Ref<FilterElement> sub : super->subElements) entries.push_back({0.0f, sub, {}});
    return entries;
  }
  entries.push_back({0.0f, element, {}});
  return entries;
}

FilterPropertiesSheet::FilterPropertiesSheet(FilterPropertiesContext& context, Filter& filter)
    : Sheet(context.reporter, "Filter Properties", "filter_properties"),
      context_(context),
      target_(filter),
      work_(filter) {
  Page& page = addPage("Filter");
  Field& number = addField(page, std::string(fp::kNumber), "Filter number:", FieldKind::ReadOnly);
  // A number of 0 or less means the filter has not been numbered yet.
  number.show = [this](Field& f) {
    f.text = work_.number > 0 ? formatInt(work_.number) : std::string("new");
  };

  Field& element = addField(page, std::string(fp::kElement), "Filter Element", FieldKind::Choice);
  Field& edit = addButton(page, std::string(fp::kEditElement), "Edit Element");
  Field& make = addButton(page, std::string(fp::kNewElement), "New Element");
  Field& library = addButton(page, std::string(fp::kLibrary), "Library...");
  Field& type = addField(page, std::string(fp::kType), "Type:", FieldKind::ReadOnly);
  type.show = [this](Field& f) {
    const FilterElement* e = context_.project.filterElements.find(work_.element);
    f.text = e ? std::string(filterModelName(e->type)) : std::string();
  };
  Field& description =
      addField(page, std::string(fp::kDescription), "Description:", FieldKind::ReadOnly);

  ElementList<FilterElement>& list = context_.project.filterElements;
  ElementPick pick;
  pick.mayBeEmpty = false;
  pick.entries = [&list] {
    std::vector<NamedEntry> entries;
    for (const FilterElement& e : list.all()) entries.push_back({e.name, e.description});
    return entries;
  };
  pick.linked = [this, &list] { return elementName(list, work_.element); };
  // An unknown name refuses the link; a known one goes through setElement, which keeps the
  // loadings when the same element is picked again with the same entry count.
  pick.link = [this, &list](std::string_view name) {
    const FilterElement* e = list.findElement(name);
    return e && setElement(ElementList<FilterElement>::ref(e));
  };
  pick.edit = [this, &list] {
    const FilterElement* e = list.find(work_.element);
    if (!e || !host() || !context_.editElement) return false;
    if (!context_.editElement(*host(), *e)) return false;
    // A super element may hold other sub-elements now.
    if (filterEntries(context_.project, work_.element).size() != work_.subElements.size())
      setElement(work_.element);
    return true;
  };
  pick.make = [this] {
    if (!host() || !context_.newElement) return false;
    const FilterElement* made = context_.newElement(*host());
    return made && setElement(ElementList<FilterElement>::ref(made));
  };
  pick.library = [this] { return host() && context_.library && context_.library(*host()); };
  pick.changed = [this] { showAll(); };
  bindElementPick(element, std::move(pick), {&edit, &make, &library}, &description);

  Field& loadings =
      addField(page, std::string(fp::kLoadings), "Initial Filter Loading", FieldKind::List);
  loadings.columns = true;
  // Rows are the sub-element's name padded to 16 columns, then its loading.
  loadings.show = [this](Field& f) {
    f.choices.clear();
    for (const FilterSubElement& sub : work_.subElements)
      f.choices.push_back(
          cformat("%16s  %g",
                  std::string(elementName(context_.project.filterElements, sub.element)).c_str(),
                  static_cast<double>(sub.relativeLoading)));
    // No selection shows as -1.
    f.selected = selected_ ? static_cast<int>(*selected_) : -1;
  };
  loadings.onChoose = [this](Field& f, int index) {
    // An out-of-range index is refused; a valid one copies that entry's loading into loading_ so
    // the loading field shows it.
    if (index < 0 || static_cast<std::size_t>(index) >= work_.subElements.size()) return false;
    selected_ = static_cast<std::size_t>(index);
    f.selected = index;
    loading_ = work_.subElements[*selected_].relativeLoading;
    showAll();
    return true;
  };
  Field& loading = addField(page, std::string(fp::kLoading),
                            "Relative Loading of selected filter element", FieldKind::Real);
  // loading_ is scratch, dimensionless and bounded to 0..1; it reaches an entry only when Replace
  // is pressed.
  bindReal(loading, context_.units, loading_, UnitType::Dimensionless, loadingUnit_, {0.0, 1.0});
  addButton(page, std::string(fp::kReplace), "Replace").onPress = [this](Field&) {
    // Replace without a valid selected row changes nothing.
    if (!selected_ || *selected_ >= work_.subElements.size()) return false;
    work_.subElements[*selected_].relativeLoading = loading_;
    showAll();
    return true;
  };
  // Open with the first entry selected and its loading in the field.
  if (!work_.subElements.empty()) {
    selected_ = 0;
    loading_ = work_.subElements.front().relativeLoading;
  }
}

bool FilterPropertiesSheet::setElement(Ref<FilterElement> element) {
  // A ref missing from the project's list is refused and the work copy stays as it was.
  if (!context_.project.filterElements.find(element)) return false;
  // The same element with the same entry count rebuilds nothing, so the loadings already set stay.
  if (element == work_.element &&
      filterEntries(context_.project, element).size() == work_.subElements.size())
    return true;
  work_.element = element;
  // Every rebuilt entry is at 0, so loading_ = 0 agrees with the first entry selected next.
  work_.subElements = filterEntries(context_.project, element);
  selected_.reset();
  loading_ = 0.0f;
  if (!work_.subElements.empty()) selected_ = 0;
  return true;
}

void FilterPropertiesSheet::update() {
  const bool linked = context_.project.filterElements.find(work_.element) != nullptr;
  Field* edit = findField(fp::kEditElement);
  // Each button needs a host to open its dialog on and its context callback.
  edit->enabled = linked && host() && context_.editElement;
  findField(fp::kNewElement)->enabled = host() && context_.newElement;
  Field* library = findField(fp::kLibrary);
  library->enabled = host() && context_.library;
  // The note shows as a tooltip only while the library callback is unset.
  library->tooltip = context_.library ? std::string() : std::string(context_.libraryNote);
  // Replace and the loading field work on the selected entry, so both are off without one.
  findField(fp::kReplace)->enabled = selected_.has_value();
  findField(fp::kLoading)->enabled = selected_.has_value();
}

bool FilterPropertiesSheet::commit() {
  // An element missing from the list blocks OK with a notice and leaves the target untouched.
  if (!context_.project.filterElements.find(work_.element)) {
    reporter().showMessage(
        1, {"A Name must be selected. You can do one of the following:\n1) Select from the Name "
            "drop-down list,\n2) Create a new element by clicking the 'New Element' button, or\n"
            "3) CANCEL"});
    return false;
  }
  // Assigning the work copy overwrites every member, so the target's id and number are saved first
  // and put back.
  const ComponentHead head{target_.id, target_.number};
  target_ = work_;
  target_.id = head.id;
  target_.number = head.number;
  return true;
}

}  // namespace mz

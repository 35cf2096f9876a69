// "Super Source/Sink": an ordered list of other source/sink elements, each at most once, none a
// super element itself.

#include <algorithm>
#include <optional>

#include "elements/sheets/SourceElementSheet.h"
#include "elements/sheets/SubElementChoice.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"

namespace mz {

namespace {

namespace ss = source_sheet;

// Used as the filter of the element choice, so super elements are never offered as sub-elements,
// which also keeps a super element out of its own list.
bool offered(const SourceElement& e) {
  return e.type != SourceType::Sup;
}

class SuperSourceSheet final : public SourceElementSheet {
 public:
  SuperSourceSheet(SourceSheetContext& context, SourceElement& element)
      : SourceElementSheet(context, element), choice_(context.elements, offered) {
    // The species of the working copy is cleared when the sheet opens, so any species the element
    // held is not kept on OK.
    workCopy().species = {};
    Page& page = mainPage();
    Field& available =
        addField(page, std::string(ss::kAvailable), "Available Elements:", FieldKind::List);
    addField(page, std::string(ss::kAvailableModel), "Model:", FieldKind::ReadOnly);
    Field& edit = addButton(page, std::string(ss::kEditElement), "Edit Element");
    Field& create = addButton(page, std::string(ss::kNewElement), "New Element");
    // The choice fills the available list from the context's elements that pass `offered`, and
    // runs the Edit and New buttons through the context's sub-element callbacks.
    choice_.bind(*this, available, edit, create, context.editSubElement, context.newSubElement);
    addButton(page, std::string(ss::kAdd), "<<  Add  <<").onPress = [this](Field&) {
      return add();
    };
    addButton(page, std::string(ss::kRemove), "Remove").onPress = [this](Field&) {
      return removeSelected();
    };
    Field& subs = addField(page, std::string(ss::kSubElements), "Sub-elements:", FieldKind::List);
    subs.columns = true;
    subs.show = [this](Field& f) { showSubElements(f); };
    subs.onChoose = [this](Field& f, int index) {
      // An index outside the sub-element list is refused and leaves the current selection as it
      // was.
      if (index < 0 || static_cast<std::size_t>(index) >= super().subElements.size()) return false;
      selected_ = static_cast<std::size_t>(index);
      showSubElements(f);
      return true;
    };
  }

 private:
  SuperSource& super() { return data<SuperSource>(); }

  // Name, model, species and description of each sub-element.
  void showSubElements(Field& f) {
    f.choices.clear();
    // Each row matches its entry in subElements by position, which onChoose and removeSelected
    // rely on, so a reference the context cannot find still takes a row, shown as "?".
    for (Ref<SourceElement> ref : super().subElements) {
      const SourceElement* e = context().elements.find(ref);
      if (!e) {
        f.choices.emplace_back("?");
        continue;
      }
      f.choices.push_back(cformat("%-15s  %-26s  %-15s  %s", e->name.c_str(),
                                  std::string(sourceSubModelName(e->type)).c_str(),
                                  std::string(elementName(context().species, e->species)).c_str(),
                                  e->description.c_str()));
    }
    // With no selection the list shows none (-1).
    f.selected = selected_ ? static_cast<int>(*selected_) : -1;
  }

  // The chosen element at the end, unless it is a sub-element already.
  bool add() {
    const SourceElement* e = choice_.chosen();
    // With nothing chosen the press is refused.
    if (!e) return false;
    auto& subs = super().subElements;
    const Ref<SourceElement> ref = choice_.chosenRef();
    // An element already in the list is taken as done without change, so each one appears at most
    // once.
    if (std::find(subs.begin(), subs.end(), ref) != subs.end()) return true;
    subs.push_back(ref);
    // The appended element becomes the selection.
    selected_ = subs.size() - 1;
    showAll();
    return true;
  }

  bool removeSelected() {
    auto& subs = super().subElements;
    // Refused with no selection or with a selection past the end of the list.
    if (!selected_ || *selected_ >= subs.size()) return false;
    subs.erase(subs.begin() + static_cast<std::ptrdiff_t>(*selected_));
    // The selection is dropped because after the erase its index would name the following element.
    selected_.reset();
    showAll();
    return true;
  }

  void update() override {
    const SourceElement* e = choice_.chosen();
    findField(ss::kAvailableModel)->text =
        e ? std::string(sourceModelName(e->type)) : std::string();
    choice_.enable(*this, *findField(ss::kEditElement), *findField(ss::kNewElement));
    findField(ss::kAdd)->enabled = e != nullptr;
    // Remove is enabled only while a sub-element is selected.
    findField(ss::kRemove)->enabled = selected_.has_value();
  }

  bool prepare() override {
    // OK needs at least two sub-elements; with zero or one it shows kSuperSourceTooFew and
    // refuses.
    if (super().subElements.size() >= 2) return true;
    reporter().showMessage(1, {kSuperSourceTooFew});
    return false;
  }

  SubElementChoice<SourceElement> choice_;
  std::optional<std::size_t> selected_;
};

}  // namespace

std::unique_ptr<Sheet> makeSuperSourceSheet(SourceSheetContext& context, SourceElement& element) {
  return std::make_unique<SuperSourceSheet>(context, element);
}

}  // namespace mz

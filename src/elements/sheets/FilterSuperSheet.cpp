// "Super Filter Element": an ordered list of sub-elements (the air passes them in list order),
// each a simple filter element; the same element may appear more than once.

#include <algorithm>
#include <optional>

#include "elements/sheets/FilterSheet.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"

namespace mz {

namespace {

namespace fs = filter_sheet;

// Edits the ordered sub-element refs of a super element's work copy. chosen_ is the pick in
// "Available Elements", used by Add and Edit Element; selected_ is the row of the sub-element
// list, used by Delete and the moves. Sub-element edits and new elements go through the context's
// callbacks, since the caller owns the project's list, and prepare refuses OK with fewer than two
// entries.
class SuperFilterSheet final : public FilterElementSheetBase {
 public:
  SuperFilterSheet(FilterSheetContext& context, FilterElement& element)
      : FilterElementSheetBase(context, element, "Super Filter Element", "filter_super") {
    // Any other type data is replaced by empty super data, so super()'s std::get always finds
    // SuperFilterData.
    if (!std::holds_alternative<SuperFilterData>(workCopy().typeData))
      workCopy().typeData = SuperFilterData{};
    Page& page = mainPage();
    Field& subs = addField(page, std::string(fs::kSubElements), "Sub-Elements", FieldKind::List);
    subs.columns = true;
    subs.show = [this](Field& f) {
      f.choices.clear();
      for (Ref<FilterElement> ref : super().subElements) {
        const FilterElement* e = elements().find(ref);
        // A ref no longer in the list shows "?" with no model name.
        std::string row = cformat("%16s  ", e ? e->name.c_str() : "?");
        if (e) row += filterModelName(e->type);
        f.choices.push_back(std::move(row));
      }
      f.selected = selected_ ? static_cast<int>(*selected_) : -1;
    };
    subs.onChoose = [this](Field& f, int index) {
      if (index < 0 || static_cast<std::size_t>(index) >= super().subElements.size()) return false;
      selected_ = static_cast<std::size_t>(index);
      f.selected = index;
      return true;
    };
    Field& available =
        addField(page, std::string(fs::kAvailable), "Available Elements", FieldKind::List);
    available.show = [this](Field& f) {
      f.choices.clear();
      f.selected = -1;
      for (const FilterElement* e : availableElements()) {
        // The chosen element is highlighted by ref; when chosen_ is not among them, nothing is
        // selected.
        if (ElementList<FilterElement>::ref(e) == chosen_)
          f.selected = static_cast<int>(f.choices.size());
        f.choices.push_back(e->name);
      }
    };
    available.onChoose = [this](Field& f, int index) {
      const auto offered = availableElements();
      // The index is resolved against the list as rebuilt now, in the order shown.
      if (index < 0 || static_cast<std::size_t>(index) >= offered.size()) return false;
      chosen_ = ElementList<FilterElement>::ref(offered[static_cast<std::size_t>(index)]);
      f.selected = index;
      return true;
    };
    addField(page, std::string(fs::kAvailableType), "Type:", FieldKind::ReadOnly);
    addField(page, std::string(fs::kAvailableDescription), "Description:", FieldKind::ReadOnly);
    addButton(page, std::string(fs::kAdd), "<<  Add  <<").onPress = [this](Field&) {
      if (!elements().find(chosen_)) return false;
      // Add appends the chosen element even if already present, and selects the new last row.
      super().subElements.push_back(chosen_);
      selected_ = super().subElements.size() - 1;
      showAll();
      return true;
    };
    addButton(page, std::string(fs::kDelete), "Delete").onPress = [this](Field&) {
      if (!selected_) return false;
      auto& list = super().subElements;
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(*selected_));
      // The selection is cleared, since the erased index may now be past the end or name another
      // row.
      selected_.reset();
      showAll();
      return true;
    };
    addButton(page, std::string(fs::kMoveUp), "Move Up").onPress = [this](Field&) {
      return move(-1);
    };
    addButton(page, std::string(fs::kMoveDown), "Move Down").onPress = [this](Field&) {
      return move(1);
    };
    addButton(page, std::string(fs::kEditElement), "Edit Element").onPress = [this](Field&) {
      // Edit acts on the chosen available element, not on the selected sub-element row.
      const FilterElement* e = elements().find(chosen_);
      if (!e || !host() || !this->context().editSubElement) return false;
      const bool edited = this->context().editSubElement(*host(), *e);
      showAll();
      return edited;
    };
    addButton(page, std::string(fs::kNewElement), "New Element").onPress = [this](Field&) {
      if (!host() || !this->context().newSubElement) return false;
      const FilterElement* made = this->context().newSubElement(*host());
      // A new element becomes the chosen one, so Add can place it at once.
      if (made) chosen_ = ElementList<FilterElement>::ref(made);
      showAll();
      return made != nullptr;
    };
    const auto offered = availableElements();
    // Start with the first available element chosen, if any.
    if (!offered.empty()) chosen_ = ElementList<FilterElement>::ref(offered.front());
    showAll();
  }

 private:
  SuperFilterData& super() { return std::get<SuperFilterData>(workCopy().typeData); }
  ElementList<FilterElement>& elements() { return context().project.filterElements; }

  // Every element a super element may hold, in list order.
  std::vector<const FilterElement*> availableElements() {
    std::vector<const FilterElement*> out;
    // Super elements are left out, so a super element never holds one, itself included.
    for (const FilterElement& e : elements().all())
      if (e.type != FilterType::Spf) out.push_back(&e);
    return out;
  }

  bool move(int by) {
    auto& subs = super().subElements;
    if (!selected_) return false;
    const std::ptrdiff_t to = static_cast<std::ptrdiff_t>(*selected_) + by;
    // Moving past either end is refused: with 3 rows, row 2 by +1 gives 3 and is refused, while by
    // -1 it swaps rows 1 and 2 and the selection follows to 1.
    if (to < 0 || to >= static_cast<std::ptrdiff_t>(subs.size())) return false;
    std::swap(subs[*selected_], subs[static_cast<std::size_t>(to)]);
    selected_ = static_cast<std::size_t>(to);
    showAll();
    return true;
  }

  void update() override {
    const FilterElement* e = elements().find(chosen_);
    // Type and description follow the chosen available element, blank when none is found.
    findField(fs::kAvailableType)->text = e ? std::string(filterModelName(e->type)) : "";
    findField(fs::kAvailableDescription)->text = e ? e->description : "";
    const std::size_t count = super().subElements.size();
    findField(fs::kAdd)->enabled = e != nullptr;
    findField(fs::kDelete)->enabled = selected_.has_value();
    findField(fs::kMoveUp)->enabled = selected_ && *selected_ > 0;
    // Move Down needs a row below the selected one.
    findField(fs::kMoveDown)->enabled = selected_ && *selected_ + 1 < count;
    findField(fs::kEditElement)->enabled = e && host() && context().editSubElement;
    findField(fs::kNewElement)->enabled = host() && context().newSubElement;
  }

  bool prepare() override {
    // Fewer than 2 sub-elements keep the sheet open after the notice.
    if (super().subElements.size() < 2) {
      reporter().showMessage(1, {"A super filter element requires at least 2 sub elements."});
      return false;
    }
    return true;
  }

  Ref<FilterElement> chosen_;
  std::optional<std::size_t> selected_;
};

}  // namespace

std::unique_ptr<Sheet> makeSuperFilterSheet(FilterSheetContext& context, FilterElement& element) {
  return std::make_unique<SuperFilterSheet>(context, element);
}

}  // namespace mz

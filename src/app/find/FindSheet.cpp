/*
 * Builds the Find window's single page and runs its searches. Each field's show hook reads
 * FindState, and each edit or choice writes the state back and sets changed_, so the next Find
 * press searches again instead of stepping through old results. kindChanged refreshes the record
 * count and the name list for the current kind, and update derives from that count which fields
 * are enabled. search fills found_ from the FindCells functions; showNextFound then cycles through
 * found_ and hands each cell to goTo_.
 */
#include "app/find/FindSheet.h"

#include <algorithm>

#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "sheets/ValueFields.h"

namespace mz {

FindSheet::FindSheet(ErrorReporter& reporter, const Project& project, const SketchPad& pad,
                     FindState& state, std::function<void(const FoundCell&)> goTo)
    : Sheet(reporter, "Find", "FindReplace"),
      project_(&project),
      pad_(pad),
      state_(state),
      goTo_(std::move(goTo)) {
  Page& page = addPage("Find");
  kindField_ = &addField(page, "kind", "Item of Type:", FieldKind::Choice);
  for (int k = 0; k < kFindKinds; ++k)
    kindField_->choices.emplace_back(findKindName(static_cast<FindKind>(k)));
  kindField_->show = [this](Field& f) { f.selected = static_cast<int>(state_.kind); };
  kindField_->onChoose = [this](Field&, int index) {
    // An index outside the kFindKinds kinds is refused and leaves state_.kind unchanged.
    if (index < 0 || index >= kFindKinds) return false;
    state_.kind = static_cast<FindKind>(index);
    kindChanged();
    return true;
  };

  search_ = &addField(page, "search", "Search:", FieldKind::Radio);
  search_->choices = {"By Number", "By Name"};
  search_->show = [this](Field& f) { f.selected = state_.byName ? 1 : 0; };
  search_->onChoose = [this](Field& f, int index) {
    // By Name is refused for a kind findsByName rejects, so byName can only become true through
    // this field for kinds that have a name search.
    if (index < 0 || index > 1 || (index == 1 && !findsByName(state_.kind))) return false;
    state_.byName = index == 1;
    changed_ = true;
    f.selected = index;
    return true;
  };

  number_ = &addField(page, "number", "Number:", FieldKind::Integer);
  number_->show = [this](Field& f) { f.text = cformat("%d", state_.number); };
  number_->onEdit = [this](Field& f, std::string_view text) {
    // Typing a number chooses the search by number.
    state_.byName = false;
    changed_ = true;
    // value starts as the current number, so a refused entry leaves state_.number as it was;
    // checkIntField bounds it to 1..count_, the count kindChanged set for the kind.
    std::int32_t value = state_.number;
    const FieldCheck check = checkIntField(this->reporter(), text, value, 1, count_);
    // Only a Refused result restores the old text; any other result stores the checked value.
    if (check.result == FieldResult::Refused) {
      f.text = cformat("%d", state_.number);
      return false;
    }
    state_.number = value;
    f.text = cformat("%d", value);
    return true;
  };
  range_ = &addField(page, "range", "Range:", FieldKind::ReadOnly);

  nameField_ = &addField(page, "name", "Name:", FieldKind::Text);
  nameField_->show = [this](Field& f) { f.text = name_; };
  nameField_->onEdit = [this](Field& f, std::string_view text) {
    state_.byName = true;
    changed_ = true;
    name_ = std::string(text);
    f.text = name_;
    // Typing free text clears the list selection, since the typed text need not match any listed
    // name.
    names_->selected = -1;
    return true;
  };
  names_ = &addField(page, "names", "Names:", FieldKind::List);
  names_->onChoose = [this](Field& f, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= f.choices.size()) return false;
    state_.byName = true;
    changed_ = true;
    f.selected = index;
    // The chosen entry becomes the search text, which recordsByName then matches as a substring.
    name_ = f.choices[static_cast<std::size_t>(index)];
    return true;
  };

  find_ = &addButton(page, "find", "Find");
  find_->onPress = [this](Field&) {
    find();
    return true;
  };
  addButton(page, "done", "Done").onPress = [this](Field&) {
    accept();
    return true;
  };
  // Fills count_ and the name list for the kind restored from state_ before the window is first
  // shown.
  kindChanged();
}

void FindSheet::kindChanged() {
  changed_ = true;
  // count_ bounds the number field's check and tells update whether there is anything to search.
  count_ = recordCount(*project_, state_.kind);
  names_->choices = kindNames(*project_, state_.kind);
  names_->selected = -1;
  // A kind without a name search falls back to searching by number.
  if (!findsByName(state_.kind)) state_.byName = false;
  // The number is clamped to the new count: number 12 with a kind of 5 records becomes 5. With
  // count_ 0 it is left as is.
  if (state_.number > count_ && count_ > 0) state_.number = count_;
}

void FindSheet::reset(const Project& project) {
  project_ = &project;
  // Old results and the typed name belong to the previous project, so they are dropped;
  // kindChanged sets changed_, forcing a fresh search on the next Find.
  found_.clear();
  shown_ = -1;
  name_.clear();
  kindChanged();
  showAll();
  update();
}

void FindSheet::update() {
  const bool undefined = state_.kind == FindKind::Undefined;
  // none means a numbered kind with no records; Undefined has no count, so it is never none.
  const bool none = !undefined && count_ == 0;
  const bool names = findsByName(state_.kind) && !undefined && !none;
  range_->text = none || undefined ? "from N/A to N/A" : cformat("from 1 to %d", count_);
  search_->selected = state_.byName ? 1 : 0;
  search_->unavailable.clear();
  if (!names) search_->unavailable.push_back(1);
  search_->enabled = !undefined && !none;
  number_->enabled = !undefined && !none;
  nameField_->enabled = names;
  names_->enabled = names;
  // Find stays enabled for Undefined even though number_ is disabled; find relies on that
  // difference.
  find_->enabled = !none;
  kindField_->selected = static_cast<int>(state_.kind);
  nameField_->text = name_;
}

void FindSheet::search() {
  std::vector<FoundCell> cells;
  if (state_.kind == FindKind::Undefined) {
    cells = findUndefined(*project_, pad_);
  } else if (state_.byName) {
    cells = findByName(*project_, pad_, state_.kind, name_);
  } else if (auto cell = findByNumber(*project_, pad_, state_.kind, state_.number)) {
    cells.push_back(*cell);
  }
  // Each find is added at the front of the list, which Find then walks from its front.
  std::reverse(cells.begin(), cells.end());
  found_ = std::move(cells);
  // Going back to -1 makes the next showNextFound start at index 0.
  shown_ = -1;
  changed_ = false;
}

void FindSheet::find() {
  // With number_ disabled and a kind other than Undefined, update found no records for the kind.
  if (state_.kind != FindKind::Undefined && !number_->enabled) {
    reporter().showMessage(1, {"There are no elements to search for."});
    return;
  }
  // Unchanged criteria reuse found_, so repeated presses step through the same results.
  if (changed_) search();
  showNextFound();
}

void FindSheet::showNextFound() {
  if (found_.empty()) {
    reporter().showMessage(0, {"No items found"});
    return;
  }
  // Wraps to 0 past the last entry: with 3 cells found, shown_ goes 0, 1, 2, 0, and so on.
  shown_ = shown_ + 1 >= static_cast<int>(found_.size()) ? 0 : shown_ + 1;
  if (goTo_) goTo_(found_[static_cast<std::size_t>(shown_)]);
}

}  // namespace mz

/*
 * A one-page sheet whose list shows rows_, a copy of the model's rows, with selected_ as an index
 * into that copy. Each button calls the model through the host, and reload then reads the rows
 * again and picks the row to select. update fills Type and Description from the selected row and
 * enables the buttons according to whether a row is selected, a host is present and a library is
 * lent.
 */
#include "sheets/ElementListSheet.h"

#include "foundation/Heap.h"

namespace mz {

namespace el = element_list;

ElementListSheet::ElementListSheet(ErrorReporter& reporter, std::string caption,
                                   std::string helpContext, ElementListModel& model)
    : Sheet(reporter, std::move(caption), std::move(helpContext)), model_(model) {
  // The list is titled by what it holds ("Species", "Filter Elements"), not by a word that fits
  // some lists only.
  Page& page = addPage(this->caption());
  Field& list = addField(page, std::string(el::kElements), this->caption() + ":", FieldKind::List);
  list.show = [this](Field& f) {
    f.choices.clear();
    for (const ElementRow& row : rows_) f.choices.push_back(row.name);
    // It shows -1 when no row is selected.
    f.selected = selected_ ? static_cast<int>(*selected_) : -1;
  };
  list.onChoose = [this](Field& f, int index) {
    selected_ = static_cast<std::size_t>(index);
    f.selected = index;
    return true;
  };
  addField(page, std::string(el::kType), "Type:", FieldKind::ReadOnly);
  addField(page, std::string(el::kDescription), "Description:", FieldKind::ReadOnly);
  Field& create = addField(page, std::string(el::kNew), "New...", FieldKind::Button);
  create.onPress = [this](Field&) { return pressNew(); };
  Field& edit = addField(page, std::string(el::kEdit), "Edit...", FieldKind::Button);
  edit.onPress = [this](Field&) { return pressEdit(); };
  Field& remove = addField(page, std::string(el::kDelete), "Delete", FieldKind::Button);
  remove.onPress = [this](Field&) { return pressDelete(); };
  Field& library = addField(page, std::string(el::kLibrary), "Library...", FieldKind::Button);
  library.onPress = [this](Field&) { return pressLibrary(); };
  // Loading without a choice selects the first row, if there is one.
  reload(std::nullopt);
}

void ElementListSheet::reload(std::optional<std::size_t> select) {
  rows_ = model_.rows();
  // A requested row past the end, such as row 5 of 3, leaves nothing selected rather than the last
  // row.
  if (!select && !rows_.empty()) select = 0;
  selected_ = select && *select < rows_.size() ? select : std::nullopt;
  if (Field* list = findField(el::kElements)) list->show(*list);
}

void ElementListSheet::update() {
  // Every field id looked up here is added in the constructor.
  const ElementRow* row = selected_ ? &rows_[*selected_] : nullptr;
  findField(el::kType)->text = row ? row->type : std::string();
  findField(el::kDescription)->text = row ? row->description : std::string();
  findField(el::kEdit)->enabled = row != nullptr;
  findField(el::kDelete)->enabled = row != nullptr;
  findField(el::kNew)->enabled = host() != nullptr;
  Field* library = findField(el::kLibrary);
  library->enabled = host() && library_;
  library->tooltip = library_ ? std::string() : std::string("The library is not available yet");
  if (!host()) findField(el::kEdit)->enabled = false;
}

bool ElementListSheet::pressNew() {
  if (!host()) return false;
  const std::optional<std::size_t> made = model_.create(*host());
  // When the user cancels, the same row index stays selected in the reloaded rows.
  reload(made ? made : selected_);
  return made.has_value();
}

bool ElementListSheet::pressEdit() {
  if (!host() || !selected_) return false;
  const std::optional<std::size_t> row = model_.edit(*host(), *selected_);
  // edit reports the row where the element ended up, since a new name can move it in the list
  // order.
  reload(row ? row : selected_);
  return row.has_value();
}

bool ElementListSheet::pressLibrary() {
  if (!host() || !library_) return false;
  // The name is taken before the library runs because the rows can change. Afterwards the row with
  // that name is searched for; with duplicate names the last one wins.
  const std::optional<std::string> name =
      selected_ ? std::optional<std::string>(rows_[*selected_].name) : std::nullopt;
  const bool changed = library_(*host());
  rows_ = model_.rows();
  std::optional<std::size_t> keep;
  for (std::size_t i = 0; name && i < rows_.size(); ++i)
    if (rows_[i].name == *name) keep = i;
  reload(keep);
  return changed;
}

bool ElementListSheet::pressDelete() {
  if (!selected_) return false;
  // A refusal is shown and nothing is removed or asked.
  if (const std::optional<std::string> refusal = model_.deleteRefusal(*selected_)) {
    reporter().showMessage(1, {*refusal});
    return false;
  }
  if (!reporter().ui().askYesNo(model_.deleteQuestion())) return false;
  model_.remove(*selected_);
  const std::size_t row = *selected_;
  // The row above the deleted one is selected. Deleting row 0 selects the new first row through
  // reload's default, if any row remains.
  reload(row > 0 ? std::optional<std::size_t>(row - 1) : std::nullopt);
  return true;
}

}  // namespace mz

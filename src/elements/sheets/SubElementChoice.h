#pragma once
// The part that every super element's sheet shares: the list of the elements a super element
// may hold ("Available Elements"), the one chosen among them, and the "Edit Element" and
// "New Element" buttons that open the chosen element's own sheet or make a new one through the
// caller's dialogs (which own the project's list, so they insert and replace).
//
// The sheet makes the fields and hands them over; the choice binds their handlers and the
// sheet's update() calls enable().

#include <functional>
#include <vector>

#include "foundation/Lists.h"
#include "sheets/Sheet.h"

namespace mz {

template <class T>
class SubElementChoice {
 public:
  // `offered` says which elements of the list a super element may hold.
  SubElementChoice(ElementList<T>& elements, std::function<bool(const T&)> offered)
      : elements_(elements), offered_(std::move(offered)) {
    refresh();
    if (!available_.empty()) chosen_ = ElementList<T>::ref(available_.front());
  }

  // The element's sheet (whether it ended with OK) and a new element (the one made, or none).
  using EditDialog = std::function<bool(SheetHost&, const T&)>;
  using NewDialog = std::function<const T*(SheetHost&)>;

  // The list field shows the available elements with the chosen one selected; a choice in it
  // chooses. The buttons open the dialogs through the sheet's host, then show the sheet again.
  void bind(Sheet& sheet, Field& list, Field& edit, Field& make, EditDialog editDialog,
            NewDialog newDialog) {
    editDialog_ = std::move(editDialog);
    newDialog_ = std::move(newDialog);
    list.show = [this](Field& f) {
      refresh();
      f.choices.clear();
      f.selected = -1;
      for (std::size_t i = 0; i < available_.size(); ++i) {
        f.choices.push_back(available_[i]->name);
        if (ElementList<T>::ref(available_[i]) == chosen_) f.selected = static_cast<int>(i);
      }
    };
    list.onChoose = [this](Field& f, int index) {
      if (index < 0 || static_cast<std::size_t>(index) >= available_.size()) return false;
      chosen_ = ElementList<T>::ref(available_[static_cast<std::size_t>(index)]);
      f.selected = index;
      return true;
    };
    edit.onPress = [this, &sheet](Field&) {
      const T* e = chosen();
      if (!e || !sheet.host() || !editDialog_) return false;
      const bool edited = editDialog_(*sheet.host(), *e);
      sheet.showAll();
      return edited;
    };
    make.onPress = [this, &sheet](Field&) {
      if (!sheet.host() || !newDialog_) return false;
      const T* made = newDialog_(*sheet.host());
      if (made && offered_(*made)) chosen_ = ElementList<T>::ref(made);
      sheet.showAll();
      return made != nullptr;
    };
  }

  // Edit needs a chosen element, both need the host and their dialogs.
  void enable(const Sheet& sheet, Field& edit, Field& make) const {
    edit.enabled = chosen() && sheet.host() && editDialog_;
    make.enabled = sheet.host() && newDialog_;
  }

  const T* chosen() const { return elements_.find(chosen_); }
  Ref<T> chosenRef() const { return chosen_; }
  void choose(Ref<T> ref) { chosen_ = ref; }
  ElementList<T>& elements() { return elements_; }

 private:
  void refresh() {
    available_.clear();
    for (const T& e : elements_.all())
      if (offered_(e)) available_.push_back(&e);
  }

  ElementList<T>& elements_;
  std::function<bool(const T&)> offered_;
  EditDialog editDialog_;
  NewDialog newDialog_;
  Ref<T> chosen_;
  std::vector<const T*> available_;
};

}  // namespace mz

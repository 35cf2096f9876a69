/*
 * Runs the generic part of a property sheet: a derived sheet builds pages and fields through
 * addPage, addField and addButton, and every view action (edit, spin, choose, changeUnit, check,
 * press) goes through act(). act() finds the field, closes any group still being typed in, then
 * calls the field's handler. Page changes and OK first leave the current page, which finishes
 * typing and runs checkPage(); OK then runs commit(). typing_ holds a group's name from an edit
 * until finishTyping() checks it.
 */
#include "sheets/Sheet.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "foundation/Heap.h"

namespace mz {

Sheet::Sheet(ErrorReporter& reporter, std::string caption, std::string helpContext)
    : reporter_(reporter), caption_(std::move(caption)), helpContext_(std::move(helpContext)) {}

Sheet::~Sheet() = default;

// Pages are held by unique_ptr, so the returned reference stays valid when later pages are added.
Page& Sheet::addPage(std::string title) {
  pages_.push_back(std::make_unique<Page>());
  pages_.back()->title = std::move(title);
  return *pages_.back();
}

// Fields likewise live behind unique_ptr, so handlers may keep pointers to other fields of the
// sheet.
Field& Sheet::addField(Page& page, std::string id, std::string label, FieldKind kind) {
  auto field = std::make_unique<Field>();
  field->id = std::move(id);
  field->label = std::move(label);
  field->kind = kind;
  page.fields.push_back(std::move(field));
  return *page.fields.back();
}

Field& Sheet::addButton(Page& page, std::string id, std::string caption) {
  Field& button = addField(page, std::move(id), "", FieldKind::Button);
  button.text = std::move(caption);
  return button;
}

Field* Sheet::findField(std::string_view idOrLabel) {
  // Ids first, so that a label equal to another field's id cannot hide it.
  for (auto& page : pages_)
    for (auto& f : page->fields)
      if (f->id == idOrLabel) return f.get();
  // Within each pass the first match in page and field order wins, so a label shared by several
  // fields finds only the first.
  for (auto& page : pages_)
    for (auto& f : page->fields)
      if (f->label == idOrLabel) return f.get();
  return nullptr;
}

const Field* Sheet::field(std::string_view idOrLabel) const {
  return const_cast<Sheet*>(this)->findField(idOrLabel);
}

template <class Act>
bool Sheet::act(std::string_view id, Act action) {
  // Actions are ignored once the sheet is accepted or cancelled, and a disabled or hidden field
  // refuses them. An action in the group being typed in goes straight through; one elsewhere first
  // runs finishTyping(), and a refusal there stops it.
  Field* f = state_ == SheetState::Open ? findField(id) : nullptr;
  const bool done =
      f && f->enabled && f->visible && (f->group == typing_ || finishTyping()) && action(*f);
  update();
  return done;
}

bool Sheet::finishTyping() {
  if (typing_.empty()) return true;
  // typing_ is cleared before onLeave runs, so the group is checked once even when the check
  // refuses. Only the first field of the group with an onLeave is asked.
  const std::string group = std::exchange(typing_, {});
  for (auto& page : pages_)
    for (auto& f : page->fields)
      if (f->group == group && f->onLeave) return f->onLeave(*f);
  return true;
}

bool Sheet::edit(std::string_view id, std::string_view text) {
  return act(id, [&](Field& f) {
    if (!f.onEdit) return false;
    if (!f.group.empty()) typing_ = f.group;
    return f.onEdit(f, text);
  });
}

bool Sheet::spin(std::string_view id, int delta) {
  return act(id, [&](Field& f) {
    // Example: text "58", delta 3 and range 0..59 give 59 and onEdit("59"); text "59" with delta 1
    // stays 59 and is refused without calling onEdit.
    if (!f.onEdit || f.spinMax < f.spinMin) return false;
    long long shown = 0;
    const std::string_view text = f.text;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), shown);
    const bool number = ec == std::errc() && end == text.data() + text.size();
    // Text that is no number goes to the range's low end.
    const long long next =
        number ? std::clamp<long long>(shown + delta, f.spinMin, f.spinMax) : f.spinMin;
    if (number && next == shown) return false;
    return f.onEdit(f, std::to_string(next));
  });
}

bool Sheet::leave(std::string_view id) {
  const Field* f = state_ == SheetState::Open ? findField(id) : nullptr;
  // A field outside the group being typed in has nothing to check, so leaving it succeeds without
  // running update().
  if (!f || f->group.empty() || f->group != typing_) return true;
  const bool left = finishTyping();
  update();
  return left;
}

bool Sheet::choose(std::string_view id, int index) {
  return act(id, [&](Field& f) {
    if (!f.onChoose || index < 0 || static_cast<std::size_t>(index) >= f.choices.size())
      return false;
    if (std::find(f.unavailable.begin(), f.unavailable.end(), index) != f.unavailable.end())
      return false;
    return f.onChoose(f, index);
  });
}

bool Sheet::changeUnit(std::string_view id, int index) {
  return act(id, [&](Field& f) {
    if (!f.onUnit || index < 0 || static_cast<std::size_t>(index) >= f.units.size()) return false;
    return f.onUnit(f, index);
  });
}

bool Sheet::check(std::string_view id, bool on) {
  return act(id, [&](Field& f) {
    if (!f.onCheck) return false;
    return f.onCheck(f, on);
  });
}

bool Sheet::press(std::string_view id) {
  return act(id, [&](Field& f) {
    if (!f.onPress) return false;
    return f.onPress(f);
  });
}

bool Sheet::leavePage() {
  if (state_ != SheetState::Open) return false;
  const bool left = finishTyping() && checkPage(current_);
  update();
  return left;
}

bool Sheet::goToPage(std::size_t index) {
  if (index >= pages_.size() || !leavePage()) return false;
  current_ = index;
  // The new page's fields show the work copy again before update() runs.
  for (auto& f : pages_[current_]->fields)
    if (f->show) f->show(*f);
  update();
  return true;
}

bool Sheet::ok() {
  if (!leavePage()) return false;
  // A refused commit keeps the state Open; only a successful one marks it Accepted.
  if (!commit()) {
    update();
    return false;
  }
  state_ = SheetState::Accepted;
  return true;
}

void Sheet::cancel() {
  if (state_ == SheetState::Open) state_ = SheetState::Cancelled;
  // Cancelling drops the typed group without running its onLeave check.
  typing_.clear();
}

void Sheet::showAll() {
  for (auto& page : pages_)
    for (auto& f : page->fields)
      if (f->show) f->show(*f);
  update();
}

}  // namespace mz

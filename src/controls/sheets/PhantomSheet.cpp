/*
 * Builds a one-page list of the network's nodes for a phantom icon to stand for, and keeps in
 * numbers_ the node number behind each listed entry, in the same order. The list's show and
 * onChoose map between work_ and a list index. checkPage refuses OK while work_ is not a listed
 * number, and commit then copies it into the caller's number.
 */
#include "controls/sheets/PhantomSheet.h"

#include <algorithm>

#include "foundation/Formats.h"
#include "foundation/Heap.h"

namespace mz {

namespace ps = phantom_sheet;

PhantomSheet::PhantomSheet(ErrorReporter& reporter, const ComponentTable<ControlNode>& network,
                           std::int32_t& chosen)
    : Sheet(reporter, "Phantom Control", "phantom-control"), target_(chosen), work_(chosen) {
  Page& page = addPage("Phantom Control");
  Field& list = addField(page, ps::kNode, "Control node:", FieldKind::List);
  // A number with no node gives no entry, so list positions and node numbers can differ: with node
  // 2 absent, the second entry is node 3.
  for (int n = 1; n <= network.count(); ++n) {
    const ControlNode* node = network.at(n);
    // A phantom of a phantom would stand for nothing of its own.
    if (!node || node->type == ControlType::SuperPhantom) continue;
    std::string entry = formatInt(n);
    entry += ": ";
    entry += node->name;
    entry += " (";
    entry += node->description;
    entry += ')';
    list.choices.push_back(std::move(entry));
    numbers_.push_back(n);
  }
  list.show = [this](Field& f) {
    // Gives -1 (nothing selected) when work_ is 0 or names a node that is not in the list.
    auto it = std::find(numbers_.begin(), numbers_.end(), work_);
    f.selected = it == numbers_.end() ? -1 : static_cast<int>(it - numbers_.begin());
  };
  list.onChoose = [this](Field& f, int index) {
    if (index < 0 || index >= static_cast<int>(numbers_.size())) return false;
    work_ = numbers_[static_cast<std::size_t>(index)];
    f.selected = index;
    return true;
  };
}

bool PhantomSheet::checkPage(std::size_t) {
  if (std::find(numbers_.begin(), numbers_.end(), work_) != numbers_.end()) return true;
  reporter().showMessage(1, {ps::kNoNode});
  return false;
}

bool PhantomSheet::commit() {
  target_ = work_;
  return true;
}

}  // namespace mz

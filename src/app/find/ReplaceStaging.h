#pragma once
// Replace All's two phases for the records of one table: every listed record's new form is
// made first from a copy, and the copies are stored only when all of them (of every table the
// replacement touches) could be made. A store that fails part-way puts back what it stored,
// so the project is left as it was. A filter assignment gives each record a filter of its own,
// built from the filter element when the records are stored; the filters they had are freed
// once everything is stored.

#include <functional>
#include <utility>
#include <vector>

#include "elements/sheets/FilterPropertiesSheet.h"
#include "model/Project.h"

namespace mz {

// Frees a filter record and its use of its filter element.
inline void freeFilterRecord(Project& project, Ref<Filter> ref) {
  if (const Filter* filter = project.filters.find(ref)) {
    if (FilterElement* e = project.filterElements.find(filter->element); e && e->useCount > 0)
      --e->useCount;
    project.freeFilter(filter->number);
  }
}

template <class T>
class Staging {
 public:
  using FilterSlot = std::function<Ref<Filter>&(T&)>;

  Staging(Project& project, ComponentTable<T>& table) : project_(project), table_(table) {}

  // Stages the record's new form made by `apply(copy)`; false from apply leaves it unchanged.
  template <class Apply>
  void stage(int number, const T& record, Apply&& apply) {
    T copy = record;
    if (!apply(copy)) return;
    staged_.emplace_back(number, std::move(copy));
  }
  // Every staged record's filter becomes one built from `element` (emptied when it is none).
  void assignFilter(FilterSlot slot, Ref<FilterElement> element) {
    slot_ = std::move(slot);
    element_ = element;
  }
  int count() const { return static_cast<int>(staged_.size()); }
  std::vector<int> numbers() const {
    std::vector<int> out;
    for (const auto& staged : staged_) out.push_back(staged.first);
    return out;
  }

  // Stores the staged records by swapping them with the stored ones, which cannot fail; only
  // making a filter can. On a failure what was stored is swapped back, and it throws on.
  void store() {
    made_.reserve(staged_.size());
    std::size_t stored = 0;
    try {
      for (; stored < staged_.size(); ++stored) {
        auto& [number, copy] = staged_[stored];
        if (slot_) slot_(copy) = element_ ? makeFilter() : Ref<Filter>{};
        std::swap(*table_.at(number), copy);
      }
    } catch (...) {
      undo(stored);
      throw;
    }
    stored_ = true;
  }
  // Puts back every stored record after a later table's store failed.
  void undo() {
    if (stored_) undo(staged_.size());
  }
  // After every table was stored: `uses(old, now)` moves the records' element uses, the filters
  // replaced are freed and the new ones count as uses of their element.
  template <class Uses>
  void finish(Uses&& uses) {
    for (auto& [number, old] : staged_) {
      T& now = *table_.at(number);
      uses(std::as_const(old), std::as_const(now));
      if (!slot_) continue;
      const Ref<Filter> was = slot_(old);
      if (was && was != slot_(now)) freeFilterRecord(project_, was);
    }
    for (std::size_t i = 0; i < made_.size(); ++i) project_.filterElements.use(element_);
  }

 private:
  Ref<Filter> makeFilter() {
    Filter filter;
    filter.element = element_;
    filter.subElements = filterEntries(project_, element_);
    const Ref<Filter> ref = project_.filters.ref(project_.addFilter(filter));
    made_.push_back(ref);
    return ref;
  }
  void undo(std::size_t stored) {
    for (std::size_t i = 0; i < stored; ++i)
      std::swap(*table_.at(staged_[i].first), staged_[i].second);
    for (Ref<Filter> ref : made_)
      if (const Filter* f = project_.filters.find(ref)) project_.freeFilter(f->number);
    made_.clear();
    stored_ = false;
  }

  Project& project_;
  ComponentTable<T>& table_;
  // Each record's new form until stored, its old form after.
  std::vector<std::pair<int, T>> staged_;
  FilterSlot slot_;
  Ref<FilterElement> element_;
  std::vector<Ref<Filter>> made_;
  bool stored_ = false;
};

}  // namespace mz

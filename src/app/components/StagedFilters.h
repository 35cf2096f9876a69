#pragma once
// The filters a sheet works on belong to the sheet's copy until OK. A filter made while the
// sheet is open is added to the project's table and freed again when the sheet closes unless its
// stored records name it (Cancel, or a filter made and then deleted). An edit of a filter the
// owner had stored works on a copy held here, which only the owner's OK writes back; Cancel drops
// it. Only the filters kept count as uses of their filter elements. A sheet opened from another
// sheet stages into its parent's staging: what its OK keeps waits for the parent's OK.

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <vector>

#include "model/Project.h"

namespace mz {

class StagedFilters {
 public:
  explicit StagedFilters(Project& project, StagedFilters* parent = nullptr)
      : project_(project), parent_(parent) {}
  StagedFilters(const StagedFilters&) = delete;
  StagedFilters& operator=(const StagedFilters&) = delete;

  // Adds the filter to the project's table and remembers it.
  Ref<Filter> add(const Filter& filter) {
    const Ref<Filter> ref = project_.filters.ref(project_.addFilter(filter));
    made_.push_back(ref);
    return ref;
  }

  // The filter as the sheet shows it: its staged copy once edited here, else the project's.
  const Filter* find(Ref<Filter> ref) const {
    if (const Filter* copy = stagedCopy(ref)) return copy;
    return parent_ ? parent_->find(ref) : project_.filters.find(ref);
  }
  const FilterElement* element(Ref<Filter> ref) const {
    const Filter* filter = find(ref);
    return filter ? project_.filterElements.find(filter->element) : nullptr;
  }

  // What an edit of the filter works on: a filter made here is changed in place (it goes with
  // the sheet's Cancel anyway); a stored one through a copy taken on its first edit.
  Filter* edited(Ref<Filter> ref) {
    Filter* filter = project_.filters.find(ref);
    if (!filter || isMade(ref)) return filter;
    if (Filter* copy = stagedCopy(ref)) return copy;
    return &edits_.emplace_back(parent_ ? *parent_->find(ref) : *filter);
  }

  // The sheet closed: frees every filter made here that none of `kept` names, writes back the
  // edited copies of those `kept` names and drops the others. The filters kept now count as
  // uses of their filter elements. With a parent, the filters and copies kept go to the parent.
  void release(std::initializer_list<Ref<Filter>> kept) {
    auto named = [kept](Ref<Filter> ref) { return std::ranges::find(kept, ref) != kept.end(); };
    if (parent_) {
      handOver(named);
      return;
    }
    for (Ref<Filter> ref : made_) {
      const Filter* f = project_.filters.find(ref);
      if (!f) continue;
      if (named(ref))
        project_.filterElements.use(f->element);
      else
        project_.freeFilter(f->number);
    }
    for (const Filter& copy : edits_) {
      const Ref<Filter> ref{copy.id};
      Filter* stored = project_.filters.find(ref);
      if (!stored || !named(ref)) continue;
      if (stored->element != copy.element) {
        if (FilterElement* old = project_.filterElements.find(stored->element);
            old && old->useCount > 0)
          --old->useCount;
        project_.filterElements.use(copy.element);
      }
      *stored = copy;
    }
    made_.clear();
    edits_.clear();
  }

 private:
  void handOver(const auto& named) {
    for (Ref<Filter> ref : made_) {
      if (named(ref))
        parent_->made_.push_back(ref);
      else if (const Filter* f = project_.filters.find(ref))
        project_.freeFilter(f->number);
    }
    for (const Filter& copy : edits_) {
      const Ref<Filter> ref{copy.id};
      if (!named(ref)) continue;
      if (Filter* target = parent_->edited(ref)) *target = copy;
    }
    made_.clear();
    edits_.clear();
  }
  bool isMade(Ref<Filter> ref) const { return std::ranges::find(made_, ref) != made_.end(); }
  Filter* stagedCopy(Ref<Filter> ref) {
    auto it = std::ranges::find_if(edits_, [ref](const Filter& f) { return f.id == ref.id; });
    return it != edits_.end() ? &*it : nullptr;
  }
  const Filter* stagedCopy(Ref<Filter> ref) const {
    auto it = std::ranges::find_if(edits_, [ref](const Filter& f) { return f.id == ref.id; });
    return it != edits_.end() ? &*it : nullptr;
  }

  Project& project_;
  StagedFilters* parent_;
  std::vector<Ref<Filter>> made_;
  // Copies of stored filters; a deque keeps them in place while an edit dialog holds one.
  std::deque<Filter> edits_;
};

}  // namespace mz

#pragma once
// Filters made while a sheet is open belong to the sheet's copy until OK: when the sheet closes,
// those its stored records do not name (Cancel, or a filter made and then deleted) are freed
// again, so that no filter is left behind that nothing uses, and only those kept count as uses
// of their filter elements.

#include <initializer_list>
#include <vector>

#include "model/Project.h"

namespace mz {

class StagedFilters {
 public:
  explicit StagedFilters(Project& project) : project_(project) {}
  StagedFilters(const StagedFilters&) = delete;
  StagedFilters& operator=(const StagedFilters&) = delete;

  // Adds the filter to the project's table and remembers it.
  Ref<Filter> add(const Filter& filter) {
    const Ref<Filter> ref = project_.filters.ref(project_.addFilter(filter));
    made_.push_back(ref);
    return ref;
  }
  // Frees every filter made here that none of `kept` names; those kept now count as uses of
  // their filter elements.
  void release(std::initializer_list<Ref<Filter>> kept) {
    for (Ref<Filter> ref : made_) {
      bool named = false;
      for (Ref<Filter> k : kept) named = named || k == ref;
      const Filter* f = project_.filters.find(ref);
      if (!f) continue;
      if (named)
        project_.filterElements.use(f->element);
      else
        project_.freeFilter(f->number);
    }
    made_.clear();
  }

 private:
  Project& project_;
  std::vector<Ref<Filter>> made_;
};

}  // namespace mz

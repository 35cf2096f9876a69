#pragma once
// The filter buttons of the sheets that own a filter (flow paths, duct segments, a simple AHS and
// its supply and return points): "New Filter" / "Edit Filter" and "Delete Filter". Whatever they
// do waits for the owner's OK (StagedFilters): a filter made goes again on Cancel, an edit works
// on a staged copy, and the filter the owner had stored is freed only by its OK.

#include <functional>
#include <string_view>
#include <utility>

#include "app/components/StagedFilters.h"
#include "app/data/DataDialogs.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "sheets/Sheet.h"

namespace mz {

inline constexpr std::string_view kDeleteFilterQuestion = "Delete this filter?";

// The button's action: asks first, and on Yes takes the filter off the work copy (`work`),
// setting `storedDeleted` when it was the stored one (`stored`), then shows the sheet again
// (`shown`). No changes nothing.
inline std::function<bool(Field&)> deleteFilterAction(ErrorReporter& reporter, Ref<Filter>& work,
                                                      const Ref<Filter>& stored,
                                                      bool& storedDeleted,
                                                      std::function<void()> shown) {
  return [&reporter, &work, &stored, &storedDeleted, shown = std::move(shown)](Field&) {
    if (!work || !reporter.askYesNo(kDeleteFilterQuestion)) return false;
    storedDeleted = storedDeleted || work == stored;
    work = {};
    shown();
    return true;
  };
}

// "New Filter" on an owner without a filter, "Edit Filter" on one with a filter: the filter
// dialog on a new filter, which `staged` adds and `work` then names, or on the staged copy of the
// owner's filter. The sheet is shown again after either.
inline std::function<bool(Field&)> newOrEditFilterAction(Sheet& sheet, StagedFilters& staged,
                                                         Ref<Filter>& work) {
  return [&sheet, &staged, &work](Field&) {
    const DataDialogs& d = dataDialogs(sheet);
    if (!sheet.host()) return false;
    if (Filter* filter = staged.edited(work)) {
      if (!d.editFilter || !d.editFilter(*sheet.host(), *filter)) return false;
    } else {
      Filter fresh;
      if (!d.newFilter || !d.newFilter(*sheet.host(), fresh)) return false;
      work = staged.add(fresh);
    }
    sheet.showAll();
    return true;
  };
}

// The two buttons' captions and enabling for the owner's filter `work`.
inline void showFilterButtons(const Sheet& sheet, const StagedFilters& staged, Ref<Filter> work,
                              Field& make, Field& remove) {
  const DataDialogs& d = dataDialogs(sheet);
  const bool has = staged.find(work) != nullptr;
  make.text = has ? "Edit Filter" : "New Filter";
  enableDialogButton(make, has ? d.editFilter : d.newFilter, unbound_note::kFilters);
  remove.enabled = has;
}

}  // namespace mz

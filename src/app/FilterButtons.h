#pragma once
// The "Delete Filter" button of the sheets that own a filter (flow paths, duct segments, the
// supply and return points of a simple AHS). The filter the owner has stored is freed by the
// owner's OK, so that Cancel leaves it intact; one made while the sheet is open goes when the
// sheet closes (StagedFilters).

#include <functional>
#include <string_view>
#include <utility>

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

}  // namespace mz

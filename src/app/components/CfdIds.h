#pragma once
// A CFD id ties one zone or one path to its counterpart in the CFD model, so no two records of a
// table may share one.

#include <string_view>

#include "foundation/Heap.h"
#include "foundation/Lists.h"
#include "foundation/Tables.h"

namespace mz {

// Whether `id` is a valid name that no record of `table` but number `self` has (0: a record not
// yet stored); otherwise `usedText` (or the name check's own notice) is shown.
template <class T>
bool checkCfdId(ErrorReporter& reporter, const ComponentTable<T>& table, int self,
                std::string_view id, std::string_view usedText) {
  if (!checkName(reporter, id)) return false;
  for (int n = 1; n <= table.count(); ++n) {
    const T* other = table.at(n);
    if (other && n != self && other->cfdId == id) {
      reporter.showMessage(1, {usedText});
      return false;
    }
  }
  return true;
}

}  // namespace mz

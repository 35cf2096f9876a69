#pragma once
// Contaminant libraries of versions 2.0 and 2.1, brought one version at a time to the layout the
// library reader takes. The text given is never changed: the caller decides where the converted
// text goes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Heap.h"

namespace mz {

// The text of a contaminant library of version "2.0" or "2.1" converted one step (to 2.1, to
// 2.2). A fault is an ERROR report naming the line of the original file: `origins` maps each line
// of `text` to it (empty when `text` is the original), and is replaced by the map of the result.
std::optional<std::string> convertContaminantLibraryStep(ErrorReporter& reporter,
                                                         std::string_view text,
                                                         std::string_view version,
                                                         std::string_view name,
                                                         std::vector<int>& origins);

}  // namespace mz

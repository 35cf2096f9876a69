#pragma once
// Project files of older versions, turned into files of the current version one version at a
// time. The text given is never changed: the caller decides where the converted text goes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Heap.h"

namespace mz {

// Converts the text of a project file of version kPrjVersions[version] (2.0 to 2.4) to the
// current version. A fault is an ERROR report that names the line of `text` (`name` stands for
// the file), and gives nothing.
std::optional<std::string> convertProjectText(ErrorReporter& reporter, std::string_view text,
                                              std::size_t version, std::string_view name);

}  // namespace mz

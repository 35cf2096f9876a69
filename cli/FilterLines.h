#pragma once
// mulzon elements --kind filter: one line per filter element, with --derive what its dialogs
// derive (the mass, and whether its data would be accepted).

#include <ostream>
#include <string_view>

namespace mz {
class Project;
class UnitConverter;
}  // namespace mz

namespace mz::cli {

// Prints the elements (only `name` when given); `found` is set when one was printed. With
// `derive` each line ends in mass=<kg> and "accepted" or the refusal its data sheet's OK would
// give. False when any was refused.
bool printFilterElements(std::ostream& out, UnitConverter& units, const Project& project,
                         std::string_view name, bool derive, bool& found);

}  // namespace mz::cli

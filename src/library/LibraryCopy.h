#pragma once
// Copying data elements between a project's lists and a library's, in either direction. An
// element is looked up by name in the destination: none there, it is copied; an equal one (the
// same file form), nothing is done; another one, a question decides whether it is replaced. What
// the element names is copied along by the same rule (a week schedule's day schedules, a super
// element's sub-elements, the species of sources, filters, reactions and control super
// elements), so the destination never holds two records of one name nor a link to a record it
// lacks.

#include <optional>
#include <string>
#include <string_view>

#include "foundation/Heap.h"
#include "library/ManagedKinds.h"
#include "model/Project.h"

namespace mz {

enum class CopyDirection { ToProject, ToLibrary };

// Copies the element named `name` of `kind` from `from` into `to`, asking through the reporter's
// ui port. Returns whether the destination changed. An element the destination kind cannot hold
// (a control super element that names a week schedule or a building item, copied into a
// library) is refused with a notice.
bool copyElement(ErrorReporter& reporter, ManagedKind kind, Project& from, Project& to,
                 std::string_view name, CopyDirection direction);

// Whether two elements of `kind` (each named in its own lists) have the same file form.
bool sameElement(ErrorReporter& reporter, ManagedKind kind, Project& a, std::string_view aName,
                 Project& b, std::string_view bName);

// The first element of the store's lists that names the element (as "week schedule W"), or
// nothing: deleting a named element would leave a link to nothing.
std::optional<std::string> storeReferrer(ManagedKind kind, Project& store, std::string_view name);

}  // namespace mz

#pragma once
// The records behind the Find & Replace kinds, shared by the kinds' tables and the tests of
// their criteria: which path, junction or system a kind's number names, and the control node
// types' names.

#include <array>
#include <string_view>

#include "app/find/ReplaceKinds.h"
#include "model/Project.h"

namespace mz {

// The names of the control node types, in type-code order (a new sensor and a super node's
// phantom read as what they are).
extern const std::array<std::string_view, kControlTypes> kControlTypeTitles;

// The path, junction or simple AHS a kind's number names; nothing when it is not of the kind.
const AirflowPath* pathOfKind(const Project& project, ReplaceKind kind, int number);
const Junction* junctionOfKind(const Project& project, ReplaceKind kind, int number);
const SimpleAhs* ahsNumbered(const Project& project, int number);
// Only a Darcy-Colebrook duct has a loss coefficient of its own.
bool dwcSegment(const Project& project, const DuctSegment& segment);

}  // namespace mz

#pragma once
// Numbering of the data element lists, as a saved file numbers them: each list's records 1, 2, ...
// in list order, so that references written by number name the right record.

namespace mz {

class Project;

void numberElementLists(Project& project);

}  // namespace mz

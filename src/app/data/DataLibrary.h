#pragma once
// The data and library manager as the program opens it: from every "Library..." button through
// the data-dialog registry, with the element dialogs of the Data menu on both of its sides.

namespace mz {

struct DataDialogs;
struct Session;
class ProjectLife;

// Binds the registry's library entry. The library last used of each kind is remembered for as
// long as the registry lives.
void bindLibraryDialog(DataDialogs& dialogs, Session& session, ProjectLife& life);

}  // namespace mz

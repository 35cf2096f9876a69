#pragma once
// The run control's checks before a run, the very ones the desktop program and `mulzon run`
// apply before they start the engine: a project written by hand or by another program is
// refused with the same reason, never run into results that the results readers refuse.

namespace mz {

class EngineLog;
class Project;

// False after an error giving the first rule the run control breaks.
bool checkRunControl(EngineLog& log, const Project& project);

}  // namespace mz

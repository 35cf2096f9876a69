/*
 * Connects the run sequence to the project life cycle: the building check, the save and the
 * project's file come from ProjectLife, and each window reaction is an optional callback that is
 * skipped when unset.
 */
#include "app/session/RunProject.h"

#include "app/session/Prjinout.h"
#include "app/session/Session.h"

namespace mz {

bool ProjectRunHost::checkBuilding() {
  // The check passes only when the full check reports Passed and also leaves no problems behind;
  // otherwise onProblems runs, if it is set.
  const bool passed =
      life_.checkBuilding(CheckMode::Full) == CheckResult::Passed && life_.problems().empty();
  if (!passed) call(onProblems);
  return passed;
}

bool ProjectRunHost::saveProject() {
  return life_.saveProject();
}

std::filesystem::path ProjectRunHost::projectFile() const {
  // An untitled project, or one without a path, has no file, so the run sequence gets an empty
  // path.
  if (life_.untitled() || life_.path().empty()) return {};
  return life_.path();
}

std::filesystem::path enginePathOf(const Session& session) {
  return session.files.programDirectory / kEngineName;
}

}  // namespace mz

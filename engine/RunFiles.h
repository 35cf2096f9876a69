#pragma once
// The files a run writes through temporaries beside the project, and the lock that tells a new
// run which of them are stale. A run killed outright (SIGKILL, a power cut) cannot remove its
// temporary; the next run of the project removes it, but only once no other run of the project
// is going, since a running engine's temporary is about to become its results.

#include <filesystem>
#include <string>
#include <string_view>

namespace mz {

class EngineLog;

// The name prefix of a temporary for `target` (PROJECT.sim): ".PROJECT.sim.run-", to which the
// disk adds eight letters or digits. Hidden, and unlike any name a person gives a copy.
std::string runTemporaryPrefix(const std::filesystem::path& target);

// Whether `name` is a temporary of a file of `project` (any extension) as the prefix makes them.
bool isRunTemporaryOf(const std::filesystem::path& project, std::string_view name);

// A run's hold on its project, kept for the whole run: shared among the project's runs. The
// first run to find no other holds it alone for a moment and removes the stale temporaries;
// the last to end removes the lock file. Without a lock (a folder that may not be written, where
// no results can be written either) nothing is removed.
class ProjectRunLock {
 public:
  ProjectRunLock(const std::filesystem::path& project, EngineLog& log);
  ~ProjectRunLock();
  ProjectRunLock(const ProjectRunLock&) = delete;
  ProjectRunLock& operator=(const ProjectRunLock&) = delete;

  bool held() const { return fd_ >= 0; }

  // The lock file beside the project: ".PROJECT.run-lock".
  static std::filesystem::path lockFileOf(const std::filesystem::path& project);

 private:
  std::filesystem::path lockFile_;
  int fd_ = -1;
};

}  // namespace mz

#pragma once
// The run sequence's host over the project life cycle, shared by the desktop program and
// `mulzon run`: the full building check, the normal save and the project's file; what the window
// does around a run is given as callbacks.

#include <filesystem>
#include <functional>

#include "simulation/RunSequence.h"

namespace mz {

class ProjectLife;
struct Session;

class ProjectRunHost final : public RunHost {
 public:
  explicit ProjectRunHost(ProjectLife& life) : life_(life) {}

  void leaveResults() override { call(onLeaveResults); }
  bool checkBuilding() override;
  bool saveProject() override;
  std::filesystem::path projectFile() const override;
  void closeResultsDisplay() override { call(onCloseResultsDisplay); }
  void refreshStatus() override { call(onRefreshStatus); }
  void enterResults() override { call(onEnterResults); }
  void readDuctBalance() override { call(onDuctBalance); }

  std::function<void()> onLeaveResults, onProblems, onCloseResultsDisplay, onRefreshStatus,
      onEnterResults, onDuctBalance;

 private:
  static void call(const std::function<void()>& f) {
    if (f) f();
  }
  ProjectLife& life_;
};

// The engine in the program's folder.
std::filesystem::path enginePathOf(const Session& session);

}  // namespace mz

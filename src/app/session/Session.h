#pragma once
// The program-wide state of one run: the ui port, the log and reporter, the memory totals, the
// configuration, the recent projects and the program's files. The desktop program and the
// command-line tool each make one; tests make a fresh one per case.

#include <cstdint>
#include <filesystem>

#include "app/session/Configuration.h"
#include "app/session/Folders.h"
#include "app/session/RecentProjects.h"
#include "foundation/Heap.h"
#include "ui/UiPort.h"

namespace mz {

// What the data dialogs remember from one use to the next while the program runs.
struct DialogMemory {
  // The first leakage element made while the default units are IP starts from IP values.
  bool firstIpLeakagePending = true;
  // The airflow model last chosen, preselected in the model chooser.
  std::int16_t lastAirflowModel = 0;
  // The filter model last chosen, preselected in the filter model chooser.
  std::int16_t lastFilterModel = 0;
  // The duct model last chosen, preselected in the duct model chooser (Darcy-Colebrook at first).
  std::int16_t lastDuctModel = 28;
  // The source/sink model last chosen, preselected in its chooser.
  std::int16_t lastSourceModel = 0;
};

struct Session {
  explicit Session(UiPort& port) : ui(port), reporter(port, &log) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  UiPort& ui;
  LogFile log;
  ErrorReporter reporter;
  MemoryTotals memory;
  Configuration config;
  RecentProjects recent;
  ProgramFiles files;
  std::filesystem::path startDirectory;  // relative paths given by the user start here
  int cellSize = kDefaultCellSize;
  DialogMemory dialogs;
};

}  // namespace mz

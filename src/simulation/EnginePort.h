#pragma once
// How the front ends start the simulation engine: a program and its argument vector go in
// (never a command string for a shell), the engine's lines and its end come out. The desktop
// program runs it through QProcess, the command-line tool through posix_spawn, tests through a
// scripted port; the run sequence only sees this interface.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "results/Progress.h"

namespace mz {

struct EngineCommand {
  std::filesystem::path program;
  std::vector<std::string> arguments;  // without the program itself
};

enum class EngineEnd {
  Exited,      // `status` is the exit status
  Signalled,   // killed by signal `status`
  NotFound,    // the program does not exist or cannot be executed
  NotStarted,  // it exists but the process could not be made
};

struct EngineOutcome {
  EngineEnd end = EngineEnd::NotStarted;
  int status = 0;
  bool cancelled = false;  // the user asked for the stop before the engine ended
};

// Lines of the engine as they arrive, without their line ends.
class EngineListener {
 public:
  virtual ~EngineListener() = default;
  virtual void progress(const Progress& p) { (void)p; }
  // A message line; fromStderr for the standard error channel.
  virtual void message(std::string_view line, bool fromStderr) {
    (void)line;
    (void)fromStderr;
  }
};

class EnginePort {
 public:
  virtual ~EnginePort() = default;
  // Starts the program and returns when it has ended; the listener hears every line before.
  virtual EngineOutcome run(const EngineCommand& command, EngineListener& listener) = 0;
};

// Cuts the bytes of one channel into lines for a listener, whatever sizes they arrive in. A
// line longer than the limit is passed on in pieces, so an engine that writes megabytes
// without a line end cannot make the front end hold them all.
class EngineLines {
 public:
  static constexpr std::size_t kLineLimit = 64 * 1024;

  explicit EngineLines(bool fromStderr) : fromStderr_(fromStderr) {}
  void feed(std::string_view bytes, EngineListener& listener);
  // The last line when the channel closed without a line end.
  void finish(EngineListener& listener);

 private:
  void deliver(std::string_view line, EngineListener& listener);

  bool fromStderr_;
  std::string pending_;
};

// The whole status of an outcome as the run sequence reads it: the exit status of an engine that
// exited, 1 for one stopped at the user's request (whatever ended it), 2 and above otherwise.
int engineStatusOf(const EngineOutcome& outcome);

// The engine's name in the program folder.
inline constexpr const char* kEngineName = "MULZONX3";

// The engine's command line for a project file: its absolute path, then "-d" for the dialog
// display or "-w" for the console window.
EngineCommand engineCommand(const std::filesystem::path& program,
                            const std::filesystem::path& projectFile, bool dialogDisplay);

}  // namespace mz

// MULZONX3 PROJECT.prj -d|-w: the simulation engine as a program. Progress lines go to standard
// output, messages to standard error and to PROJECT.xlog beside the project; the exit status is
// 0 when finished, 1 when stopped by the user (SIGINT, SIGTERM or "cancel" on standard input),
// 2 when the run failed.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "engine/Simulation.h"
#include "foundation/Heap.h"
#include "results/Progress.h"
#include "ui/ConsoleUi.h"

namespace {

std::atomic<bool> stopRequested{false};
// Whatever read the progress lines went away (the program that started the run was killed).
std::atomic<bool> readerGone{false};

extern "C" void onSignal(int) {
  stopRequested.store(true);
}

// A "cancel" line on standard input stops the run; the reader ends with the input.
void watchInput() {
  std::thread([] {
    std::string line;
    while (std::getline(std::cin, line))
      if (line == "cancel" || line == "cancel\r") {
        stopRequested.store(true);
        return;
      }
  }).detach();
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::ios::sync_with_stdio(true);
  if (argc != 3 || (std::string(argv[2]) != "-d" && std::string(argv[2]) != "-w")) {
    std::fputs("ERROR: usage: MULZONX3 PROJECT.prj -d|-w\n", stderr);
    return 2;
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  // A closed progress pipe ends the run as stopped, through its write failing, rather than
  // killing the engine before it removes its temporary files.
  std::signal(SIGPIPE, SIG_IGN);
  // A parent that takes these signals for itself from a signalfd (the desktop program) blocks
  // them, and a started program inherits the block: unblocked, a stop still reaches the run.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  sigprocmask(SIG_UNBLOCK, &stops, nullptr);
  watchInput();

  const fs::path project = fs::absolute(argv[1]);
  mz::LogFile log;
  fs::path logPath = project;
  logPath.replace_extension(".xlog");
  if (!log.open(logPath))
    std::fprintf(stderr, "WARNING: the log %s could not be created\n", logPath.c_str());
  mz::ConsoleUi ui(std::cerr);
  mz::ErrorReporter reporter(ui, log.isOpen() ? &log : nullptr);
  mz::EngineLog messages([&](const mz::EngineMessage& m) {
    const std::string line = mz::messageLine(m) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    log.write(line);
  });
  mz::RunHooks hooks;
  hooks.progress = [](int percent, std::string_view text) {
    const std::string line = mz::progressLine(percent, text) + "\n";
    if (std::fputs(line.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
      readerGone.store(true);
      stopRequested.store(true);
    }
  };
  hooks.stopRequested = [] { return stopRequested.load(); };
  mz::RunOutcome outcome = mz::RunOutcome::Failed;
  try {
    outcome = mz::runProjectFile(project, messages, reporter, hooks);
  } catch (const std::exception& e) {
    // Out of memory, or a file system failure: a failed run with its reason, never a crash.
    messages.error(mz::concat({"the run ended on an internal failure: ", e.what()}));
  }
  if (outcome == mz::RunOutcome::Stopped)
    messages.note(readerGone.load() ? "stopped: the progress output was closed"
                                    : "stopped by the user");
  return static_cast<int>(outcome);
}

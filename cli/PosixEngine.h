#pragma once
// The engine port of the command-line tool: the engine is spawned with its argument vector (no
// shell), in a process group of its own, with both output channels read as data arrives so that
// a full pipe never stalls it. A cancel request sends SIGTERM and, when the engine has not ended
// 5 seconds later, SIGKILL.

#include <chrono>
#include <csignal>
#include <functional>

#include "simulation/EnginePort.h"

namespace mz::cli {

class PosixEngine final : public EnginePort {
 public:
  // `cancelRequested` is asked between reads (at least every 100 ms).
  explicit PosixEngine(std::function<bool()> cancelRequested,
                       std::chrono::milliseconds killDelay = std::chrono::seconds(5))
      : cancelRequested_(std::move(cancelRequested)), killDelay_(killDelay) {}

  EngineOutcome run(const EngineCommand& command, EngineListener& listener) override;

 private:
  std::function<bool()> cancelRequested_;
  std::chrono::milliseconds killDelay_;
};

// SIGINT and SIGTERM set a flag instead of ending the tool while `CancelSignals` lives.
class CancelSignals {
 public:
  CancelSignals();
  ~CancelSignals();
  CancelSignals(const CancelSignals&) = delete;
  CancelSignals& operator=(const CancelSignals&) = delete;
  static bool requested();

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

}  // namespace mz::cli

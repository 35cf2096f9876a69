#pragma once
// The desktop program's engine port: the engine runs as a QProcess with its argument vector,
// both channels read as data arrives, while a window-modal progress dialog shows the engine's
// progress and text and the main window goes on repainting. Cancel sends SIGTERM and kills the
// engine when it has not ended 5 seconds later.

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "simulation/EnginePort.h"

class QWidget;

namespace mz {

class QtEngine final : public QObject, public EnginePort {
 public:
  explicit QtEngine(QWidget* window, std::chrono::milliseconds killDelay = std::chrono::seconds(5));
  ~QtEngine() override;

  EngineOutcome run(const EngineCommand& command, EngineListener& listener) override;

  bool busy() const { return process_ != nullptr; }
  // Stops a running engine (the Cancel button, the main window's close).
  void cancel();
  // The dialog of the run in progress; null between runs.
  QProgressDialog* progressDialog() const { return dialog_; }
  // Runs every engine from this program instead of the one the command names (tests).
  void setProgramOverride(std::optional<std::filesystem::path> program) {
    override_ = std::move(program);
  }
  // Called once after each run has ended, from the event loop (the window closes then when it
  // was asked to while the engine ran).
  std::function<void()> afterRun;

 private:
  QWidget* window_;
  std::chrono::milliseconds killDelay_;
  std::optional<std::filesystem::path> override_;
  QProcess* process_ = nullptr;
  QPointer<QProgressDialog> dialog_;
  QTimer killTimer_;
  bool cancelled_ = false;
};

}  // namespace mz

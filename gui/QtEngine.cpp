#include "QtEngine.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QPushButton>
#include <QSize>
#include <QWidget>

namespace mz {

namespace {

// The progress dialog stays until the engine has ended: Escape and the close box ask for the
// stop as Cancel does.
class EngineProgressDialog final : public QProgressDialog {
 public:
  using QProgressDialog::QProgressDialog;
  void reject() override { emit canceled(); }

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    emit canceled();
  }
};

// Shows progress and the latest engine text in the dialog, and passes every line on.
class DialogListener final : public EngineListener {
 public:
  DialogListener(QProgressDialog& dialog, EngineListener& next) : dialog_(dialog), next_(next) {}
  void progress(const Progress& p) override {
    dialog_.setValue(p.percent);
    if (!p.text.empty()) dialog_.setLabelText(QString::fromStdString(p.text));
    next_.progress(p);
  }
  void message(std::string_view line, bool fromStderr) override {
    if (!line.empty()) dialog_.setLabelText(QString::fromUtf8(line.data(), qsizetype(line.size())));
    next_.message(line, fromStderr);
  }

 private:
  QProgressDialog& dialog_;
  EngineListener& next_;
};

}  // namespace

QtEngine::QtEngine(QWidget* window, std::chrono::milliseconds killDelay)
    : window_(window), killDelay_(killDelay) {
  killTimer_.setSingleShot(true);
  connect(&killTimer_, &QTimer::timeout, this, [this] {
    if (process_) process_->kill();
  });
}

QtEngine::~QtEngine() {
  if (process_) {
    process_->kill();
    process_->waitForFinished(1000);
  }
}

void QtEngine::cancel() {
  if (!process_ || cancelled_) return;
  cancelled_ = true;
  if (dialog_) dialog_->setLabelText("Stopping the simulation...");
  process_->terminate();  // SIGTERM: the engine closes its files and ends with status 1
  killTimer_.start(int(killDelay_.count()));
}

EngineOutcome QtEngine::run(const EngineCommand& command, EngineListener& listener) {
  EngineOutcome outcome;
  const std::filesystem::path program = override_ ? *override_ : command.program;
  const QString path = QString::fromStdString(program.native());
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile() || !info.isExecutable()) {
    outcome.end = EngineEnd::NotFound;
    return outcome;
  }
  QStringList arguments;
  for (const std::string& a : command.arguments) arguments << QString::fromStdString(a);

  QProcess process;
  process.setProgram(path);
  process.setArguments(arguments);
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.setStandardInputFile(QProcess::nullDevice());

  // A run chosen from a menu starts while the menu still holds the pointer and keyboard: it is
  // closed first, so that the progress dialog's Cancel can be reached.
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  EngineProgressDialog dialog("Starting the simulation...", "Cancel", 0, 100, window_);
  dialog.setWindowTitle("MULZONX3");
  dialog.setWindowModality(Qt::WindowModal);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setMinimumDuration(0);
  dialog.setValue(0);
  // A fixed size: the dialog does not jump about as the engine's texts change their length.
  dialog.setFixedSize(QSize(460, dialog.sizeHint().height()));
  // The dialog's Cancel stops the engine; the dialog itself stays until the engine has ended.
  QObject::disconnect(&dialog, &QProgressDialog::canceled, nullptr, nullptr);
  connect(&dialog, &QProgressDialog::canceled, this, [this] { cancel(); });

  DialogListener shown(dialog, listener);
  EngineLines out(false), err(true);
  connect(&process, &QProcess::readyReadStandardOutput, this, [&] {
    const QByteArray bytes = process.readAllStandardOutput();
    out.feed(std::string_view(bytes.constData(), std::size_t(bytes.size())), shown);
  });
  connect(&process, &QProcess::readyReadStandardError, this, [&] {
    const QByteArray bytes = process.readAllStandardError();
    err.feed(std::string_view(bytes.constData(), std::size_t(bytes.size())), shown);
  });
  QEventLoop loop;
  bool failedToStart = false;
  connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) {
      failedToStart = true;
      loop.quit();
    }
  });

  process_ = &process;
  dialog_ = &dialog;
  cancelled_ = false;
  dialog.show();
  process.start();
  // The window keeps its events while the engine runs; only the dialog's owner is blocked.
  if (process.state() != QProcess::NotRunning || !failedToStart) loop.exec();
  killTimer_.stop();
  process_ = nullptr;
  dialog_ = nullptr;

  if (failedToStart) {
    outcome.end = EngineEnd::NotStarted;
    return outcome;
  }
  const QByteArray restOut = process.readAllStandardOutput();
  out.feed(std::string_view(restOut.constData(), std::size_t(restOut.size())), shown);
  out.finish(shown);
  const QByteArray restErr = process.readAllStandardError();
  err.feed(std::string_view(restErr.constData(), std::size_t(restErr.size())), shown);
  err.finish(shown);
  outcome.cancelled = cancelled_;
  if (process.exitStatus() == QProcess::CrashExit) {
    // QProcess does not tell the signal; any death by a signal counts the same here.
    outcome.end = EngineEnd::Signalled;
    outcome.status = 0;
  } else {
    outcome.end = EngineEnd::Exited;
    outcome.status = process.exitCode();
  }
  if (afterRun)
    QTimer::singleShot(0, this, [this] {
      if (afterRun) afterRun();
    });
  return outcome;
}

}  // namespace mz

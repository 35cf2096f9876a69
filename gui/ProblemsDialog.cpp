/*
 * Shows a non-modal tool window listing the problem rows kept by commands_.problemsWindow(). Its
 * buttons and clicks go straight back to MainCommands, and refresh() rebuilds the list from those
 * rows.
 */
#include "ProblemsDialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/commands/WndProc.h"

namespace mz {

ProblemsDialog::ProblemsDialog(MainCommands& commands, QWidget* parent)
    : QDialog(parent, Qt::Tool), commands_(commands) {
  setObjectName("BuildingCheckProblems");
  setWindowTitle("Building Check Problems");
  setModal(false);
  list_ = new QListWidget;
  list_->setWordWrap(true);
  auto* close = new QPushButton("Close");
  rerun_ = new QPushButton("Rerun Building Check");
  run_ = new QPushButton("Run Simulation");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(close);
  buttons->addWidget(rerun_);
  buttons->addWidget(run_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  resize(420, 300);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(rerun_, &QPushButton::clicked, this, [this] { commands_.rerunBuildingCheck(); });
  connect(run_, &QPushButton::clicked, this, [this] { commands_.runSimulationFromProblems(); });
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // The list's row number is used as the problem index, since refresh() adds the rows in the
    // same order.
    commands_.goToProblem(static_cast<std::size_t>(list_->row(item)));
  });
  refresh();
}

void ProblemsDialog::refresh() {
  // No list signal reaches the commands while the rows are replaced.
  const QSignalBlocker quiet(list_);
  list_->clear();
  for (const std::string& text : commands_.problemsWindow().rows())
    list_->addItem(QString::fromStdString(text));
  // Run Simulation follows the commands' own rule on each refresh.
  run_->setEnabled(commands_.runSimulationEnabled());
}

void ProblemsDialog::done(int result) {
  // The dialog is ended first, then the commands are told only if they still count the window as
  // open, so a close they started is not repeated.
  QDialog::done(result);
  // Closing by the window frame or Escape ends the window as "Close" does.
  if (commands_.problemsWindow().isOpen()) commands_.closeProblems();
}

}  // namespace mz

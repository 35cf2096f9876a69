// The simulation group of the dispatcher: "Set Simulation Parameters...", "Run Simulation" and
// "Create MulzonX Input File", which run the run sequence over the window's engine port, "Create
// WPC File ..." and "Create TRNSYS Input File".

#include "app/commands/WndProc.h"
#include "app/data/WpcCreateSheet.h"
#include "app/find/BalanceResults.h"
#include "app/session/CnfgDlg.h"
#include "app/session/RunProject.h"
#include "app/session/Session.h"
#include "model/Project.h"
#include "simulation/RnCtlDlg.h"
#include "simulation/Trnsys.h"

namespace mz {

namespace {

constexpr int kCreateInputFile = 4024;
constexpr int kSetSimulationParameters = 4022;
constexpr int kCreateWpcFile = 4075;
constexpr int kCreateTrnsysFile = 4062;

// Stands in when the window has no engine: the input file can still be written.
class NoEngine final : public EnginePort {
 public:
  EngineOutcome run(const EngineCommand&, EngineListener&) override {
    return {EngineEnd::NotFound, 0, false};
  }
};

}  // namespace

std::optional<CommandState> MainCommands::simulationCommandState(int id) const {
  switch (id) {
    case cmd::kRunSimulation:
      return CommandState{engine_ != nullptr && !running_, false};
    case kCreateInputFile:
      return CommandState{!running_, false};
    case kSetSimulationParameters:
      return CommandState{sheetHost_ != nullptr && !running_, false};
    case kCreateWpcFile:
      return CommandState{sheetHost_ != nullptr && !running_ && normal(), false};
    case kCreateTrnsysFile:
      return CommandState{!running_ && normal(), false};
    default:
      return std::nullopt;
  }
}

bool MainCommands::runSimulationCommand(int id) {
  switch (id) {
    case cmd::kRunSimulation:
      runSimulation(RunKind::Run);
      return true;
    case kCreateInputFile:
      runSimulation(RunKind::InputOnly);
      return true;
    case kSetSimulationParameters:
      openRunControl();
      return true;
    case kCreateWpcFile:
      createWpcFile();
      return true;
    case kCreateTrnsysFile:
      createTrnsysFile();
      return true;
    default:
      return false;
  }
}

void MainCommands::runSimulation(RunKind kind) {
  if (running_) return;
  running_ = true;
  switchToolOff();
  ProjectRunHost host(life_);
  host.onLeaveResults = [this] {
    if (view_.mode == ViewMode::Results)
      toggleResultsMode();
    else
      results_.leave();
  };
  host.onProblems = [this] { window_.repaint(); };
  host.onCloseResultsDisplay = [this] {
    if (!view_.resultsDisplay) return;
    view_.resultsDisplay = false;
    window_.showResultsDisplay(false);
  };
  host.onRefreshStatus = [this] { showCursorCell(); };
  host.onDuctBalance = [this] {
    applyDuctBalance(
        session_.reporter, life_.project(), life_.path(), [this](const BalanceListing& listing) {
          openReplace(
              [&listing](ReplaceSheet& sheet) { sheet.addRecords(listing.kind, listing.numbers); });
        });
  };
  host.onEnterResults = [this] {
    results_.setAvailable(true);
    if (view_.mode != ViewMode::Results) toggleResultsMode();
  };
  // The results of an earlier run stop being offered as the run starts.
  results_.setAvailable(false);
  NoEngine none;
  EngineListener quiet;
  RunOptions options;
  options.kind = kind;
  options.engineProgram = enginePathOf(session_);
  RunSequence sequence(session_.reporter, life_.project(), host, engine_ ? *engine_ : none);
  lastRun_ = sequence.run(options, quiet);
  running_ = false;
  window_.titleChanged();
  window_.repaint();
}

void MainCommands::createWpcFile() {
  if (!sheetHost_ || running_ || !normal()) return;
  // Without an engine port the translator cannot be started, which the sheet reports.
  NoEngine none;
  std::string translator = session_.config.converterPath;
  WpcCreateSheet sheet(session_.reporter, life_.project(), engine_ ? *engine_ : none, translator);
  sheet.setHost(sheetHost_);
  if (!sheetHost_->run(sheet)) return;
  if (translator != session_.config.converterPath) {
    session_.config.converterPath = translator;
    writeConfiguration(session_.config, session_.reporter, session_.files.configFile);
  }
  window_.titleChanged();
  window_.repaint();
}

void MainCommands::createTrnsysFile() {
  if (running_ || !normal()) return;
  switchToolOff();
  // The problems, if any, are shown by the check itself.
  const bool passed =
      life_.checkBuilding(CheckMode::Full) == CheckResult::Passed && life_.problems().empty();
  window_.repaint();
  const Project& project = life_.project();
  if (!passed || !trnsysReady(session_.reporter, project)) return;
  const std::optional<std::string> chosen = session_.ui.chooseSaveFile(
      {"Create TRNSYS Input File",
       {{"TRNSYS Air Files (*.air)", {"*.air"}}, {"All Files (*.*)", {"*"}}},
       trnsysFilePath(project).string(),
       "air"});
  if (!chosen) return;
  window_.waitCursor(true);
  writeTrnsysFile(session_.reporter, project, *chosen, life_.disk());
  window_.waitCursor(false);
}

void MainCommands::openRunControl() {
  if (!sheetHost_) return;
  // The concentrations of the step shown can only be taken while results mode shows them.
  std::function<void(Project&)> current;
  if (view_.mode == ViewMode::Results && results_.active() && results_.reader().hasConcentrations())
    current = [this](Project& project) {
      Resultsw& reader = results_.reader();
      const SimRecordNumbers& numbers = reader.records();
      const int step = reader.index();
      SimConcRecord record;
      for (int z = 1; z <= project.zones.count(); ++z) {
        const std::int32_t node = SimRecordNumbers::at(numbers.zoneNode, z);
        if (node <= 0) continue;
        if (!reader.readConc(node, step, record)) return;
        project.zones.at(z)->CC0 = record.c;
      }
      for (int j = 1; j <= project.junctions.count(); ++j) {
        Junction* junction = project.junctions.at(j);
        const std::int32_t node = SimRecordNumbers::at(numbers.junctionNode, j);
        if (!junction || junction->isTerminal() || node <= 0) continue;
        if (!reader.readConc(node, step, record)) return;
        junction->CC0 = record.c;
      }
    };
  RnCtlDlg sheet(session_.reporter, life_.project(), current);
  sheet.setHost(sheetHost_);
  sheetHost_->run(sheet);
  window_.titleChanged();
  if (sheet.runRequested()) runSimulation(RunKind::Run);
  window_.repaint();
}

}  // namespace mz

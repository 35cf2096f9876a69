// The Tools and Data groups of the dispatcher: the settings sheet and the data dialogs.

#include "app/Session.h"
#include "app/WndProc.h"

namespace mz {

std::optional<CommandState> MainCommands::dataCommandState(int id) const {
  (void)id;
  return std::nullopt;
}

bool MainCommands::runDataCommand(int id) {
  (void)id;
  return false;
}

}  // namespace mz

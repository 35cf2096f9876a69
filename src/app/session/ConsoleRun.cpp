/*
 * Builds a console UI and a session around one command, runs start-up before it and shutdown after
 * it, and returns the command's own status unchanged.
 */
#include "app/session/ConsoleRun.h"

#include "app/session/Mulzon.h"
#include "app/session/Session.h"
#include "ui/ConsoleUi.h"

namespace mz {

ExitStatus runConsoleCommand(std::ostream& messages, Answer answer, const Environment& env,
                             const ConsoleCommand& command) {
  ConsoleUi ui(messages, answer);
  Session session(ui);
  startSession(session, env);
  const ExitStatus status = command(session);
  shutDown(session, RecentOnExit::Keep);
  return status;
}

}  // namespace mz

/*
 * Starts and ends a run. startSession fills in the session's file locations and opens the log with
 * its header, then reads the configuration and the recent projects. shutDown writes the recent
 * list back and closes the log.
 */
#include "app/session/Mulzon.h"

#include <chrono>
#include <ctime>
#include <system_error>

#include "app/session/CnfgDlg.h"
#include "app/session/Environment.h"
#include "app/session/Session.h"
#include "app/session/StartLog.h"

namespace mz {

namespace {

// Gives the program's modification time for the log header, or 0 when the file's time cannot be
// read.
std::time_t modificationTime(const std::filesystem::path& path) {
  std::error_code ec;
  const auto stamp = std::filesystem::last_write_time(path, ec);
  if (ec) return 0;
  return std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(stamp));
}

}  // namespace

void startSession(Session& session, const Environment& env) {
  session.startDirectory = env.startDirectory;
  session.files = locateProgramFiles(env);
  // A log file named in the environment replaces the located one; a relative name is taken from
  // the start directory.
  if (!env.logFile.empty())
    session.files.logFile =
        env.logFile.is_absolute() ? env.logFile : env.startDirectory / env.logFile;
  const std::filesystem::path& logPath = session.files.logFile;
  if (session.log.open(logPath)) {
    session.log.write(
        logHeader(env.programPath.native(), modificationTime(env.programPath), std::time(nullptr)));
  } else {
    session.reporter.report(Severity::Error, {" Failed to open ", logPath.native()});
  }
  readConfiguration(session.config, session.reporter, session.files.configFile);
  readRecentProjects(session.recent, session.reporter, session.files.recentFile);
}

ProjectArgument projectFromCommandLine(Session& session, std::string_view text) {
  ProjectArgument argument = resolveProjectArgument(text, session.startDirectory);
  for (const std::string& line : argument.logLines) session.reporter.logText(line);
  return argument;
}

// The log is closed last, after the recent-projects write, which may report an error.
void shutDown(Session& session, RecentOnExit recent) {
  if (recent == RecentOnExit::Write)
    writeRecentProjects(session.recent, session.reporter, session.files.recentFile);
  session.log.close();
}

}  // namespace mz

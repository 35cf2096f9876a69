#pragma once
// Runs the command-line tool as a user would, in a child process with its own user folder, and
// keeps its exit status and what it wrote.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

extern char** environ;

namespace mz::test {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs mulzon with the arguments and APPDATA set to appData; the rest of the environment is
// the test's own.
inline Outcome runMulzon(const std::vector<std::string>& args,
                         const std::filesystem::path& appData) {
  TempDir io;
  const std::string outPath = (io / "out").native();
  const std::string errPath = (io / "err").native();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "APPDATA=", 8) != 0) env.emplace_back(*e);
  env.push_back("APPDATA=" + appData.native());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::vector<std::string> argStore = {MULZON_CLI};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  Outcome run;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, MULZON_CLI, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  run.out = test::readFile(outPath);
  run.err = test::readFile(errPath);
  return run;
}

}  // namespace mz::test

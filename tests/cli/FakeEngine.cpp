// A stand-in for the simulation engine, taking the engine's command line (PROJECT.prj -d|-w) and
// behaving as its environment says, so that the front ends' runners can be driven through every
// way an engine can end:
//   FAKE_ENGINE_STEPS     progress lines to write (default 10), FAKE_ENGINE_STEP_MS between them
//   FAKE_ENGINE_EXIT      the exit status (default 0)
//   FAKE_ENGINE_SIGNAL    a signal to die of instead of exiting
//   FAKE_ENGINE_IGNORE_TERM=1  SIGTERM is ignored (only SIGKILL stops it)
//   FAKE_ENGINE_SPAM_MB   megabytes written to each of standard output and error first
//   FAKE_ENGINE_SIM       a results file copied beside the project as PROJECT.sim on success
//   FAKE_ENGINE_ARGS      a file that receives the arguments, one a line
// Without FAKE_ENGINE_IGNORE_TERM, SIGTERM and SIGINT stop it at the next step with status 1,
// as the real engine does.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onStop(int) {
  stopRequested = 1;
}

long number(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* argsFile = std::getenv("FAKE_ENGINE_ARGS")) {
    std::ofstream out(argsFile);
    for (int i = 1; i < argc; ++i) out << argv[i] << '\n';
  }
  if (argc != 3) {
    std::fprintf(stderr, "ERROR: usage: PROJECT.prj -d|-w\n");
    return 2;
  }
  if (number("FAKE_ENGINE_IGNORE_TERM", 0) != 0) {
    std::signal(SIGTERM, SIG_IGN);
  } else {
    std::signal(SIGTERM, onStop);
    std::signal(SIGINT, onStop);
  }
  const long spam = number("FAKE_ENGINE_SPAM_MB", 0);
  if (spam > 0) {
    const std::string line(99, 'x');
    for (long k = 0; k < spam * 1024 * 1024 / 100; ++k) {
      std::printf("%s\n", line.c_str());
      std::fprintf(stderr, "%s\n", line.c_str());
    }
    std::fflush(stdout);
  }
  const long steps = number("FAKE_ENGINE_STEPS", 10);
  const long stepMs = number("FAKE_ENGINE_STEP_MS", 0);
  for (long k = 0; k <= steps; ++k) {
    if (stopRequested) {
      std::printf("simulation stopped by the user\n");
      return 1;
    }
    std::printf("PROGRESS %ld Jan01 %02ld:00:00\n", steps > 0 ? k * 100 / steps : 100, k % 24);
    std::fflush(stdout);
    if (stepMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
  }
  std::printf("a message line\n");
  std::fflush(stdout);
  if (const long sig = number("FAKE_ENGINE_SIGNAL", 0); sig > 0) {
    std::signal(int(sig), SIG_DFL);
    std::raise(int(sig));
  }
  const long status = number("FAKE_ENGINE_EXIT", 0);
  if (status == 0)
    if (const char* sim = std::getenv("FAKE_ENGINE_SIM")) {
      std::filesystem::path target(argv[1]);
      target.replace_extension(".sim");
      std::filesystem::copy_file(sim, target, std::filesystem::copy_options::overwrite_existing);
    }
  if (status != 0) std::fprintf(stderr, "ERROR: ending with status %ld\n", status);
  return int(status);
}

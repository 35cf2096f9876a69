#include "PosixEngine.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace mz::cli {

namespace {

volatile std::sig_atomic_t cancelFlag = 0;

void onCancelSignal(int) {
  cancelFlag = 1;
}

// A file descriptor closed with its owner.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~Fd() { reset(); }
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read, write;
};

std::optional<Pipe> makePipe() {
  std::array<int, 2> fds{};
  if (::pipe2(fds.data(), O_CLOEXEC) != 0) return std::nullopt;
  Pipe p;
  p.read.reset(fds[0]);
  p.write.reset(fds[1]);
  ::fcntl(p.read.get(), F_SETFL, ::fcntl(p.read.get(), F_GETFL) | O_NONBLOCK);
  return p;
}

// The spawn's file actions and attributes, released with it.
struct SpawnSetup {
  posix_spawn_file_actions_t actions{};
  posix_spawnattr_t attributes{};
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// One channel: its descriptor until end of file, and the lines cut from it.
struct Channel {
  Fd fd;
  EngineLines lines;
  bool open() const { return fd.get() >= 0; }
};

// Reads what is there now; closes the channel at end of file. At most `budget` bytes, so that
// one busy channel cannot starve the other or the cancel check.
void drain(Channel& c, EngineListener& listener, std::size_t budget = 1 << 20) {
  std::array<char, 65536> buffer{};
  while (c.open() && budget > 0) {
    const ssize_t n = ::read(c.fd.get(), buffer.data(), buffer.size());
    if (n > 0) {
      c.lines.feed(std::string_view(buffer.data(), std::size_t(n)), listener);
      budget -= std::min(budget, std::size_t(n));
      continue;
    }
    if (n == 0) {
      c.lines.finish(listener);
      c.fd.reset();
      return;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return;
    c.lines.finish(listener);
    c.fd.reset();
    return;
  }
}

}  // namespace

EngineOutcome PosixEngine::run(const EngineCommand& command, EngineListener& listener) {
  EngineOutcome outcome;
  const std::string program = command.program.native();
  if (::access(program.c_str(), X_OK) != 0) {
    outcome.end = EngineEnd::NotFound;
    return outcome;
  }
  auto out = makePipe();
  auto err = makePipe();
  if (!out || !err) return outcome;

  SpawnSetup setup;
  posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&setup.actions, out->write.get(), 1);
  posix_spawn_file_actions_adddup2(&setup.actions, err->write.get(), 2);
  // Its own process group: a Ctrl+C at the terminal reaches this tool, which decides what the
  // engine is sent. Signals this tool catches or blocks are back to their defaults there.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGPIPE);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
  posix_spawnattr_setsigmask(&setup.attributes, &none);
  posix_spawnattr_setpgroup(&setup.attributes, 0);
  posix_spawnattr_setflags(&setup.attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  std::vector<std::string> args;
  args.push_back(program);
  args.insert(args.end(), command.arguments.begin(), command.arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ) !=
      0)
    return outcome;
  out->write.reset();
  err->write.reset();

  std::array<Channel, 2> channels{Channel{std::move(out->read), EngineLines(false)},
                                  Channel{std::move(err->read), EngineLines(true)}};
  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> terminatedAt;
  bool killed = false;
  std::optional<int> wstatus;
  for (;;) {
    const bool endedBeforePoll = wstatus.has_value();
    std::array<pollfd, 2> fds{};
    nfds_t count = 0;
    for (Channel& c : channels)
      if (c.open()) fds[count++] = pollfd{c.fd.get(), POLLIN, 0};
    int ready = 0;
    if (count > 0) {
      ready = ::poll(fds.data(), count, 100);
    } else if (!wstatus) {
      ::usleep(20000);
    }
    for (Channel& c : channels) drain(c, listener);

    if (!wstatus) {
      int s = 0;
      const pid_t r = ::waitpid(pid, &s, WNOHANG);
      if (r == pid) wstatus = s;
    }
    // Once the engine has ended, what it left in the pipes is read; a process it left behind
    // holding them open does not keep the run waiting.
    const bool channelsOpen = channels[0].open() || channels[1].open();
    if (wstatus && (!channelsOpen || (endedBeforePoll && ready == 0))) break;

    if (!wstatus && !terminatedAt && cancelRequested_ && cancelRequested_()) {
      outcome.cancelled = true;
      ::kill(pid, SIGTERM);
      terminatedAt = Clock::now();
    }
    if (!wstatus && terminatedAt && !killed && Clock::now() - *terminatedAt >= killDelay_) {
      ::kill(pid, SIGKILL);
      killed = true;
    }
  }
  for (Channel& c : channels)
    if (c.open()) c.lines.finish(listener);
  if (WIFEXITED(*wstatus)) {
    outcome.end = EngineEnd::Exited;
    outcome.status = WEXITSTATUS(*wstatus);
  } else if (WIFSIGNALED(*wstatus)) {
    outcome.end = EngineEnd::Signalled;
    outcome.status = WTERMSIG(*wstatus);
  }
  return outcome;
}

CancelSignals::CancelSignals() {
  cancelFlag = 0;
  struct sigaction action {};
  action.sa_handler = onCancelSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a waiting poll returns at once
  ::sigaction(SIGINT, &action, &oldInt_);
  ::sigaction(SIGTERM, &action, &oldTerm_);
}

CancelSignals::~CancelSignals() {
  ::sigaction(SIGINT, &oldInt_, nullptr);
  ::sigaction(SIGTERM, &oldTerm_, nullptr);
}

bool CancelSignals::requested() {
  return cancelFlag != 0;
}

}  // namespace mz::cli

#include "engine/RunFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/EngineLog.h"

namespace mz {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryMark = ".run-";
constexpr std::size_t kRandomLetters = 8;

bool isLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

fs::path folderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// The lock on the open file, as long as the file is still the one under the lock's name: a run
// that ended removes the file while it holds it alone, and a run that opened it just before
// must then open the new one.
bool stillNamed(int fd, const fs::path& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

int lockFile(int fd, int operation) {
  int r = 0;
  while ((r = ::flock(fd, operation)) != 0 && errno == EINTR) {
  }
  return r;
}

}  // namespace

std::string runTemporaryPrefix(const fs::path& target) {
  std::string prefix = ".";
  prefix += target.filename().string();
  prefix += kTemporaryMark;
  return prefix;
}

bool isRunTemporaryOf(const fs::path& project, std::string_view name) {
  std::string lead = ".";
  lead += project.stem().string();
  lead += '.';
  if (name.substr(0, lead.size()) != lead) return false;
  name.remove_prefix(lead.size());
  const std::size_t mark = name.find(kTemporaryMark);
  if (mark == 0 || mark == std::string_view::npos) return false;
  for (char c : name.substr(0, mark))
    if (!isLetterOrDigit(c)) return false;
  const std::string_view random = name.substr(mark + kTemporaryMark.size());
  if (random.size() != kRandomLetters) return false;
  for (char c : random)
    if (!isLetterOrDigit(c)) return false;
  return true;
}

fs::path ProjectRunLock::lockFileOf(const fs::path& project) {
  std::string name = ".";
  name += project.stem().string();
  name += ".run-lock";
  return folderOf(project) / name;
}

ProjectRunLock::ProjectRunLock(const fs::path& project, EngineLog& log)
    : lockFile_(lockFileOf(project)) {
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    const int fd = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    // Alone: no other run of the project is going, so every temporary of it is stale.
    if (lockFile(fd, LOCK_EX | LOCK_NB) == 0) {
      if (!stillNamed(fd, lockFile_)) {
        ::close(fd);
        continue;
      }
      std::error_code ec;
      for (fs::directory_iterator it(folderOf(project), ec), end; !ec && it != end;
           it.increment(ec)) {
        const fs::path& path = it->path();
        std::error_code removing;
        if (isRunTemporaryOf(project, path.filename().string()) && fs::remove(path, removing))
          log.note(concat({"removed ", path.filename().string(),
                           ", the temporary file of an earlier run that did not end"}));
      }
      // Another run that starts now waits only for this moment.
      lockFile(fd, LOCK_SH);
    } else if (lockFile(fd, LOCK_SH) != 0 || !stillNamed(fd, lockFile_)) {
      ::close(fd);
      continue;
    }
    fd_ = fd;
  }
}

ProjectRunLock::~ProjectRunLock() {
  if (fd_ < 0) return;
  // The last run of the project leaves no lock file behind.
  if (lockFile(fd_, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd_, lockFile_))
    ::unlink(lockFile_.c_str());
  ::close(fd_);
}

}  // namespace mz

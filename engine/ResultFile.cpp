/*
 * Buffers result bytes and writes them to a fresh file beside the target, then renames it over the
 * target. open, write, complete and install must come in that order, and after any failure,
 * reported once, every later call returns false.
 */
#include "engine/ResultFile.h"

#include "engine/RunFiles.h"
#include "foundation/AtomicFile.h"
#include "foundation/Heap.h"

namespace mz {

namespace {
// Bytes held in memory before a write reaches the disk: 64 KiB.
constexpr std::size_t kPiece = 1 << 16;
}

ResultFile::ResultFile(ErrorReporter& reporter, DiskWriter& disk, std::filesystem::path target)
    : reporter_(reporter), disk_(disk), target_(std::move(target)) {}

// A file still held was never installed, so it is closed if need be and removed.
ResultFile::~ResultFile() {
  if (!file_) return;
  if (!closed_) file_->close();
  disk_.remove(file_->path());
}

bool ResultFile::open() {
  const std::filesystem::path folder =
      target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
  // Named as the run's other temporaries, so that the next run removes one a killed run left.
  file_ =
      disk_.create(folder, runTemporaryPrefix(target_),
                   std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                       std::filesystem::perms::group_read | std::filesystem::perms::others_read);
  if (file_) return true;
  failed_ = true;
  reporter_.report(Severity::Error, {"Could not open temporary file: ", target_.string()});
  return false;
}

void ResultFile::fail() {
  if (!failed_) reporter_.report(Severity::Error, {"Could not write file: ", target_.string()});
  failed_ = true;
}

bool ResultFile::drain() {
  if (failed_ || !file_) return false;
  if (!pending_.empty() && !file_->write(pending_)) {
    fail();
    return false;
  }
  pending_.clear();
  return true;
}

bool ResultFile::write(std::string_view bytes) {
  if (failed_ || !file_) return false;
  pending_ += bytes;
  // Below kPiece the bytes stay buffered and the call succeeds without touching the disk.
  return pending_.size() < kPiece || drain();
}

bool ResultFile::complete() {
  if (!drain()) return false;
  bool ok = file_->flush();
  ok = file_->close() && ok;
  closed_ = true;
  if (!ok) fail();
  return ok;
}

bool ResultFile::install() {
  if (failed_ || !file_) return false;
  const bool ok = disk_.rename(file_->path(), target_);
  if (!ok) {
    disk_.remove(file_->path());
    fail();
  }
  // Released even on success, so that the destructor does not remove what now sits at the target.
  file_.reset();
  return ok;
}

}  // namespace mz

#pragma once
// One result file in the making: its bytes go to a fresh file beside the target, which replaces
// the target only once `complete` has written, flushed and closed all of them and `install`
// renamed it. Dropped before that, the fresh file is removed and the target stays as it was.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace mz {

class DiskWriter;
class ErrorReporter;
class FreshFile;

class ResultFile {
 public:
  ResultFile(ErrorReporter& reporter, DiskWriter& disk, std::filesystem::path target);
  ~ResultFile();
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  // False after a report when the fresh file could not be created.
  bool open();
  // Appends; the bytes reach the file in large pieces. False after a report once a write
  // failed (and from then on).
  bool write(std::string_view bytes);
  // Writes what is left, flushes and closes the fresh file; false after a report when it could
  // not be completed.
  bool complete();
  // Renames the completed file over the target; false after a report.
  bool install();
  const std::filesystem::path& target() const { return target_; }

 private:
  bool drain();
  void fail();

  ErrorReporter& reporter_;
  DiskWriter& disk_;
  std::filesystem::path target_;
  std::unique_ptr<FreshFile> file_;
  std::string pending_;
  bool failed_ = false;
  bool closed_ = false;
};

}  // namespace mz

/*
 * Keeps the recent-projects list ordered from oldest to newest, and reads and writes it as a text
 * file with a header, a count and one line per slot. It also builds the menu entries from the
 * list, newest first, with each path shortened in the middle to fit a width.
 */
#include "app/session/RecentProjects.h"

#include <algorithm>

#include "app/session/FileHeader.h"
#include "app/session/TextFile.h"
#include "app/session/Version.h"
#include "foundation/FileOps.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "foundation/Utils.h"

namespace mz {

void RecentProjects::remember(std::string path) {
  // A path already present is removed first, so it comes back once, as the newest; when the list
  // is full, the oldest entry at the front is dropped.
  std::erase(paths_, path);
  if (paths_.size() >= kCapacity) paths_.erase(paths_.begin());
  paths_.push_back(std::move(path));
}

void RecentProjects::remove(std::size_t slot) {
  if (slot < paths_.size()) paths_.erase(paths_.begin() + static_cast<std::ptrdiff_t>(slot));
}

void RecentProjects::append(std::string path) {
  // Reading uses append, which keeps the file's order and ignores entries past capacity.
  if (paths_.size() < kCapacity) paths_.push_back(std::move(path));
}

void readRecentProjects(RecentProjects& recent, ErrorReporter& reporter,
                        const std::filesystem::path& path) {
  recent.clear();
  // The list is emptied first; a missing file leaves it empty without a message.
  if (!fileExists(path)) return;
  TokenReader reader(reporter);
  if (!reader.open(path)) return;
  if (!readFileHeader(reader, reporter, "RecentProjectsFile", "Bad recent projects file: ", path))
    return;
  // The count is clamped to 0..kCapacity, so a negative count reads nothing; dropped and empty
  // lines still use up the count.
  const int count = std::clamp<int>(reader.readShort(), 0, RecentProjects::kCapacity);
  std::string line;
  for (int i = 0; i < count; ++i) {
    // Read whole, however long, so that an entry past the limit is dropped rather than kept cut
    // to a path that does not exist.
    if (!reader.readToken(line, ReadMode::NextWholeLine, std::string::npos)) break;
    if (line.size() > RecentProjects::kPathLimit) {
      reporter.logText(cformat("Recent project path longer than %zu characters dropped: %.60s...\n",
                               RecentProjects::kPathLimit, line.c_str()));
      continue;
    }
    // An empty line names no project; it would only give an entry that opens nothing.
    if (!line.empty()) recent.append(line);
  }
}

std::string formatRecentProjects(const RecentProjects& recent) {
  std::string out = cformat("RecentProjectsFile MulzonW %s   ! file type identification\n",
                            kCurrentVersion.data());
  out += cformat("  %d     ! numberof projects\n", static_cast<int>(recent.size()));
  // Every slot is written, unused ones as empty lines, which reading skips.
  for (std::size_t slot = 0; slot < RecentProjects::kCapacity; ++slot) {
    if (slot < recent.size()) out += recent.paths()[slot];
    out += '\n';
  }
  return out;
}

bool writeRecentProjects(const RecentProjects& recent, ErrorReporter& reporter,
                         const std::filesystem::path& path) {
  if (replaceFileContents(path, formatRecentProjects(recent))) return true;
  reporter.report(Severity::Error, {"Could not open Projects.txt."});
  return false;
}

std::vector<MenuEntry> recentMenuEntries(const RecentProjects& recent, const TextWidth& width,
                                         int maxWidth) {
  std::vector<MenuEntry> entries;
  // An empty list gives one disabled "none" entry.
  if (recent.empty()) {
    entries.push_back({"none", kNoRecentCommand, false});
    return entries;
  }
  const std::size_t count = recent.size();
  for (std::size_t k = 1; k <= count; ++k) {
    // k counts from the newest: with 3 paths, &1 is slot 2 and &3 is slot 0. The command is
    // kFirstRecentCommand plus the slot, so it maps back to the list index.
    const std::size_t slot = count - k;
    std::string prefix = std::string("&").append(std::to_string(k));
    prefix += ' ';
    // The prefix takes its share of the width; the path gets the rest.
    auto pathWidth = [&](std::string_view text) { return width(prefix + std::string(text)); };
    entries.push_back({prefix + shortenMiddle(recent.paths()[slot], pathWidth, maxWidth),
                       kFirstRecentCommand + static_cast<int>(slot), true});
  }
  return entries;
}

std::string shortenMiddle(std::string_view text, const TextWidth& width, int maxWidth) {
  if (width(text) <= maxWidth) return std::string(text);
  // Offsets where a UTF-8 character starts, and the end.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  const std::size_t n = starts.size();
  starts.push_back(text.size());
  constexpr std::string_view kEllipsis = "...";
  // keep counts down from n-1 characters, and the tail gets the larger half: keep 9 gives 4 head
  // and 5 tail characters around the ellipsis. The first candidate that fits keeps the most text.
  for (std::size_t keep = n; keep-- > 0;) {
    const std::size_t tail = (keep + 1) / 2;
    const std::size_t head = keep - tail;
    std::string candidate(text.substr(0, starts[head]));
    candidate += kEllipsis;
    candidate += text.substr(starts[n - tail]);
    if (width(candidate) <= maxWidth) return candidate;
  }
  // When not even the bare ellipsis fits, it is returned anyway.
  return std::string(kEllipsis);
}

std::string shortenMiddle(std::string_view text, std::size_t budget) {
  // This version measures width as the number of UTF-8 characters, counting each byte that is not
  // a continuation byte.
  auto characters = [](std::string_view t) {
    return static_cast<int>(std::count_if(
        t.begin(), t.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  };
  return shortenMiddle(text, characters, static_cast<int>(budget));
}

}  // namespace mz

// The recent-projects file reader on arbitrary bytes, and the menu entries made of what it read
// (paths of any bytes, shortened in the middle).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "app/session/RecentProjects.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mz;
  const auto path = fuzz::scratchFile("Projects.txt", data, size);
  fuzz::Recorder r;
  RecentProjects recent;
  recent.remember("/stale/entry.prj");
  readRecentProjects(recent, r.reporter, path);
  if (recent.size() > RecentProjects::kCapacity) fuzz::broken(r.ui, "more entries than slots");
  for (const std::string& entry : recent.paths())
    if (entry.empty()) fuzz::broken(r.ui, "an empty entry was taken");

  const auto entries = recentMenuEntries(
      recent, [](std::string_view text) { return static_cast<int>(text.size()) * 7; });
  if (entries.size() != (recent.empty() ? 1 : recent.size()))
    fuzz::broken(r.ui, "menu entries do not match the list");
  (void)formatRecentProjects(recent);
  return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned seed) {
  return mz::fuzz::mutateText(data, size, maxSize, seed);
}

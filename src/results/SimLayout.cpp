/*
 * Derives the results file's geometry from its header, and builds that header from a project. of()
 * rejects timing that yields no blocks and counts the simulated days. The size and offset methods
 * then multiply the size of one block by block counts, where each day has one block per output
 * time plus a summary block. simHeaderOf() counts the project's components into table sizes, and
 * estimateResultsMegabytes() chains the two.
 */
#include "results/SimLayout.h"

#include <set>

#include "model/Project.h"

namespace mz {

std::optional<SimLayout> SimLayout::of(const SimHeader& h) {
  auto dayOk = [](std::int32_t d) { return d >= 1 && d <= kDaysPerYear; };
  auto timeOk = [](std::int32_t t) { return t >= 0 && t <= kSecondsPerDay; };
  if (h.dt <= 0 || !dayOk(h.day0) || !dayOk(h.day1) || !timeOk(h.time0) || !timeOk(h.time1))
    return std::nullopt;
  if (h.nctm < 0 || h.NZ < 1 || h.NC < 1 || h.NP < 0) return std::nullopt;
  // Days wrap over the year end: day0 365 and day1 2 give a span of -363 + 365 = 2, so three days.
  int span = h.day1 - h.day0;
  if (span < 0) span += kDaysPerYear;
  if (span == 0 && h.time1 < h.time0) return std::nullopt;
  return SimLayout(h, span + 1);
}

std::int64_t SimLayout::blockSize() const {
  // NZ and NC include ambient, which has no record in a block, hence the minus one.
  return timeRecordSize() + std::int64_t(h_.NP) * pathRecordSize() +
         std::int64_t(h_.NZ - 1) * nodeRecordSize() + std::int64_t(h_.NC - 1) * concRecordSize();
}

int SimLayout::dayOfYear(int k) const {
  return (h_.day0 - 1 + k) % kDaysPerYear + 1;
}

int SimLayout::outputTimes(int k) const {
  const int last = days_ - 1;
  // With dt 3600, a single day from 0 to 86400 gives 25 times. A first day starting at 43200 gives
  // 13, a last day ending at 7200 gives 3, and a middle day gives 25.
  if (last == 0) return (h_.time1 - h_.time0) / h_.dt + 1;
  if (k == 0) return (kSecondsPerDay - h_.time0) / h_.dt + 1;
  if (k == last) return h_.time1 / h_.dt + 1;
  return kSecondsPerDay / h_.dt + 1;
}

std::int64_t SimLayout::dayOffset(int k) const {
  std::int64_t blocks = 0;
  for (int i = 0; i < k && i < days_; ++i) blocks += outputTimes(i) + 1;
  return blocks * blockSize();
}

std::int64_t SimLayout::blockCount() const {
  std::int64_t blocks = 0;
  for (int k = 0; k < days_; ++k) blocks += outputTimes(k) + 1;
  return blocks;
}

SimHeader simHeaderOf(const Project& project) {
  const RunControl& rc = project.settings.runControl;
  SimHeader h;
  h.nzones = project.zones.count();
  h.npaths = project.paths.count();
  h.nctm = project.nctm();
  h.njunctions = project.junctions.count();
  h.nducts = project.ducts.count();
  h.dt = rc.t_list;
  h.day0 = rc.date_0;
  h.time0 = rc.time_0;
  h.day1 = rc.date_1;
  h.time1 = rc.time_1;
  h.pathflag = rc.pfsave ? 1 : 0;
  h.nodeflag = rc.zfsave ? 1 : 0;
  h.concflag = rc.zcsave ? 1 : 0;
  int terminals = 0;
  for (int n = 1; n <= h.njunctions; ++n)
    if (const Junction* j = project.junctions.at(n); j && j->isTerminal()) ++terminals;
  // Kept as a set, so a junction at the end of several segments adds only one leak path.
  std::set<RecordId> ends;
  for (int n = 1; n <= h.nducts; ++n)
    if (const DuctSegment* d = project.ducts.at(n)) {
      if (d->from) ends.insert(d->from.id);
      if (d->to) ends.insert(d->to.id);
    }
  h.NZ = h.nzones + h.njunctions + 1;
  h.NC = h.NZ;
  h.NP = h.npaths + h.nducts + terminals + static_cast<std::int32_t>(ends.size());
  return h;
}

std::optional<double> estimateResultsMegabytes(const Project& project) {
  const std::optional<SimLayout> layout = SimLayout::of(simHeaderOf(project));
  if (!layout) return std::nullopt;
  return double(layout->fileSize()) / (1024.0 * 1024.0);
}

}  // namespace mz

/*
 * Turns a run's values into the results file's bytes and writes them. simHeaderBytes gives the
 * header's seventeen integers and then the node and path tables. simBlockBytes gives one block,
 * holding only the records the header's flags select. writeResults calls blockAt for each output
 * time of each day and writes each block as it comes; after each day it writes a summary block
 * built by keepLargest. The bytes go to a temporary named by runTemporaryPrefix, which is renamed
 * over the target only when every write, the flush, the close and the rename succeed.
 */
#include "engine/SimWriter.h"
#include "results/SimBytes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/RunFiles.h"
#include "foundation/AtomicFile.h"
#include "foundation/Heap.h"

namespace mz {

namespace {

// Writes `count` kinds, then `count` numbers; an entry missing from a shorter vector is written as
// 0, so the table always has the length the header gives.
void putTable(std::string& out, const std::vector<std::int32_t>& kinds,
              const std::vector<std::int32_t>& numbers, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i)
    simPutInt(out, i < std::int32_t(kinds.size()) ? kinds[std::size_t(i)] : 0);
  for (std::int32_t i = 0; i < count; ++i)
    simPutInt(out, i < std::int32_t(numbers.size()) ? numbers[std::size_t(i)] : 0);
}

// The day's largest magnitudes, record by record.
void keepLargest(SimBlock& summary, const SimBlock& block) {
  // The summary starts each day with empty records, so resizing gives zeros and each kept value is
  // the largest |v| seen; a record of -3 followed by 2 keeps 3.
  auto big = [](float& kept, float v) { kept = std::max(kept, std::fabs(v)); };
  summary.paths.resize(block.paths.size());
  for (std::size_t i = 0; i < block.paths.size(); ++i) {
    big(summary.paths[i].dP, block.paths[i].dP);
    big(summary.paths[i].flow0, block.paths[i].flow0);
    big(summary.paths[i].flow1, block.paths[i].flow1);
  }
  summary.nodes.resize(block.nodes.size());
  for (std::size_t i = 0; i < block.nodes.size(); ++i) {
    big(summary.nodes[i].T, block.nodes[i].T);
    big(summary.nodes[i].P, block.nodes[i].P);
    big(summary.nodes[i].rho, block.nodes[i].rho);
  }
  summary.conc.resize(block.conc.size());
  for (std::size_t i = 0; i < block.conc.size(); ++i) {
    summary.conc[i].resize(block.conc[i].size());
    for (std::size_t k = 0; k < block.conc[i].size(); ++k)
      big(summary.conc[i][k], block.conc[i][k]);
  }
}

}  // namespace

std::string simHeaderBytes(const SimLayout& layout, const SimTables& tables) {
  const SimHeader& h = layout.header();
  std::string out;
  out.reserve(std::size_t(layout.base()));
  for (std::int32_t v :
       {h.version, h.nzones, h.npaths, h.nctm, h.njunctions, h.nducts, h.dt, h.day0, h.time0,
        h.day1, h.time1, h.pathflag, h.nodeflag, h.concflag, h.NZ, h.NC, h.NP})
    simPutInt(out, v);
  putTable(out, tables.nodeKinds, tables.nodeNumbers, h.NZ);
  // The concentration table repeats the node table up to NC entries, since concentrations are kept
  // for the same nodes.
  putTable(out, tables.nodeKinds, tables.nodeNumbers, h.NC);  // the same nodes
  putTable(out, tables.pathKinds, tables.pathNumbers, h.NP);
  return out;
}

std::string simBlockBytes(const SimLayout& layout, const SimBlock& b) {
  const SimHeader& h = layout.header();
  std::string out;
  out.reserve(std::size_t(layout.blockSize()));
  simPutShort(out, b.day);
  simPutShort(out, b.dayType);
  simPutInt(out, b.time);
  for (float v : {b.Ta, b.Pb, b.Ws, b.Wd}) simPutFloat(out, v);
  for (std::int32_t k = 0; k < h.nctm; ++k)
    simPutFloat(out, std::size_t(k) < b.ambientC.size() ? b.ambientC[std::size_t(k)] : 0.0f);
  if (h.pathflag)
    for (std::int32_t n = 1; n <= h.NP; ++n) {
      // Records are numbered from 1; a block with fewer paths than NP gets zero records there, so
      // the block keeps the layout's size.
      const SimBlock::PathRecord r =
          std::size_t(n) <= b.paths.size() ? b.paths[std::size_t(n - 1)] : SimBlock::PathRecord{};
      simPutInt(out, n);
      for (float v : {r.dP, r.flow0, r.flow1}) simPutFloat(out, v);
    }
  if (h.nodeflag)
    for (std::int32_t n = 1; n < h.NZ; ++n) {
      const SimBlock::NodeRecord r =
          std::size_t(n) <= b.nodes.size() ? b.nodes[std::size_t(n - 1)] : SimBlock::NodeRecord{};
      simPutInt(out, n);
      for (float v : {r.T, r.P, r.rho}) simPutFloat(out, v);
    }
  if (h.concflag)
    for (std::int32_t n = 1; n < h.NC; ++n) {
      simPutInt(out, n);
      const std::vector<float>* c =
          std::size_t(n) <= b.conc.size() ? &b.conc[std::size_t(n - 1)] : nullptr;
      for (std::int32_t k = 0; k < h.nctm; ++k)
        simPutFloat(out, c && std::size_t(k) < c->size() ? (*c)[std::size_t(k)] : 0.0f);
    }
  return out;
}

bool writeResults(ErrorReporter& reporter, DiskWriter& disk, const std::filesystem::path& target,
                  const SimLayout& layout, const SimTables& tables, const SimBlockSource& blockAt) {
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::unique_ptr<FreshFile> file =
      disk.create(folder, runTemporaryPrefix(target),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                      std::filesystem::perms::group_read | std::filesystem::perms::others_read);
  if (!file) {
    reporter.report(Severity::Error, {"Could not open temporary file: ", target.string()});
    return false;
  }
  bool ok = file->write(simHeaderBytes(layout, tables));
  bool given = true;
  const SimHeader& h = layout.header();
  // `ok` ends both loops after the first failed write or missing block, and the summary write
  // below also requires it.
  for (int k = 0; ok && k < layout.dayCount(); ++k) {
    const int day = layout.dayOfYear(k);
    SimBlock summary;
    for (int i = 0; ok && i < layout.outputTimes(k); ++i) {
      const std::int32_t time = layout.firstTime(k) + i * h.dt;
      const std::optional<SimBlock> next = blockAt(day, time);
      if (!next) {
        ok = given = false;
        break;
      }
      const SimBlock& block = *next;
      // The summary keeps the first block's day, day type, weather and ambient values, drops its
      // records, and then carries the day's last output time.
      if (i == 0) {
        summary = block;
        summary.paths.clear();
        summary.nodes.clear();
        summary.conc.clear();
      }
      keepLargest(summary, block);
      summary.time = time;
      ok = file->write(simBlockBytes(layout, block));
    }
    ok = ok && file->write(simBlockBytes(layout, summary));
  }
  ok = ok && file->flush();
  // close runs even after a failure, so the temporary is closed before it is removed.
  ok = file->close() && ok;
  if (ok) ok = disk.rename(file->path(), target);
  if (!ok) {
    disk.remove(file->path());
    // When blockAt gave nothing the run has already said why, so only a failed write is reported
    // here.
    if (given) reporter.report(Severity::Error, {"Could not write file: ", target.string()});
  }
  return ok;
}

}  // namespace mz

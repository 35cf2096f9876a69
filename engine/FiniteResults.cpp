/*
 * Checks a result block in the order it is written: weather, ambient concentrations, path records,
 * node records, node concentrations. It names the first value that is not finite. writeChecked
 * wraps a block source with this check. For a bad block it logs an error with the day and time and
 * hands writeResults no block in its place.
 */
#include "engine/FiniteResults.h"

#include <cmath>

#include "engine/EngineLog.h"
#include "engine/Network.h"
#include "foundation/Formats.h"

namespace mz {

namespace {

// The record's kind, 0 to 3, picks the word, and any other kind falls back to "path ". An index
// past the network's records is named by its 1-based position, so index 4 becomes "record 5".
std::string recordLabel(const Network& network, std::size_t record) {
  static constexpr const char* kWords[] = {"path ", "duct ", "terminal ", "leak of junction "};
  if (record >= network.records.size()) return concat({"record ", std::to_string(record + 1)});
  const Network::Record& r = network.records[record];
  return concat({kWords[r.kind >= 0 && r.kind < 4 ? r.kind : 0], std::to_string(r.number)});
}

// The block's nodes are the network's without ambient, which comes last.
std::string nodeLabel(const Network& network, std::size_t node) {
  // An index past the network's nodes is named by its 1-based position, just as for records.
  if (node >= network.nodes.size()) return concat({"node ", std::to_string(node + 1)});
  return network.nodeLabel(int(node));
}

// For example, ("the flow of ", "path 3", inf) gives "the flow of path 3 (inf)", with the number
// printed by "%g".
std::string named(std::string_view what, std::string_view of, float value) {
  return concat({what, of, " (", formatG(double(value)), ")"});
}

}  // namespace

std::optional<std::string> firstNonFinite(const Network& network, const SimBlock& block) {
  const std::pair<const char*, float> weather[] = {{"the ambient temperature", block.Ta},
                                                   {"the barometric pressure", block.Pb},
                                                   {"the wind speed", block.Ws},
                                                   {"the wind direction", block.Wd}};
  // The weather values come with an empty second part, so their description stands alone.
  for (const auto& [what, value] : weather)
    if (!std::isfinite(value)) return named(what, "", value);
  // Species are named from 1, so a bad value at index 0 reads as species 1.
  for (std::size_t k = 0; k < block.ambientC.size(); ++k)
    if (!std::isfinite(block.ambientC[k]))
      return named("the ambient concentration of species ", std::to_string(k + 1),
                   block.ambientC[k]);
  // Path record i is labelled from network.records[i], so the two must be in the same order.
  for (std::size_t i = 0; i < block.paths.size(); ++i) {
    const SimBlock::PathRecord& r = block.paths[i];
    const std::pair<const char*, float> values[] = {{"the pressure difference across ", r.dP},
                                                    {"the flow of ", r.flow0},
                                                    {"the flow of ", r.flow1}};
    for (const auto& [what, value] : values)
      if (!std::isfinite(value)) return named(what, recordLabel(network, i), value);
  }
  for (std::size_t i = 0; i < block.nodes.size(); ++i) {
    const SimBlock::NodeRecord& r = block.nodes[i];
    const std::pair<const char*, float> values[] = {
        {"the temperature of ", r.T}, {"the pressure of ", r.P}, {"the density of ", r.rho}};
    for (const auto& [what, value] : values)
      if (!std::isfinite(value)) return named(what, nodeLabel(network, i), value);
  }
  // Any species of a node counts; the message names the node but not the species.
  for (std::size_t i = 0; i < block.conc.size(); ++i)
    for (float value : block.conc[i])
      if (!std::isfinite(value)) return named("a concentration of ", nodeLabel(network, i), value);
  return std::nullopt;
}

bool writeChecked(EngineLog& log, const Network& network, ErrorReporter& reporter, DiskWriter& disk,
                  const std::filesystem::path& target, const SimLayout& layout,
                  const SimTables& tables, const SimBlockSource& blockAt) {
  return writeResults(
      reporter, disk, target, layout, tables,
      [&](int day, std::int32_t time) -> std::optional<SimBlock> {
        std::optional<SimBlock> block = blockAt(day, time);
        // When the source has no block, the empty result is passed on unchanged.
        if (!block) return block;
        if (const std::optional<std::string> bad = firstNonFinite(network, *block)) {
          // The bad block is replaced by nothing, so the non-finite values never reach the file.
          log.error(concat({"the results at ", formatMonthDay(day), " ", formatTime(time),
                            " are not finite: ", *bad, "; the previous results are kept"}));
          return std::nullopt;
        }
        return block;
      });
}

}  // namespace mz

// The contaminant list: which species are simulated and in which order.

#include <algorithm>
#include <cmath>

#include "model/Project.h"

namespace mz {

namespace {

constexpr std::string_view kWaterVapour = "H2O";

// The refusals of a contaminant list, from the simulated species' flags and defaults.
std::optional<std::string_view> refusalOf(std::size_t nonTraceCount, double nonTraceSum) {
  // Exactly one non-trace species is refused; none at all (only trace species) is allowed, and two
  // or more go on to the sum check.
  if (nonTraceCount == 1) return "More than one non-trace contaminants required.";
  // The sum may miss 1 by up to 0.01: defaults 0.6 and 0.395 sum to 0.995 and pass. The callers
  // leave water vapour's default out of the sum.
  if (nonTraceCount > 0 && std::fabs(nonTraceSum - 1.0) > 0.01)
    return "Concentrations of non-trace contaminants should sum to 1";
  return std::nullopt;
}

}  // namespace

// Checks an edit before it is made. Stored species are counted with each one in `changed` standing
// in for its stored record and `removed` skipped, and new records (id 0 or not yet stored) are
// counted too. The refusal is the one setContaminants would give.
std::optional<std::string_view> Project::contaminantRefusal(std::span<const Species> changed,
                                                            const Species* removed) const {
  std::size_t nonTrace = 0;
  double sum = 0.0;
  auto count = [&](const Species& s) {
    // Only species that are both used in the simulation and non-trace count toward either refusal.
    if (s.s != 1 || s.t != 1) return;
    ++nonTrace;
    if (s.name != kWaterVapour) sum += s.CCdef;
  };
  auto changedOf = [&](RecordId id) -> const Species* {
    for (const Species& c : changed)
      if (c.id == id && id != 0) return &c;
    return nullptr;
  };
  for (const Species& s : species.all()) {
    if (removed && s.id == removed->id) continue;
    const Species* c = changedOf(s.id);
    count(c ? *c : s);
  }
  for (const Species& c : changed)
    if (c.id == 0 || !species.find(Ref<Species>{c.id})) count(c);
  return refusalOf(nonTrace, sum);
}

// Rebuilds the contaminant order from the species flagged for simulation (s == 1): non-trace
// species first, by falling default concentration, then trace species in list order. A refused
// list returns false after a message and changes nothing.
bool Project::setContaminants(ErrorReporter& reporter) {
  std::vector<const Species*> nonTrace, trace;
  double nonTraceSum = 0.0;
  for (const Species& s : species.all()) {
    if (s.s != 1) continue;
    if (s.t == 1) {
      nonTrace.push_back(&s);
      if (s.name != kWaterVapour) nonTraceSum += s.CCdef;
    } else {
      trace.push_back(&s);
    }
  }
  // A refused list leaves everything as it was, the run control included.
  if (const auto refusal = refusalOf(nonTrace.size(), nonTraceSum)) {
    reporter.showMessage(1, {*refusal});
    return false;
  }
  // Any non-trace species sets tsdens to 1; nothing here sets it back to 0.
  if (!nonTrace.empty()) settings.runControl.tsdens = 1;

  // The sort is stable, so species with equal defaults keep their list order.
  std::stable_sort(nonTrace.begin(), nonTrace.end(),
                   [](const Species* a, const Species* b) { return a->CCdef > b->CCdef; });
  std::vector<Ref<Species>> order;
  std::vector<float> defaults;
  for (const auto* group : {&nonTrace, &trace})
    for (const Species* s : *group) {
      order.push_back(ElementList<Species>::ref(s));
      defaults.push_back(s->CCdef);
    }

  // Compared before the move. An unchanged order still refreshes the defaults and the water vapour
  // index, but it leaves zone, junction and exposure data alone and does not set the modified
  // mark.
  bool same = order == contaminants;
  contaminants = std::move(order);
  contaminantDefaults = std::move(defaults);
  waterVapour = findWaterVapour();
  if (same) return true;

  // The loops run up to capacity and skip slots for which at() gives null.
  for (int n = 1; n <= zones.capacity(); ++n)
    if (Zone* z = zones.at(n)) z->CC0 = contaminantDefaults;
  for (int n = 1; n <= junctions.capacity(); ++n)
    if (Junction* j = junctions.at(n)) j->CC0 = contaminantDefaults;
  for (int n = 1; n <= exposures.capacity(); ++n)
    if (Exposure* e = exposures.at(n)) {
      e->exposure.assign(contaminants.size(), 0.0f);
      e->dose.assign(contaminants.size(), 0.0f);
    }
  marks.modified = true;
  return true;
}

// The position in `contaminants` of the species named H2O, or -1 when it is not simulated or its
// record is not found.
int Project::findWaterVapour() const {
  for (std::size_t i = 0; i < contaminants.size(); ++i) {
    const Species* s = species.find(contaminants[i]);
    if (s && s->name == kWaterVapour) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace mz

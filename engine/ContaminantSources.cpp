/*
 * Turns the project's source/sink entries and occupant generations into source terms, per node and
 * species, for the contaminant balance. prepare resolves each entry to a zone node and a
 * contaminant index, expanding super elements into their sub-elements. evaluate computes each
 * placed source's terms for the moment and the concentrations into active_, then appends the
 * occupants' terms after them. settle updates the carried state of the boundary-layer and
 * resuspension sources from the step's exposure. Entries of active_ below placed_.size() line up
 * with placed_, so evaluate must run before settle in each step.
 */
#include "engine/ContaminantSources.h"

#include <algorithm>
#include <cmath>

#include "elements/models/sources/Burst.h"
#include "elements/models/sources/Deposition.h"
#include "elements/models/sources/Emission.h"
#include "elements/models/sources/Generation.h"
#include "elements/models/sources/Sorption.h"
#include "engine/Occupants.h"
#include "foundation/Formats.h"
#include "model/Project.h"

namespace mz {

namespace {

// Position of the species among the simulated contaminants, or -1 if it is not simulated; with a
// duplicate, the first position.
int contaminantIndex(const Project& project, Ref<Species> species) {
  for (std::size_t a = 0; a < project.contaminants.size(); ++a)
    if (project.contaminants[a] == species) return int(a);
  return -1;
}

}  // namespace

std::optional<PlacedSources> PlacedSources::prepare(EngineLog& log, const Project& project,
                                                    const Network& network) {
  PlacedSources out;
  out.species_ = project.nctm();
  // Indexed by zone number, so slot 0 stays unused; -1 where no network node stands for the zone.
  std::vector<int> zoneNode(std::size_t(project.zones.count()) + 1, -1);
  for (std::size_t i = 0; i < network.nodes.size(); ++i) {
    const Node& node = network.nodes[i];
    if (node.kind == NodeKind::Zone && node.number > 0 &&
        std::size_t(node.number) < zoneNode.size())
      zoneNode[std::size_t(node.number)] = int(i);
  }
  // Each element of these types is noted once, however many sources use it.
  std::vector<RecordId> opaqueNoted;
  bool ok = true;
  for (int n = 1; n <= project.sourceSinks.count(); ++n) {
    const SourceSink* css = project.sourceSinks.at(n);
    if (!css) continue;
    const std::string label = concat({"source/sink ", std::to_string(n)});
    const int number = project.zones.numberOf(css->zone);
    const int node =
        number > 0 && std::size_t(number) < zoneNode.size() ? zoneNode[std::size_t(number)] : -1;
    const SourceElement* element = project.sourceElements.find(css->element);
    // Checking goes on after an error, so every bad entry is logged before prepare returns
    // nothing.
    if (node < 0 || !element) {
      log.error(concat({label, node < 0 ? " is in no zone" : " has no source/sink element"}));
      ok = false;
      continue;
    }
    auto place = [&](const SourceElement& e) {
      if (e.type == SourceType::Sxd || e.type == SourceType::Dxd) {
        if (std::find(opaqueNoted.begin(), opaqueNoted.end(), e.id) == opaqueNoted.end()) {
          opaqueNoted.push_back(e.id);
          log.note(concat({"source/sink element \"", e.name,
                           "\" is of a type whose values have no defined meaning: it has no "
                           "effect"}));
        }
        return;
      }
      const int a = contaminantIndex(project, e.species);
      if (a < 0) {
        log.error(
            concat({label, ": element \"", e.name, "\" acts on a species that is not simulated"}));
        ok = false;
        return;
      }
      Placed p;
      p.node = node;
      p.species = a;
      p.type = e.type;
      p.data = e.typeData;
      p.mult = css->mult;
      p.schedule = css->schedule;
      p.label = label;
      // The state starts from the source/sink's own CC0, and settle carries it from step to step.
      p.state = css->CC0;
      p.source = n;
      out.placed_.push_back(std::move(p));
    };
    // Super elements expand one level only. A missing or nested sub-element is an error, but the
    // other sub-elements are still placed.
    if (const auto* super = std::get_if<SuperSource>(&element->typeData)) {
      for (Ref<SourceElement> ref : super->subElements) {
        const SourceElement* sub = project.sourceElements.find(ref);
        if (!sub || std::holds_alternative<SuperSource>(sub->typeData)) {
          log.error(concat({label, ": super element \"", element->name,
                            "\" names a sub-element that is missing or itself a super element"}));
          ok = false;
          continue;
        }
        place(*sub);
      }
    } else {
      place(*element);
    }
  }
  for (int n = 1; n <= project.exposures.count(); ++n) {
    const Exposure* e = project.exposures.at(n);
    // Occupants with generate 0 add nothing.
    if (!e || e->generate == 0) continue;
    for (const Generation& g : e->generations) {
      const int a = contaminantIndex(project, g.species);
      if (a < 0) {
        log.error(
            concat({"occupant ", std::to_string(n), " generates a species that is not simulated"}));
        ok = false;
        continue;
      }
      // The rate includes the occupant's multiplier; the schedule is applied at each evaluation.
      out.generating_.push_back({e, n, a, double(e->multiplier) * g.rate, g.schedule});
    }
  }
  if (!ok) return std::nullopt;
  out.zoneNode_ = std::move(zoneNode);
  // active_ starts with one slot per placed source; evaluate appends the occupant terms after
  // these.
  out.active_.resize(out.placed_.size());
  return out;
}

void PlacedSources::setControl(int source, double factor) {
  for (Placed& p : placed_)
    if (p.source == source) p.control = std::max(0.0, factor);
}

bool PlacedSources::evaluate(EngineLog& log, const Project& project, const Network& network,
                             const Moment& moment, double te, double dt, bool steady,
                             std::span<const double> C) {
  bool ok = true;
  // Resizing drops the occupant terms appended by the previous evaluate, since the placed sources
  // come first.
  active_.resize(placed_.size());
  for (std::size_t k = 0; k < placed_.size(); ++k) {
    Placed& p = placed_[k];
    const std::optional<double> s = scheduleValue(log, project, p.schedule, moment, p.label, true);
    if (!s) {
      ok = false;
      continue;
    }
    p.nowSchedule = *s;
    const double a = p.mult * *s * p.control;
    const Node& node = network.nodes[std::size_t(p.node)];
    // C is node-major with species_ values per node: node 3, species 1 of 2 sits at 3·2 + 1 = 7.
    const double Cnow = C[std::size_t(p.node * species_ + p.species)];
    SourceTerms t;
    switch (p.type) {
      case SourceType::Ccf: {
        const auto& d = std::get<TwoValueSource>(p.data);
        t = constantCoefficient(a, d.v1, d.v2);
        break;
      }
      case SourceType::Prs: {
        const auto& d = std::get<PressureSource>(p.data);
        // The pressure drive is the ambient pressure at the node's height minus the node's own
        // pressure.
        t = pressureDriven(a, d.G, d.n, network.ambientPressureAt(node.z) - node.P);
        break;
      }
      case SourceType::Cut: {
        const auto& d = std::get<TwoValueSource>(p.data);
        // The emitting state is kept so that cutoffChanged can compare it against the
        // concentrations after the solve.
        p.emitting = cutoffEmitting(d.v2, Cnow);
        t = cutoffSource(a, d.v1, d.v2, p.emitting ? 0.0 : double(d.v2));
        break;
      }
      case SourceType::Eds: {
        const auto& d = std::get<TwoValueSource>(p.data);
        t.S = decayingEmission(a, d.v1, d.v2, te);
        break;
      }
      case SourceType::Bls: {
        const auto& d = std::get<BoundaryLayerSource>(p.data);
        t = boundaryLayer(a, d.h, d.d, d.k, p.state);
        const double sorbent = p.mult * d.mass;
        // In a transient step the rate is capped so that one step releases no more than the
        // sorbent holds, mult · mass · state / dt.
        if (!steady && sorbent > 0.0 && dt > 0.0) t.S = std::min(t.S, sorbent * p.state / dt);
        break;
      }
      case SourceType::Brs: {
        const auto& d = std::get<OneValueSource>(p.data);
        // The value at the start is the one the first step rises from.
        const double before = p.lastSchedule < 0.0 ? *s : p.lastSchedule;
        // A burst is released as a rate over a single step; a steady solve has no step, so no
        // burst.
        if (!steady && dt > 0.0) t.S = burstRelease(p.mult, d.value, before, *s) / dt;
        break;
      }
      case SourceType::Dvs: {
        const auto& d = std::get<TwoValueSource>(p.data);
        t = depositionVelocity(a, d.v1, d.v2, node.rho);
        break;
      }
      case SourceType::Drs: {
        const auto& d = std::get<OneValueSource>(p.data);
        t = depositionRate(a, d.value, node.volume, node.rho);
        break;
      }
      case SourceType::Dvr: {
        const auto& d = std::get<ResuspensionSink>(p.data);
        t = resuspension(a, d.Vd, d.r, d.Ad, d.Ar, node.rho, p.state);
        const double deposit = p.mult * d.Ad * p.state;
        // The release over the step is capped at the deposit held, mult · Ad · state.
        if (!steady && dt > 0.0) t.S = std::min(t.S, deposit / dt);
        break;
      }
      case SourceType::Plm: {
        const auto& d = std::get<EmissionModel>(p.data);
        t.S = powerLawEmission(a, d.a, d.b, d.tp, te);
        break;
      }
      case SourceType::Pkm: {
        const auto& d = std::get<EmissionModel>(p.data);
        t.S = peakEmission(a, d.a, d.b, d.tp, te);
        break;
      }
      default:
        break;
    }
    // A rate that is not finite fails the evaluation, and that source's slot in active_ is not
    // rewritten.
    if (!std::isfinite(t.S) || !std::isfinite(t.R)) {
      log.error(concat({p.label, " gives a rate that is not a number"}));
      ok = false;
      continue;
    }
    active_[k] = {p.node, p.species, t};
  }
  // Occupants are evaluated even after a source failed, so their errors are logged too.
  return evaluateOccupants(log, project, moment) && ok;
}

bool PlacedSources::evaluateOccupants(EngineLog& log, const Project& project,
                                      const Moment& moment) {
  bool ok = true;
  for (const Generating& g : generating_) {
    const OccupantPlace place = placeAt(project, occupancyOf(project, *g.occupant, moment.dayType),
                                        std::int32_t(moment.time));
    // An occupant outside any zone, or in a zone with no node, generates nothing at this moment.
    if (place.kind != OccupantPlace::Kind::Zone || place.zone <= 0 ||
        std::size_t(place.zone) >= zoneNode_.size() || zoneNode_[std::size_t(place.zone)] < 0)
      continue;
    const std::optional<double> s = scheduleValue(
        log, project, g.schedule, moment, concat({"occupant ", std::to_string(g.number)}), true);
    if (!s) {
      ok = false;
      continue;
    }
    // Occupant terms have a release part only; their removal part is 0.
    active_.push_back({zoneNode_[std::size_t(place.zone)], g.species, {g.rate * *s, 0.0}});
  }
  return ok;
}

bool PlacedSources::cutoffChanged(std::span<const double> C) const {
  for (const Placed& p : placed_) {
    if (p.type != SourceType::Cut) continue;
    const auto& d = std::get<TwoValueSource>(p.data);
    // A cutoff source whose concentration is now on the other side of v2 than at evaluate means
    // the terms used no longer fit those concentrations.
    if (cutoffEmitting(d.v2, C[std::size_t(p.node * species_ + p.species)]) != p.emitting)
      return true;
  }
  return false;
}

void PlacedSources::settle(double dt, std::span<const double> exposure) {
  for (std::size_t k = 0; k < placed_.size(); ++k) {
    Placed& p = placed_[k];
    const SourceTerms& t = active_[k].terms;
    const double X = exposure[std::size_t(p.node * species_ + p.species)];
    // What the air got from the source over the step, net of what the source took.
    const double released = t.S * dt - t.R * X;
    if (p.type == SourceType::Bls) {
      // The sorbent's state moves by the net release against the sorbent mass; the deposit moves
      // by the opposite sign, since removal from the air adds to it.
      p.state =
          sorbentAfter(p.state, p.mult * std::get<BoundaryLayerSource>(p.data).mass, released);
    } else if (p.type == SourceType::Dvr) {
      p.state = loadingAfter(p.state, p.mult * std::get<ResuspensionSink>(p.data).Ad, -released);
    }
    // This step's schedule value becomes the one that the next burst rises from.
    p.lastSchedule = p.nowSchedule;
  }
}

}  // namespace mz

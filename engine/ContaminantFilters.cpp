/*
 * Builds, for one run, a table from each network link to the filter on it. Each filter's
 * efficiency for each species is the product of its stages' pass fractions, and captured mass is
 * added to the stages' loadings. prepare resolves a link's record to a filter on a path, a duct
 * segment or a junction terminal. It lays out one entry per stage of the efficiency model, holding
 * that stage's mass and starting loadings, then calls refresh. load adds captured mass at the
 * efficiencies of the last refresh, so new loadings change efficiency only after the next refresh.
 */
#include "engine/ContaminantFilters.h"

#include "foundation/Formats.h"
#include "model/Project.h"

namespace mz {

namespace {

// The filter a link's record stands for: a path's, a duct segment's or a terminal's.
Ref<Filter> filterOfLink(const Project& project, const Network& network, const Link& link) {
  // A no-flow link, or a record index outside the network's record table, has no filter; the empty
  // Ref tells prepare to skip the link.
  if (link.kind == LinkKind::NoFlow || link.record < 0 ||
      std::size_t(link.record) >= network.records.size())
    return {};
  const Network::Record& r = network.records[std::size_t(link.record)];
  // The record kind picks the project table: 0 paths, 1 duct segments, 2 junctions (the terminal's
  // filter). Any other kind, or a number not in its table, yields no filter.
  switch (r.kind) {
    case 0:
      if (const AirflowPath* p = project.paths.at(r.number)) return p->filter;
      break;
    case 1:
      if (const DuctSegment* d = project.ducts.at(r.number)) return d->filter;
      break;
    case 2:
      if (const Junction* j = project.junctions.at(r.number)) return j->terminal.filter;
      break;
    default:
      break;
  }
  return {};
}

}  // namespace

std::optional<LinkFilters> LinkFilters::prepare(EngineLog& log, const Project& project,
                                                const Network& network) {
  LinkFilters out;
  out.species_ = project.contaminants;
  // Diameters line up with species_ by index; a contaminant missing from the species table gets
  // diameter 0, so later indices do not shift.
  for (Ref<Species> ref : project.contaminants) {
    const Species* s = project.species.find(ref);
    out.diameters_.push_back(s ? double(s->mdiam) : 0.0);
  }
  const std::size_t ns = out.species_.size();
  // -1 marks a link without a filter; efficiency() and holds() read that mark.
  out.filterOf_.assign(network.links.size(), -1);
  bool ok = true;
  for (std::size_t k = 0; k < network.links.size(); ++k) {
    const Ref<Filter> ref = filterOfLink(project, network, network.links[k]);
    const Filter* filter = ref ? project.filters.find(ref) : nullptr;
    if (!filter) continue;
    const FilterElement* element = project.filterElements.find(filter->element);
    std::optional<FilterEfficiency> model =
        element ? FilterEfficiency::prepare(*element, project.filterElements) : std::nullopt;
    // The error is logged and the loop goes on, so every bad filter in the run is reported before
    // prepare returns nothing.
    if (!model) {
      log.error(concat(
          {network.linkLabel(int(k)), ": its filter's element is missing or gives no efficiency"}));
      ok = false;
      continue;
    }
    Placed placed{std::move(*model), {}, {}, {}, std::vector<double>(ns, 0.0)};
    std::vector<const FilterElement*> stages;
    // A super filter's stages are its sub-elements in order; any other element is a single stage.
    // A missing sub-element stays as a null entry, so entry i still matches the model's stage i.
    if (const auto* super = std::get_if<SuperFilterData>(&element->typeData)) {
      for (Ref<FilterElement> sub : super->subElements)
        stages.push_back(project.filterElements.find(sub));
    } else {
      stages.push_back(element);
    }
    for (std::size_t i = 0; i < placed.model.stages(); ++i) {
      const FilterElement* e = i < stages.size() ? stages[i] : nullptr;
      // Stages with no element get mass 0, so load() never divides by it and their loading stays
      // fixed.
      placed.stageMass.push_back(e ? double(e->density) * e->area * e->depth : 0.0);
      std::vector<double> loading(ns, 0.0);
      // Starting loadings come from the filter's sub-element at the same position. A species
      // listed twice keeps the last value, and unlisted species start at 0.
      if (i < filter->subElements.size())
        for (const SpeciesLoading& l : filter->subElements[i].loadings)
          for (std::size_t a = 0; a < ns; ++a)
            if (out.species_[a] == l.species) loading[a] = l.loading;
      placed.loadings.push_back(std::move(loading));
      placed.stage.emplace_back(ns, 0.0);
    }
    out.filterOf_[k] = int(out.filters_.size());
    out.filters_.push_back(std::move(placed));
  }
  if (!ok) return std::nullopt;
  // refresh fills stage and total, which start at zero; without it efficiency() would give 0 for
  // every filter.
  out.refresh();
  return out;
}

bool LinkFilters::refresh() {
  bool changed = false;
  for (Placed& f : filters_)
    for (std::size_t a = 0; a < species_.size(); ++a) {
      double pass = 1.0;
      for (std::size_t i = 0; i < f.model.stages(); ++i) {
        const double eta = f.model.stage(i, species_[a], diameters_[a], f.loadings[i][a]);
        f.stage[i][a] = eta;
        // Stages act in series: stage efficiencies 0.5 and 0.2 pass 0.5 × 0.8 = 0.4, a total of
        // 0.6.
        pass *= 1.0 - eta;
      }
      // The old total is compared before it is overwritten, and the comparison is exact, so any
      // change at all makes refresh return true.
      changed = changed || f.total[a] != 1.0 - pass;
      f.total[a] = 1.0 - pass;
    }
  return changed;
}

void LinkFilters::load(int link, int a, double mass) {
  const int index = filterOf_[std::size_t(link)];
  if (index < 0) return;
  Placed& f = filters_[std::size_t(index)];
  double reaching = mass;
  for (std::size_t i = 0; i < f.model.stages(); ++i) {
    // Each stage captures its share of what earlier stages let through: 1 kg at stages of 0.5 and
    // 0.2 captures 0.5 kg, then 0.1 kg.
    const double captured = reaching * f.stage[i][std::size_t(a)];
    reaching -= captured;
    if (f.stageMass[i] > 0.0) f.loadings[i][std::size_t(a)] += captured / f.stageMass[i];
  }
}

}  // namespace mz

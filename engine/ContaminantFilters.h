#pragma once
// The filters on the links of a run (a path's, a duct segment's, a terminal's; the air handling
// system's points and its outdoor-air and recirculation paths are paths): each species'
// efficiency through the filter's stages at their loadings, and the loadings carried from step to
// step as the stages capture the species.

#include <optional>
#include <vector>

#include "elements/models/FilterPhysics.h"
#include "engine/EngineLog.h"
#include "engine/Network.h"

namespace mz {

class Project;

class LinkFilters {
 public:
  // Nothing, after an error naming the link, when a filter's element cannot be evaluated.
  static std::optional<LinkFilters> prepare(EngineLog& log, const Project& project,
                                            const Network& network);

  // The efficiency of link k's filter for species a at the loadings of the last refresh (0 on
  // a link without a filter).
  double efficiency(int link, int a) const {
    const int f = filterOf_[std::size_t(link)];
    return f < 0 ? 0.0 : filters_[std::size_t(f)].total[std::size_t(a)];
  }
  // Computes every efficiency from the present loadings; whether any changed.
  bool refresh();
  // Whether link k holds a filter.
  bool holds(int link) const { return filterOf_[std::size_t(link)] >= 0; }
  // The filter of link k met `mass` kg of species a upstream of it, at the efficiencies of the
  // last refresh: each stage captures its share of what reaches it and loads with it.
  void load(int link, int a, double mass);

 private:
  struct Placed {
    FilterEfficiency model;
    std::vector<double> stageMass;              // kg of filter per stage (0: loads nothing)
    std::vector<std::vector<double>> loadings;  // per stage, per species, kg/kg of filter
    std::vector<std::vector<double>> stage;     // per stage, per species: its efficiency
    std::vector<double> total;                  // per species
  };
  std::vector<int> filterOf_;  // per link
  std::vector<Placed> filters_;
  std::vector<Ref<Species>> species_;
  std::vector<double> diameters_;
};

}  // namespace mz

/*
 * Builds from the project the non-trace species that change the air's molar mass, then turns each
 * node's mass fractions into its gas constant. Call of() first; apply() later reads every node's
 * concentrations (ambient nodes take the outdoor ones), writes node.R and leaves the density
 * relaxation to settleDensities.
 */
#include "engine/AirMixture.h"

#include <cmath>

#include "engine/Contaminants.h"
#include "foundation/Formats.h"
#include "model/Project.h"

namespace mz {

std::optional<AirMixture> AirMixture::of(EngineLog& log, const Project& project) {
  AirMixture mixture;
  bool ok = true;
  for (std::size_t a = 0; a < project.contaminants.size(); ++a) {
    const Species* s = project.species.find(project.contaminants[a]);
    // Species that are not found or have t of zero are skipped; a bad molar mass does not stop the
    // loop, so every faulty species is named before returning nothing.
    if (!s || s->t == 0) continue;
    if (!(s->molwt > 0.0f) || !std::isfinite(s->molwt)) {
      log.error(
          concat({"species ", s->name, " is non-trace but has the molar mass ", formatG(s->molwt),
                  " kg/kmol: the air's density needs a positive molar mass"}));
      ok = false;
      continue;
    }
    // The index is the position in project.contaminants, which is also C's index; a molar mass of
    // 44 gives about 0.658.
    mixture.species_.emplace_back(int(a), kMolarMassAir / double(s->molwt));
  }
  if (!ok) return std::nullopt;
  return mixture;
}

double AirMixture::gasConstant(std::span<const double> C) const {
  // R = R_air M_air / M, so that dry air keeps the constant every trace run uses.
  double ratio = 1.0;
  for (const auto& [a, airOverSpecies] : species_) {
    const double w = std::max(0.0, C[std::size_t(a)]);
    // A fraction of 0.1 with ratio 0.658 gives 1 - 0.0342, so R falls by about 3.4%.
    ratio += w * (airOverSpecies - 1.0);
  }
  return kGasConstantAir * ratio;
}

std::optional<double> AirMixture::apply(EngineLog& log, Network& network,
                                        const ContaminantBalance& balance, double relax) const {
  const int ns = balance.species();
  std::vector<double> C(static_cast<std::size_t>(ns));
  for (std::size_t i = 0; i < network.nodes.size(); ++i) {
    Node& node = network.nodes[i];
    if (node.kind == NodeKind::Ambient) {
      const std::span<const double> outdoor = balance.ambient();
      C.assign(outdoor.begin(), outdoor.end());
    } else {
      for (int a = 0; a < ns; ++a) C[std::size_t(a)] = balance.concentration(int(i), a);
    }
    const double R = gasConstant(C);
    if (!(R > 0.0) || !std::isfinite(R)) {
      log.error(concat({network.nodeLabel(int(i)),
                        ": the mass fractions of its non-trace species sum to more than the "
                        "whole air; its density has no meaning"}));
      // Nodes before this one already hold their new R.
      return std::nullopt;
    }
    node.R = R;
  }
  return settleDensities(network, relax);
}

}  // namespace mz

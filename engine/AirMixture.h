#pragma once
// Non-trace species are part of the air itself: their mass fractions set the mixture's molar
// mass and so every node's gas constant and density, 1/M = (1 - sum w_k)/M_air + sum w_k/M_k over
// the non-trace species k. The airflow then depends on the contaminants, and a run iterates the
// two within a step.

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/Network.h"

namespace mz {

class Project;
class ContaminantBalance;

inline constexpr double kMolarMassAir = 28.9645;  // kg/kmol

class AirMixture {
 public:
  // The non-trace species among the project's contaminants; nothing, after an error naming the
  // species, when one has no usable molar mass.
  static std::optional<AirMixture> of(EngineLog& log, const Project& project);

  // Whether any species changes the air (without one the densities are dry air's).
  bool changesDensity() const { return !species_.empty(); }
  // The gas constant (J/(kg K)) of air holding the mass fractions `C`, one per contaminant. A
  // species with the molar mass of air leaves it at dry air's exactly.
  double gasConstant(std::span<const double> C) const;
  // Sets every node's gas constant from the balance's concentrations (the outdoor air's from the
  // ambient ones) and moves its density `relax` of the way to the density that follows, with the
  // stack pressures. Returns the largest relative change of a density; nothing, after an error
  // naming the node, when its mass fractions leave the air no positive gas constant.
  std::optional<double> apply(EngineLog& log, Network& network, const ContaminantBalance& balance,
                              double relax) const;

 private:
  // Per non-trace species: its contaminant index and M_air / M_k.
  std::vector<std::pair<int, double>> species_;
};

}  // namespace mz

#pragma once
// The pressures that do not come from the solver: the weight of the air columns between a
// node's reference height and a path's height, and the wind on openings to the outdoors.

#include <optional>
#include <string>
#include <vector>

#include "model/DataElements.h"

namespace mz {

struct Node;

// Density of dry air at absolute pressure P (Pa) and temperature T (K).
double airDensity(double P, double T);

// The pressure change from a node's reference height up to z: -rho g (z - z_i) for a column of
// the node's density; with `isothermal`, a column of ideal gas at the node's temperature,
// p (exp(-g (z - z_i) / (R T)) - 1) with p the node's absolute pressure Pb + P.
double columnChange(const Node& node, double z, double g, double Pb, bool isothermal);

// The part of a link's pressure difference that comes from the two air columns: the first node's
// pressure carried from its reference height up to z, minus the second's.
double stackDifference(const Node& first, const Node& second, double z, double g);
double stackDifference(const Node& first, const Node& second, double z, double g, double Pb,
                       bool isothermal);

// A wind pressure profile fitted once, when the network is built, and evaluated at every change
// of the wind, by the profile fits the dialogs and the wind pressure display use.
class WindCurve {
 public:
  // Nothing when the profile cannot give a coefficient (no points, a spline or trigonometric fit
  // whose points do not allow it).
  static std::optional<WindCurve> fit(const WindProfile& profile);
  // The coefficient at angle theta (degrees, any value; brought into 0..360).
  double at(double theta) const;
  const std::string& name() const { return profile_.name; }

 private:
  WindProfile profile_;
};

// The wind pressure coefficient of a profile at angle theta: the profile fitted and evaluated.
std::optional<double> pressureCoefficient(const WindProfile& profile, double theta);

// Wind pressure on an opening facing `azimuth` with modifier `modifier`: modifier * 1/2 rho V^2 *
// Cp(wind direction - azimuth).
double windPressure(const WindCurve& curve, double modifier, double azimuth, double rhoAmbient,
                    double speed, double direction);

}  // namespace mz

#pragma once
// The pressures that do not come from the solver: the weight of the air columns between a
// node's reference height and a path's height, and the wind on openings to the outdoors.

#include <optional>

namespace mz {

struct WindProfile;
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

// The wind pressure coefficient of a profile at angle theta (degrees, any value; brought into
// 0..360). Linear between points, the periodic cubic spline, or the four-point trigonometric
// form; nothing when the profile cannot give one (no points, a spline or trigonometric fit
// whose points do not allow it).
std::optional<double> pressureCoefficient(const WindProfile& profile, double theta);

// Wind pressure on an opening facing `azimuth` with modifier `modifier`: modifier * 1/2 rho V^2 *
// Cp(wind direction - azimuth).
std::optional<double> windPressure(const WindProfile& profile, double modifier, double azimuth,
                                   double rhoAmbient, double speed, double direction);

}  // namespace mz

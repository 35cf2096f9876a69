#pragma once
// Openings tall enough for the air on their two sides to pass each other: the pressure
// difference changes linearly with height across them, so warm air can leave at the top while
// cold air enters at the bottom. One opening ("dor_door") integrates the orifice law over its
// height; two openings ("dor_pl2") are two orifices at their own heights.

#include "elements/models/flow/PowerLawFlow.h"

namespace mz {

// The two directional parts of a two-way flow: positive (from the first node to the second) and
// negative. When only one direction flows, `positive` holds the signed flow and `negative` is 0.
struct TwoWayValue {
  double positive = 0.0;  // kg/s, >= 0 when both directions flow
  double negative = 0.0;  // kg/s, <= 0
  double dFdP = 0.0;      // derivative of the net flow against the difference at the bottom
  double net() const { return positive + negative; }
};

// One side of the opening: density and temperature of the node.
struct OpeningSide {
  double rho = 0.0, T = 0.0;
};

struct DoorOpening {
  double C = 0.0;  // of the whole opening, density-root form
  double n = 0.5;
  double laminar = 0.0;  // of the whole opening
  double h = 2.0;        // m
  double dTmin = 0.01;   // K: below this temperature difference the flow is one-way
};

// dPb: the pressure difference at the bottom of the opening (first side minus second). g is the
// gravity that turns the density difference into the gradient of the difference.
TwoWayValue doorFlow(const DoorOpening& door, double dPb, OpeningSide first, OpeningSide second,
                     double g);

struct TwoOpenings {
  PowerLawCoefficients half;  // each opening: half the area
  double h = 2.0;             // m, total height
  double dh = 0.0;            // m, each opening's distance from mid-height
};

TwoWayValue twoOpeningFlow(const TwoOpenings& openings, double dPb, OpeningSide first,
                           OpeningSide second, double g);

}  // namespace mz

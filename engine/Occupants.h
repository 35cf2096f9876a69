#pragma once
// Where the occupants are and what they breathe. An occupant follows the occupancy schedule of
// the day's type: the place of the last point at or before a time of day (the first point's
// before any), a zone, ambient, or out of the building. Over an output step the concentrations
// are taken as changing linearly, as the exposure plot takes them, so the results files and the
// plot agree on every step.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "timeinputs/Occupancy.h"

namespace mz {

class Project;
struct Exposure;
struct OccupancySchedule;

// The occupant's schedule of a day type (1 to 12); none when it names none.
const OccupancySchedule* occupancyOf(const Project& project, const Exposure& occupant, int dayType);

// The air the occupant breathes (kg/s): the peak inhalation rate times its schedule's factor
// at that moment (the peak itself without a schedule; 0 when the schedule has no value then).
double inhalationRate(const Project& project, const Exposure& occupant, int dayType, double t);

// The concentrations (kg/kg, one per species) in a place at the step's start and end.
struct PlaceConcentrations {
  std::span<const float> start, end;
};
using ConcentrationsOf = std::function<PlaceConcentrations(const OccupantPlace&)>;

// What an occupant breathed over one output step, per species.
struct Breathed {
  std::vector<double> concentration;  // the mean over the time spent in the building or ambient
  std::vector<double> dose;           // kg inhaled during the step
  double inside = 0;                  // s spent in the building or ambient
};

// One output step (t0, t1] of a day of type `dayType`, for `species` species. Each stretch in a
// zone or ambient adds the exact integral of the linear change between the step's end values;
// the dose is that integral times the inhalation rate at the step's end (the schedules of a
// step are those of its end, as for the rest of the run). A step of no length (the run's first
// output time, and midnight, where the new day's schedule takes over) gives the concentration of
// the place at t1 and no dose; a step spent wholly outside gives 0.
Breathed breathedOver(const Project& project, const Exposure& occupant, int dayType,
                      std::int32_t t0, std::int32_t t1, std::size_t species,
                      const ConcentrationsOf& concentrations);

}  // namespace mz

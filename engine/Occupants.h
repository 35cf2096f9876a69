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

namespace mz {

class Project;
struct Exposure;
struct OccupancySchedule;

struct OccupantPlace {
  enum class Kind : std::uint8_t { Outside, Ambient, Zone } kind = Kind::Outside;
  int zone = 0;  // the zone's number
  friend bool operator==(const OccupantPlace&, const OccupantPlace&) = default;
  // The number the result files give a place: the zone's, 0 for ambient, -1 for outside.
  int code() const { return kind == Kind::Zone ? zone : kind == Kind::Ambient ? 0 : -1; }
};

// The occupant's schedule of a day type (1 to 12); none when it names none.
const OccupancySchedule* occupancyOf(const Project& project, const Exposure& occupant, int dayType);

// Where the schedule puts the occupant at `t` seconds after midnight; outside without one.
OccupantPlace placeAt(const Project& project, const OccupancySchedule* schedule, std::int32_t t);

// A stretch [from, to) of a step, in seconds from the step's start, spent in one place.
struct OccupantStay {
  double from = 0, to = 0;
  OccupantPlace place;
};
// The stretches of the step (t0, t1] of one day, cut at every point of the schedule inside it;
// neighbouring stretches in one place are one.
std::vector<OccupantStay> staysDuring(const Project& project, const OccupancySchedule* schedule,
                                      std::int32_t t0, std::int32_t t1);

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

#pragma once
// Where an occupant is by its occupancy schedule of the day: the place of the last point at or
// before a time of day (the first point's before any), a zone, ambient, or out of the building.
// The engine's exposures and occupant generation and the exposure plot share it, so that the
// result files and the plot agree on every step.

#include <cstdint>
#include <vector>

namespace mz {

class Project;
struct OccupancySchedule;

struct OccupantPlace {
  enum class Kind : std::uint8_t { Outside, Ambient, Zone } kind = Kind::Outside;
  int zone = 0;  // the zone's number
  friend bool operator==(const OccupantPlace&, const OccupantPlace&) = default;
  // The number the result files give a place: the zone's, 0 for ambient, -1 for outside.
  int code() const { return kind == Kind::Zone ? zone : kind == Kind::Ambient ? 0 : -1; }
};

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

}  // namespace mz

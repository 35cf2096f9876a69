#pragma once
// The placed sources and sinks of a run, each on its zone's node and its element's species (a
// super element as its sub-elements, sharing the placement), with the state some of them carry
// from step to step: the sorbent concentration of a boundary-layer source, the loading of a
// deposition-with-resuspension sink, the schedule value a burst source last saw.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "elements/models/sources/SourceTerms.h"
#include "engine/EngineLog.h"
#include "engine/Network.h"
#include "model/SourceTypes.h"

namespace mz {

class Project;
struct Exposure;

class PlacedSources {
 public:
  // One source's terms in a step, on the balance of (node, species): the placed sources in
  // order, then the occupants' generation.
  struct Active {
    int node = -1, species = -1;
    SourceTerms terms;
  };

  // Nothing, after an error naming the source, when one cannot act (no zone node, an element
  // without a simulated species, a super element naming a missing or super sub-element).
  static std::optional<PlacedSources> prepare(EngineLog& log, const Project& project,
                                              const Network& network);

  // The terms of every source at the moment (te seconds after the start; a steady balance has
  // te 0 and no bursts), with the cut-off branch of the concentrations `C` (node-major, one
  // entry per species), and of every occupant's generation in the zone its occupancy schedule
  // of the day's type names then (none outdoors or outside the building). False after an error
  // naming a schedule.
  bool evaluate(EngineLog& log, const Project& project, const Network& network,
                const Moment& moment, double te, double dt, bool steady, std::span<const double> C);
  const std::vector<Active>& active() const { return active_; }
  // Whether a cut-off source would take the other branch at the concentrations `C`.
  bool cutoffChanged(std::span<const double> C) const;
  // The control signal on source/sink `source` (its number), a factor on its schedule's value
  // from the next evaluation on (never below 0).
  void setControl(int source, double factor);
  // Ends a step of dt seconds: `exposure` holds each node and species' concentration integrated
  // over the step (kg s/kg); sorbents and deposits give up or gain what the air took or got, and
  // burst sources remember their schedule.
  void settle(double dt, std::span<const double> exposure);

 private:
  bool evaluateOccupants(EngineLog& log, const Project& project, const Moment& moment);
  struct Placed {
    int node = -1, species = -1;
    std::int16_t type = 0;
    SourceData data;
    double mult = 1.0;
    Ref<WeekSchedule> schedule;
    std::string label;
    double state = 0.0;          // sorbent concentration (bls), loading kg/m2 (dvr)
    double lastSchedule = -1.0;  // brs: the value the last step ended with; < 0 before the first
    double nowSchedule = 0.0;
    bool emitting = true;  // cut: the branch of this step
    int source = 0;        // its number among the source/sinks
    double control = 1.0;  // the control signal's factor
  };
  std::vector<Placed> placed_;
  // An occupant's generation of one species: multiplier times rate, on the rate's schedule.
  struct Generating {
    const Exposure* occupant = nullptr;
    int number = 0, species = -1;
    double rate = 0.0;
    Ref<WeekSchedule> schedule;
  };
  std::vector<Generating> generating_;
  std::vector<int> zoneNode_;  // per zone number: its network node, or -1
  std::vector<Active> active_;
  int species_ = 0;
};

}  // namespace mz

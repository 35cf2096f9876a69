// The occupant exposures (.ebw), binary: little-endian int32, int16 and float32 without
// padding, laid out in the README's section on result files. Its first two integers, the numbers
// of occupants and of contaminants, are what the desktop program checks against the project.

#include <algorithm>
#include <bit>
#include <optional>
#include <vector>

#include "engine/BoxWhisker.h"
#include "engine/Occupants.h"
#include "engine/ResultWriters.h"
#include "model/Project.h"
#include "results/SimBytes.h"
#include "results/SimLayout.h"

namespace mz {

namespace {

// Written as the third integer of the header, after the numbers of occupants and of contaminants.
constexpr std::int32_t kFormat = 1;

// Adds up, block by block, each occupant's time inside and, per contaminant, the
// concentration-time integral, the dose and the peak. When the plan asks for detail, it writes one
// record per block. When the plan asks for box-whisker statistics, it writes one summary per day.
// The totals go at the tail.
class ExposureFile final : public ResultWriter {
 public:
  ExposureFile(ErrorReporter& reporter, DiskWriter& disk, std::filesystem::path target,
               const RecorderContext& c)
      : ResultWriter(reporter, disk, std::move(target)),
        c_(c),
        occupants_(std::size_t(c.project.exposures.count())),
        species_(std::size_t(c.project.nctm())) {
    // zoneNode_ maps a zone number to its node index, with -1 in the gaps. For example, zone 1 at
    // node 0 and zone 3 at node 2 give [-1, 0, -1, 2].
    for (std::size_t i = 0; i < c.topology.nodes(); ++i) {
      if (!c.topology.isZone[i]) continue;
      const std::size_t n = std::size_t(c.topology.zoneNumbers[i]);
      if (zoneNode_.size() <= n) zoneNode_.resize(n + 1, -1);
      zoneNode_[n] = int(i);
    }
    // Occupant o and species k share the flat index o * species_ + k. With 3 species, occupant 1
    // and species 2 sit at index 5.
    const std::size_t pairs = occupants_ * species_;
    inside_.assign(occupants_, 0.0);
    integral_.assign(pairs, 0.0);
    dose_.assign(pairs, 0.0);
    largest_.assign(pairs, 0.0);
    values_.resize(pairs);
  }

  bool block(const SimBlock& b) override {
    // The interval runs from the previous block to this one only when both fall on the same day
    // and time moves forward. Otherwise it starts and ends at this block, at its own time.
    const bool step = previous_ && previous_->day == b.day && previous_->time < b.time;
    const std::int32_t t0 = step ? previous_->time : b.time;
    const SimBlock& start = step ? *previous_ : b;
    // An ambient place reads the ambient concentrations. A zone reads its node's row, and an
    // unknown zone or a missing node gives an empty span.
    auto concentrations = [&](const OccupantPlace& place) -> PlaceConcentrations {
      if (place.kind == OccupantPlace::Kind::Ambient) return {start.ambientC, b.ambientC};
      const std::size_t n = std::size_t(place.zone);
      const int i = n < zoneNode_.size() ? zoneNode_[n] : -1;
      auto of = [&](const SimBlock& s) -> std::span<const float> {
        if (i < 0 || std::size_t(i) >= s.conc.size()) return {};
        return s.conc[std::size_t(i)];
      };
      return {of(start), of(b)};
    };
    std::string record;
    simPutShort(record, b.day);
    simPutShort(record, b.dayType);
    simPutInt(record, b.time);
    std::string exposures, doses;
    for (std::size_t o = 0; o < occupants_; ++o) {
      // Occupants are numbered from 1. A missing occupant adds zero concentrations, zero dose and
      // zero time, and gets a default place.
      const Exposure* occupant = c_.project.exposures.at(int(o) + 1);
      const Breathed breathed = occupant ? breathedOver(c_.project, *occupant, b.dayType, t0,
                                                        b.time, species_, concentrations)
                                         : Breathed{std::vector<double>(species_, 0.0),
                                                    std::vector<double>(species_, 0.0), 0.0};
      const OccupantPlace place =
          occupant ? placeAt(c_.project, occupancyOf(c_.project, *occupant, b.dayType), b.time)
                   : OccupantPlace{};
      // The record holds day, day type and time, then one place code per occupant. The exposures
      // of all pairs follow, then all doses.
      simPutInt(record, place.code());
      inside_[o] += breathed.inside;
      for (std::size_t k = 0; k < species_; ++k) {
        const std::size_t at = o * species_ + k;
        const double C = breathed.concentration[k];
        integral_[at] += C * breathed.inside;
        dose_[at] += breathed.dose[k];
        largest_[at] = std::max(largest_[at], C);
        if (c_.plan.exposureBoxWhisker) values_[at].push_back(C);
        simPutFloat(exposures, float(C));
        // The dose written is the running total so far, not this block's share.
        simPutFloat(doses, float(dose_[at]));
      }
    }
    // This is updated even when no record is written, so that the next block still measures its
    // interval from here.
    previous_ = b;
    day_ = b.day;
    ++records_;
    // The totals and the daily values above build up whatever the plan says; only the per-block
    // record depends on the detailed option.
    if (!c_.plan.exposureDetailed) return true;
    return file_.write(record + exposures + doses);
  }

  void endDay() override {
    // A day with no records yet adds nothing. Otherwise it writes the day number and six floats
    // per occupant-species pair, then clears the values for the next day.
    if (!c_.plan.exposureBoxWhisker || records_ == 0) return;
    simPutInt(days_, day_);
    for (std::vector<double>& values : values_) {
      const BoxWhisker s = boxWhiskerOf(values);
      for (double v : {s.min, s.q1, s.median, s.q3, s.max, s.mean}) simPutFloat(days_, float(v));
      values.clear();
    }
  }

 private:
  // The header is five int32s. The detailed record count is the sum of each day's output times;
  // for example, two days of 24 give 48.
  bool head() override {
    std::int32_t times = 0;
    for (int k = 0; k < c_.layout.dayCount(); ++k) times += c_.layout.outputTimes(k);
    std::string out;
    simPutInt(out, std::int32_t(occupants_));
    simPutInt(out, std::int32_t(species_));
    simPutInt(out, kFormat);
    simPutInt(out, c_.plan.exposureDetailed ? times : 0);
    simPutInt(out, c_.plan.exposureBoxWhisker ? c_.layout.dayCount() : 0);
    return file_.write(out);
  }

  // The daily summaries come first. Then, per occupant, the time inside, followed for each species
  // by the mean concentration, the peak and the total dose.
  bool tail() override {
    std::string out = days_;
    for (std::size_t o = 0; o < occupants_; ++o) {
      simPutFloat(out, float(inside_[o]));
      for (std::size_t k = 0; k < species_; ++k) {
        const std::size_t at = o * species_ + k;
        // The mean is weighted by time inside; for example, an integral of 1200 over 600 s inside
        // gives 2. An occupant never inside gets 0 rather than a division by zero.
        simPutFloat(out, float(inside_[o] > 0 ? integral_[at] / inside_[o] : 0.0));
        simPutFloat(out, float(largest_[at]));
        simPutFloat(out, float(dose_[at]));
      }
    }
    return file_.write(out);
  }

  const RecorderContext& c_;
  std::size_t occupants_, species_;
  std::vector<int> zoneNode_;  // by zone number, the block's node index
  // This is empty until the first block, so the first block measures a zero-length interval at its
  // own time.
  std::optional<SimBlock> previous_;
  int day_ = 0;
  long records_ = 0;
  std::vector<double> inside_;                     // s, per occupant
  std::vector<double> integral_, dose_, largest_;  // per occupant and species
  std::vector<std::vector<double>> values_;        // the day's values, per occupant and species
  std::string days_;                               // the box-whisker records so far
};

}  // namespace

std::unique_ptr<ResultWriter> exposureWriter(ErrorReporter& reporter, DiskWriter& disk,
                                             std::filesystem::path target,
                                             const RecorderContext& context) {
  return std::make_unique<ExposureFile>(reporter, disk, std::move(target), context);
}

}  // namespace mz

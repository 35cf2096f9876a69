// The box-whisker data of the concentrations (.cbw) and the contaminant summary (.csm): for
// every zone, junction and ambient and every contaminant, the day's statistics and the run's.

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/BoxWhisker.h"
#include "engine/ResultWriters.h"
#include "foundation/Formats.h"
#include "model/Project.h"

namespace mz {

namespace {

// The places whose concentrations the files give: every node of the block, then ambient.
struct Places {
  // The ambient is always last, at index count() − 1, which at() relies on to tell it from the
  // nodes.
  std::vector<std::string> labels;  // "z3" zone 3, "j2" junction 2, "ambient"
  std::size_t species = 0;

  // One label per topology node, z or j by isZone followed by its zone number, then the ambient.
  explicit Places(const RecorderContext& c) : species(std::size_t(c.project.nctm())) {
    for (std::size_t i = 0; i < c.topology.nodes(); ++i)
      labels.push_back(std::string(c.topology.isZone[i] ? "z" : "j")
                           .append(std::to_string(c.topology.zoneNumbers[i])));
    labels.push_back("ambient");
  }
  std::size_t count() const { return labels.size(); }
  // The concentration of place p and species k in a block (0 where the block holds none).
  double at(const SimBlock& b, std::size_t p, std::size_t k) const {
    // The last place reads ambientC; a node past the block's conc rows, or a species past a row's
    // end, gives 0.
    const std::vector<float>* c = p + 1 == count()    ? &b.ambientC
                                  : p < b.conc.size() ? &b.conc[p]
                                                      : nullptr;
    return c && k < c->size() ? double((*c)[k]) : 0.0;
  }
};

// The header line numbering the contaminants from 1 with their species' names, e.g. "! species: 1
// A, 2 B"; a species that cannot be found leaves its name empty.
std::string speciesLine(const Project& project) {
  std::string text = "! species:";
  const char* separator = " ";
  for (std::size_t k = 0; k < project.contaminants.size(); ++k) {
    const Species* s = project.species.find(project.contaminants[k]);
    text += separator + std::to_string(k + 1) + " " + (s ? s->name : std::string());
    separator = ", ";
  }
  return text + "\n";
}

// Collects every block's values per place and species, and at each day's end writes one statistics
// line per pair, then empties the lists for the next day.
class ConcentrationBoxWhiskerFile final : public ResultWriter {
 public:
  ConcentrationBoxWhiskerFile(ErrorReporter& reporter, DiskWriter& disk,
                              std::filesystem::path target, const RecorderContext& c)
      : ResultWriter(reporter, disk, std::move(target)), c_(c), places_(c) {
    // A flat list indexed p * species + k, the same layout block() and endDay() use.
    values_.resize(places_.count() * places_.species);
  }

  bool block(const SimBlock& b) override {
    // The last block's day dates every line written by endDay.
    day_ = b.day;
    for (std::size_t p = 0; p < places_.count(); ++p)
      for (std::size_t k = 0; k < places_.species; ++k)
        values_[p * places_.species + k].push_back(places_.at(b, p, k));
    return true;
  }

  void endDay() override {
    // Nothing is written when there are no species, or when no block came since the last day's
    // end; all lists fill together, so the first one tells.
    if (values_.empty() || values_.front().empty()) return;
    std::string text;
    for (std::size_t p = 0; p < places_.count(); ++p)
      for (std::size_t k = 0; k < places_.species; ++k) {
        // boxWhiskerOf sorts the list in place, which is harmless because it is cleared right
        // after.
        const BoxWhisker s = boxWhiskerOf(values_[p * places_.species + k]);
        text += formatMonthDay(day_) + " " + places_.labels[p] + " " + std::to_string(k + 1);
        // Six numbers per line, in the order the header names them.
        for (double v : {s.min, s.q1, s.median, s.q3, s.max, s.mean})
          text.append(" ").append(numberText(v));
        text += "\n";
        values_[p * places_.species + k].clear();
      }
    // A failed write is reported by the file and fails its completion.
    file_.write(text);
  }

 private:
  bool head() override {
    return file_.write("! MulzonW box-whisker data of the concentrations of " + c_.projectName +
                       ", kg/kg\n" + speciesLine(c_.project) +
                       "! date place species min q1 median q3 max mean (place: z zone, j "
                       "junction, with its number; ambient)\n");
  }
  bool tail() override { return true; }

  const RecorderContext& c_;
  Places places_;
  int day_ = 0;
  std::vector<std::vector<double>> values_;  // per place and species, the day's values
};

// Keeps a running sum, the extremes and the last value per place and species over every block, and
// writes the whole file in tail() once the count and the time range are known.
class ContaminantSummaryFile final : public ResultWriter {
 public:
  ContaminantSummaryFile(ErrorReporter& reporter, DiskWriter& disk, std::filesystem::path target,
                         const RecorderContext& c)
      : ResultWriter(reporter, disk, std::move(target)), c_(c), places_(c) {
    stats_.resize(places_.count() * places_.species);
  }

  bool block(const SimBlock& b) override {
    // first_ is set by the first block only, while last_ is overwritten on every block and so ends
    // as the final moment.
    if (count_ == 0) first_ = momentText(b);
    last_ = momentText(b);
    ++count_;
    for (std::size_t p = 0; p < places_.count(); ++p)
      for (std::size_t k = 0; k < places_.species; ++k) {
        const double v = places_.at(b, p, k);
        Stat& s = stats_[p * places_.species + k];
        s.sum += v;
        // min starts at infinity and max at minus infinity, so the first value sets both.
        s.min = std::min(s.min, v);
        // A strict > keeps the earliest moment when a maximum repeats.
        if (v > s.max) {
          s.max = v;
          s.atMax = last_;
        }
        s.final = v;
      }
    return true;
  }

 private:
  struct Stat {
    double sum = 0, min = std::numeric_limits<double>::infinity(),
           max = -std::numeric_limits<double>::infinity(), final = 0;
    std::string atMax;
  };

  // Nothing is written before the blocks; tail() writes everything.
  bool head() override { return true; }
  bool tail() override {
    std::string text = "! MulzonW contaminant summary of " + c_.projectName + ", kg/kg, over " +
                       std::to_string(count_) + " output times from " + first_ + " to " + last_ +
                       "\n" + speciesLine(c_.project) +
                       "! place species mean min max date-of-max time-of-max final (place: z "
                       "zone, j junction, with its number; ambient)\n";
    // With no blocks the file holds only its header, which says 0 output times, and the division
    // by count_ is never reached.
    if (count_ > 0)
      for (std::size_t p = 0; p < places_.count(); ++p)
        for (std::size_t k = 0; k < places_.species; ++k) {
          const Stat& s = stats_[p * places_.species + k];
          // The mean is the sum over the blocks counted: values 0.2, 0.4 and 0.6 give 0.4.
          text += places_.labels[p] + " " + std::to_string(k + 1) + " " +
                  numberText(s.sum / double(count_)) + " " + numberText(s.min) + " " +
                  numberText(s.max) + " " + s.atMax + " " + numberText(s.final) + "\n";
        }
    return file_.write(text);
  }

  const RecorderContext& c_;
  Places places_;
  std::vector<Stat> stats_;
  long count_ = 0;
  std::string first_, last_;
};

}  // namespace

// The writer keeps `context` by reference, so the context must outlive it.
std::unique_ptr<ResultWriter> concentrationBoxWhiskerWriter(ErrorReporter& reporter,
                                                            DiskWriter& disk,
                                                            std::filesystem::path target,
                                                            const RecorderContext& context) {
  return std::make_unique<ConcentrationBoxWhiskerFile>(reporter, disk, std::move(target), context);
}

// As above, the summary writer holds `context` by reference for its whole life.
std::unique_ptr<ResultWriter> contaminantSummaryWriter(ErrorReporter& reporter, DiskWriter& disk,
                                                       std::filesystem::path target,
                                                       const RecorderContext& context) {
  return std::make_unique<ContaminantSummaryFile>(reporter, disk, std::move(target), context);
}

}  // namespace mz

// The building air change rate (.ach) and the ages of air (.age): a line per output time when
// the detailed results are asked for, and the box-whisker data of each day after them.

#include <vector>

#include "engine/BoxWhisker.h"
#include "engine/ResultWriters.h"
#include "foundation/Formats.h"
#include "model/Project.h"

namespace mz {

// The block's day and time, joined by a space; each detailed line of both files starts with it.
std::string momentText(const SimBlock& b) {
  return formatMonthDay(b.day) + " " + formatTime(b.time);
}

// Six significant digits, so 1234567 prints as 1.23457e+06.
std::string numberText(double v) {
  return cformat("%.6g", v);
}

namespace {

std::string boxWhiskerText(const BoxWhisker& s) {
  std::string line;
  // The six statistics in the order min, q1, median, q3, max, mean, each one after a space.
  for (double v : {s.min, s.q1, s.median, s.q3, s.max, s.mean}) line.append(" ").append(numberText(v));
  return line;
}

// block works out each output time's rate and may write a detailed line. endDay turns the day's
// collected rates into one box-whisker line, which is held in days_ until tail writes all of them
// after the detailed lines.
class AirChangeFile final : public ResultWriter {
 public:
  AirChangeFile(ErrorReporter& reporter, DiskWriter& disk, std::filesystem::path target,
                const RecorderContext& c)
      : ResultWriter(reporter, disk, std::move(target)), c_(c) {}

  bool block(const SimBlock& b) override {
    // With the standard-density plan, the context's density is used; otherwise 0 makes
    // outsideAirInflow take each source's own density.
    const double density = c_.plan.standardDensity ? c_.standardDensity : 0.0;
    const double inflow = outsideAirInflow(c_.topology, b, density);
    const double V = buildingVolume(c_.topology);
    // The same rate airChangeRate gives, worked out here because the inflow is also written on the
    // line.
    const double ach = V > 0.0 ? inflow * 3600.0 / V : 0.0;
    day_ = b.day;
    if (c_.plan.achBoxWhisker) values_.push_back(ach);
    // The box-whisker value is stored before this return, so it is collected even when detailed
    // lines are off.
    if (!c_.plan.achDetailed) return true;
    return file_.write(momentText(b) + " " + numberText(ach) + " " + numberText(inflow) + "\n");
  }

  void endDay() override {
    // Writes nothing for a day with no collected rates, or when box-whisker output is off.
    if (!c_.plan.achBoxWhisker || values_.empty()) return;
    days_ += formatMonthDay(day_) + boxWhiskerText(boxWhiskerOf(values_)) + "\n";
    values_.clear();
  }

 private:
  bool head() override {
    std::string text = "! MulzonW building air change rate of " + c_.projectName + "\n";
    text += "! building volume " + numberText(buildingVolume(c_.topology)) + " m3; outside air ";
    text += c_.plan.standardDensity
                ? "at the standard density " + numberText(c_.standardDensity) + " kg/m3\n"
                : "at the density of the air it comes from\n";
    if (c_.plan.achDetailed) text += "detailed\n! date time ach[1/h] inflow[m3/s]\n";
    return file_.write(text);
  }
  bool tail() override {
    if (!c_.plan.achBoxWhisker) return true;
    return file_.write("box-whisker\n! date min q1 median q3 max mean [1/h]\n" + days_);
  }

  const RecorderContext& c_;
  int day_ = 0;
  std::vector<double> values_;
  std::string days_;
};

class AgeFile final : public ResultWriter {
 public:
  AgeFile(ErrorReporter& reporter, DiskWriter& disk, std::filesystem::path target,
          const RecorderContext& c)
      : ResultWriter(reporter, disk, std::move(target)), c_(c) {
    // Keeps only zone nodes; junctions get ages from the solver, but they are never written.
    for (std::size_t i = 0; i < c.topology.nodes(); ++i)
      if (c.topology.isZone[i]) zones_.push_back(i);
    values_.resize(zones_.size());
  }

  bool block(const SimBlock& b) override {
    // One solver lives for the whole file, so the pattern analysis is reused while the flow
    // pattern holds.
    const std::vector<double> ages = solver_.solve(c_.topology, b);
    day_ = b.day;
    std::string line = momentText(b);
    for (std::size_t z = 0; z < zones_.size(); ++z) {
      // Seconds become hours. An infinite age stays infinite and prints as inf.
      const double hours = ages[zones_[z]] / 3600.0;
      if (c_.plan.ageBoxWhisker) values_[z].push_back(hours);
      line.append(" ").append(numberText(hours));
    }
    // With detailed output off it returns true without writing anything.
    return !c_.plan.ageDetailed || file_.write(line + "\n");
  }

  void endDay() override {
    // Returns when no zones exist or no block has come since the last day. All zone lists fill
    // together, so the first one stands for all.
    if (!c_.plan.ageBoxWhisker || values_.empty() || values_.front().empty()) return;
    for (std::size_t z = 0; z < zones_.size(); ++z) {
      days_ += formatMonthDay(day_) + " " + std::to_string(c_.topology.zoneNumbers[zones_[z]]) +
               boxWhiskerText(boxWhiskerOf(values_[z])) + "\n";
      values_[z].clear();
    }
  }

 private:
  bool head() override {
    std::string text = "! MulzonW ages of air of " + c_.projectName +
                       ", hours; inf: no outdoor air reaches the zone, or its air never leaves\n";
    text += "! zones:";
    const char* separator = " ";
    for (std::size_t i : zones_) {
      // A zone number with no zone in the project is written with an empty name.
      const Zone* zone = c_.project.zones.at(c_.topology.zoneNumbers[i]);
      text += separator + std::to_string(c_.topology.zoneNumbers[i]) + " " +
              (zone ? zone->name : std::string());
      separator = ", ";
    }
    text += "\n";
    if (c_.plan.ageDetailed) text += "detailed\n! date time, then the age of each zone above\n";
    return file_.write(text);
  }
  bool tail() override {
    if (!c_.plan.ageBoxWhisker) return true;
    return file_.write("box-whisker\n! date zone min q1 median q3 max mean [h]\n" + days_);
  }

  const RecorderContext& c_;
  AgeOfAirSolver solver_;
  std::vector<std::size_t> zones_;  // node indices of the zones
  int day_ = 0;
  std::vector<std::vector<double>> values_;
  std::string days_;
};

}  // namespace

std::unique_ptr<ResultWriter> airChangeWriter(ErrorReporter& reporter, DiskWriter& disk,
                                              std::filesystem::path target,
                                              const RecorderContext& context) {
  return std::make_unique<AirChangeFile>(reporter, disk, std::move(target), context);
}

std::unique_ptr<ResultWriter> agesWriter(ErrorReporter& reporter, DiskWriter& disk,
                                         std::filesystem::path target,
                                         const RecorderContext& context) {
  return std::make_unique<AgeFile>(reporter, disk, std::move(target), context);
}

}  // namespace mz

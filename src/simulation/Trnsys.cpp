/*
 * Builds the TRNSYS ".air" text for the project and writes it to disk. AirWriter numbers the wind
 * profiles and exported elements when it is constructed. text() then runs writePath over every
 * path, collecting the path lines, the numbered adjustable inputs and a matrix of which
 * zone-to-zone flows exist. Only then are the counts needed by the header known, so the sections
 * are joined afterwards in file order. writeTrnsysFile runs trnsysReady first, then replaces the
 * target with the finished text and reports progress on the status line.
 */
#include "simulation/Trnsys.h"

#include <cstdint>
#include <unordered_map>
#include <variant>
#include <vector>

#include "foundation/AtomicFile.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"

namespace mz {

namespace {

constexpr std::int16_t kQcnType = 5;  // "plr_qcn"
constexpr std::int16_t kFcnType = 6;  // "plr_fcn"
constexpr std::int16_t kLastPowerLawType = 11;

// Types 0 through kLastPowerLawType and the two-opening type get an element number and a line
// under "flow elements". Constant mass flow fans are not exported; each is written as a
// forced-flow path line with element 0.
bool exported(std::int16_t type) {
  return (type >= 0 && type <= kLastPowerLawType) || type == kTwoOpeningType;
}

// The powerlaw coefficients every exported model keeps first in its data.
struct PowerLaw {
  double laminar = 0.0, C = 0.0, n = 0.0;
};
// The requires-expression is checked at compile time for each variant alternative. Only an
// alternative with all three members fills the result; any other alternative leaves laminar, C and
// n at zero.
PowerLaw powerLawOf(const AirflowElement& element) {
  PowerLaw law;
  std::visit(
      [&law](const auto& data) {
        if constexpr (requires {
                        data.laminar;
                        data.C;
                        data.n;
                      })
          law = {data.laminar, data.C, data.n};
      },
      element.typeData);
  return law;
}

// Which flows a path makes available to the coupled program.
enum class FlowSides { None, Forward, Both };

// One writer serves one call of text(), as trnsysText uses it. A second call would append every
// path line and input again.
class AirWriter {
 public:
  AirWriter(ErrorReporter& reporter, const Project& project)
      : reporter_(reporter), project_(project), nz_(project.zones.count()), d_(nz_ + 1) {
    int n = 0;
    // Profiles are numbered from 1 in the same order profiles() writes them, so a path line can
    // name its profile by that number.
    for (const WindProfile& p : project.windProfiles.all()) profileNumbers_[p.id] = ++n;
    n = 0;
    // Numbers run consecutively over exported elements only. If the second element is a fan, the
    // third element gets number 2.
    for (const AirflowElement& e : project.airflowElements.all())
      if (exported(e.type)) elementNumbers_[e.id] = ++n;
    elementCount_ = n;
    available_.assign(static_cast<std::size_t>((d_ + 1) * (d_ + 1)), false);
  }

  std::string text(const std::filesystem::path& target);

 private:
  // A zone number below 0, for ambient or an unknown zone, becomes the ambient index d_.
  int side(Ref<Zone> zone) const {
    const std::int32_t n = project_.zoneNumber(zone);
    return n < 0 ? d_ : n;
  }
  // A missing level counts as height 0, so the result is then just relHt.
  double elevation(Ref<Level> level, float relHt) const {
    const Level* l = project_.levels.find(level);
    return (l ? double(l->refHt) : 0.0) + double(relHt);
  }
  std::string zoneLabel(int number) const;
  // Index 0 and flows from a zone to itself are never recorded.
  void makeAvailable(int to, int from) {
    if (to < 1 || from < 1 || to == from) return;
    available_[static_cast<std::size_t>(to * (d_ + 1) + from)] = true;
  }
  bool available(int i, int j) const {
    return available_[static_cast<std::size_t>(i * (d_ + 1) + j)];
  }
  void writePath(const AirflowPath& path);
  void powerLawLine(const AirflowPath& path, int from, int to, double z, int form, int element,
                    int input);
  std::string profiles() const;
  std::string zones() const;

  ErrorReporter& reporter_;
  const Project& project_;
  const int nz_;
  const int d_;
  std::unordered_map<RecordId, int> profileNumbers_;
  std::unordered_map<RecordId, int> elementNumbers_;
  int elementCount_ = 0;
  std::vector<bool> available_;  // (i, j): the flow from j into i
  std::string pathLines_;
  int lineCount_ = 0;
  std::string inputLines_;
  int lastInput_ = 0;
};

// Returns "name/level" for a zone and "Ambient" for d_. An absent zone gives "?" and an absent
// level leaves the text after the slash empty.
std::string AirWriter::zoneLabel(int number) const {
  if (number == d_) return "Ambient";
  const Zone* zone = project_.zones.at(number);
  if (!zone) return "?";
  const Level* level = project_.levels.find(zone->level);
  std::string label = zone->name;
  label.append("/").append(level ? level->name : std::string());
  return label;
}

void AirWriter::powerLawLine(const AirflowPath& path, int from, int to, double z, int form,
                             int element, int input) {
  const auto profile = profileNumbers_.find(path.windProfile.id);
  // The wind profile number is 0 when the path has no profile or its profile received no number.
  const int wind = path.windProfile && profile != profileNumbers_.end() ? profile->second : 0;
  pathLines_ +=
      cformat("%d %d %d %.3f %d %d %g %d %d %g %g 1.0\n", ++lineCount_, from, to, z, form, element,
              double(path.mult), input, wind, double(path.wPmod), double(path.wazm));
}

void AirWriter::writePath(const AirflowPath& path) {
  const int from = side(path.from);
  const int to = side(path.to);
  // Input numbers continue after the required inputs, because text() sets lastInput_ to nz_ + 4
  // first. With 3 zones, the first path input is 8.
  auto newInput = [&](std::string_view what, std::string_view after) {
    ++lastInput_;
    inputLines_ += cformat("%10d     ", lastInput_);
    inputLines_.append(what).append(" from zone ").append(zoneLabel(from));
    inputLines_.append(" to zone ").append(zoneLabel(to)).append(after).append("\n");
    return lastInput_;
  };
  // A supply or return point always gets an input and writes its Fahs as a forced flow. Only the
  // to-from direction is made available.
  if (path.flags & PathFlag::AhsPoint) {
    const int input = newInput("System flow", {});
    pathLines_ += cformat("%d %d %d 0.0 0 0 1 %d 0 0.0 0.0 %g\n", ++lineCount_, from, to, input,
                          double(path.Fahs));
    makeAvailable(to, from);
    return;
  }
  // The system's own paths belong to its supply and return points' flows.
  if (path.flags & PathFlag::AhsAny) return;
  const AirflowElement* element = project_.airflowElements.find(path.element);
  // A super element's flow is its implicit paths', which follow it.
  if (element && element->type == kSuperAirflowType && !path.implicitPaths.empty()) return;
  // A path whose element is missing or cannot be exported is reported by its number and writes
  // nothing. Line numbering simply continues with the next written path.
  if (!element || (!exported(element->type) && element->type != kFanCmfType)) {
    reporter_.report(Severity::Error, {trnsysmsg::kInvalidElement, formatInt(path.number)});
    return;
  }
  if (element->type == kFanCmfType) {
    // Input 0 means the flow has no schedule and so needs no input.
    const int input = path.schedule ? newInput("Forced flow", {}) : 0;
    const auto* data = std::get_if<ConstantFlowData>(&element->typeData);
    // The fan's design flow, as a supply point gives its own.
    const double flow = data ? double(data->flow) * double(path.mult) : 0.0;
    pathLines_ +=
        cformat("%d %d %d 0.0 0 0 1.0 %d 0 0.0 0.0 %g\n", ++lineCount_, from, to, input, flow);
    makeAvailable(to, from);
    return;
  }
  const int input = path.schedule ? newInput("Adjustable opening",
                                             cformat(" (path %d)", static_cast<int>(path.number)))
                                  : 0;
  // Every element that reaches this line is exported, so the constructor gave it a number and at()
  // finds it.
  const int number = elementNumbers_.at(element->id);
  const double z = elevation(path.level, path.relHt);
  // A two-opening door becomes two form-1 lines, half its dh above and below the path's height.
  // With dh 2.0 at z 1.0, the lines sit at 2.0 and 0.0. Both lines count toward lineCount_ and
  // share one input.
  if (element->type == kTwoOpeningType) {
    const auto* data = std::get_if<TwoOpeningData>(&element->typeData);
    const double half = data ? double(data->dh) / 2.0 : 0.0;
    powerLawLine(path, from, to, z + half, 1, number, input);
    powerLawLine(path, from, to, z - half, 1, number, input);
  } else {
    const int form = element->type == kQcnType ? 2 : element->type == kFcnType ? 3 : 1;
    powerLawLine(path, from, to, z, form, number, input);
  }
  // Powerlaw flow can go either way, so both directions become available outputs.
  makeAvailable(to, from);
  makeAvailable(from, to);
}

std::string AirWriter::profiles() const {
  std::string out = "-999 wind pressure profiles:\n";
  int number = 0;
  for (const WindProfile& p : project_.windProfiles.all()) {
    const auto azimuths = p.pointAzimuths();
    const auto coefficients = p.pointCoefficients();
    const std::size_t points = azimuths.size();
    // A fit that is not there (never made) is written as the points themselves.
    WindFit type = p.type;
    // A spline needs 5 × (points − 1) + 2 fit values; four points need 17. A trigonometric fit
    // needs 4 values. When either is short, the profile is written as linear.
    if (type == WindFit::CubicSpline && (points < 2 || p.fit.size() < 5 * (points - 1) + 2))
      type = WindFit::Linear;
    if (type == WindFit::Trigonometric && p.fit.size() < 4) type = WindFit::Linear;
    const int lines = type == WindFit::Trigonometric ? 1 : static_cast<int>(points);
    out += cformat("%d %d %d\n", ++number, static_cast<int>(type), lines);
    if (type == WindFit::Trigonometric) {
      out += cformat(" %g %g %g %g 0\n", p.fit[0], p.fit[1], p.fit[2], p.fit[3]);
      continue;
    }
    for (std::size_t i = 0; i < points; ++i) {
      // Each spline point except the last takes fit values 5i+2 to 5i+4. The last point is written
      // with zeros, like a linear point.
      if (type == WindFit::CubicSpline && i + 1 < points) {
        const double* r = &p.fit[5 * i];
        out += cformat(" %g %g %g %g %g\n", double(azimuths[i]), double(coefficients[i]), r[2],
                       r[3], r[4]);
      } else {
        out += cformat(" %g %g 0 0 0\n", double(azimuths[i]), double(coefficients[i]));
      }
    }
  }
  return out;
}

std::string AirWriter::zones() const {
  std::string out = "-999 zones:\n";
  for (int n = 1; n <= nz_; ++n) {
    const Zone* zone = project_.zones.at(n);
    if (!zone) continue;
    // A zone is written with constant pressure (1) unless it has VariablePressure. Absent zone
    // numbers are skipped, and ambient follows as zone d_ at temperature Ta.
    const int constant = (zone->flags & ZoneFlag::VariablePressure) ? 0 : 1;
    out += cformat("%d %d %g %g %g %.3f \n", n, constant, double(zone->T0), double(zone->P0),
                   double(zone->Vol), elevation(zone->level, zone->relHt));
  }
  out += cformat("%d 1 %g 0 0 0\n", d_, double(project_.settings.runControl.steady.Ta));
  return out;
}

std::string AirWriter::text(const std::filesystem::path& target) {
  // The inputs the coupled program always supplies come first; the paths' follow.
  lastInput_ = nz_ + 4;
  // The paths must run before the header is written, because the header's path-line count is only
  // known once lineCount_ has been set here.
  for (int n = 1; n <= project_.paths.count(); ++n)
    if (const AirflowPath* path = project_.paths.at(n)) writePath(*path);

  const RunControl& rc = project_.settings.runControl;
  std::string out = cformat("%d\n", rc.list);
  // The four counts are: profiles, exported elements, zones plus ambient, and written path lines.
  out += cformat("%d %d %d %d\n", static_cast<int>(project_.windProfiles.size()), elementCount_, d_,
                 lineCount_);
  out += cformat("%d %g %g %g %d\n", rc.afmaxi, double(rc.afrelax), double(rc.afrcnvg),
                 double(rc.afacnvg), rc.Tadj);
  out += cformat("%g %g %g\n", double(rc.steady.Pb), double(rc.steady.Ws), double(rc.steady.Wd));
  out += profiles();
  out += "-999 flow elements:\n";
  for (const AirflowElement& e : project_.airflowElements.all()) {
    const auto number = elementNumbers_.find(e.id);
    if (number == elementNumbers_.end()) continue;
    const PowerLaw law = powerLawOf(e);
    out += cformat("%d %g %g %g\n", number->second, law.laminar, law.C, law.n);
  }
  out += zones();
  out += "-999 paths:\n";
  out += pathLines_;

  std::string outputs;
  std::string outputText;
  int count = 0;
  // Row i is the receiving side and column j the sending side, so each output reads "from j to i".
  // Ambient (d_) is included in both.
  for (int i = 1; i <= d_; ++i)
    for (int j = 1; j <= d_; ++j) {
      if (!available(i, j)) continue;
      outputs += cformat("%d %d %d\n", ++count, i, j);
      outputText += cformat("%10d     Flow from zone ", count);
      outputText.append(zoneLabel(j)).append(" to zone ").append(zoneLabel(i)).append("\n");
    }
  out += "-999 inputs & outputs:\n";
  // lastInput_ counts the required inputs as well as the path inputs.
  out += cformat("%d %d\n", lastInput_, count);
  out += outputs;
  out += "-999 end-of-data\n\n";

  out += "       ********** REQUIRED INPUTS **********\n\n";
  // Numbers 1..nz_ are the zone temperatures and nz_ + 1 to nz_ + 4 the weather, matching the
  // start value of lastInput_.
  for (int n = 1; n <= nz_; ++n) {
    out += cformat("%10d     Temperature of zone ", n);
    out.append(zoneLabel(n)).append("\n");
  }
  out += cformat("%10d     Ambient Temperature\n", nz_ + 1);
  out += cformat("%10d     Barometric Pressure\n", nz_ + 2);
  out += cformat("%10d     Wind Speed\n", nz_ + 3);
  out += cformat("%10d     Wind Direction\n", nz_ + 4);
  out += inputLines_;
  out += "\n       ********** AVAILABLE OUTPUTS **********\n\n";
  out += outputText;
  out += "\nend of: ";
  out.append(target.string()).append("\n");
  return out;
}

}  // namespace

std::filesystem::path trnsysFilePath(const Project& project) {
  std::string file = project.settings.name;
  file.append(".air");
  return std::filesystem::path(project.settings.path) / file;
}

bool trnsysReady(ErrorReporter& reporter, const Project& project) {
  const std::string& name = project.settings.name;
  // A name beginning with a blank stands for an untitled project.
  if (name.empty() || name.front() == ' ') {
    reporter.report(Severity::Error, {trnsysmsg::kNoProjectName});
    return false;
  }
  const Level* level = project.levels.find(project.currentLevel);
  if (!level || level->name.empty()) {
    reporter.report(Severity::Error, {trnsysmsg::kNoLevelName});
    return false;
  }
  return true;
}

std::string trnsysText(ErrorReporter& reporter, const Project& project,
                       const std::filesystem::path& target) {
  return AirWriter(reporter, project).text(target);
}

bool writeTrnsysFile(ErrorReporter& reporter, const Project& project,
                     const std::filesystem::path& target, DiskWriter& disk) {
  // Paths reported as invalid do not stop the write; the file is written without them.
  if (!trnsysReady(reporter, project)) return false;
  UiPort& ui = reporter.ui();
  std::string shown = project.settings.name;
  shown.append(".AIR file");
  std::string creating = "Creating ";
  creating.append(shown);
  ui.setStatusText(creating);
  const std::string text = trnsysText(reporter, project, target);
  // On failure the status line is cleared. On success it changes from "Creating NAME.AIR file" to
  // "NAME.AIR file created".
  if (!replaceFile(reporter, Severity::Error, disk, target, text)) {
    ui.setStatusText({});
    return false;
  }
  shown.append(" created");
  ui.setStatusText(shown);
  return true;
}

}  // namespace mz

// The building check's step for one-dimensional zones, which the short time step method solves
// cell by cell along each zone's axis: every axis must be long enough to hold cells, and every
// item inside such a zone must lie on its axis, or the engine could not place it in a cell.

#include <cmath>
#include <optional>
#include <string>

#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "sketchpad/CheckSteps.h"
#include "sketchpad/SketchLayers.h"

namespace mz {

namespace {

// Axes shorter than this fail the check.
constexpr double kShortestAxis = 0.01;    // m
// Axes shorter than this only draw a notice.
constexpr double kShortAxis = 1.0;        // m
// Cell lengths below this only draw a notice.
constexpr double kShortestCell = 0.01;    // m
constexpr double kAxisTolerance = 0.005;  // m beyond each end
// The sensor's "1D Cell" location, rather than the zone's average.
constexpr std::uint16_t kSensorOneDCell = 0x04;

constexpr std::string_view kOffAxis = "location not within extent of 1D zone axis.";

struct Point {
  double x = 0.0, y = 0.0, z = 0.0;
};

// A zone's axis in absolute heights, so that items on other levels (a floor path) compare too.
struct Axis {
  Ref<Zone> zone;
  int number = 0;
  Point a, b;
  double length = 0.0;

  // t is p's projection onto the axis, measured from a. Distance off the axis is ignored; only the
  // position along it counts. For example, with a=(0,0,0), b=(2,0,0) and length 2, p=(2.004,3,0)
  // gives t=2.004. That is within 2+0.005, so it holds.
  bool holds(const Point& p) const {
    const double t =
        ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y) + (p.z - a.z) * (b.z - a.z)) /
        length;
    return t >= -kAxisTolerance && t <= length + kAxisTolerance;
  }
};

// Gathers the 1D zones' axes first, then tests each kind of item against them. The first item that
// fails ends the run with a message.
class OneDCheck {
 public:
  explicit OneDCheck(CheckContext& context)
      : project_(context.project), reporter_(context.pad.reporter()) {}

  // The && chain stops at the first failing check, so later kinds of item are not examined.
  CheckResult run() {
    if (!checkAxes()) return CheckResult::Failed;
    if (axes_.empty()) return CheckResult::Passed;
    return checkSources() && checkJunctions() && checkSensors() && checkPaths() && checkOccupancy()
               ? CheckResult::Passed
               : CheckResult::Failed;
  }

 private:
  // A level that cannot be found counts as height 0.
  double elevation(Ref<Level> ref) const {
    const Level* level = project_.levels.find(ref);
    return level ? double(level->refHt) : 0.0;
  }
  // A linear search that returns null for any zone that is not one-dimensional. Each check uses
  // that null to skip the item.
  const Axis* axisOf(Ref<Zone> zone) const {
    for (const Axis& axis : axes_)
      if (axis.zone == zone) return &axis;
    return nullptr;
  }
  // Only a message; the check goes on.
  void notice(const std::string& text) { reporter_.showMessage(1, {text}); }
  // A failing item: its notice ends the check.
  bool refuse(const std::string& text) {
    notice(text);
    return false;
  }
  // The message reads kind, number, then text, for example "Junction 4 location not within extent
  // of 1D zone axis."
  bool onAxis(const Axis& axis, const Point& p, std::string_view kind, int number,
              std::string_view text) {
    if (axis.holds(p)) return true;
    std::string message(kind);
    message.append(" ").append(std::to_string(number)).append(" ").append(text);
    return refuse(message);
  }

  bool checkAxes();
  bool checkSources();
  bool checkJunctions();
  bool checkSensors();
  bool checkPaths();
  bool checkOccupancy();

  const Project& project_;
  ErrorReporter& reporter_;
  std::vector<Axis> axes_;
};

// An axis too short to hold cells, or a negative axial diffusion coefficient, fails at once. A
// short axis or a short cell only draws a notice. For example, an axis from (0,0,0) to (0.3,0.4,0)
// is 0.5 m long: a notice, not a failure.
bool OneDCheck::checkAxes() {
  for (int n = 1; n <= project_.zones.count(); ++n) {
    const Zone* zone = project_.zones.at(n);
    if (!zone || !zone->isOneDimensional()) continue;
    const ZoneAxis& o = zone->oneD;
    const double h = elevation(zone->level);
    // Both end heights are offset by the zone's level height; length is filled in next.
    Axis axis{project_.zones.ref(n), n, {o.x1, o.y1, h + o.h1}, {o.x2, o.y2, h + o.h2}};
    axis.length = std::hypot(axis.b.x - axis.a.x, axis.b.y - axis.a.y, axis.b.z - axis.a.z);
    const std::string head = cformat("Zone %d 1D axis length (%g m) ", n, axis.length);
    if (axis.length < kShortestAxis)
      return refuse(std::string(head).append("must be greater than 0.01 m."));
    if (axis.length < kShortAxis) notice(std::string(head).append("is less than 1.0 m."));
    if (o.cellSize < kShortestCell)
      notice(cformat("Zone %d 1D cell length (%g m) is less than 0.01 m.", n, double(o.cellSize)));
    if (o.dispersion < 0.0f)
      return refuse(cformat("Zone %d axial diffusion coef. must be greater than 0.0.", n));
    axes_.push_back(axis);
  }
  return true;
}

// A source's heights are offset by its zone's level, since the source has no level of its own.
bool OneDCheck::checkSources() {
  for (int n = 1; n <= project_.sourceSinks.count(); ++n) {
    const SourceSink* s = project_.sourceSinks.at(n);
    const Axis* axis = s ? axisOf(s->zone) : nullptr;
    if (!axis) continue;
    const Zone& zone = *project_.zones.find(s->zone);
    const double h = elevation(zone.level);
    const Point low{s->Xmin, s->Ymin, h + s->Hmin}, high{s->Xmax, s->Ymax, h + s->Hmax};
    // A source whose min and max points coincide is tested once, as a point. Otherwise both
    // corners must lie on the axis.
    const bool extent = s->Xmin != s->Xmax || s->Ymin != s->Ymax || s->Hmin != s->Hmax;
    if (!extent) {
      if (!onAxis(*axis, low, "Source", n, kOffAxis)) return false;
      continue;
    }
    if (!onAxis(*axis, low, "Source", n, "Min point not located within extent of 1D zone axis.") ||
        !onAxis(*axis, high, "Source", n, "Max point not located within extent of 1D zone axis."))
      return false;
  }
  return true;
}

bool OneDCheck::checkJunctions() {
  for (int n = 1; n <= project_.junctions.count(); ++n) {
    const Junction* j = project_.junctions.at(n);
    const Axis* axis = j ? axisOf(j->zone) : nullptr;
    if (!axis) continue;
    // A junction or terminal is placed by its own level plus relHt.
    const Point at{j->X, j->Y, elevation(j->level) + j->relHt};
    // Any kind other than Junction is named Terminal.
    const char* kind = j->t == JunctionKind::Junction ? "Junction" : "Terminal";
    if (!onAxis(*axis, at, kind, n, kOffAxis)) return false;
  }
  return true;
}

bool OneDCheck::checkSensors() {
  for (int n = 1; n <= project_.controls.count(); ++n) {
    const ControlNode* node = project_.controls.at(n);
    // Only nodes flagged for the 1D-cell location are checked. Of those, only sensors that sense a
    // zone are checked.
    if (!node || !(node->flags & kSensorOneDCell)) continue;
    const auto* sensor = std::get_if<SensorData>(&node->data);
    if (!sensor || sensor->source != SensorSource::Zone) continue;
    const Ref<Zone> zone{sensor->item};
    const Axis* axis = axisOf(zone);
    if (!axis) continue;
    // The sensor's height is offset by the sensed zone's level.
    const double h = elevation(project_.zones.find(zone)->level);
    if (!onAxis(*axis, {sensor->X, sensor->Y, h + sensor->relHt}, "Sensor", n, kOffAxis))
      return false;
  }
  return true;
}

bool OneDCheck::checkPaths() {
  for (int n = 1; n <= project_.paths.count(); ++n) {
    const AirflowPath* p = project_.paths.at(n);
    if (!p) continue;
    // The to zone's axis is preferred. When both ends are 1D zones, only the to zone's axis is
    // tested.
    const Axis* axis = axisOf(p->to);
    if (!axis) axis = axisOf(p->from);
    if (!axis) continue;
    // A supply point feeds the zone it is drawn in; a return point draws from it.
    const char* kind = !(p->flags & PathFlag::AhsPoint) ? "Path"
                       : axis == axisOf(p->to)          ? "Supply"
                                                        : "Return";
    // A path is placed by its own level plus relHt.
    if (!onAxis(*axis, {p->X, p->Y, elevation(p->level) + p->relHt}, kind, n, kOffAxis))
      return false;
  }
  return true;
}

bool OneDCheck::checkOccupancy() {
  for (const OccupancySchedule& schedule : project_.occupancySchedules.all()) {
    for (const OccupancyPoint& point : schedule.points) {
      const Axis* axis = axisOf(point.zone);
      if (!axis) continue;
      const Zone& zone = *project_.zones.find(point.zone);
      const Level* level = project_.levels.find(zone.level);
      // holds is called directly because this message names the schedule, time, level and zone
      // rather than a number.
      if (axis->holds({point.X, point.Y, elevation(zone.level) + point.relHt})) continue;
      std::string text = "Occupancy Schedule: ";
      text.append(schedule.name).append(" at time ").append(formatTime(point.time));
      // If the zone's level cannot be found, the level name is left blank.
      text.append(" Level: ").append(level ? level->name : std::string());
      text.append(" Zone: ").append(zone.name);
      text.append("\n Location not within extent of 1D zone axis.");
      return refuse(text);
    }
  }
  return true;
}

}  // namespace

CheckResult checkOneDimensionalZones(CheckContext& context) {
  // A fresh check per call, so the axis list always starts empty.
  return OneDCheck(context).run();
}

}  // namespace mz

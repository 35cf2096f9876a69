/*
 * Places, orients and decorates airflow paths. It uses direction codes 1 to 6, where d and d+3 lie
 * on one axis. It derives wall azimuths from a direction and the north angle, places paths from
 * the zone-map values around them, and picks icons, with fans drawn by direction. On Project it
 * builds new paths and the implicit paths that stand for the sub-elements of a super airflow
 * element. relinkImplicitPaths finds those paths by position only: they must directly follow their
 * parent in path numbers.
 */
#include "model/Paths.h"

#include <cmath>

namespace mz {

// For example, 2 gives 5, and 5 gives 8 - 6 = 2. The result lies in 1 to 6 only for inputs 1 to 6.
std::uint8_t reverseDirection(std::uint8_t dir) {
  int reversed = dir + 3;
  return static_cast<std::uint8_t>(reversed > 6 ? reversed - 6 : reversed);
}

void setPathLimits(AirflowPath& path, std::uint16_t limitFlag) {
  // Both limit bits are cleared first, then set only as `limitFlag` has them. Any other bits in
  // `limitFlag` are ignored.
  path.flags &= static_cast<std::uint16_t>(~(PathFlag::PressureLimits | PathFlag::FlowLimits));
  path.flags |=
      static_cast<std::uint16_t>(limitFlag & (PathFlag::PressureLimits | PathFlag::FlowLimits));
}

namespace {

// The azimuth before wrapping, which may be negative (down with north 30 gives -30). Any other
// direction gives 0.
float wallAzimuthUnwrapped(std::uint8_t dir, float north) {
  switch (dir) {
    case kDirUp:
      return 180.0f - north;
    case kDirRight:
      return 270.0f - north;
    case kDirDown:
      return -north;
    case kDirLeft:
      return 90.0f - north;
    default:
      return 0.0f;
  }
}

}  // namespace

float wallAzimuth(std::uint8_t dir, float north) {
  // A negative azimuth reads as "not set" and the azimuth field refuses it, so the angle is
  // brought into 0 <= a < 360; adding +0 turns a -0 into 0.
  float a = std::fmod(wallAzimuthUnwrapped(dir, north), 360.0f);
  if (a < 0.0f) a += 360.0f;
  // Covers a tiny negative value whose sum with 360 rounds up to exactly 360.0f.
  if (a >= 360.0f) a -= 360.0f;
  return a + 0.0f;
}

PathPlacement keepOrientation(std::uint8_t dir, const PathPlacement& placement) {
  // A direction outside 1 to 6 on either side leaves the placement untouched.
  if (dir < 1 || dir > 6 || placement.dir < 1 || placement.dir > 6) return placement;
  // Directions 1 and 4 share an axis. Taking the opposite direction swaps from and to, so the path
  // still joins the same two zones.
  const bool axisMatches = (dir - 1) % 3 == (placement.dir - 1) % 3;
  if (!axisMatches || dir == placement.dir) return placement;
  return {dir, placement.to, placement.from};
}

void applyVariableWind(AirflowPath& path, float north, float windModifier) {
  path.flags |= PathFlag::WindPressure;
  path.wPmod = windModifier;
  // An azimuth already set (not negative) is kept; only an unset one is derived from the wall.
  if (path.wazm < 0.0f) path.wazm = wallAzimuth(path.dir, north);
}

namespace {

// A zone-map value as a path's zone: ambient, a zone, or none.
std::int32_t pathZone(std::int32_t mapValue) {
  // -1 (ambient) and zone numbers of 1 or more pass through; every other map value becomes 0, no
  // zone.
  if (mapValue == -1) return -1;
  return mapValue >= 1 ? mapValue : 0;
}

PathPlacement placed(std::uint8_t dir, std::int32_t from, std::int32_t to) {
  return {dir, pathZone(from), pathZone(to)};
}

}  // namespace

PathPlacement placePath(const PathSurroundings& around) {
  switch (around.cell) {
    case PathCell::HorizontalWall:
      // In all three cells, a side that is ambient always ends up as the path's `from` zone,
      // whichever side it is on.
      if (around.above == -1) return placed(kDirDown, around.above, around.below);
      return placed(kDirUp, around.below, around.above);
    case PathCell::VerticalWall:
      if (around.right == -1) return placed(kDirLeft, around.right, around.left);
      return placed(kDirRight, around.left, around.right);
    case PathCell::NoWall:
      if (around.here == -1) return placed(kDirToBelow, around.here, around.levelBelow);
      return placed(kDirFromBelow, around.levelBelow, around.here);
  }
  // Reached only for a cell value outside the three cases, which gets a default-constructed
  // placement.
  return {};
}

namespace {

bool isFan(std::int16_t type) {
  return type == kFanCmfType || type == kFanCvfType || type == kFanType;
}

// Fans get one of four icons by direction. Down and to-below share one; up, from-below and any
// other code get 30.
std::uint8_t fanIcon(std::uint8_t dir) {
  switch (dir) {
    case kDirRight:
      return 28;
    case kDirLeft:
      return 29;
    case kDirDown:
    case kDirToBelow:
      return 31;
    default:
      return 30;
  }
}

}  // namespace

std::uint8_t pathIconCode(const AirflowElement* element, std::uint8_t dir) {
  if (!element) return kPathIconNoElement;
  // A fan's icon comes from the path's direction; any other element's icon is the one stored on
  // the element.
  return isFan(element->type) ? fanIcon(dir) : element->icon;
}

void applyPathIcon(AirflowPath& path, AirflowElement* element) {
  path.icn = pathIconCode(element, path.dir);
  // A fan element keeps the icon of the last path it was applied to.
  if (element && isFan(element->type)) element->icon = path.icn;
}

}  // namespace mz

#include "model/Project.h"

namespace mz {

// Builds a path from the project defaults. The multiplier is 1, and wazm is -1 (unset, so
// applyVariableWind derives it). Any nonzero `ud` gives unit system 1, with `uf` as the fourth
// unit. relHt is half the current level's delHt for wall paths, and 0 for paths to or from the
// level below or when the current level is not found.
AirflowPath Project::newPath(const PathPlacement& placement) const {
  const ProjectDefaults& d = settings.defaults;
  AirflowPath path;
  path.mult = 1.0f;
  path.wazm = -1.0f;
  std::int16_t unitSystem = d.ud != 0 ? 1 : 0;
  path.units = {unitSystem, unitSystem, unitSystem, d.uf};
  path.dir = placement.dir;
  path.from = zoneRef(placement.from);
  path.to = zoneRef(placement.to);
  const Level* here = levels.find(currentLevel);
  bool toLevelBelow = placement.dir == kDirFromBelow || placement.dir == kDirToBelow;
  path.relHt = here && !toLevelBelow ? here->delHt / 2.0f : 0.0f;
  path.cfdValues = {1, 1, 1};
  path.level = currentLevel;
  path.icn = kPathIconNoElement;
  return path;
}

const SuperAirflowData* Project::superElementOf(const AirflowPath& path) const {
  const AirflowElement* element = airflowElements.find(path.element);
  return element && element->type == kSuperAirflowType ? element->superData() : nullptr;
}

// Frees every implicit path still in the list; references to paths already gone are skipped.
void Project::deleteImplicitPaths(AirflowPath& path) {
  for (Ref<AirflowPath> ref : path.implicitPaths)
    if (const AirflowPath* implicit = paths.find(ref)) paths.free(implicit->number);
  path.implicitPaths.clear();
}

// Deleting first means a repeated call replaces the implicit paths rather than adding to them. A
// path without a super element is left with none. Each sub-element gets a copy of the parent's
// placement, wind and unit data, with its relHt offset added. The parent's filter is copied only
// to filtered sub-elements, and its schedule and control only to schedulable ones.
void Project::setImplicitPaths(AirflowPath& path) {
  deleteImplicitPaths(path);
  const SuperAirflowData* super = superElementOf(path);
  if (!super) return;
  for (const SuperSubElement& sub : super->subElements) {
    AirflowPath implicit;
    implicit.flags = path.flags;
    implicit.dir = path.dir;
    implicit.from = path.from;
    implicit.to = path.to;
    implicit.mult = path.mult;
    implicit.windProfile = path.windProfile;
    implicit.X = path.X;
    implicit.Y = path.Y;
    implicit.wPset = path.wPset;
    implicit.wPmod = path.wPmod;
    implicit.wazm = path.wazm;
    implicit.units = path.units;
    // Takes the current level, not the parent's `level`.
    implicit.level = currentLevel;
    implicit.element = sub.element;
    implicit.relHt = path.relHt + sub.relHt;
    if (sub.filtered) implicit.filter = path.filter;
    if (sub.schedulable) {
      implicit.schedule = path.schedule;
      implicit.control = path.control;
    }
    path.implicitPaths.push_back(paths.ref(paths.add(implicit)));
  }
  marks.modified = true;
}

// For each parent, the next subElements.size() paths must have icn 0 and the sub-elements'
// elements in order. Any mismatch leaves that parent's implicitPaths as they were. Returns how
// many parents were relinked.
int Project::relinkImplicitPaths() {
  int parents = 0;
  for (int n = 1; n <= paths.count(); ++n) {
    AirflowPath* path = paths.at(n);
    const SuperAirflowData* super = path ? superElementOf(*path) : nullptr;
    if (!super || super->subElements.empty()) continue;
    std::vector<Ref<AirflowPath>> implicit;
    for (const SuperSubElement& sub : super->subElements) {
      const AirflowPath* next = paths.at(n + static_cast<int>(implicit.size()) + 1);
      if (!next || next->icn != 0 || next->element != sub.element) break;
      implicit.push_back(paths.ref(next->number));
    }
    if (implicit.size() != super->subElements.size()) continue;
    path->implicitPaths = std::move(implicit);
    // Skips the linked paths so that none of them is examined as a parent.
    n += static_cast<int>(path->implicitPaths.size());
    ++parents;
  }
  return parents;
}

}  // namespace mz

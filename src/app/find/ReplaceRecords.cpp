/*
 * Supplies the Find & Replace kinds with their records: the title of each control node type, and
 * the lookups that turn a kind's record number into its airflow path, junction or simple
 * air-handling system. A record of the wrong kind yields nullptr rather than a mismatched record.
 * Paths are told apart by their icon or, if they have none, by their flags and the zone they lead
 * from. Each lookup reads the Project alone and keeps no state between calls.
 */
#include "app/find/ReplaceRecords.h"

#include "sketchpad/SketchSymbols.h"

namespace mz {

// Titles are read by position, so inserting, dropping or reordering an entry shifts the title of
// every later type code; the repeated titles belong to distinct codes that show the same name.
const std::array<std::string_view, kControlTypes> kControlTypeTitles{"Sensor",
                                                                     "Value from Schedule",
                                                                     "Constant Value",
                                                                     "CVF",
                                                                     "DVF",
                                                                     "Report a Value",
                                                                     "Signal Splitter",
                                                                     "Modifier",
                                                                     "Hysteresis",
                                                                     "Absolute Value",
                                                                     "Binary",
                                                                     "Scheduled Delay",
                                                                     "Exponential Delay",
                                                                     "Integrate Over Time",
                                                                     "Running Average",
                                                                     "NOT",
                                                                     "AND",
                                                                     "OR",
                                                                     "XOR",
                                                                     "Add",
                                                                     "Subtract",
                                                                     "Multiply",
                                                                     "Divide",
                                                                     "Sum",
                                                                     "Average",
                                                                     "Maximum",
                                                                     "Minimum",
                                                                     "Lower Limit Switch",
                                                                     "Upper Limit Switch",
                                                                     "Lower Band Switch",
                                                                     "Upper Band Switch",
                                                                     "Lower Limit Control",
                                                                     "Upper Limit Control",
                                                                     "Proportional Control",
                                                                     "P/I Controller",
                                                                     "Super Node",
                                                                     "Sensor",
                                                                     "Exponent",
                                                                     "Natural Log",
                                                                     "Log Base 10",
                                                                     "Raise to a Power",
                                                                     "Square Root",
                                                                     "Polynomial",
                                                                     "Sine",
                                                                     "Cosine",
                                                                     "Tangent",
                                                                     "modulo",
                                                                     "Ceiling",
                                                                     "Floor",
                                                                     "Super Node"};

namespace {

// Supply and return points by their icons; a point read without its icon by the side its
// system's implicit zone is on.
enum class PointKind : std::uint8_t { None, Supply, Return };
// The icon decides first, so an iconed supply or return never needs the zone test. A flagged point
// without such an icon is a supply only when its from zone exists and carries AhsImplicit; a
// missing from zone makes it a return.
PointKind pointKind(const Project& project, const AirflowPath& path) {
  if (path.icn == icon::kSupply) return PointKind::Supply;
  if (path.icn == icon::kReturn) return PointKind::Return;
  if (!(path.flags & PathFlag::AhsPoint)) return PointKind::None;
  const Zone* from = project.zone(path.from);
  return from && (from->flags & ZoneFlag::AhsImplicit) ? PointKind::Supply : PointKind::Return;
}

}  // namespace

// The two AHS point kinds take only paths of their point kind. Every other kind takes only
// ordinary paths: not a point, with a nonzero icon and no AhsAny flag. A number with no path
// yields nullptr for every kind.
const AirflowPath* pathOfKind(const Project& project, ReplaceKind kind, int number) {
  const AirflowPath* path = project.paths.at(number);
  if (!path) return nullptr;
  const PointKind point = pointKind(project, *path);
  switch (kind) {
    case ReplaceKind::AhsReturn:
      return point == PointKind::Return ? path : nullptr;
    case ReplaceKind::AhsSupply:
      return point == PointKind::Supply ? path : nullptr;
    default:
      // The systems' own implicit paths have no icon and are no kind's.
      return point == PointKind::None && path->icn != 0 && !(path->flags & PathFlag::AhsAny)
                 ? path
                 : nullptr;
  }
}

const Junction* junctionOfKind(const Project& project, ReplaceKind kind, int number) {
  const Junction* j = project.junctions.at(number);
  // The test runs both ways: the Terminal kind takes only terminals, and any other kind takes only
  // junctions that are not terminals.
  if (!j || j->isTerminal() != (kind == ReplaceKind::Terminal)) return nullptr;
  return j;
}

// Numbers are 1-based positions in project.ahs, so number 1 is ahs[0]; 0, negatives and numbers
// past the end yield nullptr, and the range check keeps the index cast from wrapping.
const SimpleAhs* ahsNumbered(const Project& project, int number) {
  if (number < 1 || static_cast<std::size_t>(number) > project.ahs.size()) return nullptr;
  return &project.ahs[static_cast<std::size_t>(number - 1)];
}

// A segment whose element number is not found counts as not Darcy-Colebrook, so no loss
// coefficient is offered for it.
bool dwcSegment(const Project& project, const DuctSegment& segment) {
  const DuctElement* e = project.ductElements.find(segment.element);
  return e && std::holds_alternative<DarcyColebrookData>(e->typeData.model);
}

}  // namespace mz

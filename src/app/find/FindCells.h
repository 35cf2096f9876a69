#pragma once
// Locating records on the drawing: the cells that stand for a record of a kind, the records a
// name search finds, and the items still waiting for their numbers. The current level is read
// from the SketchPad's layers (it may hold edits its item list lacks), every other level from
// its item list.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Lists.h"
#include "model/Level.h"

namespace mz {

class Project;
class SketchPad;

// The Find window's kinds, in the order of its list.
enum class FindKind : std::uint8_t {
  Ahs,
  Path,
  ControlNode,
  Junction,
  DuctSegment,
  Occupant,
  SourceSink,
  Undefined,
  Zone,
  Annotation,
};
inline constexpr int kFindKinds = 10;
std::string_view findKindName(FindKind kind);
// Whether a name search exists for the kind (AHS, control node, zone, annotation).
bool findsByName(FindKind kind);
// The highest record number of the kind (0: none to search for).
int recordCount(const Project& project, FindKind kind);
// The names offered for a name search, sorted.
std::vector<std::string> kindNames(const Project& project, FindKind kind);

struct FoundCell {
  int row = 0;
  int column = 0;
  Ref<Level> level;
  bool operator==(const FoundCell&) const = default;
};

// Which icon codes stand for a record when it is located from a list of records: AHS supply and
// return points only by their own icons, terminals and junctions apart.
enum class LocateAs : std::uint8_t { Any, Supply, Return, Terminal, JunctionOnly };

// The first cell, level by level from the lowest and row by row, that stands for the record.
std::optional<FoundCell> findByNumber(const Project& project, const SketchPad& pad, FindKind kind,
                                      int number, LocateAs as = LocateAs::Any);
// The records of a kind with names whose name contains `text`, in increasing record number.
std::vector<int> recordsByName(const Project& project, FindKind kind, std::string_view text);
// Their cells, in the same order (records without a cell are left out).
std::vector<FoundCell> findByName(const Project& project, const SketchPad& pad, FindKind kind,
                                  std::string_view text);
// The records of a kind that the cells of one level stand for, in the order of their first
// cells, each once.
std::vector<int> recordsOnLevel(const Project& project, const SketchPad& pad, const Level& level,
                                FindKind kind, LocateAs as = LocateAs::Any);
// Every icon, duct cell or control node still without its number, level by level.
std::vector<FoundCell> findUndefined(const Project& project, const SketchPad& pad);

}  // namespace mz

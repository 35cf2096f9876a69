/*
 * Locates the project's records in its level drawings for a find window. walkLevel yields every
 * coded cell of a level with its number. It reads the sketch pad's layers for the current level
 * when the pad is allocated, and the stored item list for every other level. recordsOfCell turns
 * one cell into the record numbers of one find kind, including records that have no icon of their
 * own. The public functions combine the two to return the first cell of a numbered record, the
 * first cells of records whose names contain a text, the distinct records on a level, or the cells
 * that lack a number.
 */
#include "app/find/FindCells.h"

#include <algorithm>

#include "model/Project.h"
#include "sketchpad/SketchLayers.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

namespace {

// findKindName indexes this table by FindKind's integer value, so its order follows the enum's.
constexpr std::string_view kKindNames[kFindKinds] = {
    "AHS",      "Airflow Path", "Control Node", "Duct Junction", "Duct Segment",
    "Occupant", "Source/Sink",  "Undefined",    "Zone",          "Annotation"};

// Inclusive at both ends: between(5, 5, 9) is true.
bool between(int code, int low, int high) {
  return code >= low && code <= high;
}

// Calls visit(row, column, code, number) for every coded cell of a level: the layers of the
// current level over its editable area, the item list of any other. Stops when visit returns
// true; returns whether it stopped.
template <class Visit>
bool walkLevel(const Project& project, const SketchPad& pad, const Level& level, Visit&& visit) {
  // The pad is read only for the current level, and only while it is allocated; any other case
  // uses the level's items.
  if (&level == project.levels.find(project.currentLevel) && pad.allocated()) {
    const LevelLayers& l = pad.current();
    // Rows 1 to rows-2 leave out the first and last row, so a 10-row pad walks rows 1 to 8;
    // columns are walked the same way.
    for (int r = 1; r <= pad.rows() - 2; ++r)
      for (int c = 1; c <= pad.columns() - 2; ++c) {
        // Within a cell the order of the item list: duct, link, icon.
        if (const std::uint8_t duct = l.ducts.at(r, c); duct && visit(r, c, duct, l.paths.at(r, c)))
          return true;
        // Control links take their number from the ctrls layer, while ducts and icons take theirs
        // from the paths layer.
        if (const std::uint8_t link = l.links.at(r, c); link && visit(r, c, link, l.ctrls.at(r, c)))
          return true;
        if (const std::uint8_t code = l.sketch.at(r, c);
            code && visit(r, c, code, l.paths.at(r, c)))
          return true;
      }
    return false;
  }
  // Other levels give their saved items in list order.
  for (const LevelItem& item : level.items)
    if (visit(item.row, item.column, item.code, item.number)) return true;
  return false;
}

// AHS numbers are 1-based positions in project.ahs; zero, a negative number or one past the end
// gives null.
const SimpleAhs* ahsNumbered(const Project& project, int number) {
  if (number < 1 || static_cast<std::size_t>(number) > project.ahs.size()) return nullptr;
  return &project.ahs[static_cast<std::size_t>(number - 1)];
}

// Calls emit(record) for each record of the kind the coded cell stands for.
template <class Emit>
void recordsOfCell(const Project& project, FindKind kind, LocateAs as, int code, int number,
                   Emit&& emit) {
  // A cell without a positive number stands for no record of any kind.
  if (number <= 0) return;
  switch (kind) {
    case FindKind::Ahs:
      if (code == icon::kAhs) emit(number);
      break;
    case FindKind::Path:
      // Supply and Return each accept only their own icon; any other LocateAs accepts codes 23 to
      // 41 and 43 to 129, leaving 42 out.
      if (as == LocateAs::Supply   ? code == icon::kSupply
          : as == LocateAs::Return ? code == icon::kReturn
                                   : between(code, 23, 41) || between(code, 43, 129))
        emit(number);
      break;
    case FindKind::ControlNode:
      // Only codes 181 to 189 are taken for a control node.
      if (!between(code, 181, 189)) break;
      emit(number);
      // A super node's sub-nodes have no icons of their own: they are found at its icon.
      if (const ControlNode* node = project.controls.at(number))
        if (const auto* super = std::get_if<SuperInstanceData>(&node->data))
          for (Ref<ControlNode> copy : super->copies)
            if (const int sub = project.controls.numberOf(copy); sub > 0) emit(sub);
      break;
    case FindKind::Junction:
      // Terminal accepts codes 162 to 164, JunctionOnly accepts 158 to 161, and any other LocateAs
      // accepts the whole range 158 to 164.
      if (as == LocateAs::Terminal       ? between(code, 162, 164)
          : as == LocateAs::JunctionOnly ? between(code, 158, 161)
                                         : between(code, 158, 164))
        emit(number);
      break;
    case FindKind::DuctSegment:
      if (between(code, icon::kSegmentUp, icon::kSegmentLeft)) {
        emit(number);
      } else if (code == 160 || code == 161 || code == 164) {
        // A junction that goes down stands for the segment below it.
        if (const Junction* j = project.junctions.at(number))
          if (const int segment = project.ducts.numberOf(j->duct); segment > 0) emit(segment);
      }
      break;
    case FindKind::Occupant:
      if (code == icon::kExposure) emit(number);
      break;
    case FindKind::SourceSink:
      if (code == icon::kSourceSink) emit(number);
      break;
    case FindKind::Zone:
      if (code == icon::kZone) {
        emit(number);
      } else if (code == icon::kAhs) {
        // The implicit zones of a simple AHS are found at its icon.
        if (const SimpleAhs* ahs = ahsNumbered(project, number)) {
          if (const int supply = project.zoneNumber(ahs->supplyZone); supply > 0) emit(supply);
          if (const int ret = project.zoneNumber(ahs->returnZone); ret > 0) emit(ret);
        }
      }
      break;
    case FindKind::Annotation:
      if (code == icon::kAnnotation) emit(number);
      break;
    // Cells of this kind are gathered by findUndefined, never through this switch.
    case FindKind::Undefined:
      break;
  }
}

// Codes that never carry a number of their own in a level's items.
bool unnumberedCode(int code) {
  // findUndefined skips these codes when it checks the saved items of levels that are not read
  // from the pad.
  return code == 0 || code == icon::kAmbient || between(code, 11, 22) ||
         code == icon::kDuctRightOfJunction || code == icon::kDuctBelowJunction ||
         code == icon::kDuctCrossing || between(code, 177, 180);
}

}  // namespace

std::string_view findKindName(FindKind kind) {
  // There is no range check, so `kind` must be one of the kFindKinds values.
  return kKindNames[static_cast<int>(kind)];
}

// These are the kinds that eachName lists; every other kind has no name to search.
bool findsByName(FindKind kind) {
  return kind == FindKind::Ahs || kind == FindKind::ControlNode || kind == FindKind::Zone ||
         kind == FindKind::Annotation;
}

int recordCount(const Project& project, FindKind kind) {
  switch (kind) {
    case FindKind::Ahs:
      return static_cast<int>(project.ahs.size());
    case FindKind::Path:
      return project.paths.count();
    case FindKind::ControlNode:
      return project.controls.count();
    case FindKind::Junction:
      return project.junctions.count();
    case FindKind::DuctSegment:
      return project.ducts.count();
    case FindKind::Occupant:
      return project.exposures.count();
    case FindKind::SourceSink:
      return project.sourceSinks.count();
    case FindKind::Zone:
      return project.zones.count();
    case FindKind::Annotation:
      return project.annotations.count();
    case FindKind::Undefined:
      return 0;
  }
  return 0;
}

namespace {

// Calls visit(number, name) for each named record of the kind, in increasing number.
template <class Visit>
void eachName(const Project& project, FindKind kind, Visit&& visit) {
  switch (kind) {
    case FindKind::Ahs:
      // An AHS's number is its index plus one.
      for (std::size_t i = 0; i < project.ahs.size(); ++i)
        visit(static_cast<int>(i) + 1, std::string_view(project.ahs[i].name));
      break;
    case FindKind::ControlNode:
      for (int n = 1; n <= project.controls.count(); ++n)
        if (const ControlNode* node = project.controls.at(n))
          visit(n, std::string_view(node->name));
      break;
    case FindKind::Zone:
      for (int n = 1; n <= project.zones.count(); ++n)
        if (const Zone* zone = project.zones.at(n)) visit(n, std::string_view(zone->name));
      break;
    case FindKind::Annotation:
      for (int n = 1; n <= project.annotations.count(); ++n)
        if (const Annotation* note = project.annotations.at(n))
          visit(n, std::string_view(note->text));
      break;
    default:
      break;
  }
}

}  // namespace

std::vector<std::string> kindNames(const Project& project, FindKind kind) {
  std::vector<std::string> names;
  eachName(project, kind, [&](int, std::string_view name) { names.emplace_back(name); });
  // The list is sorted by text alone, so the numbers are dropped and duplicate names are kept.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<FoundCell> findByNumber(const Project& project, const SketchPad& pad, FindKind kind,
                                      int number, LocateAs as) {
  std::optional<FoundCell> found;
  // Levels are searched in stored order and the search stops at the first hit, so the earliest
  // level wins, and within it the first cell in walk order.
  for (std::size_t i = 0; i < project.levels.size() && !found; ++i) {
    const Level& level = project.levels[i];
    walkLevel(project, pad, level, [&](int r, int c, int code, int n) {
      recordsOfCell(project, kind, as, code, n, [&](int record) {
        // `!found` keeps the first match when one cell emits several records.
        if (record == number && !found) found = FoundCell{r, c, Levels::ref(&level)};
      });
      // Returning true stops walkLevel at this cell.
      return found.has_value();
    });
  }
  return found;
}

std::vector<int> recordsByName(const Project& project, FindKind kind, std::string_view text) {
  std::vector<int> records;
  eachName(project, kind, [&](int n, std::string_view name) {
    // The match is a case-sensitive substring test, so an empty text matches every named record.
    if (name.find(text) != std::string_view::npos) records.push_back(n);
  });
  return records;
}

std::vector<FoundCell> findByName(const Project& project, const SketchPad& pad, FindKind kind,
                                  std::string_view text) {
  const std::vector<int> records = recordsByName(project, kind, text);
  std::vector<FoundCell> cells;
  if (records.empty()) return cells;
  // One pass over the drawing gives every wanted record its first cell.
  const int count = recordCount(project, kind);
  // Index 0 is unused because records are numbered from 1.
  std::vector<char> wanted(static_cast<std::size_t>(count) + 1, 0);
  for (int n : records) wanted[static_cast<std::size_t>(n)] = 1;
  std::vector<std::optional<FoundCell>> first(static_cast<std::size_t>(count) + 1);
  std::size_t left = records.size();
  // Scanning of levels stops once every wanted record has a cell.
  for (std::size_t i = 0; i < project.levels.size() && left > 0; ++i) {
    const Level& level = project.levels[i];
    walkLevel(project, pad, level, [&](int r, int c, int code, int n) {
      recordsOfCell(project, kind, LocateAs::Any, code, n, [&](int record) {
        const auto at = static_cast<std::size_t>(record);
        // `record <= count` keeps a number the drawing holds beyond the collection's count out of
        // the tables.
        if (record <= count && wanted[at] && !first[at]) {
          first[at] = FoundCell{r, c, Levels::ref(&level)};
          --left;
        }
      });
      return left == 0;
    });
  }
  // Cells follow the order of recordsByName, which is increasing record number; a record with no
  // cell is left out, so the result can be shorter than the match list.
  for (int n : records)
    if (const auto& cell = first[static_cast<std::size_t>(n)]) cells.push_back(*cell);
  return cells;
}

std::vector<int> recordsOnLevel(const Project& project, const SketchPad& pad, const Level& level,
                                FindKind kind, LocateAs as) {
  std::vector<int> records;
  // `seen` removes duplicates, so each record appears once, in the order of its first cell.
  std::vector<char> seen(static_cast<std::size_t>(recordCount(project, kind)) + 1, 0);
  walkLevel(project, pad, level, [&](int, int, int code, int n) {
    recordsOfCell(project, kind, as, code, n, [&](int record) {
      const auto at = static_cast<std::size_t>(record);
      // Numbers beyond the table are dropped.
      if (at < seen.size() && !seen[at]) {
        seen[at] = 1;
        records.push_back(record);
      }
    });
    // The walk never stops early, so the whole level is covered.
    return false;
  });
  return records;
}

std::vector<FoundCell> findUndefined(const Project& project, const SketchPad& pad) {
  std::vector<FoundCell> cells;
  const Level* current = project.levels.find(project.currentLevel);
  for (std::size_t i = 0; i < project.levels.size(); ++i) {
    const Level& level = project.levels[i];
    const Ref<Level> ref = Levels::ref(&level);
    // The current level is read from the pad layers, cell by cell, over the same inner area that
    // walkLevel uses.
    if (&level == current && pad.allocated()) {
      const LevelLayers& l = pad.current();
      for (int r = 1; r <= pad.rows() - 2; ++r)
        for (int c = 1; c <= pad.columns() - 2; ++c) {
          const std::uint8_t code = l.sketch.at(r, c);
          // Ambient cells never count as icons here.
          const bool iconCell = code != icon::kAmbient && symbolFlags(code) > 0x000F;
          const std::uint8_t duct = l.ducts.at(r, c);
          const bool ductCell = between(duct, icon::kSegmentUp, 164);
          // An icon cell is undefined when its paths number is not positive; only when a cell has
          // no icon does a duct code in range make it undefined for lack of a number.
          const bool undefinedCell =
              iconCell ? l.paths.at(r, c) <= 0 : ductCell && l.paths.at(r, c) <= 0;
          // A control link coded 181 to 187 with no positive node number also counts, and a cell
          // is added only once even when both tests hold.
          const bool undefinedNode = between(l.links.at(r, c), 181, 187) && l.ctrls.at(r, c) <= 0;
          if (undefinedCell || undefinedNode) cells.push_back({r, c, ref});
        }
      // The pad's layers take the place of this level's item list, so the list is skipped.
      continue;
    }
    // On the other levels, any item whose code should carry a number but has none is undefined.
    for (const LevelItem& item : level.items)
      if (!unnumberedCode(item.code) && item.number <= 0)
        cells.push_back({item.row, item.column, ref});
  }
  return cells;
}

}  // namespace mz

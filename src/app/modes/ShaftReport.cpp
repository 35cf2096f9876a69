/*
 * Lets the user pick a shaft and reports the pressure drops and net flows across two wall paths on
 * each of its levels. ShaftSelection moves from a zone click, to a first flow-icon click, to a
 * second one; Escape after the first path also finishes. Finishing gathers the unbroken run of
 * levels whose same cell holds a zone, top level first. buildShaftReport reads each level's path
 * records at the reader's current step into fixed-width lines. shaftReportText puts a project
 * header and column labels above them, and saveShaftReport writes the result as a whole file.
 */
#include "app/modes/ShaftReport.h"

#include <algorithm>
#include <cmath>

#include "app/modes/PathLimits.h"
#include "foundation/AtomicFile.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "results/Resultsw.h"
#include "sketchpad/SketchSymbols.h"
#include "units/Units.h"

namespace mz {

namespace {

// A path block is 4 name characters, a blank, an 8-wide pressure, 3 marks and an 11-wide flow,
// which adds up to 27. Wider numbers make a block longer.
constexpr std::size_t kBlockWidth = 27;

// Returns the first numbered item at the cell that the predicate accepts, or null.
const LevelItem* itemAt(const Level& level, CellPos cell, bool (*fits)(std::uint8_t)) {
  for (const LevelItem& item : level.items)
    if (item.row == cell.row && item.column == cell.column && item.number > 0 && fits(item.code))
      return &item;
  return nullptr;
}

bool isZoneIcon(std::uint8_t code) {
  return code == icon::kZone || code == icon::kPhantom;
}
// Air handling system icons carry the flow property but stand for no single path.
bool isFlowIcon(std::uint8_t code) {
  return code != icon::kAhs && hasFlag(code, flag::kFlow);
}

struct WallPath {
  const AirflowPath* path = nullptr;
  int number = 0;
};

// The path of the flow icon at a cell, when one is there and one of its zones is `zone`.
WallPath wallPath(const Project& project, const Level& level, CellPos cell, int zone) {
  const LevelItem* item = itemAt(level, cell, isFlowIcon);
  // No flow icon at the cell, or no positive zone number, gives an empty result.
  if (!item || zone <= 0) return {};
  const AirflowPath* path = project.paths.at(item->number);
  if (!path) return {};
  const Ref<Zone> self = project.zones.ref(zone);
  if (path->from != self && path->to != self) return {};
  return {path, item->number};
}

// A name in a four-character column: cut at a whole character, padded with blanks on the left
// or the right.
std::string fourCharacters(std::string_view name, bool left) {
  std::size_t end = 0;
  int characters = 0;
  while (end < name.size() && characters < 4) {
    ++end;
    while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0U) == 0x80U) ++end;
    ++characters;
  }
  std::string out(name.substr(0, end));
  const std::string pad(std::size_t(4 - characters), ' ');
  return left ? out + pad : pad + out;
}

// Every format is left-justified in 11 columns. Only the number of decimals depends on the unit.
const char* flowFormat(int unit) {
  switch (unit) {
    case 1:  // scfm
    case 2:  // sL/s
    case 4:  // sm3/h
    case 8:  // kg/h
      return "%-11.2f";
    case 5:  // lb/s
      return "%-11.1f";
    case 6:  // sft3/h
    case 7:  // sL/min
      return "%-11.0f";
    default:  // kg/s, sm3/s
      return "%-11.4f";
  }
}

// Unit 0 is taken as SI and passed through unchanged.
double shown(double si, UnitType type, int unit) {
  return unit == 0
             ? si
             : double(
                   tryConvertUnits(si, UnitDirection::ToDisplay, type, unit, std::nullopt).value);
}

struct Block {
  std::string adjacent;  // four characters, or "ambt"
  std::string pressure, marks, flow;
};

}  // namespace

void ShaftSelection::start() {
  shaft_ = Shaft{};
  step_ = ShaftStep::ShaftZone;
}

// A click that does not fit the current step returns false and changes nothing. Path clicks are
// tested against the zone at the shaft cell on the level being shown.
bool ShaftSelection::click(const Project& project, const Level& shown, CellPos cell) {
  switch (step_) {
    case ShaftStep::ShaftZone:
      if (shaftZoneAt(shown, cell) <= 0) return false;
      shaft_.cell = cell;
      shaft_.level = Levels::ref(&shown);
      step_ = ShaftStep::FirstPath;
      return true;
    case ShaftStep::FirstPath:
    case ShaftStep::SecondPath: {
      if (!wallPath(project, shown, cell, shaftZoneAt(shown, shaft_.cell)).path) return false;
      if (step_ == ShaftStep::FirstPath) {
        shaft_.first = cell;
        step_ = ShaftStep::SecondPath;
      } else {
        shaft_.second = cell;
        finish(project);
      }
      return true;
    }
    default:
      return false;
  }
}

// Escape while the second path is awaited finishes with the first path only. Earlier, it cancels
// the selection and returns false.
bool ShaftSelection::escape(const Project& project) {
  if (step_ == ShaftStep::SecondPath) {
    finish(project);
    return true;
  }
  if (selecting()) step_ = ShaftStep::Idle;
  return false;
}

void ShaftSelection::finish(const Project& project) {
  const Levels& levels = project.levels;
  shaft_.levels.clear();
  std::size_t at = 0;
  while (at < levels.size() && Levels::ref(&levels[at]) != shaft_.level) ++at;
  if (at < levels.size()) {
    // Levels are kept lowest first; the shaft goes on while the cell holds a zone.
    std::size_t top = at, bottom = at;
    while (top + 1 < levels.size() && shaftZoneAt(levels[top + 1], shaft_.cell) > 0) ++top;
    while (bottom > 0 && shaftZoneAt(levels[bottom - 1], shaft_.cell) > 0) --bottom;
    // This pushes from top down to bottom. For example, with levels 0–4, a click on level 2 and
    // zones at the cell on levels 1–3, the shaft becomes levels 3, 2, 1.
    for (std::size_t k = top + 1; k-- > bottom;) shaft_.levels.push_back(Levels::ref(&levels[k]));
  }
  step_ = ShaftStep::Finished;
}

// Returns 0 when the cell has no numbered zone or phantom icon.
int shaftZoneAt(const Level& level, CellPos cell) {
  const LevelItem* item = itemAt(level, cell, isZoneIcon);
  return item ? item->number : 0;
}

std::vector<std::string> buildShaftReport(ErrorReporter& reporter, const Project& project,
                                          Resultsw& reader, const Shaft& shaft, ShaftUnits units) {
  std::vector<std::string> lines{kShaftBorder};
  // Pressure unit 1 gets three decimals, and every other unit gets one.
  const char* pressureFormat = units.pressure == 1 ? "%8.3f" : "%8.1f";
  // One path block of a level; nothing when its record cannot be read.
  auto block = [&](const Level& level, const std::optional<CellPos>& cell, int zone,
                   bool leftSide) -> std::optional<std::string> {
    const WallPath wall = cell ? wallPath(project, level, *cell, zone) : WallPath{};
    // A side without a chosen cell or a matching wall path is filled with 27 blanks, so the
    // columns stay aligned.
    if (!wall.path) return std::string(kBlockWidth, ' ');
    const AirflowPath* path = wall.path;
    const int number = wall.number;
    const std::int32_t record = SimRecordNumbers::at(reader.records().pathRecord, number);
    SimPathRecord r;
    if (record < 1) {
      reporter.report(Severity::Error,
                      {"The results hold no record of path ", std::to_string(number)});
      return std::nullopt;
    }
    // A missing record number or a failed read stops the whole report. The caller returns the
    // lines built so far, without the closing border.
    if (!reader.readPath(record, reader.index(), r)) return std::nullopt;
    const Ref<Zone> self = project.zones.ref(zone);
    const double net = double(r.flow0) + double(r.flow1);
    // Net flow out of the shaft zone means a positive net flow from it, or a negative net flow
    // into it.
    const bool leaves = (path->from == self && net > 0) || (path->to == self && net < 0);
    const Ref<Zone> other = path->from == self ? path->to : path->from;
    std::string adjacent = "ambt";
    if (!other.isAmbient()) {
      const Zone* z = project.zones.at(project.zones.numberOf(other));
      adjacent = fourCharacters(z ? z->name : std::string(), true);
    }
    const char limit = outsideLimits(*path, r) ? '*' : ' ';
    // The arrow points the way the air moves along the printed line. On the left side, which lists
    // the neighbour first, leaving air points left. On the right side, entering air points left.
    const char arrow = leaves == leftSide ? '<' : '>';
    std::string marks{limit, arrow, limit};
    const std::string dP = cformat(
        pressureFormat, std::fabs(shown(r.dP, UnitType::PressureDifference, units.pressure)));
    const std::string flow =
        cformat(flowFormat(units.flow), std::fabs(shown(net, UnitType::MassFlowRate, units.flow)));
    std::string out;
    if (leftSide) out.append(adjacent).append(" ");
    out.append(dP).append(marks).append(flow);
    if (!leftSide) out.append(adjacent).append(" ");
    return out;
  };
  for (std::size_t k = 0; k < shaft.levels.size(); ++k) {
    const Level* level = project.levels.find(shaft.levels[k]);
    // If a stored level is gone, the listing ends there but still gets its closing border.
    if (!level) break;
    const int zone = shaftZoneAt(*level, shaft.cell);
    const Zone* z = project.zones.at(zone);
    const auto first = block(*level, shaft.first, zone, true);
    if (!first) return lines;
    const auto second = block(*level, shaft.second, zone, false);
    if (!second) return lines;
    if (k > 0) lines.emplace_back(kShaftSeparator);
    std::string line = " ";
    // Each line is: a blank, the level name right-aligned in 4, a slash, the left block, a blank,
    // the shaft zone's name left-aligned in 4, a blank, and the right block.
    line.append(fourCharacters(level->name, false)).append("/").append(*first).append(" ");
    line.append(fourCharacters(z ? z->name : std::string(), true)).append(" ").append(*second);
    lines.push_back(std::move(line));
  }
  lines.emplace_back(kShaftBorder);
  return lines;
}

std::string shaftReportText(std::string_view projectName, const std::vector<std::string>& lines,
                            ShaftUnits units) {
  std::string text = "project:  ";
  text.append(projectName).append("\n  shaft report\n\n");
  // ASCII labels, so that the columns of a text file line up in any editor.
  const std::string pressure(unitTextLabel(UnitType::PressureDifference, units.pressure));
  const std::string flow(unitTextLabel(UnitType::MassFlowRate, units.flow));
  std::string units2 = "[";
  units2.append(pressure).append("]   [").append(flow).append("]");
  std::string heading(66, ' ');
  auto put = [&heading](std::size_t at, std::string_view piece) {
    // The heading grows with blanks if a label runs past its 66 columns.
    if (heading.size() < at + piece.size()) heading.resize(at + piece.size(), ' ');
    heading.replace(at, piece.size(), piece);
  };
  put(0, "level/zone");
  // The pressure labels close over the last digit of the pressure columns.
  const std::size_t bracketWidth = pressure.size() + 1;
  // With the label "Pa", bracketWidth is 3, so "[" lands at column 16 and "]" at 19, just after
  // the pressure column's last digit at 18. The min keeps long labels from starting before column
  // 8.
  put(19 - std::min<std::size_t>(bracketWidth, 11), units2);
  // The same alignment for the right-hand block, whose pressure column ends at 46.
  put(47 - std::min<std::size_t>(bracketWidth, 39), units2);
  put(62, "zone ");
  text.append(heading).append("\n\n");
  for (const std::string& line : lines) text.append(line).append("\n");
  text.append("\n\n");
  return text;
}

bool saveShaftReport(ErrorReporter& reporter, const std::filesystem::path& path,
                     std::string_view projectName, const std::vector<std::string>& lines,
                     ShaftUnits units) {
  SystemDisk disk;
  // Returns whether replaceFile succeeded. Its errors are reported through the reporter as errors.
  return replaceFile(reporter, Severity::Error, disk, path,
                     shaftReportText(projectName, lines, units));
}

}  // namespace mz

/*
 * Checks a project for a coupled CFD run and checks the coupling files the CFD side writes. The
 * building check runs four rules over the items drawn on the levels. Each rule gathers the drawn
 * cells of one record kind through ItemCells and adds a problem at each offending cell. When those
 * rules pass and the coupling answers back, the interface check walks every path record with a CFD
 * id, writes the boundary its element imposes into the path and reports the elements that cannot
 * be used. The file check reads each CFD zone's file whole, then reads its header, path ids and
 * source/sink ids as tokens, stopping at the first failure.
 */
#include "simulation/CFD.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Heap.h"
#include "foundation/Utils.h"
#include "model/Project.h"
#include "sketchpad/CheckProblems.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

namespace {

// Element type numbers fall in ranges that cfdInterfaceRule tests in order: 0 to kLastDamperType,
// then up to kLastQuadraticType, then above kFanType up to kLastSplineType. Type 0 is also the
// only source element type allowed in a CFD zone.
constexpr std::int16_t kConstantCoefficientType = 0;  // "ccf"
constexpr std::int16_t kLastDamperType = 13;          // "plr_bdf"
constexpr std::int16_t kLastQuadraticType = 17;       // "qfr_test2"
constexpr std::int16_t kLastSplineType = 26;          // "csf_psq"
// A coupling file names the paths and sources of one zone; anything near this is not one.
constexpr std::uintmax_t kLargestCouplingFile = 64u << 20;
// A count token above this is taken as a damaged file rather than looped over.
constexpr long kMostIds = 1000000;

// False for a reference that finds no zone, so a dangling from, to or zone reference never counts
// as CFD.
bool isCfdZone(const Project& project, Ref<Zone> ref) {
  const Zone* zone = project.zones.find(ref);
  return zone && (zone->flags & ZoneFlag::Cfd);
}

// Where an item stands on the drawing.
struct ItemCell {
  // Stays empty when ItemCells::of finds no drawing of the record; callers test it for that case.
  Ref<Level> level;
  int row = 0;
  int column = 0;
};

// The drawn cells of one kind of record, by record number.
class ItemCells {
 public:
  // Walks every item of every level and keeps those with a positive record number whose icon code
  // `pick` accepts, in level order and then in item order within each level.
  template <class Pick>
  ItemCells(Project& project, Pick pick) {
    for (std::size_t i = 0; i < project.levels.size(); ++i) {
      const Level& level = project.levels[i];
      for (const LevelItem& item : level.items)
        if (item.number > 0 && pick(item.code))
          cells_.emplace_back(item.number, ItemCell{Levels::ref(&level), item.row, item.column});
    }
  }
  const std::vector<std::pair<int, ItemCell>>& cells() const { return cells_; }
  // Linear search where the first cell drawn for that number wins; a number that is not drawn
  // gives a default cell with no level at row 0, column 0.
  ItemCell of(int number) const {
    for (const auto& [n, cell] : cells_)
      if (n == number) return cell;
    return {};
  }

 private:
  std::vector<std::pair<int, ItemCell>> cells_;
};

ItemCells pathCells(Project& project) {
  return ItemCells(project, [](std::uint8_t code) { return isPathIcon(code); });
}

void add(ProblemList& problems, const ItemCell& cell, std::string_view text) {
  problems.addProblem(cell.level, cell.row, cell.column, text);
}

// Each rule of the building check's CFD part over the drawn items of its kind.
bool adjacentZones(Project& project, ProblemList& problems) {
  bool found = false;
  const ItemCells paths = pathCells(project);
  // Only drawn paths are checked, and each drawing of a path gives its own problem.
  for (const auto& [number, cell] : paths.cells()) {
    const AirflowPath* path = project.paths.at(number);
    // Both ends must be CFD zones here, whereas pathsWithoutIds below takes either end.
    if (path && isCfdZone(project, path->from) && isCfdZone(project, path->to)) {
      add(problems, cell, cfdmsg::kAdjacentZones);
      found = true;
    }
  }
  return found;
}

bool ductsInZones(Project& project, ProblemList& problems) {
  bool found = false;
  const ItemCells junctions(project,
                            [](std::uint8_t code) { return hasFlag(code, flag::kJunction); });
  for (const auto& [number, cell] : junctions.cells()) {
    const Junction* junction = project.junctions.at(number);
    if (junction && isCfdZone(project, junction->zone)) {
      add(problems, cell, cfdmsg::kDuctsInZone);
      found = true;
    }
  }
  return found;
}

bool pathsWithoutIds(Project& project, ProblemList& problems) {
  bool found = false;
  const ItemCells paths = pathCells(project);
  for (const auto& [number, cell] : paths.cells()) {
    const AirflowPath* path = project.paths.at(number);
    if (path && path->cfdId.empty() &&
        (isCfdZone(project, path->from) || isCfdZone(project, path->to))) {
      add(problems, cell, cfdmsg::kPathWithoutId);
      found = true;
    }
  }
  return found;
}

bool sourcesInZones(Project& project, ProblemList& problems) {
  bool found = false;
  const ItemCells sources(project, [](std::uint8_t code) { return code == icon::kSourceSink; });
  for (const auto& [number, cell] : sources.cells()) {
    const SourceSink* source = project.sourceSinks.at(number);
    // One source can add two problems: a missing id, and an element that is missing or not of the
    // constant coefficient type.
    if (!source || !isCfdZone(project, source->zone)) continue;
    if (source->cfdId.empty()) {
      add(problems, cell, cfdmsg::kSourceWithoutId);
      found = true;
    }
    const SourceElement* element = project.sourceElements.find(source->element);
    if (!element || element->type != kConstantCoefficientType) {
      add(problems, cell, cfdmsg::kSourceNotConstant);
      found = true;
    }
  }
  return found;
}

// A whole number token of the coupling file: a count of ids.
std::optional<long> countOf(const std::optional<std::string>& token) {
  if (!token) return std::nullopt;
  long value = -1;
  const char* end = token->data() + token->size();
  // from_chars must reach the token's end: "12" gives 12, while "12x" stops early and "-3" lies
  // below zero, so both give no count.
  const auto [stop, error] = std::from_chars(token->data(), end, value);
  if (error != std::errc{} || stop != end || value < 0 || value > kMostIds) return std::nullopt;
  return value;
}

std::optional<std::string> fileText(const std::filesystem::path& path) {
  std::error_code ec;
  // Directories and missing files fail here with ec set, rather than throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  // The size is checked before any byte is read, so a file over the limit, or one whose size
  // cannot be read, is never loaded.
  if (ec || size > kLargestCouplingFile) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // bad() catches a read error part way through; reaching the end alone does not set it.
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

}  // namespace

CfdInterfaceRule cfdInterfaceRule(std::int16_t type) {
  // The tests run in this order, so a type in 0..kLastDamperType gets Pressure before any named
  // type is compared, and the quadratic range is tested only after the two fan types.
  if (type >= 0 && type <= kLastDamperType) return {CfdBoundary::Pressure, {}};
  if (type == kFanCmfType || type == kFanCvfType) return {CfdBoundary::MassFlowRate, {}};
  if (type <= kLastQuadraticType && type > kLastDamperType) return {{}, cfdmsg::kQuadratic};
  if (type == kDoorType || type == kTwoOpeningType) return {{}, cfdmsg::kTwoWay};
  if (type == kFanType) return {{}, cfdmsg::kPerformanceFan};
  if (type > kFanType && type <= kLastSplineType) return {{}, cfdmsg::kSpline};
  if (type == kSuperAirflowType) return {{}, cfdmsg::kSuper};
  // Any other type gives neither a boundary nor a refusal text, and checkCfdInterfacePaths still
  // counts it as refused.
  return {};
}

bool checkCfdInterfacePaths(Project& project, ProblemList* problems) {
  const ItemCells cells = pathCells(project);
  bool refused = false;
  // Walks every path record, drawn or not, by record number 1 to count; an empty slot, a path
  // without a CFD id or a missing element is skipped.
  for (int n = 1; n <= project.paths.count(); ++n) {
    AirflowPath* path = project.paths.at(n);
    if (!path || path->cfdId.empty()) continue;
    const AirflowElement* element = project.airflowElements.find(path->element);
    if (!element) continue;
    const CfdInterfaceRule rule = cfdInterfaceRule(element->type);
    if (rule.boundary) {
      // This writes into the project: the enum's value, 1 for Pressure or 0 for MassFlowRate,
      // becomes the path's first CFD value.
      path->cfdValues[0] = static_cast<std::int16_t>(*rule.boundary);
      continue;
    }
    refused = true;
    if (problems) {
      ItemCell cell = cells.of(n);
      // A path that is not drawn is reported on its own level at row 0, column 0.
      if (!cell.level) cell.level = path->level;
      add(*problems, cell, rule.refusal);
    }
  }
  return refused;
}

bool checkCfdBuilding(Project& project, ProblemList& problems) {
  // The || stops at the first rule that finds anything, so the later rules add no problems in that
  // case.
  if (adjacentZones(project, problems) || ductsInZones(project, problems) ||
      pathsWithoutIds(project, problems) || sourcesInZones(project, problems))
    return true;
  // A ctype of 2 or more means the CFD side answers back; only then do the interface elements
  // matter.
  if (project.settings.runControl.ctype > kCouplingOneWay)
    return checkCfdInterfacePaths(project, &problems);
  return false;
}

std::filesystem::path couplingFilePath(const Project& project, const Zone& zone) {
  std::string file = project.settings.name;
  // For example, project name "house" and zone id "Z1" give house_Z1.cpl0 inside the project's
  // folder.
  file.append("_").append(zone.cfdId).append(".cpl0");
  return std::filesystem::path(project.settings.path) / file;
}

bool checkCouplingFile(ErrorReporter& reporter, const Project& project,
                       const std::filesystem::path& path) {
  const std::optional<std::string> text = fileText(path);
  if (!text) {
    reporter.report(Severity::Error, {cfdmsg::kCannotOpen, "\n", path.native()});
    return false;
  }
  TokenReader reader(reporter);
  reader.openText(*text);
  for (std::string_view word : {"CPL0file", "MulzonW", "3.0"}) {
    // A missing token is nullopt, which compares unequal to the word and so is reported as a bad
    // header.
    if (reader.next() != word) {
      reporter.report(Severity::Error, {cfdmsg::kBadHeader, "\n", path.native()});
      return false;
    }
  }
  // The paths' ids, then the sources'.
  const std::string_view kinds[] = {"Path", "Source/Sink"};
  for (std::string_view kind : kinds) {
    // Each section is a count followed by that many ids; a count that is missing, not a whole
    // number or above kMostIds ends the check.
    const std::optional<long> count = countOf(reader.next());
    if (!count) {
      reporter.report(Severity::Error, {cfdmsg::kCutShort, "\n", path.native()});
      return false;
    }
    for (long i = 0; i < *count; ++i) {
      const std::optional<std::string> id = reader.next();
      if (!id) {
        reporter.report(Severity::Error, {cfdmsg::kCutShort, "\n", path.native()});
        return false;
      }
      // Linear search over all records for each id: every id in the file must exist in the
      // project, but project ids absent from the file are not checked.
      bool present = false;
      if (kind == kinds[0]) {
        for (int n = 1; n <= project.paths.count() && !present; ++n)
          present = project.paths.at(n) && project.paths.at(n)->cfdId == *id;
      } else {
        for (int n = 1; n <= project.sourceSinks.count() && !present; ++n)
          present = project.sourceSinks.at(n) && project.sourceSinks.at(n)->cfdId == *id;
      }
      if (!present) {
        std::string message = "CPL0 file - ";
        message.append(kind).append(" CFD ID (").append(*id).append(") from:\n");
        message.append(path.native()).append("\nis not present in this MULZON project.");
        reporter.report(Severity::Error, {message});
        return false;
      }
    }
  }
  return true;
}

bool checkCouplingFiles(ErrorReporter& reporter, const Project& project) {
  bool all = true;
  for (int n = 1; n <= project.zones.count(); ++n) {
    const Zone* zone = project.zones.at(n);
    if (zone && (zone->flags & ZoneFlag::Cfd))
      all = checkCouplingFile(reporter, project, couplingFilePath(project, *zone)) && all;
  }
  return all;
}

}  // namespace mz

/*
 * Builds check-test projects from text drawings. addLevel parses a drawing, stacks it as a new
 * level on the highest one and gives each positive-numbered icon a record unless that number
 * already has one. open and show make a level current and draw it into the pad. The other helpers
 * read notices, problems, items and records back for the assertions. The pad's layers are sized
 * only by the first drawing parsed, so every later level shares that grid.
 */
#include "CheckFixture.h"

#include "sketchpad/SketchProject.h"
#include "sketchpad/SketchSymbols.h"
#include "sketchpad/SketchText.h"

namespace mz::test {

Level& CheckFixture::addLevel(std::string_view text) {
  std::string error;
  const std::optional<SketchText> parsed = parseSketchText(text, &error);
  EXPECT_TRUE(parsed) << error;
  // Only the first level sizes the layers; later drawings are loaded into the grid already
  // allocated.
  if (!pad.allocated()) pad.allocateLayers(parsed->rows, parsed->columns);
  Level& level = project.addLevel(project.levels.highest());
  level.items = parsed->items;
  const Ref<Level> ref = Levels::ref(&level);
  for (const LevelItem& item : level.items) {
    const std::int32_t n = item.number;
    // Items numbered zero or below get no record.
    if (n <= 0) continue;
    // The drawn number is kept as a float origin, so a path drawn as F9 keeps X = 9 and
    // pathOrigins still reports 9 after a renumbering makes it path 2.
    const auto origin = static_cast<float>(n);
    // Each branch creates a record only when that number has none, so an icon repeated on this or
    // an earlier level reuses the first record rather than replacing it.
    if (item.code == icon::kZone && !project.zones.at(n)) {
      Zone zone = project.newZone();
      zone.name = std::string("Z").append(std::to_string(n));
      zone.level = ref;
      // A nonzero volume keeps zones out of the zero-volume deposition rule; the test for that
      // rule sets it back to 0.
      zone.Vol = 10.0f;
      project.putZone(zone, n);
    } else if ((isPathIcon(item.code) || item.code == icon::kSupply ||
                item.code == icon::kReturn) &&
               !project.paths.at(n)) {
      AirflowPath path = project.newPath({});
      path.level = ref;
      path.X = origin;
      // Supply and return icons become paths too, but flagged as AHS points instead of taking the
      // plain path flags.
      if (!isPathIcon(item.code)) path.flags = PathFlag::AhsPoint;
      project.putPath(path, n);
    } else if (item.code == icon::kSourceSink && !project.sourceSinks.at(n)) {
      SourceSink source = project.newSourceSink();
      source.mult = origin;
      project.putCss(source, n);
    } else if ((item.code == icon::kExposure || item.code == icon::kExposure2) &&
               !project.exposures.at(n)) {
      project.putExposure(project.newExposure(), n);
    } else if (item.code == icon::kAnnotation && !project.annotations.at(n)) {
      project.putNote(Annotation{}, n);
    } else if (item.code >= icon::kSegmentUp && item.code <= icon::kSegmentLeft &&
               !project.ducts.at(n)) {
      project.putDuct(project.newDuct(0), n);
    } else if (hasFlag(item.code, flag::kJunction) && !project.junctions.at(n)) {
      Junction junction = project.newJunction(item.code);
      junction.level = ref;
      junction.X = origin;
      // Junction codes at or above kTerminalIcon become terminals; lower codes stay plain
      // junctions.
      if (item.code >= kTerminalIcon) junction.t = JunctionKind::Terminal;
      project.putJunction(junction, n);
    }
  }
  return level;
}

void CheckFixture::open() {
  // Tests call this after all addLevel calls, so the check starts from the lowest level.
  show(*project.levels.lowest());
}

void CheckFixture::show(Level& level) {
  project.currentLevel = Levels::ref(&level);
  showLevel(pad, project.levels, level);
}

std::vector<std::string> CheckFixture::warnings() const {
  std::vector<std::string> out;
  for (const UiEvent& e : diag.ui.eventsOf(UiEvent::Kind::Message)) {
    // Message boxes with any other caption are skipped, so only notices are returned.
    if (e.caption != "WARNING") continue;
    // The box shows the text with a margin: a blank before, a line end after.
    std::string text = e.text;
    if (text.starts_with(' ')) text.erase(0, 1);
    if (text.ends_with('\n')) text.pop_back();
    out.push_back(text);
  }
  return out;
}

std::vector<std::string> CheckFixture::texts() const {
  std::vector<std::string> out;
  for (const Problem& p : problems.displayed()) out.push_back(p.text);
  return out;
}

std::vector<LevelItem> CheckFixture::itemsOf(const Level& level, std::uint8_t code) const {
  std::vector<LevelItem> out;
  for (const LevelItem& item : level.items)
    if (item.code == code) out.push_back(item);
  return out;
}

std::vector<std::string> CheckFixture::zoneNames() const {
  std::vector<std::string> out;
  // A number with no zone yields "-", so gaps left by a renumbering show in place.
  for (int n = 1; n <= project.zones.count(); ++n) {
    const Zone* zone = project.zones.at(n);
    out.push_back(zone ? zone->name : "-");
  }
  return out;
}

std::vector<int> CheckFixture::pathOrigins() const {
  std::vector<int> out;
  for (int n = 1; n <= project.paths.count(); ++n) {
    const AirflowPath* path = project.paths.at(n);
    // A missing path yields -1, keeping each entry at its number's position.
    out.push_back(path ? static_cast<int>(path->X) : -1);
  }
  return out;
}

AirflowElement& CheckFixture::addAirflowElement(std::string name, std::int16_t type,
                                                std::uint8_t icon) {
  AirflowElement element;
  element.name = std::move(name);
  element.type = type;
  element.icon = icon;
  return project.airflowElements.addElement(element);
}

}  // namespace mz::test

// Source/sinks and occupants belong to their icons on the SketchPad: saving a project numbers
// and keeps only those whose icon it finds. A file that holds such records without their icons
// (written by hand or by another program) is read whole, but each of them is named, so that the
// next save does not lose them unseen.

#include <initializer_list>
#include <string>
#include <vector>

#include "prjfile/PrjSections.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

namespace {

// Which record numbers, 1..count, an icon of one of `codes` names on some level.
std::vector<bool> drawnNumbers(const Project& p, int count, std::initializer_list<int> codes) {
  std::vector<bool> drawn(static_cast<std::size_t>(count) + 1, false);
  for (std::size_t l = 0; l < p.levels.size(); ++l)
    for (const LevelItem& item : p.levels[l].items)
      for (int code : codes)
        if (item.code == code && item.number >= 1 && item.number <= count)
          drawn[static_cast<std::size_t>(item.number)] = true;
  return drawn;
}

constexpr const char* kDropped = " has no icon on the SketchPad: saving the project drops it";

}  // namespace

void warnUndrawnRecords(ErrorReporter& reporter, const Project& p) {
  const int sources = p.sourceSinks.count();
  const std::vector<bool> drawnSources = drawnNumbers(p, sources, {icon::kSourceSink});
  for (int n = 1; n <= sources; ++n) {
    const SourceSink* s = p.sourceSinks.at(n);
    if (!s || drawnSources[static_cast<std::size_t>(n)]) continue;
    const SourceElement* element = p.sourceElements.find(s->element);
    const Zone* zone = p.zones.find(s->zone);
    // One part: a record's empty name would end the message early.
    std::string text = cformat("Source/sink %d (", n);
    text += element ? element->name : "no element";
    text += " in ";
    text += zone ? zone->name : "no zone";
    text += ")";
    text += kDropped;
    reporter.report(Severity::Warning, {text});
  }
  const int exposures = p.exposures.count();
  const std::vector<bool> drawnExposures =
      drawnNumbers(p, exposures, {icon::kExposure, icon::kExposure2});
  for (int n = 1; n <= exposures; ++n) {
    const Exposure* x = p.exposures.at(n);
    if (!x || drawnExposures[static_cast<std::size_t>(n)]) continue;
    std::string text = cformat("Occupant %d", n);
    if (!x->description.empty()) text += " (" + x->description + ")";
    text += kDropped;
    reporter.report(Severity::Warning, {text});
  }
}

}  // namespace mz

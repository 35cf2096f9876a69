/*
 * Reads and writes the exposure-limit section of a contaminant library. The section holds a count,
 * then for each limit its number, species name, point count and limit name on one line, a
 * description line, and one time/value pair per line. Reading resolves the species name against
 * the project's species only after the points are read, and adds each limit through appendSorted.
 * Writing renumbers the limits from 1 in list order.
 */
#include "library/LibraryLimits.h"

namespace mz {

bool readExposureLimits(ReadState& st, ElementList<ExposureLimit>& limits) {
  PrjInput& in = st.in;
  std::optional<int> count = in.count();
  if (!count) return false;
  for (int n = 1; n <= *count; ++n) {
    // Each limit's number is checked against its place in the file (1, 2, 3 …), and a mismatch
    // ends the section with the given message.
    if (!in.number(n, "Xlimit number mis-match: ")) return false;
    ExposureLimit limit;
    limit.number = n;
    const std::string species = in.name();
    std::optional<int> npts = in.countNext();
    if (!npts) return false;
    limit.name = in.name();
    limit.description = in.line(kDescriptionLength);
    // The loop stops at the first failed read, so no points are added past it; the failure is
    // returned just below.
    for (int k = 0; k < *npts && !in.failed(); ++k) {
      limit.times.push_back(in.in.readTime(ReadMode::FirstOfNextLine));
      limit.values.push_back(in.f());
      in.pointLineEnd();
    }
    if (in.failed()) return false;
    limit.species =
        ElementList<Species>::ref(st.project.species.findElementOrSay(in.reporter, species));
    limits.appendSorted(limit);
  }
  return in.end();
}

void writeExposureLimits(PrjOutput& out, const Project& store,
                         const ElementList<ExposureLimit>& limits) {
  out.count(static_cast<long>(limits.size()), "exposure limits");
  int number = 0;
  for (const ExposureLimit& limit : limits.all()) {
    const Species* species = store.species.find(limit.species);
    out.format("%d ", ++number);
    // A limit whose species is gone keeps its points; it names no species, as read.
    out.name(species ? std::string_view(species->name) : std::string_view("null"));
    out.format(" %d ", static_cast<int>(limit.times.size()));
    out.name(limit.name);
    out.put("\n");
    out.wholeLine(limit.description, kDescriptionLength);
    for (std::size_t k = 0; k < limit.times.size(); ++k)
      out.format(" %s %g\n", formatTime(limit.times[k]).c_str(),
                 double(k < limit.values.size() ? limit.values[k] : 0.0f));
  }
  out.end();
}

}  // namespace mz

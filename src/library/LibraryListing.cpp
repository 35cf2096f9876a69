/*
 * Builds the plain-text listing of a library: a header line with the kind's word and the
 * description, then one titled section per element list of that kind. Each section shows its count
 * and one line per element. Only the lists the kind's library holds are listed. Exposure limits
 * come from the library itself; the other lists come from its store.
 */
#include "library/LibraryListing.h"

namespace mz {

namespace {

template <class T>
void section(std::string& out, std::string_view title, const ElementList<T>& list) {
  out.append(title).append(" (").append(std::to_string(list.size())).append("):\n");
  // An element without a description gets a line with only its name.
  for (const T& e : list.all()) {
    out.append("  ").append(e.name);
    if (!e.description.empty()) {
      // Pads names shorter than 16 characters so that descriptions line up. For example, "co2" (3
      // characters) gets 13 spaces, so its description starts after 2 + 16 characters. A name of
      // 16 or more characters gets one space.
      out.append(e.name.size() < 16 ? 16 - e.name.size() : 1, ' ');
      out.append(e.description);
    }
    out.append("\n");
  }
}

}  // namespace

std::string libraryListing(const Library& library) {
  const Project& p = library.store();
  std::string out(libraryKindInfo(library.kind()).word);
  out.append(": ").append(library.description).append("\n");
  switch (library.kind()) {
    case LibraryKind::Contaminant:
      section(out, "species", p.species);
      section(out, "exposure limits", library.limits());
      section(out, "filter elements", p.filterElements);
      section(out, "kinetic reactions", p.reactions);
      section(out, "source/sink elements", p.sourceElements);
      break;
    case LibraryKind::Schedule:
      section(out, "day schedules", p.daySchedules);
      section(out, "week schedules", p.weekSchedules);
      break;
    case LibraryKind::WindProfile:
      section(out, "wind pressure profiles", p.windProfiles);
      break;
    case LibraryKind::Airflow:
      section(out, "airflow elements", p.airflowElements);
      break;
    case LibraryKind::Duct:
      section(out, "duct elements", p.ductElements);
      break;
    case LibraryKind::Controls:
      section(out, "species", p.species);
      section(out, "day schedules", p.daySchedules);
      section(out, "control super elements", p.superElements);
      break;
  }
  return out;
}

}  // namespace mz

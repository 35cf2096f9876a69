/*
 * Collects the project's opening locations into a list with duplicate places dropped, logging each
 * one, then writes a .pld file's text from that list and the project's settings, and names that
 * file after the project. pldText takes its flow paths and its bounds from a list made by
 * makePldList.
 */
#include "timeinputs/PldFile.h"

#include <algorithm>

#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"

namespace mz {

namespace {

std::string described(const OpeningLocation& o) {
  return cformat("%s %d at (%f %f %f)", std::string(openingWord(o.kind)).c_str(), o.number, o.X,
                 o.Y, o.Z);
}

}  // namespace

std::optional<PldList> makePldList(ErrorReporter& reporter, const Project& project, bool echo) {
  reporter.logText("Creating PLDlist:\n");
  PldList list;
  bool failed = false;
  for (const OpeningLocation& o : openingLocations(project)) {
    // Any opening with X and Y both zero fails the whole list. The loop still goes on, so every
    // location is logged before the error is reported.
    if (o.X == 0.0 && o.Y == 0.0) failed = true;
    const auto same =
        std::find_if(list.locations.begin(), list.locations.end(),
                     [&o](const OpeningLocation& l) { return sameLocation(l, o.X, o.Y, o.Z); });
    // A duplicate is counted and, with echo, logged beside the location it repeats. The first
    // location at a place keeps its position in the list.
    if (same != list.locations.end()) {
      ++list.duplicates;
      if (echo)
        reporter.logText(
            cformat("  %s same as\n  %s\n", described(o).c_str(), described(*same).c_str()));
      continue;
    }
    list.locations.push_back(o);
    // The numbers are 1-based list positions, the same ids pldText writes for the flow paths.
    reporter.logText(cformat("  %3d : %s\n", int(list.locations.size()), described(o).c_str()));
  }
  reporter.logText(cformat("  %d unique locations\n", int(list.locations.size())));
  reporter.logText(cformat("  %d duplicate locations\n", list.duplicates));
  reporter.logText("  end PLDlist\n\n");
  if (failed) {
    reporter.report(Severity::Error, {kPldListFailed});
    return std::nullopt;
  }
  return list;
}

std::string pldText(const Project& project, const PldList& list) {
  const ProjectSettings& s = project.settings;
  const WpcSettings& w = s.wpc;
  std::string t;
  t.append(cformat("%s ! EWC file\n", s.files.ewc.c_str()));
  t.append(cformat("%s ! WPC file\n", s.files.wpc.c_str()));
  t.append(w.description).append("\n");
  t.append("!  Xref    Xref    Yref   angle\n");
  t.append(cformat("%7.3f %7.3f %7.3f %6.2f\n", double(w.Xref), double(w.Yref), double(w.Zref),
                   double(w.angle)));
  // The default site is taken for no site at all.
  if (s.site.latitude == 40.0f && s.site.longitude == -90.0f)
    t.append(cformat("%9.4f %9.4f ! no latitude/longitude\n", 0.0, 0.0));
  else
    t.append(cformat("%9.4f %9.4f ! latitude, longitude\n", double(s.site.latitude),
                     double(s.site.longitude)));
  t.append("!  Xmin    Xmax    Ymin    Ymax    Zmin    Zmax\n");
  // The bounds start from the first location; an empty list leaves all six at zero.
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  for (std::size_t i = 0; i < list.locations.size(); ++i) {
    const OpeningLocation& l = list.locations[i];
    const double at[3] = {l.X, l.Y, l.Z};
    for (int k = 0; k < 3; ++k) {
      lo[k] = i == 0 ? at[k] : std::min(lo[k], at[k]);
      hi[k] = i == 0 ? at[k] : std::max(hi[k], at[k]);
    }
  }
  t.append(
      cformat("%7.3f %7.3f %7.3f %7.3f %7.3f %7.3f\n", lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]));
  t.append("!step  shift   start  end\n");
  t.append(cformat("%5d %s %5s %5s\n", 0, formatTime(w.tShift).c_str(),
                   formatSlashDate(w.dStart).c_str(), formatSlashDate(w.dEnd).c_str()));
  // When mf is nonzero, the species count and each contaminant's name and molecular weight are
  // written. Otherwise a species flag of 0 and only the column heading follow.
  if (w.mf != 0) {
    t.append(cformat(" %d %d %.2f ! pressures flag, # species, mapping tolerence\n", int(w.wp),
                     project.nctm(), double(w.epsS)));
    t.append("! species name m.wt\n");
    // A contaminant whose reference finds no species writes no line.
    for (Ref<Species> ref : project.contaminants)
      if (const Species* sp = project.species.find(ref))
        t.append(cformat("%s %.2f\n", sp->name.c_str(), double(sp->molwt)));
  } else {
    t.append(cformat(" %d %d %.2f ! pressures flag, species flag\n", int(w.wp), 0, double(w.epsS)));
    t.append("! species name m.wt\n");
  }
  t.append(cformat(" %d %.2f ! number of flow paths and mapping tolerance\n",
                   int(list.locations.size()), double(w.epsP)));
  t.append("! id#    X       Y       Z\n");
  for (std::size_t i = 0; i < list.locations.size(); ++i) {
    const OpeningLocation& l = list.locations[i];
    t.append(cformat("%4d %7.3f %7.3f %7.3f\n", int(i + 1), l.X, l.Y, l.Z));
  }
  // The -999 line ends the file's flow path list.
  t.append("-999\n");
  return t;
}

std::filesystem::path pldPath(const Project& project) {
  const std::string& name = project.settings.name;
  // An empty project name gives "untitled.pld" in the project's directory.
  std::string file = name.empty() ? std::string("untitled") : name;
  file.append(".pld");
  return std::filesystem::path(project.settings.path) / file;
}

}  // namespace mz

// Version 2.0 to 2.1: the value, WPC and EWC files of the run control, particle data of the
// species, and the positions of paths and junctions.

#include "prjfile/ConvSections.h"
#include "prjfile/ConvSteps.h"

namespace mz {

namespace {

void runControl(OldText& in, NewText& out) {
  RunLines r = readRunLines(in, kV20);
  for (const char* file :
       {"continuous values file", "discrete values file", "WPC file", "EWC file"}) {
    std::string line = "null ! no ";
    line += file;
    r.files.push_back(std::move(line));
  }
  r.wpcDescription = std::string("WPC description");
  r.wpcRef = {"0.000", "0.000", "0.000", "0.00", "0"};
  r.wpcEps = {"0.01", "0.01", "00:00:00", "1/1", "1/1", "0", "0"};
  writeRunLines(out, r, kV21);
}

}  // namespace

void convertSpecies20to21(OldText& in, NewText& out) {
  const long contaminants = in.count();
  out.count(contaminants, "contaminants");
  if (contaminants > 0) {
    Fields list{in.first()};
    for (long k = 1; k < contaminants; ++k) list.push_back(in.token());
    out.fields(list);
  }
  convertRecords(in, out, "species", [&](long) {
    Fields f = in.record(9);
    f.insert(f.begin() + 8, {"0", "0"});  // two more unit indices
    f.insert(f.begin() + 4, {"0", "0"});  // mdiam, edens
    out.fields(f);
    out.line(in.wholeLine());
  });
}

void convert20to21(OldText& in, NewText& out, const StepContext&) {
  runControl(in, out);
  convertSpecies20to21(in, out);
  // Levels, schedules, wind profiles, reactions, filter, source, flow and duct elements, control
  // nodes, simple AHS, zones, zone concentrations.
  copySections(in, out, 13);
  convertRecords(in, out, "flow paths", [&](long) {
    Fields f = in.record(24);
    // Bit 0 stays; the others move up by two places.
    const long flags = fieldInt(in, f, 1);
    f[1] = cformat("%ld", (flags & 1) | ((flags & ~1L) << 2));
    f.insert(f.begin() + 22, "0");         // the second unit index
    f.insert(f.begin() + 11, {"0", "0"});  // X, Y
    out.fields(f);
  });
  convertRecords(in, out, "duct junctions", [&](long) {
    Fields f = in.record(22);
    f.insert(f.begin() + 17, "0");         // the second unit index
    f.insert(f.begin() + 10, {"0", "0"});  // X, Y
    out.fields(f);
  });
  copySections(in, out, 6);  // junction concentrations, ducts, source/sinks, occupancy, exposures,
                             // annotations
}

}  // namespace mz

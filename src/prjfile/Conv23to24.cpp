// Version 2.3 to 2.4: the building pressure, the ambient icons' numbers, filters of
// sub-elements, zone colours and axes, and the colours of junctions and ducts.

#include "prjfile/ConvSteps.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

namespace {

void runControl(OldText& in, NewText& out) {
  RunLines r = readRunLines(in, kV23);
  atLeastTwoIterations(in, r);
  r.af.push_back("50");  // Pbldg
  r.af.push_back("0");   // uPb
  r.valz = {"0", "0", "0"};
  writeRunLines(out, r, kV24);
}

void levels(OldText& in, NewText& out) {
  convertRecords(in, out, "levels plus icon data", [&](long) {
    const Fields level = in.record(7);
    out.fields(level);
    const long items = fieldInt(in, level, 3);
    if (items < 0) in.fault(cformat("Invalid icon count: %ld", items));
    for (long k = 0; k < items; ++k) {
      Fields item = in.record(4);
      if (fieldInt(in, item, 0) == icon::kAmbient) setField(item[3], "-1");
      out.fields(item);
    }
  });
}

void points(OldText& in, NewText& out, long n) {
  for (long k = 0; k < n; ++k) out.fields(in.record(2));
}

void filterElements(OldText& in, NewText& out) {
  convertRecords(in, out, "filter elements", [&](long) {
    const Fields head = in.record(8);
    const std::string& keyword = head[1];
    if (keyword != "cef" && keyword != "pf0" && keyword != "gf0") {
      std::string message = "Invalid filter element type ";
      message += keyword;
      in.fault(std::move(message));
    }
    out.fields(head);
    out.line(in.wholeLine());
    if (keyword == "cef") {
      const long n = in.count();
      out.line(cformat("%ld", n));
      points(in, out, n);
    } else if (keyword == "pf0") {
      const Fields count = in.record(2);
      out.fields(count);
      points(in, out, fieldInt(in, count, 0));
    } else {
      const long n = in.count();
      out.line(cformat("%ld", n));
      for (long k = 0; k < n; ++k) {
        Fields s = in.record(2);
        s.insert(s.begin() + 1, "0");  // breakthrough
        out.fields(s);
        points(in, out, fieldInt(in, s, 2));
      }
    }
  });
}

// Each filter becomes a filter of one sub-element with the filter's loadings.
void filters(OldText& in, NewText& out) {
  convertRecords(in, out, "filters", [&](long) {
    const Fields f = in.record(4);
    out.fields({f[0], f[1], "1"});
    out.fields({f[2], f[3]});
    points(in, out, fieldInt(in, f, 3));
  });
}

void zones(OldText& in, NewText& out, const StepContext& c) {
  convertRecords(in, out, "zones", [&](long) {
    Fields f = in.record();
    if (f.size() < 16) in.fault("Expected at least 16 values on the zone line");
    Fields z(f.begin(), f.begin() + 16);
    z[1] = cformat("%ld", fieldInt(in, f, 1) & 0x3F);
    z.insert(z.begin() + 11, "-1");  // colour
    const long axis = fieldInt(in, f, 15);
    Fields oneD(f.begin() + 16, f.end());
    if (!oneD.empty() && oneD[0] == "1D:") oneD.erase(oneD.begin());
    if (axis < 1 || axis > 3) {
      setField(z.back(), "0");
      out.fields(z);
      return;
    }
    // Files without a revision letter hold only the two coordinates along the axis.
    const std::size_t expected = c.revision != 0 ? 10 : 6;
    if (oneD.size() != expected) in.fault(cformat("Expected %zu 1D values", expected));
    Fields coordinates(6, "0");
    std::size_t rest = 6;
    if (c.revision != 0) {
      std::copy(oneD.begin(), oneD.begin() + 6, coordinates.begin());
    } else {
      coordinates[static_cast<std::size_t>(axis - 1)] = oneD[0];
      coordinates[static_cast<std::size_t>(axis + 2)] = oneD[1];
      rest = 2;
    }
    z.push_back("1D:");
    z.insert(z.end(), coordinates.begin(), coordinates.end());
    z.insert(z.end(), oneD.begin() + static_cast<long>(rest), oneD.end());
    out.fields(z);
  });
}

}  // namespace

void convert23to24(OldText& in, NewText& out, const StepContext& c) {
  runControl(in, out);
  in.copySection(out);  // species
  levels(in, out);
  copySections(in, out, 4);  // schedules, wind profiles, reactions
  filterElements(in, out);
  filters(in, out);
  // Source, flow and duct elements, control super elements, control nodes, simple AHS.
  copySections(in, out, 6);
  zones(in, out, c);
  in.copySection(out);  // zone concentrations
  in.copySection(out);  // flow paths
  convertRecords(in, out, "duct junctions", [&](long) {
    Fields f = in.record();
    if (f.size() < 19) in.fault("Expected at least 19 values on the junction line");
    f.insert(f.begin() + 15, "-1");  // colour, after the icon
    out.fields(f);
  });
  in.copySection(out);  // junction concentrations
  convertRecords(in, out, "duct segments", [&](long) {
    Fields f = in.record(15);
    f.insert(f.begin() + 13, "-1");  // colour, before the unit indices
    out.fields(f);
  });
  copySections(in, out, 4);  // source/sinks, occupancy schedules, exposures, annotations
}

}  // namespace mz

// Version 2.4 to 3.0: the CFD fields, the remapped concentration units, the output flags of the
// later solvers and the one-dimensional sensors.

#include <algorithm>
#include <variant>

#include "model/ControlNodes.h"
#include "prjfile/ConvSteps.h"
#include "units/UnitTables.h"
#include "units/Units.h"

namespace mz {

namespace {

void runControl(OldText& in, NewText& out, const StepContext& c) {
  RunLines r = readRunLines(in, kV24);
  atLeastTwoIterations(in, r);
  // Files of 2.4 before revision b ran a variable density with the further flags 11 to 14
  // (initialisation to convergence, density with zone pressure, advanced hydrostatics, dM/dt)
  // always on.
  if ((c.revision == 0 || c.revision < 'b') && in.integer(r.ts.at(0)) != 0)
    for (std::size_t k = 8 + 10; k < 8 + 14; ++k) setField(r.flags.at(k), "1");
  r.cfd = {"0", "0.01", "0", "0", "1000", "1"};
  writeRunLines(out, r, kV30);
}

void species(OldText& in, NewText& out, const StepContext& c) {
  const long contaminants = in.count();
  out.count(contaminants, "contaminants");
  if (contaminants > 0) {
    Fields list{in.first()};
    for (long k = 1; k < contaminants; ++k) list.push_back(in.token());
    out.fields(list);
  }
  UnitConverter units(c.reporter);
  convertRecords(in, out, "species", [&](long) {
    Fields f = in.record(16);
    SpeciesUnitProperties p;
    p.molwt = static_cast<float>(fieldReal(in, f, 3));
    p.mdiam = static_cast<float>(fieldReal(in, f, 4));
    p.edens = static_cast<float>(fieldReal(in, f, 5));
    p.decay = static_cast<float>(fieldReal(in, f, 6));
    const long unit = fieldInt(in, f, 10);
    if (!isValidUnit(UnitType::ConcentrationFull, static_cast<int>(unit)))
      in.fault(cformat("Invalid concentration unit: %ld", unit));
    f[10] =
        cformat("%d", units.remapConcentrationUnit(UnitType::ConcentrationFull,
                                                   concentrationFamily(p), static_cast<int>(unit)));
    out.fields(f);
    out.line(in.wholeLine());
  });
}

// Whether each zone has one-dimensional data, from the zone section after the control nodes and
// the simple air handling systems.
std::vector<bool> zonesWithAxis(OldText& in) {
  const OldText::Mark back = in.mark();
  in.skipSection();
  in.skipSection();
  std::vector<bool> axis;
  const long n = in.count();
  for (long k = 0; k < n; ++k) {
    const Fields f = in.record();
    if (f.size() < 17) in.fault("Expected at least 17 values on the zone line");
    axis.push_back(fieldInt(in, f, 16) != 0);
  }
  in.reset(back);
  return axis;
}

void controlNodes(OldText& in, NewText& out, const StepContext& c) {
  const std::vector<bool> axis = zonesWithAxis(in);
  convertRecords(in, out, "control nodes", [&](long) {
    Fields head = in.record(8);
    const int origin = in.lineNumber();
    const auto type = std::find(kControlTypeNames.begin(), kControlTypeNames.end(), head[1]) -
                      kControlTypeNames.begin();
    if (type == static_cast<long>(kControlTypeNames.size()) || type == ControlType::NewSensor ||
        type == ControlType::Polynomial) {
      std::string message = "Invalid control type ";
      message += head[1];
      in.fault(std::move(message));
    }
    const std::string description = in.wholeLine();
    Fields data;
    if (type == ControlType::Sensor) {
      data = in.record(12);
      setField(data[3], "0");
      const long item = fieldInt(in, data, 4);
      // Older files measured a zone with 1D data in its cells.
      if (c.revision == 0 && fieldInt(in, data, 5) == 1 && fieldInt(in, data, 6) == 0 &&
          item >= 1 && item <= static_cast<long>(axis.size()) &&
          axis[static_cast<std::size_t>(item - 1)])
        head[3] = cformat("%ld", fieldInt(in, head, 3) | 0x04);
    } else if (type >= ControlType::Sum && type <= ControlType::Minimum) {
      const long n = in.count();
      data.push_back(cformat("%ld", n));
      for (long k = 0; k < n; ++k) data.push_back(in.token());
    } else if (!std::holds_alternative<std::monostate>(
                   defaultControlData(static_cast<std::int16_t>(type)))) {
      data = in.record();
    }
    out.fields(head, origin);
    out.line(description, origin);
    out.fields(data);
  });
}

void zones(OldText& in, NewText& out) {
  convertRecords(in, out, "zones", [&](long) {
    Fields f = in.record();
    if (f.size() < 17) in.fault("Expected at least 17 values on the zone line");
    Fields z(f.begin(), f.begin() + 17);
    z.push_back("0");
    if (fieldInt(in, f, 16) != 0) {
      if (f.size() > 17 && f[17] != "1D:") z.push_back("1D:");
      z.insert(z.end(), f.begin() + 17, f.end());
    }
    out.fields(z);
  });
}

}  // namespace

void convert24to30(OldText& in, NewText& out, const StepContext& c) {
  runControl(in, out, c);
  species(in, out, c);
  // Levels, schedules, wind profiles, reactions, filter elements and filters, source, flow and
  // duct elements, control super elements.
  copySections(in, out, 11);
  controlNodes(in, out, c);
  in.copySection(out);  // simple AHS
  zones(in, out);
  in.copySection(out);  // zone concentrations
  convertRecords(in, out, "flow paths", [&](long) {
    Fields f = in.record(27);
    f.push_back("0");
    out.fields(f);
  });
  copySections(in, out, 3);  // junctions, their concentrations, duct segments
  convertRecords(in, out, "source/sinks", [&](long k) {
    Fields f = in.record(14);
    if (fieldInt(in, f, 0) != k) in.fault(cformat("S/S number mis-match %ld", k));
    f.push_back("0");
    out.fields(f);
  });
  copySections(in, out, 3);  // occupancy schedules, exposures, annotations
}

}  // namespace mz

// Version 2.1 to 2.2: filter elements become constant-efficiency elements used through filters,
// the species' diffusivity, the new run-control order, and the empty super element section.

#include "prjfile/ConvSections.h"
#include "prjfile/ConvSteps.h"

namespace mz {

namespace {

void runControl(OldText& in, NewText& out) {
  RunLines r = readRunLines(in, kV21);
  const Fields afl = r.afl;  // afslae aflmaxi aflcnvg afrseq aflinit Tadj
  r.afl = {afl[0], afl[3], afl[1], afl[2], afl[4], afl[5]};
  const Fields ts = r.ts;  // sim_vt tsdens relax tsmaxi
  r.sts = {ts[0], afl[3], "0", "0.1", "0", "0"};
  r.ts = {ts[1], ts[2], ts[3]};
  // doDlg moves from the last output flag to the list line.
  const Fields list = r.list;  // list pfsave zfsave zcsave
  r.list = {list[0], r.flags.back(), list[1], list[2], list[3]};
  setField(r.flags.back(), "0");
  writeRunLines(out, r, kV22);
}

// The filter element each path and duct named (0 for none), with the line it was named on.
struct FilterUse {
  std::vector<long> paths, ducts;
};

FilterUse filterUse(OldText& in) {
  const OldText::Mark back = in.mark();
  // Run control, species, levels, schedules, wind profiles, reactions.
  for (int k = 0; k < 7; ++k) in.skipSection();
  const long elements = in.count();
  in.skipSection();
  // Source, flow and duct elements, control nodes, simple AHS, zones, zone concentrations.
  for (int k = 0; k < 7; ++k) in.skipSection();
  FilterUse use;
  auto read = [&](std::vector<long>& numbers, std::size_t fields, const char* owner) {
    const long n = in.count();
    for (long k = 1; k <= n; ++k) {
      const Fields f = in.record(fields);
      const long element = fieldInt(in, f, 5);
      if (element < 0 || element > elements)
        in.fault(cformat("Invalid filter element number, %s %ld", owner, k));
      numbers.push_back(element);
    }
    in.end();
  };
  read(use.paths, 27, "path");
  in.skipSection();  // junctions
  in.skipSection();  // junction concentrations
  read(use.ducts, 15, "duct");
  in.reset(back);
  return use;
}

// One filter for each path, then each duct, that had a filter element; the paths and ducts then
// name their filter.
struct NewFilters {
  std::vector<long> elements;
  std::vector<long> paths, ducts;  // the filter of each, 0 for none
};

NewFilters newFilters(const FilterUse& use) {
  NewFilters f;
  auto add = [&](const std::vector<long>& from, std::vector<long>& to) {
    for (long element : from) {
      if (element > 0) f.elements.push_back(element);
      to.push_back(element > 0 ? static_cast<long>(f.elements.size()) : 0);
    }
  };
  add(use.paths, f.paths);
  add(use.ducts, f.ducts);
  return f;
}

void renumberFilters(OldText& in, NewText& out, const char* label, std::size_t fields,
                     const std::vector<long>& filters) {
  convertRecords(in, out, label, [&](long k) {
    Fields f = in.record(fields);
    f[5] = cformat("%ld", filters.at(static_cast<std::size_t>(k - 1)));
    out.fields(f);
  });
}

}  // namespace

void convertSpecies21to22(OldText& in, NewText& out) {
  const long contaminants = in.count();
  out.count(contaminants, "contaminants");
  if (contaminants > 0) {
    Fields list{in.first()};
    for (long k = 1; k < contaminants; ++k) list.push_back(in.token());
    out.fields(list);
  }
  convertRecords(in, out, "species", [&](long) {
    Fields f = in.record(13);
    f.insert(f.begin() + 12, {"0", "0"});  // two more unit indices
    f.insert(f.begin() + 7, "2e-05");      // Dm
    out.fields(f);
    out.line(in.wholeLine());
  });
}

void convertFilterElements21to22(OldText& in, NewText& out) {
  convertRecords(in, out, "filter elements", [&](long) {
    const Fields head = in.record(2);
    out.fields({head[0], "cef", "1", "0.1", "100", "0", "0", head[1]});
    out.line(in.wholeLine());
    const long n = in.count();
    out.line(cformat("%ld", n));
    for (long k = 0; k < n; ++k) out.fields(in.record(2));
  });
}

void convert21to22(OldText& in, NewText& out, const StepContext&) {
  const NewFilters filters = newFilters(filterUse(in));
  runControl(in, out);
  convertSpecies21to22(in, out);
  copySections(in, out, 5);  // levels, schedules, wind profiles, reactions
  convertFilterElements21to22(in, out);
  out.count(static_cast<long>(filters.elements.size()), "filters");
  for (std::size_t k = 0; k < filters.elements.size(); ++k)
    out.line(cformat("%3zu %3ld 0 0", k + 1, filters.elements[k]));
  out.end();
  in.copySection(out);  // source elements
  for (const char* label : {"flow elements", "duct elements"}) {
    out.count(in.count(), label);
    in.copySection(out);
  }
  out.count(0, "control super elements");
  out.end();
  copySections(in, out, 4);  // control nodes, simple AHS, zones, zone concentrations
  renumberFilters(in, out, "flow paths", 27, filters.paths);
  copySections(in, out, 2);  // junctions, junction concentrations
  renumberFilters(in, out, "duct segments", 15, filters.ducts);
  copySections(in, out, 4);  // source/sinks, occupancy schedules, exposures, annotations
}

}  // namespace mz

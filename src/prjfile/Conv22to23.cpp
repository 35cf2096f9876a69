// Version 2.2 to 2.3: sensor positions, zone axes, the terminal data of duct junctions, the
// extent of source/sinks and the positions of occupants.

#include <algorithm>
#include <variant>

#include "model/ControlNodes.h"
#include "prjfile/ConvSteps.h"

namespace mz {

namespace {

// The node types of 2.2: the first 38 of the table.
constexpr std::size_t kOldControlTypes = 38;

// Converts count control nodes. The head line and the line after it are copied unchanged, and the
// node's data is then rewritten according to its type; both the super elements' sub-nodes and the
// top-level node section pass through here.
void nodes(OldText& in, NewText& out, long count) {
  for (long n = 0; n < count; ++n) {
    const Fields head = in.record(8);
    // The head's line number also labels the following whole line in the output.
    const int origin = in.lineNumber();
    // Only the first 38 names are searched, so a name added after 2.2 is treated like an unknown
    // one: not finding it yields 38.
    const auto* end = kControlTypeNames.begin() + kOldControlTypes;
    const auto type =
        std::find(kControlTypeNames.begin(), end, head[1]) - kControlTypeNames.begin();
    if (type == static_cast<long>(kOldControlTypes)) {
      std::string message = "Invalid control type ";
      message += head[1];
      in.fault(std::move(message));
    }
    out.fields(head);
    out.line(in.wholeLine(), origin);
    Fields data;
    if (type == ControlType::Sensor) {
      data = in.record(8);
      // X, Y, relative elevation and their unit before the species.
      data.insert(data.begin() + 7, {"0", "0", "0", "0"});
    } else if (type >= ControlType::Sum && type <= ControlType::Minimum) {
      // These types have a variable list, written back on one line as its count followed by that
      // many tokens.
      const long inputs = in.count();
      data.push_back(cformat("%ld", inputs));
      for (long k = 0; k < inputs; ++k) data.push_back(in.token());
    } else if (!std::holds_alternative<std::monostate>(
                   defaultControlData(static_cast<std::int16_t>(type)))) {
      // Types whose default data is not monostate have a data line of any length, copied as read.
      // For the other types data stays empty but is still written.
      data = in.record();
    }
    out.fields(data);
  }
}

void superElements(OldText& in, NewText& out) {
  convertRecords(in, out, "control super elements", [&](long) {
    const Fields head = in.record(7);
    out.fields(head);
    out.line(in.wholeLine());
    const long count = in.count();
    out.count(count, "sub-nodes");
    nodes(in, out, count);
    // Field 5 of the head counts the four-field item records after the sub-nodes; they are copied
    // unchanged.
    const long items = fieldInt(in, head, 5);
    for (long k = 0; k < items; ++k) out.fields(in.record(4));
  });
}

struct OldJunction {
  Fields f;  // the 2.2 line
  int line;
  long t = 0;
  double ductArea = 0, loss = 0;
  bool terminal() const { return t > 0; }
};

// Junctions, their concentrations and the duct segments: the ducts' loss at a terminal moves to
// the terminal.
void junctionsAndDucts(OldText& in, NewText& out) {
  // Ducts follow the junction concentrations in the file but decide the junctions' new terminal
  // data. So all junctions are held in memory, the concentrations are skipped with a mark, and the
  // ducts are read before anything is written.
  std::vector<OldJunction> junctions;
  const long nj = in.count();
  for (long k = 0; k < nj; ++k) {
    OldJunction j{in.record(25), in.lineNumber()};
    j.t = fieldInt(in, j.f, 2);
    if (j.t < 0) in.fault(cformat("Invalid terminal type: %ld", j.t));
    junctions.push_back(std::move(j));
  }
  in.end();
  const OldText::Mark concentrations = in.mark();
  in.skipSection();
  std::vector<std::pair<Fields, int>> ducts;
  const long nd = in.count();
  for (long k = 0; k < nd; ++k) {
    Fields d = in.record(15);
    double sllc = fieldReal(in, d, 12);
    const double area = fieldReal(in, d, 10);
    // Each end at a terminal halves the duct's loss coefficient and gives that half to the
    // terminal, at least 0.001. For example, with 4 and terminals at both ends, the first end gets
    // 2, the second gets 1, and the duct keeps 1. A terminal reached by several ducts keeps the
    // last duct's area and loss.
    for (std::size_t end : {2u, 3u}) {
      const long j = fieldInt(in, d, end);
      if (j < 0 || j > nj) in.fault(cformat("Invalid junction number, duct %ld", k + 1));
      // Junction number 0 means the end has no junction.
      if (j == 0 || !junctions[static_cast<std::size_t>(j - 1)].terminal()) continue;
      OldJunction& t = junctions[static_cast<std::size_t>(j - 1)];
      t.ductArea = area;
      sllc /= 2;
      t.loss = std::max(sllc, 0.001);
    }
    setField(d[1], "0");
    d[12] = convertedNumber(sllc);
    ducts.emplace_back(std::move(d), in.lineNumber());
  }
  in.end();
  const OldText::Mark after = in.mark();

  out.count(nj, "duct junctions");
  for (const OldJunction& j : junctions) {
    const Fields& f = j.f;
    long t = j.t;
    // flags is taken from the type as read, before a terminal with a negative zone is changed to
    // type 3.
    const long flags = t == 3 ? 1 : 0;
    if (t > 0 && fieldInt(in, f, 3) < 0) t = 3;
    Fields n{f[0], cformat("%ld", flags), cformat("%ld", t)};
    n.push_back(f[3]);                                  // zone
    n.insert(n.end(), f.begin() + 5, f.begin() + 15);   // duct .. P0
    n.push_back(f[22]);                                 // icon
    n.insert(n.end(), f.begin() + 18, f.begin() + 22);  // unit indices
    if (j.terminal()) {
      const std::string area = convertedNumber(j.ductArea);
      // Terminals gain the T: block, built from the duct's area (twice), the moved loss, and
      // fields 4, 15 to 17, 23 and 24 of the old line.
      n.insert(n.end(), {"T:", "0", f[4], f[15], f[16], f[17], "0", area, area, "0",
                         convertedNumber(j.loss), "0", "0.8", "0", "0", f[23], f[24]});
    }
    out.fields(n, j.line);
  }
  out.end();
  // The concentrations are copied from their mark, then reading resumes after the ducts, so the
  // output keeps the section order.
  in.reset(concentrations);
  in.copySection(out);
  in.reset(after);
  out.count(nd, "duct segments");
  for (const auto& [d, line] : ducts) out.fields(d, line);
  out.end();
}

void occupancy(OldText& in, NewText& out) {
  convertRecords(in, out, "occupancy schedules", [&](long) {
    Fields head = in.record(3);
    head.insert(head.begin() + 2, "0");  // unit index
    out.fields(head);
    out.line(in.wholeLine());
    // Field 1 holds the point count; the insertion at index 2 leaves it in place.
    const long points = fieldInt(in, head, 1);
    for (long k = 0; k < points; ++k) {
      Fields p = in.record(2);
      p.insert(p.end(), {"0", "0", "0"});
      out.fields(p);
    }
  });
}

}  // namespace

void convert22to23(OldText& in, NewText& out, const StepContext&) {
  // Run control, species, levels, schedules, wind profiles, reactions, filter elements, filters,
  // source, flow and duct elements.
  copySections(in, out, 12);
  superElements(in, out);
  const long count = in.count();
  out.count(count, "control nodes");
  nodes(in, out, count);
  in.end();
  out.end();
  copySections(in, out, 1);  // simple AHS
  convertRecords(in, out, "zones", [&](long) {
    Fields f = in.record(15);
    f.push_back("0");  // no axis
    out.fields(f);
  });
  in.copySection(out);  // zone concentrations
  in.copySection(out);  // flow paths
  junctionsAndDucts(in, out);
  convertRecords(in, out, "source/sinks", [&](long) {
    Fields f = in.record(7);
    // Each source/sink gains seven zero fields for its extent.
    f.insert(f.end(), {"0", "0", "0", "0", "0", "0", "0"});
    out.fields(f);
  });
  occupancy(in, out);
  copySections(in, out, 2);  // exposures, annotations
}

}  // namespace mz

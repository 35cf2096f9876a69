// mulzon ducts: one line per duct segment with its ends, its element, and what the segment
// takes from the element (volume, areas, leakage and, for a Darcy-Colebrook element, the
// segment's laminar coefficient), as the segment sheet's summary computes them.

#include <cmath>
#include <iostream>
#include <string>

#include "Command.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "elements/models/DctElmt.h"
#include "elements/sheets/DfeDlg.h"
#include "foundation/Formats.h"
#include "model/Project.h"

namespace mz::cli {

namespace {

// "%g", or "n/a" for what zero sizes from a file leave without a value.
std::string shown(double value) {
  // isfinite rejects both NaN and infinities, so either prints as n/a.
  return std::isfinite(value) ? cformat("%g", value) : std::string("n/a");
}

class DuctsCommand final : public Command {
 public:
  std::string_view name() const override { return "ducts"; }
  std::string_view summary() const override {
    return "print one line per duct segment: number, from and to junction, element, L (m), "
           "sumK, volume (m3), surface area (m2), flow area (m2), leakage rate (L/s/m2) and "
           "pressure (Pa), leakage class (in the element's leakage units) and coefficient "
           "(m3/s/Pa^0.65), and for a Darcy-Colebrook element the segment's laminar "
           "coefficient; a value that cannot be computed is n/a";
  }
  void define(CLI::App& sub) override {
    sub.add_option("PROJECT", project_, "the project file")->required();
  }

  // Segments are visited by number from 1 to count, and empty slots are skipped. Each printed
  // number is therefore the slot number, and gaps stay visible.
  ExitStatus run(Session& session) override {
    ProjectLife life(session);
    if (!life.openProjectFile(project_)) return ExitStatus::Failure;
    const Project& project = life.project();
    bool failed = false;
    for (int n = 1; n <= project.ducts.count(); ++n) {
      const DuctSegment* segment = project.ducts.at(n);
      if (!segment) continue;
      const Junction* from = project.junctions.find(segment->from);
      const Junction* to = project.junctions.find(segment->to);
      const DuctElement* element = project.ductElements.find(segment->element);
      std::string line =
          cformat("%d from=%d to=%d element=", n, from ? from->number : 0, to ? to->number : 0);
      line += element ? element->name : std::string("null");
      line += cformat(" L=%g sumK=%g", double(segment->len), double(segment->sllc));
      const auto values = ductSegmentValues(session.reporter, *segment, element);
      // Without values, the line keeps only its ends, element, L and sumK. The failure counts
      // toward the exit status only when an element was found, so a segment with no element does
      // not fail the command.
      if (!values) {
        failed = failed || element != nullptr;
        std::cout << line << '\n';
        continue;
      }
      const DuctSegmentValues& v = *values;
      line.append(" volume=").append(shown(v.volume));
      line.append(" surface=").append(shown(v.surfaceArea));
      line.append(" flowArea=").append(shown(v.flowArea));
      line.append(" leakageRate=").append(shown(v.leakageRate));
      line.append(" leakagePressure=").append(shown(v.leakagePressure));
      line.append(" class=").append(shown(v.leakageClass));
      line.append(" coefficient=").append(shown(v.leakageCoefficient));
      // The laminar coefficient is appended only for a Darcy-Colebrook element.
      if (element->type == kDarcyColebrookType) line.append(" laminar=").append(shown(v.laminar));
      std::cout << line << '\n';
    }
    // Every segment is printed even after a failure. The exit status reports whether any segment
    // with an element had no values.
    return failed ? ExitStatus::Failure : ExitStatus::Success;
  }

 private:
  std::string project_;
};

}  // namespace

std::unique_ptr<Command> makeDuctsCommand() {
  return std::make_unique<DuctsCommand>();
}

}  // namespace mz::cli

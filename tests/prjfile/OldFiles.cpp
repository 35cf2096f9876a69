/*
 * Builds project-file text in the layout of an older version and runs it through conversion and
 * reading. oldFile writes the header line, calls runControl for the run-control block, and then
 * writes each section in a fixed order. Each section comes from the given map, from the defaults,
 * or as an empty "0 ! label:" block. converted converts that text under the name old.prj, which is
 * the name the messages carry. It then reads the result as new.prj and returns the project
 * together with the collected messages. The version index (k20 to k24) decides which lines appear
 * and in what order.
 */
#include "OldFiles.h"

#include "foundation/Formats.h"
#include "prjfile/PrjConvert.h"
#include "prjfile/PrjFile.h"
#include "support/TestSupport.h"

namespace mz::test {

// The run control in the layout of a version: the changes of each step taken away from 3.0.
std::string runControl(std::size_t v, const RunOptions& o) {
  // The lines up to the first version check are the same in every version.
  std::string t = "58 66 0 0 293.15 0 0 10 0 0.6 0.28\n";
  t += "273.15 101325 4 270 0.5 0 0 0 0 0 ! steady\n";
  t += "273.15 101325 4 270 0 0 0 0 0 0 ! wind test\n";
  t += "null ! no weather file\nnull ! no contaminant file\n";
  // From 2.1 on, the run control names four more files and has the WPC lines; a 2.0 file has
  // neither.
  if (v >= k21) {
    t += "null ! cvf\nnull ! dvf\nnull ! wpc\nnull ! ewc\nWPC description\n";
    t += "0 0 0 0 0\n0.01 0.01 00:00:00 1/1 1/1 0 0\n";
  }
  t += "40 -90 -6 0 283.15 0 0\n";
  // The 2.4 line has two more values at its end than the earlier ones.
  t += v >= k24 ? "0 1 30 1e-05 1e-06 0.75 0 50 0\n" : "0 1 30 1e-05 1e-06 0.75 0\n";
  // A line given in the options replaces the default whole, so it must follow the layout of the
  // version being built and end with its own newline.
  if (o.afl)
    t += o.afl;
  else
    t += v >= k22 ? "0 1 100 1e-06 1 0\n" : "0 100 1e-06 1 1 0\n";
  t += "0 30 1e-04 1e-15 1.25 0\n0 1 100 1e-06 1e-15 1.1 1 0\n0 1 100 1e-06 1e-15 1.1 1 0\n";
  // This line exists only from 2.2 on.
  if (v >= k22) t += "0 1 0 0.1 0 0\n";
  if (o.ts)
    t += o.ts;
  else
    t += cformat(v >= k22 ? "%d 0.75 %d\n" : "0 %d 0.75 %d\n", o.tsdens, o.tsmaxi);
  t += "Jan01 00:00:00 Jan01 00:00:00 Jan01 24:00:00 00:05:00 01:00:00 01:00:00\n";
  t += "0 Jan01 00:00:00\n";
  if (o.list)
    t += o.list;
  else
    t += v >= k22 ? "1 1 1 1 1\n" : "1 1 1 1\n";
  // The second line is left without a newline so that lastFlag becomes its last value.
  t += "0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 ";
  t += o.lastFlag;
  t += "\n";
  // With the default empty rvals, a 2.4 file has no rvals lines at all before "0 0 0".
  if (v >= k24) {
    t += o.rvals;
    t += "0 0 0\n";
  }
  t += "-999\n";
  return t;
}

// A whole file of the version: every section empty unless given, but for one level and one flow
// and one duct element that paths and ducts can use.
std::string oldFile(std::size_t v, char revision, const Sections& given, const RunOptions& run) {
  // For example, v = k24 with revision 'b' puts the letter straight after kPrjVersions[k24];
  // revision 0 adds nothing.
  std::string text = "MulzonW ";
  text += kPrjVersions[v];
  if (revision != 0) text += revision;
  text += " 0\nhand-made\n";
  text += runControl(v, run);
  // Filters and control super elements exist only from 2.2 on; a null label drops that section
  // from older layouts.
  const bool newer = v >= k22;
  // The order of the labels is the order of the sections in the file. A key in given that matches
  // no label here is never written.
  const char* labels[] = {"species",
                          "levels plus icon data",
                          "day-schedules",
                          "week-schedules",
                          "wind pressure profiles",
                          "kinetic reactions",
                          "filter elements",
                          newer ? "filters" : nullptr,
                          "source/sink elements",
                          "flow elements",
                          "duct elements",
                          newer ? "control super elements" : nullptr,
                          "control nodes",
                          "simple AHS",
                          "zones",
                          "initial zone concentrations",
                          "flow paths",
                          "duct junctions",
                          "initial junction concentrations",
                          "duct segments",
                          "source/sinks",
                          "occupancy schedules",
                          "exposures",
                          "annotations"};
  const Sections defaults = {
      {"species", "0 ! contaminants:\n0 ! species:\n-999\n"},
      {"levels plus icon data", "1 ! levels:\n1 0 3 0 0 0 L1\n-999\n"},
      {"flow elements", "1 ! elements:\n1 23 plr_qcn crack\nleak\n 0 0.01 0.5\n-999\n"},
      {"duct elements",
       "1 ! elements:\n1 23 dct_dwc main\nsteel\n 9e-05 0 4\n 0.266407 1 0.06 0.3 0.2 0 0 1\n"
       " 1 4 4 2 4 4 0 0\n-999\n"}};
  for (const char* label : labels) {
    if (!label) continue;
    // Given text wins over the defaults, so a test can replace the level or either element.
    if (auto g = given.find(label); g != given.end()) {
      text += g->second;
    } else if (auto d = defaults.find(label); d != defaults.end()) {
      text += d->second;
    } else {
      // An empty section: a count of 0, the label, and the end mark.
      text += "0 ! ";
      text += label;
      text += ":\n-999\n";
    }
  }
  return text + "* end project file.\n";
}

// The old text converted and read; the project is empty when either failed.
std::unique_ptr<Project> converted(const std::string& text, std::size_t version,
                                   std::vector<std::string>* messages) {
  Diagnostics d;
  auto project = std::make_unique<Project>();
  // An empty optional means the conversion failed; its messages are already in d.
  std::optional<std::string> current = convertProjectText(d.reporter, text, version, "old.prj");
  ProjectFileInfo info;
  // Only a zero return from the read counts as success; otherwise the pointer is reset and the
  // caller gets null.
  if (!current || readProjectText(d.reporter, project, info, *current, "new.prj") != 0)
    project.reset();
  // The messages are copied whether or not the project was read, so failing cases can check them.
  if (messages) *messages = d.messages();
  return project;
}

}  // namespace mz::test

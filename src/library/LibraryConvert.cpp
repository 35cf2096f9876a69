// The one-step conversions of contaminant libraries, through the section conversions of the
// project steps of the same versions.

#include "library/LibraryConvert.h"

#include "prjfile/ConvSections.h"
#include "prjfile/ConvSteps.h"

namespace mz {

namespace {

// Sections after the species: exposure limits, filter elements, kinetic reactions and
// source/sink elements.
void afterSpecies20to21(OldText& in, NewText& out) {
  // In this step only the species section is converted; the four sections after it are copied as
  // they stand.
  copySections(in, out, 4);
}

void afterSpecies21to22(OldText& in, NewText& out) {
  // The order must follow the file: limits, then filter elements, then reactions, then source/sink
  // elements.
  in.copySection(out);  // exposure limits
  convertFilterElements21to22(in, out);
  copySections(in, out, 2);  // kinetic reactions, source/sink elements
}

}  // namespace

std::optional<std::string> convertContaminantLibraryStep(ErrorReporter& reporter,
                                                         std::string_view text,
                                                         std::string_view version,
                                                         std::string_view name,
                                                         std::vector<int>& origins) {
  // Only "2.0" and "2.1" are accepted. Any other version is reported and gives no text.
  const bool from20 = version == "2.0";
  if (!from20 && version != "2.1") {
    reporter.report(Severity::Error, {name, " is of no version that can be converted"});
    return std::nullopt;
  }
  const char* next = from20 ? "2.1" : "2.2";
  reporter.logText(cformat("Converting contaminant library from MulzonW %s to %s\n",
                           std::string(version).c_str(), next));
  OldText in(text);
  NewText out(in);
  try {
    // The first word (the library kind word) is kept, the MulzonW word is checked, and the old
    // version word is dropped, so the header is rebuilt with the next version.
    const std::string word = in.token();
    if (in.token() != "MulzonW") in.fault("Not a MulzonW library");
    in.token();  // the version word
    std::string header = word;
    header += " MulzonW ";
    header += next;
    out.line(header);
    // The description line is carried over unchanged.
    out.line(in.wholeLine());
    if (from20) {
      convertSpecies20to21(in, out);
      afterSpecies20to21(in, out);
    } else {
      convertSpecies21to22(in, out);
      afterSpecies21to22(in, out);
    }
    out.line("* end library.");
  } catch (const ConvertFault& fault) {
    int line = fault.line;
    if (line >= 1 && static_cast<std::size_t>(line) <= origins.size())
      line = origins[static_cast<std::size_t>(line - 1)];
    reporter.report(Severity::Error, {name, cformat(", line %d: ", line), fault.message});
    reporter.report(Severity::Error, {"Could not convert library file: ", name});
    return std::nullopt;
  }
  std::vector<int> lines = out.origins();
  if (!origins.empty())
    for (int& line : lines) line = origins.at(static_cast<std::size_t>(line - 1));
  origins = std::move(lines);
  return out.take();
}

}  // namespace mz

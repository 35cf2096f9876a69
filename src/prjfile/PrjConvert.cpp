// The chain of conversion steps, from a file's version to the current one.

#include "prjfile/PrjConvert.h"

#include <vector>

#include "prjfile/ConvSteps.h"
#include "prjfile/PrjFile.h"

namespace mz {

namespace {

using Step = void (*)(OldText&, NewText&, const StepContext&);
// Indexed by the version of the text being converted; index 0 is never used, because
// convertProjectText rejects version 0.
constexpr Step kSteps[kCurrentPrjVersion] = {nullptr,       convert20to21, convert21to22,
                                             convert22to23, convert23to24, convert24to30};

// One step on the text of version `version`: the header and description, then the sections.
std::string convertStep(ErrorReporter& reporter, const std::string& text, std::size_t version,
                        std::vector<int>& origins) {
  OldText in(text);
  NewText out(in);
  if (in.token() != "MulzonW") in.fault("Not a MulzonW file");
  const std::string word = in.token();
  // The fourth character of the version word is the revision, so "2.4b" gives 'b' and a word of
  // three characters or fewer gives 0.
  const StepContext context{reporter, word.size() > 3 ? word[3] : '\0'};
  std::string header = "MulzonW ";
  header += kPrjVersions[version + 1];
  header += " 0";
  out.line(header);
  out.line(in.wholeLine());
  kSteps[version](in, out, context);
  out.line("* end project file.");
  origins = out.origins();
  return out.take();
}

}  // namespace

std::optional<std::string> convertProjectText(ErrorReporter& reporter, std::string_view text,
                                              std::size_t version, std::string_view name) {
  if (version < 1 || version >= kCurrentPrjVersion) {
    reporter.report(Severity::Error, {name, " is of no version that can be converted"});
    return std::nullopt;
  }
  std::string current(text);
  // For each line of the current text, the line of the original it came from.
  std::vector<int> lines;
  // Each step parses the previous step's output afresh, so one chain from 2.0 makes five passes.
  for (std::size_t v = version; v < kCurrentPrjVersion; ++v) {
    reporter.logText(cformat("Converting project file from MulzonW %s to %s\n",
                             std::string(kPrjVersions[v]).c_str(),
                             std::string(kPrjVersions[v + 1]).c_str()));
    const int errors = reporter.errorCount();
    std::vector<int> origins;
    try {
      current = convertStep(reporter, current, v, origins);
    } catch (const ConvertFault& fault) {
      int line = fault.line;
      // A fault's line lies in this step's input; lines maps it back to the user's file. On the
      // first step lines is empty, so the line stays as it is.
      if (!lines.empty() && line >= 1 && static_cast<std::size_t>(line) <= lines.size())
        line = lines[static_cast<std::size_t>(line - 1)];
      reporter.report(Severity::Error, {name, cformat(", line %d: ", line), fault.message});
    }
    // Comparing error counts also stops the chain on errors a step reports itself through the
    // reporter, not only on thrown faults.
    if (reporter.errorCount() != errors) {
      reporter.report(Severity::Error, {"Could not read project file: ", name});
      return std::nullopt;
    }
    // Origins point into this step's input, so they are mapped through lines to give, after every
    // step, lines of the original file.
    for (int& origin : origins)
      if (!lines.empty()) origin = lines.at(static_cast<std::size_t>(origin - 1));
    lines = std::move(origins);
  }
  return current;
}

}  // namespace mz

#pragma once
// The conversion steps of project files, one version to the next, and the pieces they share.
// Internal to the project file.

#include <cstddef>
#include <string>

#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "prjfile/ConvText.h"

namespace mz {

// Indices into the version table.
inline constexpr std::size_t kV20 = 1, kV21 = 2, kV22 = 3, kV23 = 4, kV24 = 5, kV30 = 6;

// What a step knows of the old file besides its sections.
struct StepContext {
  ErrorReporter& reporter;
  char revision;  // the revision letter of the old file's version word; 0 when none
};

// Each step converts the sections (the run control first) from the reader's position, after the
// header and description, and writes them in the layout of the next version.
void convert20to21(OldText& in, NewText& out, const StepContext& context);
void convert21to22(OldText& in, NewText& out, const StepContext& context);
void convert22to23(OldText& in, NewText& out, const StepContext& context);
void convert23to24(OldText& in, NewText& out, const StepContext& context);
void convert24to30(OldText& in, NewText& out, const StepContext& context);

// The run control, line by line, in the layout of one version.
struct RunLines {
  Fields grid, steady, windTest;
  // Whole lines: the weather and contaminant files, and from 2.1 on the continuous and discrete
  // values, WPC and EWC files.
  std::vector<std::string> files;
  std::string wpcDescription;
  Fields wpcRef, wpcEps, site, af, afl, cyclic, nonTrace, trace, sts, ts, dates, restart, list;
  Fields flags;  // the 29 output flags: eight, then the 21 further flags
  Fields rvals;  // the count, then the values (2.4 on)
  Fields valz;   // valZ valD valC (2.4 on)
  Fields cfd;    // ctype conv var zref imax dtcmo (3.0)
};
RunLines readRunLines(OldText& in, std::size_t version);
// tsmaxi below 2 is written as 2.
void atLeastTwoIterations(const OldText& in, RunLines& r);
void writeRunLines(NewText& out, const RunLines& r, std::size_t version);

// A record's fields in a section of counted records: each record converted by `one`.
template <class One>
void convertRecords(OldText& in, NewText& out, std::string_view label, One one) {
  const long n = in.count();
  out.count(n, label);
  for (long k = 1; k <= n; ++k) one(k);
  in.end();
  out.end();
}

// Sections the step leaves as they are.
inline void copySections(OldText& in, NewText& out, int n) {
  for (int k = 0; k < n; ++k) in.copySection(out);
}

// A field read as a whole number / real, the fault naming the line.
inline long fieldInt(const OldText& in, const Fields& f, std::size_t k) {
  return in.integer(f.at(k));
}
inline double fieldReal(const OldText& in, const Fields& f, std::size_t k) {
  return in.real(f.at(k));
}

}  // namespace mz

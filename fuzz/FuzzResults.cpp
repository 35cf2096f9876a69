// The results reader on arbitrary bytes, read against the counts its own header gives so that
// every check after the counts is reached; a file that opens is stepped through from its first
// to its last output time with each step's records loaded.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "results/Resultsw.h"
#include "results/SimBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mz;
  const auto path = fuzz::scratchFile("fuzz.sim", data, size);
  fuzz::Recorder r;
  SimHeader expected;
  if (size >= 68) {
    const char* p = reinterpret_cast<const char*>(data);
    expected.nzones = simInt(p + 4);
    expected.npaths = simInt(p + 8);
    expected.nctm = simInt(p + 12);
    expected.njunctions = simInt(p + 16);
    expected.nducts = simInt(p + 20);
    expected.NP = simInt(p + 64);
  }
  Resultsw reader(r.reporter);
  (void)reader.check(path, expected);
  if (reader.open(path, {}, expected) != 0) {
    if (reader.isOpen()) fuzz::broken(r.ui, "a refused file stays open");
    return 0;
  }
  // At most a few thousand steps: a long period of tiny steps is sound but slow.
  for (int steps = 0; steps < 2000; ++steps) {
    if (reader.index() < 0 || reader.index() > reader.lastIndex())
      fuzz::broken(r.ui, "the shown step left its day");
    reader.loadTimeStep(reader.index());
    if (!reader.next()) break;
  }
  reader.last();
  reader.first();
  reader.jump(32767, false);
  reader.close();
  return 0;
}

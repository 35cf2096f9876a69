// The CFD coupling file on arbitrary bytes, checked against a project whose paths carry the ids
// pA and pB and whose source carries sA: a file that does not match is refused with an ERROR
// counted, and one that matches reports nothing.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "model/Project.h"
#include "simulation/CFD.h"

namespace {

const mz::Project& coupledProject() {
  static const std::unique_ptr<mz::Project> project = [] {
    auto p = std::make_unique<mz::Project>();
    for (const char* id : {"pA", "pB"}) {
      mz::AirflowPath path;
      path.cfdId = id;
      p->addPath(path);
    }
    mz::SourceSink source;
    source.cfdId = "sA";
    p->addCss(source);
    return p;
  }();
  return *project;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mz;
  const auto path = fuzz::scratchFile("fuzz.cpl0", data, size);
  fuzz::Recorder r;
  const bool matches = checkCouplingFile(r.reporter, coupledProject(), path);
  if (matches && r.reporter.errorCount() != 0) fuzz::broken(r.ui, "a matching file reported");
  if (!matches && r.reporter.errorCount() == 0)
    fuzz::broken(r.ui, "a refused file reported no error");
  return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned seed) {
  return mz::fuzz::mutateText(data, size, maxSize, seed);
}

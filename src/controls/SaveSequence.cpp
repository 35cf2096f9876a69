/*
 * Recomputes and stores the main network's evaluation order before a save; when some nodes cannot
 * be ordered, it warns if no node starts the order and shows the unordered numbers.
 */
#include "controls/SaveSequence.h"

#include "foundation/Heap.h"
#include "model/Project.h"

namespace mz {

ControlSequence sequenceBeforeSave(Project& project, ErrorReporter& reporter) {
  ControlSequence sequence = sequenceControls(project.controls);
  storeSequence(project.controls, sequence);
  if (sequence.complete()) return sequence;
  if (!sequence.hasInitial) reporter.report(Severity::Warning, {kNoInitialControls});
  std::string text(kCircularNetworkMessage);
  text += '\n';
  text += unsequencedMessage(sequence.pending);
  reporter.showMessage(1, {text});
  return sequence;
}

}  // namespace mz

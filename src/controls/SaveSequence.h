#pragma once
// The evaluation order written with a project: recomputed before every save, so that the file
// never carries the order of an older network.

#include "controls/Sequence.h"

namespace mz {

class ErrorReporter;
class Project;

// Orders the main network and stores the numbers in its nodes. When nodes cannot be ordered
// (a loop, or no node without inputs) the person is told which before the save goes on; they
// are saved with sequence number 0. Returns the ordering.
ControlSequence sequenceBeforeSave(Project& project, ErrorReporter& reporter);

}  // namespace mz

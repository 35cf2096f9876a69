#pragma once
// Taking ducts apart at the cursor: deleting an undefined duct run, undefining a segment and
// undefining a junction or terminal. Each asks its question when `ask` is set and returns
// whether it changed anything; refusals are notices or beeps through the ui port.

namespace mz {

class SketchHost;
class SketchPad;

// Delete on a duct cell without a number: the run through the cell up to its junctions or
// terminals (or, on a two-way junction, only the junction), then the level is stored and
// reloaded so that segment numbers spread again.
bool deleteDuct(SketchPad& pad, SketchHost& host, bool ask);

// Delete on a segment icon: the segment's record and numbers go; an end junction goes too
// unless another segment still reaches it.
bool undefineSegment(SketchPad& pad, SketchHost& host, bool ask);

// Delete on a defined junction or terminal; refused while an adjacent duct has a segment.
bool undefineJunction(SketchPad& pad, SketchHost& host, bool ask);

}  // namespace mz

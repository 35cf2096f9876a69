/*
 * Deletes control links and nodes from the pad's current level and clears the project records that
 * name them. The tracing helpers gather link cells and the crossings passed on the way into a
 * LinkCells set. eraseLinks then detaches actuator ends from their receivers, blanks the cells,
 * gives each crossing back to the link that stays, and frees the sensor nodes. Deleting a node
 * first undefines its phantoms on other levels, which switches the shown level and back.
 * freeControlNode is where a record is released, after its inputs, controlled items and phantom
 * items are cleared.
 */
#include "sketchpad/LinkDelete.h"

#include <algorithm>
#include <bit>
#include <string>

#include "foundation/Heap.h"
#include "model/Project.h"
#include "sketchpad/LinkConnect.h"
#include "sketchpad/SketchHost.h"
#include "sketchpad/SketchProject.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

namespace {

// One step in direction `d`; the result may lie outside the pad, so callers check inside() before
// reading it.
CellPos beside(CellPos p, int d) {
  return {p.row + dir::rowStep(d), p.column + dir::columnStep(d)};
}

// The cells of links to delete: link cells proper, and crossings passed in a direction (only
// the link along that direction goes).
struct LinkCells {
  // Collected link cells in tracing order; holds() keeps each cell in the list once.
  std::vector<CellPos> cells;
  // Each crossing with the direction the deleted link passes it; tracing from both sides can list
  // a cell twice.
  std::vector<std::pair<CellPos, int>> crossings;

  // Linear search, run once per traced step.
  bool holds(CellPos p) const { return std::find(cells.begin(), cells.end(), p) != cells.end(); }
};

// Follows a link from `from` in `direction` up to (not into) a node, collecting its cells.
void traceLink(SketchPad& pad, CellPos from, int direction, LinkCells& out) {
  const LevelLayers& l = pad.current();
  // Caps the walk at the pad's cell count, so the loop always ends; a 40 by 80 pad allows 3200
  // steps.
  const long limit = static_cast<long>(pad.rows()) * pad.columns();
  CellPos at = from;
  for (long steps = 0; steps < limit; ++steps) {
    at = beside(at, direction);
    if (!pad.inside(at.row, at.column)) return;
    const std::uint8_t code = l.links.at(at.row, at.column);
    // A crossing holds two straight links, so the trace passes through it keeping its direction.
    if (code == link::kCrossing) {
      out.crossings.emplace_back(at, direction);
      continue;
    }
    // Stops at an empty cell, at a node, or at a cell already collected, for example when a trace
    // meets one from the other side.
    if (code == 0 || link::isNode(code) || out.holds(at)) return;
    // The next cell must open back toward the cell just left. Moving right, it needs its left bit,
    // or the link does not go on into it.
    if ((directionBits(code) & dir::opposite(direction)) == 0) return;
    out.cells.push_back(at);
    // End symbols close the link; the node or item beyond them is never collected.
    if (link::isActuatorEnd(code) || link::isSensorEnd(code)) return;
    // nextDirection picks the way on from this cell; 0 ends the trace.
    direction = nextDirection(l.links, at.row, at.column, direction, pad.reporter());
    if (direction == 0) return;
  }
}

// The whole link through a link cell (not a node or crossing).
void linkThrough(SketchPad& pad, CellPos cell, LinkCells& out) {
  // The cell is traced along each of its direction bits, so both halves of the link are collected
  // from a middle cell.
  if (out.holds(cell)) return;
  out.cells.push_back(cell);
  const int bits = directionBits(pad.current().links.at(cell.row, cell.column));
  for (int d : dir::kOrder)
    if (bits & d) traceLink(pad, cell, d, out);
}

// The links attached to a node: those leaving it and those arriving at it.
void linksOfNode(SketchPad& pad, CellPos node, LinkCells& out) {
  const LevelLayers& l = pad.current();
  // Checks the four neighbours; a neighbour outside the pad, empty, a node or a crossing is
  // skipped.
  for (int d : dir::kOrder) {
    const CellPos p = beside(node, d);
    if (!pad.inside(p.row, p.column)) continue;
    const std::uint8_t code = l.links.at(p.row, p.column);
    if (code == 0 || link::isNode(code) || code == link::kCrossing) continue;
    // Leaves: an ordinary link cell that opens toward the node. Arrives: an actuator end whose
    // item side faces the node. A sensor end beside the node counts as neither.
    const bool leaves = !link::isActuatorEnd(code) && !link::isSensorEnd(code) &&
                        (directionBits(code) & dir::opposite(d)) != 0;
    const bool arrives = link::isActuatorEnd(code) && link::towardItem(code) == dir::opposite(d);
    if (leaves || arrives) linkThrough(pad, p, out);
  }
}

// Drops `ref` from both fixed inputs, from a multiple-input list (inputCount then equals the list
// size), and from a super instance's input and output.
void removeInput(ControlNode& node, Ref<ControlNode> ref) {
  if (node.input1 == ref) node.input1 = {};
  if (node.input2 == ref) node.input2 = {};
  if (auto* many = std::get_if<MultipleInputData>(&node.data)) {
    std::erase(many->inputs, ref);
    node.inputCount = static_cast<std::int16_t>(many->inputs.size());
  }
  if (auto* instance = std::get_if<SuperInstanceData>(&node.data)) {
    if (instance->input == ref) instance->input = {};
    if (instance->output == ref) instance->output = {};
  }
}

// The receiver of an actuator end forgets the node the end carries.
void disconnectEnd(Project& project, const SketchPad& pad, CellPos end) {
  // The sending node is the one numbered on the end cell; the receiver is one step past the end,
  // toward its item.
  const LevelLayers& l = pad.current();
  // Ends with no defined sender have nothing to detach.
  const ControlNode* sender = senderOf(project, l.ctrls.at(end.row, end.column));
  if (!sender) return;
  const Ref<ControlNode> ref{sender->id};
  const CellPos at = beside(end, link::towardItem(l.links.at(end.row, end.column)));
  if (!pad.inside(at.row, at.column)) return;
  // A node receiver loses the input. A super instance also clears it from its own input node, and
  // the item tables are not checked.
  if (link::isNode(l.links.at(at.row, at.column))) {
    if (ControlNode* receiver = project.controls.at(l.ctrls.at(at.row, at.column))) {
      removeInput(*receiver, ref);
      if (auto* instance = std::get_if<SuperInstanceData>(&receiver->data))
        if (ControlNode* input = project.controls.find(instance->input)) removeInput(*input, ref);
    }
    return;
  }
  auto clear = [&](Ref<ControlNode>& control) {
    if (control == ref) control = {};
  };
  // The paths layer gives one number; each table is cleared only when the cell's icon or duct flag
  // matches it. So a zone never loses a control because a path has the same number.
  const std::int32_t n = l.paths.at(at.row, at.column);
  if (Zone* zone = project.zones.at(n); zone && l.sketch.at(at.row, at.column) == icon::kZone)
    clear(zone->control);
  if (AirflowPath* path = project.paths.at(n);
      path && hasFlag(l.sketch.at(at.row, at.column), flag::kFlow))
    clear(path->control);
  if (SourceSink* source = project.sourceSinks.at(n);
      source && l.sketch.at(at.row, at.column) == icon::kSourceSink)
    clear(source->control);
  const std::uint8_t duct = l.ducts.at(at.row, at.column);
  if (DuctSegment* segment = project.ducts.at(n); segment && hasFlag(duct, flag::kDuctSegment))
    clear(segment->control);
  if (Junction* junction = project.junctions.at(n); junction && hasFlag(duct, flag::kJunction))
    clear(junction->control);
}

// Removes the collected link cells with their sensors; crossings keep the other link.
void eraseLinks(SketchPad& pad, Project& project, const LinkCells& links) {
  LevelLayers& l = pad.current();
  // Sensor numbers are gathered before the second loop zeroes the ctrls layer they are read from.
  std::vector<std::int32_t> sensors;
  // Ends are detached while the cells still hold their symbols and numbers, because disconnectEnd
  // reads both.
  for (const CellPos& p : links.cells) {
    const std::uint8_t code = l.links.at(p.row, p.column);
    if (link::isActuatorEnd(code)) disconnectEnd(project, pad, p);
    if (link::isSensorEnd(code) && l.ctrls.at(p.row, p.column) > 0)
      sensors.push_back(l.ctrls.at(p.row, p.column));
  }
  for (const CellPos& p : links.cells) {
    l.links.at(p.row, p.column) = 0;
    l.ctrls.at(p.row, p.column) = 0;
  }
  for (const auto& [p, d] : links.crossings) {
    // A cell already turned into a straight link is skipped, so a crossing listed twice changes
    // once.
    if (l.links.at(p.row, p.column) != link::kCrossing) continue;
    const bool vertical = d == dir::kUp || d == dir::kDown;
    // The deleted link ran vertically, so the horizontal one stays, and the other way round.
    l.links.at(p.row, p.column) = vertical ? link::kHorizontal : link::kVertical;
    // The link that stays carries its node's number on either side of the crossing.
    const CellPos side = beside(p, vertical ? dir::kLeft : dir::kUp);
    // Taken from the left or upper neighbour. A cell outside the pad, or a value of zero or below,
    // gives the crossing 0.
    const std::int32_t number =
        pad.inside(side.row, side.column) ? l.ctrls.at(side.row, side.column) : 0;
    l.ctrls.at(p.row, p.column) = number > 0 ? number : 0;
  }
  // Sensor nodes are freed only after every cell has been written.
  for (std::int32_t n : sensors) freeControlNode(project, n);
}

// Marks the links and the node so the user sees what the following question refers to.
void markCells(SketchPad& pad, const LinkCells& links, CellPos node) {
  for (const CellPos& p : links.cells) pad.mark(p.row, p.column);
  pad.mark(node.row, node.column);
}

// Each level appears at most once, because of the break. The pointers stay valid only while
// project.levels is not resized.
std::vector<Level*> levelsWithPhantoms(Project& project, std::int32_t number) {
  std::vector<Level*> out;
  for (std::size_t i = 0; i < project.levels.size(); ++i) {
    Level& level = project.levels[i];
    for (const LevelItem& item : level.items)
      if (item.code == link::kPhantom && item.number == number) {
        out.push_back(&level);
        break;
      }
  }
  return out;
}

// The phantoms of a node on every level become undefined nodes, their links undefined with them.
void undefinePhantoms(SketchPad& pad, Project& project, Level& current, std::int32_t number) {
  storeLevel(pad, current);
  for (Level* level : levelsWithPhantoms(project, number)) {
    showLevel(pad, project.levels, *level);
    LevelLayers& l = pad.current();
    for (int r = 0; r < pad.rows(); ++r)
      for (int c = 0; c < pad.columns(); ++c) {
        // Only phantom cells that carry this node's number change.
        if (l.links.at(r, c) != link::kPhantom || l.ctrls.at(r, c) != number) continue;
        LinkCells links;
        linksOfNode(pad, {r, c}, links);
        // Link cells of the phantom lose the number and show as undefined; their icons stay.
        for (const CellPos& p : links.cells)
          if (l.ctrls.at(p.row, p.column) == number) l.ctrls.at(p.row, p.column) = 0;
        l.links.at(r, c) = link::kNode;
        l.ctrls.at(r, c) = 0;
      }
    storeLevel(pad, *level);
  }
  // Slots run from 1 to count(); at() gives null for free slots.
  for (int k = 1; k <= project.controls.count(); ++k)
    if (ControlNode* node = project.controls.at(k); node &&
                                                    node->type == ControlType::SuperPhantom &&
                                                    node->input1 == project.controls.ref(number))
      node->input1 = {};
  showLevel(pad, project.levels, current);
}

bool deleteNodeAt(SketchPad& pad, Project& project, SketchHost& host, Level& level, CellPos at,
                  bool ask) {
  LevelLayers& l = pad.current();
  const std::uint8_t code = l.links.at(at.row, at.column);
  const std::int32_t number = l.ctrls.at(at.row, at.column);
  // Defined means a positive number with a live record behind it.
  const bool defined = number > 0 && project.controls.at(number);
  if (defined && (code == link::kNode || code == link::kSuper)) {
    // Stores the pad into `level` so that the phantom search reads this level's items as drawn.
    storeLevel(pad, level);
    if (!levelsWithPhantoms(project, number).empty()) {
      std::string question = "This node is referenced by phantom nodes.  ";
      question += "They must be undefined before this node can be deleted.  \n\n";
      question += ">> Do you wish to undefine the phantom nodes? <<\n\n";
      question += "(Clicking No will result in nothing changing.)";
      // Without `ask`, phantoms are undefined with no question.
      if (ask && !pad.reporter().askYesNo(question)) return false;
      undefinePhantoms(pad, project, level, number);
    }
  }
  // Fetched again because undefinePhantoms may have reshown the level.
  LevelLayers& layers = pad.current();
  LinkCells links;
  linksOfNode(pad, at, links);
  markCells(pad, links, at);
  bool erase = true;
  // The undefine choice is offered only when asking and the node is defined. Otherwise the node
  // and its links are erased.
  if (ask && defined) {
    const Answer answer = pad.reporter().askYesNoCancel(
        "Do you want to undefine the nodes and links indicated on "
        "the SketchPad?");
    if (answer == Answer::Cancel) {
      pad.clearMarks();
      return false;
    }
    // No falls through to the delete question below.
    if (answer == Answer::Yes) {
      // The records go; the icons stay, undefined.
      for (const CellPos& p : links.cells)
        if (layers.ctrls.at(p.row, p.column) == number) layers.ctrls.at(p.row, p.column) = 0;
      layers.ctrls.at(at.row, at.column) = 0;
      freeControlNode(project, number);
      erase = false;
    }
  }
  // Erasing asks once more; a refusal leaves everything unchanged.
  if (erase && ask && !pad.reporter().askYesNo("Delete control node and links indicated?")) {
    pad.clearMarks();
    return false;
  }
  if (erase) {
    eraseLinks(pad, project, links);
    layers.links.at(at.row, at.column) = 0;
    layers.ctrls.at(at.row, at.column) = 0;
    // Freed only if its record still exists once the links are gone.
    if (defined && project.controls.at(number)) freeControlNode(project, number);
  }
  pad.clearMarks();
  host.markModified();
  return true;
}

}  // namespace

// A super instance lowers its definition's use count, never below 0, and frees its copies first.
// Then every other node, every item table and every level's phantom items drop the reference
// before the slot is freed.
void freeControlNode(Project& project, int number) {
  ControlNode* node = project.controls.at(number);
  if (!node) return;
  const Ref<ControlNode> ref{node->id};
  if (auto* instance = std::get_if<SuperInstanceData>(&node->data)) {
    if (ControlSuperElement* definition = project.superElements.find(instance->definition))
      definition->useCount = std::max(0, definition->useCount - 1);
    // The list is copied and cleared before recursing, so the copies' own frees do not see it.
    const std::vector<Ref<ControlNode>> copies = instance->copies;
    instance->copies.clear();
    for (Ref<ControlNode> copy : copies) freeControlNode(project, project.controls.numberOf(copy));
  }
  // Skips the node itself; every other live node loses `ref` as an input.
  for (int k = 1; k <= project.controls.count(); ++k)
    if (ControlNode* other = project.controls.at(k); other && k != number) removeInput(*other, ref);
  // Works for any table that offers count(), at() and records with a `control` field.
  auto clear = [&](auto& table) {
    for (int k = 1; k <= table.count(); ++k)
      if (auto* record = table.at(k); record && record->control == ref) record->control = {};
  };
  clear(project.zones);
  clear(project.paths);
  clear(project.junctions);
  clear(project.ducts);
  clear(project.sourceSinks);
  // Only the level item lists change here; cells already on the pad keep their codes.
  for (std::size_t i = 0; i < project.levels.size(); ++i)
    for (LevelItem& item : project.levels[i].items)
      if (item.code == link::kPhantom && item.number == number) {
        item.code = link::kNode;
        item.number = 0;
      }
  // Freed last; `ref` was taken from the record before this.
  project.controls.free(number);
}

bool deleteControl(SketchPad& pad, Project& project, SketchHost& host, Level& level, bool ask,
                   bool superEditing) {
  if (superEditing) {
    pad.reporter().showMessage(0, {"You can not delete sub-nodes of a Super Node."});
    return false;
  }
  const CellPos at = pad.cursor();
  const std::uint8_t code = pad.current().links.at(at.row, at.column);
  // An empty cell deletes nothing and reports no change.
  if (code == 0) return false;
  if (link::isNode(code)) return deleteNodeAt(pad, project, host, level, at, ask);
  // A cell open on three or four sides is not a single run of one link, so it only beeps.
  if (std::popcount(static_cast<unsigned>(directionBits(code))) > 2) {
    pad.reporter().ui().beep();
    return false;
  }
  LinkCells links;
  linkThrough(pad, at, links);
  for (const CellPos& p : links.cells) pad.mark(p.row, p.column);
  // Without `ask` the link is erased at once.
  if (ask && !pad.reporter().askYesNo("Delete this control link?")) {
    pad.clearMarks();
    return false;
  }
  eraseLinks(pad, project, links);
  pad.clearMarks();
  host.markModified();
  return true;
}

// Always asks, then walks a work list. Nodes lead to their attached links, link cells lead to the
// nodes they join, and each node is handled once.
bool deleteControlNetwork(SketchPad& pad, Project& project, SketchHost& host, Level& level) {
  const CellPos start = pad.cursor();
  LevelLayers& l = pad.current();
  if (l.links.at(start.row, start.column) == 0) return false;
  if (!pad.reporter().askYesNo("Delete this control network?")) return false;
  // Every node and link reachable from the cell: links lead to nodes, nodes to their links.
  LinkCells links;
  std::vector<CellPos> nodes;
  std::vector<CellPos> pending{start};
  while (!pending.empty()) {
    const CellPos p = pending.back();
    pending.pop_back();
    const std::uint8_t code = l.links.at(p.row, p.column);
    if (link::isNode(code)) {
      if (std::find(nodes.begin(), nodes.end(), p) != nodes.end()) continue;
      nodes.push_back(p);
      // Only the cells added by this call are queued.
      const std::size_t before = links.cells.size();
      linksOfNode(pad, p, links);
      for (std::size_t i = before; i < links.cells.size(); ++i) pending.push_back(links.cells[i]);
      continue;
    }
    if (code == link::kCrossing) {
      // A crossing queues the cells above and to its right.
      for (int d : {dir::kUp, dir::kRight})
        if (const CellPos n = beside(p, d); pad.inside(n.row, n.column)) pending.push_back(n);
      continue;
    }
    if (code == 0) continue;
    // A cell not yet collected brings its whole link in.
    if (!links.holds(p)) {
      const std::size_t before = links.cells.size();
      linkThrough(pad, p, links);
      for (std::size_t i = before; i < links.cells.size(); ++i) pending.push_back(links.cells[i]);
    }
    // A link cell leads on to the nodes it joins.
    for (int d : dir::kOrder) {
      const CellPos n = beside(p, d);
      // A cell joins a neighbour through a direction bit, or through the item side of an end
      // symbol.
      const bool joins = (directionBits(code) & d) != 0 || link::towardItem(code) == d;
      if (joins && pad.inside(n.row, n.column) && link::isNode(l.links.at(n.row, n.column)))
        pending.push_back(n);
    }
  }
  // Numbers are read before the cells are zeroed.
  std::vector<std::int32_t> numbers;
  for (const CellPos& p : nodes) numbers.push_back(l.ctrls.at(p.row, p.column));
  eraseLinks(pad, project, links);
  for (const CellPos& p : nodes) {
    l.links.at(p.row, p.column) = 0;
    l.ctrls.at(p.row, p.column) = 0;
  }
  // Freed after all cells are cleared; numbers of 0 or below belong to undefined nodes and are
  // skipped.
  for (std::int32_t n : numbers)
    if (n > 0) freeControlNode(project, n);
  // Writes the edited pad back into `level`.
  storeLevel(pad, level);
  host.markModified();
  return true;
}

bool deleteControlInSelection(SketchPad& pad, Project& project, SketchHost& host, Level& level,
                              CellPos at) {
  const LevelLayers& l = pad.current();
  const std::uint8_t code = l.links.at(at.row, at.column);
  // Codes up to kEndRight count as handled here, with nothing changed.
  if (code <= link::kEndRight) return true;
  // A link still arrives here, so this cell is tried again later.
  if (arrivingSides(pad, at) != 0) return false;
  // The cursor is moved because deleteControl reads its cell from it.
  pad.setCursor(at.row, at.column);
  if (link::isNode(code)) return deleteNodeAt(pad, project, host, level, at, false);
  // Its result is not used; the cell counts as handled.
  deleteControl(pad, project, host, level, false);
  return true;
}

}  // namespace mz

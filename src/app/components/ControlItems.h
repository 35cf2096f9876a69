#pragma once
// The control nodes on the drawing: a double click (or Enter) on a sensor end, a control node
// or a phantom opens its sheet. An undefined node first asks for its type ("Control Element
// Types"); OK gives the node the next number and writes it into the icon's cell. A sensor end
// senses the item it touches; a sensor made on a plain node cell senses the zone it lies in.

#include <cstdint>
#include <functional>

namespace mz {

struct Session;
class ProjectLife;
class SheetHost;

// What another module does for the chooser's entries it owns.
struct ControlHooks {
  // "Super element ..." on an undefined node cell: the instance dialog; whether it placed one.
  std::function<bool(int row, int column)> newSuperInstance;
};

// Whether a Links code opens a control node's sheet (sensor ends, nodes and phantoms).
bool opensControlSheet(std::uint8_t linksCode);

// Opens the sheet of the control icon at the cell of the current level; whether anything was
// stored.
bool openControlAtCell(Session& session, ProjectLife& life, SheetHost& host, int row, int column,
                       const ControlHooks& hooks = {});

}  // namespace mz

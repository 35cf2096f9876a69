// The SketchPad group of the dispatcher: drawing tools, icon placement, deletion at the
// cursor, and the keys and mouse of the SketchPad window.

#include "app/commands/WndProc.h"
#include "app/components/ControlItems.h"
#include "app/components/ItemSheets.h"
#include "app/session/Session.h"
#include "sketchpad/SketchPlace.h"
#include "sketchpad/SketchSymbols.h"

namespace mz {

namespace {

std::optional<IconCommand> iconOf(int command) {
  switch (command) {
    case cmd::kIconZone:
      return IconCommand::Zone;
    case cmd::kIconAmbient:
      return IconCommand::Ambient;
    case cmd::kIconPhantom:
      return IconCommand::Phantom;
    case cmd::kIconFlowPath:
      return IconCommand::FlowPath;
    case cmd::kIconAhs:
      return IconCommand::Ahs;
    case cmd::kIconSupply:
      return IconCommand::Supply;
    case cmd::kIconReturn:
      return IconCommand::Return;
    case cmd::kIconSourceSink:
      return IconCommand::SourceSink;
    case cmd::kIconExposure:
      return IconCommand::Exposure;
    case cmd::kIconAnnotation:
      return IconCommand::Annotation;
    default:
      return std::nullopt;
  }
}

std::optional<DrawTool> toolOf(int command) {
  switch (command) {
    case cmd::kDrawWalls:
      return DrawTool::Walls;
    case cmd::kDrawBoxes:
      return DrawTool::Boxes;
    case cmd::kDrawDucts:
      return DrawTool::Ducts;
    case cmd::kDrawLinks:
      return DrawTool::Links;
    case cmd::kDeleteByBox:
      return DrawTool::DeleteByBox;
    case cmd::kDeleteByRegion:
      return DrawTool::DeleteByRegion;
    default:
      return std::nullopt;
  }
}

int directionOf(SketchKey key) {
  switch (key) {
    case SketchKey::Up:
      return dir::kUp;
    case SketchKey::Down:
      return dir::kDown;
    case SketchKey::Left:
      return dir::kLeft;
    case SketchKey::Right:
      return dir::kRight;
    default:
      return 0;
  }
}

// Icons and items that a Ctrl move stops at.
bool stopsCtrlMove(const LevelLayers& l, int row, int column, int direction) {
  constexpr std::uint16_t kIconStops =
      flag::kZoneType | flag::kFlow | flag::kSourceSink | flag::kExposure;
  if (hasFlag(l.sketch.at(row, column), kIconStops)) return true;
  if (hasFlag(l.ducts.at(row, column), flag::kDuctSegment | flag::kJunction)) return true;
  const std::uint8_t link = l.links.at(row, column);
  if (link >= 185 && link <= 189) return true;
  const int across = (direction == dir::kLeft || direction == dir::kRight)
                         ? (dir::kUp | dir::kDown)
                         : (dir::kLeft | dir::kRight);
  return (directionBits(l.walls.at(row, column)) & across) != 0;
}

}  // namespace

std::optional<CommandState> MainCommands::sketchCommandState(int id) const {
  const bool normalMode = normal();
  if (const auto tool = toolOf(id)) {
    return CommandState{normalMode, view_.tool == *tool};
  }
  if (iconOf(id)) {
    // A note may be placed over the results too: it changes nothing they show.
    if (id == cmd::kIconAnnotation)
      return CommandState{(normalMode || view_.mode == ViewMode::Results) && sheetHost_ != nullptr};
    return CommandState{normalMode};
  }
  return std::nullopt;
}

bool MainCommands::runSketchCommand(int id) {
  if (const auto tool = toolOf(id)) {
    toggleTool(*tool);
    window_.repaint();
    return true;
  }
  if (!iconOf(id)) return false;
  placeIcon(id);
  return true;
}

LatticeDrawing* MainCommands::latticeTool() const {
  if (view_.tool == DrawTool::Walls || view_.tool == DrawTool::Boxes) return &life_.walls();
  if (view_.tool == DrawTool::Ducts) return &life_.ducts();
  if (view_.tool == DrawTool::Links) return &life_.links();
  return nullptr;
}

bool MainCommands::drawingOnLattice() const {
  const LatticeDrawing* tool = latticeTool();
  return tool && tool->drawing();
}

void MainCommands::switchToolOff() {
  switch (view_.tool) {
    case DrawTool::Walls:
    case DrawTool::Boxes:
    case DrawTool::Ducts:
    case DrawTool::Links:
      if (drawingOnLattice()) latticeTool()->cancel();
      break;
    case DrawTool::DeleteByBox:
    case DrawTool::DeleteByRegion:
      clearSelectionTool();
      break;
    default:
      break;
  }
  view_.tool = DrawTool::None;
}

void MainCommands::toggleTool(DrawTool tool) {
  const bool wasOn = view_.tool == tool;
  switchToolOff();
  if (wasOn) return;
  view_.tool = tool;
  if (tool == DrawTool::Walls) life_.walls().setMode(WallMode::Walls);
  if (tool == DrawTool::Boxes) life_.walls().setMode(WallMode::Boxes);
  // Links are drawn where they can be seen.
  if (tool == DrawTool::Links) view_.showLinks = true;
}

void MainCommands::placeIcon(int command) {
  if (view_.tool != DrawTool::None) switchToolOff();
  mz::placeIcon(life_.pad(), life_.host(), *iconOf(command));
  window_.repaint();
}

// ---- keys and mouse ----

bool MainCommands::moveCursor(int direction, int count) {
  SketchPad& pad = life_.pad();
  if (count < 1) return false;
  if (selectionStep(direction, count)) return true;
  if (drawingOnLattice()) {
    if (!latticeTool()->step(direction, count / latticeTool()->stride())) return false;
  } else {
    const CellPos at = pad.cursor();
    const int row = at.row + dir::rowStep(direction) * count;
    const int column = at.column + dir::columnStep(direction) * count;
    if (!pad.editable(row, column)) return false;
    pad.setCursor(row, column);
  }
  showCursorCell();
  ensureCursorVisible();
  window_.repaint();
  return true;
}

void MainCommands::ctrlMove(int direction) {
  SketchPad& pad = life_.pad();
  const CellPos at = pad.cursor();
  const LevelLayers& l = pad.current();
  for (int n = 1;; ++n) {
    const int row = at.row + dir::rowStep(direction) * n;
    const int column = at.column + dir::columnStep(direction) * n;
    if (!pad.editable(row, column)) return;
    if (drawingOnLattice()) {
      // The wall or duct being drawn runs on to the next one of its kind across its way.
      const int across = (direction == dir::kLeft || direction == dir::kRight)
                             ? (dir::kUp | dir::kDown)
                             : (dir::kLeft | dir::kRight);
      const Layer<std::uint8_t>& layer = view_.tool == DrawTool::Ducts   ? l.ducts
                                         : view_.tool == DrawTool::Links ? l.links
                                                                         : l.walls;
      if ((n % latticeTool()->stride()) == 0 &&
          (directionBits(layer.at(row, column)) & across) != 0) {
        moveCursor(direction, n);
        return;
      }
    } else if (stopsCtrlMove(l, row, column, direction)) {
      moveCursor(direction, n);
      return;
    }
  }
}

void MainCommands::key(SketchKey key, bool shift, bool ctrl) {
  const bool tool = view_.tool != DrawTool::None;
  switch (key) {
    case SketchKey::Enter:
      if (tool)
        leftClick(life_.pad().cursor());
      else
        doubleClick(life_.pad().cursor());
      return;
    case SketchKey::Escape:
      if (shaftEscape()) return;
      if (tool) rightClick(life_.pad().cursor());
      return;
    default:
      break;
  }
  const int direction = directionOf(key);
  if (ctrl) {
    ctrlMove(direction);
    return;
  }
  const bool drawing = drawingOnLattice();
  const int stride = drawing ? latticeTool()->stride() : 1;
  int count = stride;
  if (shift) {
    count = session_.config.cellJump;
    count -= count % stride;
  }
  moveCursor(direction, count);
}

void MainCommands::leftClick(CellPos cell) {
  SketchPad& pad = life_.pad();
  if (!pad.inside(cell.row, cell.column)) return;
  if (shaftClick(cell)) return;
  if (selectionClick(cell)) {
    showCursorCell();
    window_.repaint();
    return;
  }
  if (normal() && view_.tool == DrawTool::Ducts) {
    DuctDrawing& ducts = life_.ducts();
    if (!ducts.drawing()) {
      pad.setCursor(cell.row, cell.column);
      ducts.startDuct();
    } else {
      ducts.moveToward(cell);
      ducts.commitDuct();
    }
  } else if (normal() && view_.tool == DrawTool::Links) {
    LinkDrawing& links = life_.links();
    if (!links.drawing()) {
      pad.setCursor(cell.row, cell.column);
      links.startLink();
    } else {
      links.moveToward(cell);
      links.commitLink();
    }
  } else if (normal() && (view_.tool == DrawTool::Walls || view_.tool == DrawTool::Boxes)) {
    WallDrawing& walls = life_.walls();
    if (!walls.drawing()) {
      pad.setCursor(cell.row, cell.column);
      walls.start();
    } else {
      walls.moveToward(cell);
      walls.commit();
    }
  } else {
    pad.setCursor(cell.row, cell.column);
  }
  showCursorCell();
  ensureCursorVisible();
  window_.repaint();
}

void MainCommands::mouseMove(CellPos cell) {
  if (selectionMove(cell)) return;
  if (!drawingOnLattice() || !life_.pad().inside(cell.row, cell.column)) return;
  const CellPos before = life_.pad().cursor();
  latticeTool()->moveToward(cell);
  const CellPos at = life_.pad().cursor();
  if (at == before) return;
  // Near an edge of the view it scrolls on by two drawing steps, so that the pointer can lead
  // the drawing beyond what is shown.
  constexpr int kScroll = 4;
  CellPos& origin = view_.origin;
  if (at.row >= origin.row + view_.visibleRows - 4)
    origin.row += kScroll;
  else if (at.row < origin.row + 2)
    origin.row -= kScroll;
  if (at.column >= origin.column + view_.visibleColumns - 5)
    origin.column += kScroll;
  else if (at.column < origin.column + 2)
    origin.column -= kScroll;
  clampOrigin();
  showCursorCell();
  window_.repaint();
}

void MainCommands::doubleClick(CellPos cell) {
  SketchPad& pad = life_.pad();
  if (!pad.editable(cell.row, cell.column)) return;
  pad.setCursor(cell.row, cell.column);
  showCursorCell();
  if (openAnnotation(cell)) {
    window_.repaint();
    return;
  }
  // Icons open the sheet of their record, a duct its segment's; zones open (or, on an area
  // without one, get) their zone.
  if (normal() && view_.tool == DrawTool::None) {
    if (opensControlSheet(pad.current().links.at(cell.row, cell.column))) {
      if (sheetHost_) openControlAtCell(session_, life_, *sheetHost_, cell.row, cell.column);
    } else if (opensItemSheet(pad.current().sketch.at(cell.row, cell.column))) {
      if (sheetHost_) ItemSheets(session_, life_, *sheetHost_).openAtCursor();
    } else if (const std::uint8_t duct = pad.current().ducts.at(cell.row, cell.column)) {
      if (sheetHost_ && hasFlag(duct, flag::kJunction))
        ItemSheets(session_, life_, *sheetHost_).openJunction(cell.row, cell.column);
      else if (sheetHost_)
        ItemSheets(session_, life_, *sheetHost_).openDuctSegment(cell.row, cell.column);
    } else {
      openZoneAtCursor(pad, life_.host());
    }
  }
  window_.repaint();
}

bool MainCommands::rightClick(CellPos cell) {
  if (shaftEscape()) return false;
  if (view_.tool != DrawTool::None) {
    if (drawingOnLattice())
      latticeTool()->escape();
    else
      switchToolOff();
    window_.repaint();
    return false;
  }
  if (view_.mode == ViewMode::Results) {
    pick_ = plotPickAt(cell);
    return pick_.has_value();
  }
  if (!normal() || !life_.pad().inside(cell.row, cell.column)) return false;
  life_.pad().setCursor(cell.row, cell.column);
  showCursorCell();
  window_.repaint();
  return true;
}

}  // namespace mz

#pragma once
// The double click (or Enter without a drawing tool) on a SketchPad icon: the one dispatch from
// an icon code to the sheet of the record behind it. An icon numbered 0 opens its sheet on a
// new record with the defaults of its kind; OK adds the record and writes its number into the
// cell, Cancel adds nothing and leaves the icon undefined. An icon whose record cannot be got
// is reported and opens nothing.

#include <memory>
#include <optional>

#include "app/data/DataDialogs.h"
#include "model/Paths.h"
#include "model/System.h"

namespace mz {

struct Session;
class ProjectLife;
class SheetHost;
class ErrorReporter;
class Project;
struct AhsRecords;

// The body weight a new occupant starts with: an adult's, kg.
inline constexpr float kNewOccupantBodyWeight = 70.0f;

// The registry of data dialogs with every dialog that this program has bound, as the sheet hosts
// carry it. The dialogs work on the project of `life` as it is when they are used.
DataDialogs boundDataDialogs(Session& session, ProjectLife& life);

// Stores an edited path at `number` (0: a new path, added): the use counts of its element,
// schedule and wind profile move from the old record's to the new one's, a filter deleted in
// the sheet is freed, its icon follows its element, and a super element's implicit paths are
// made again. Returns the stored path.
AirflowPath& storeEditedPath(Project& project, int number, const AirflowPath* old,
                             const AirflowPath& edited, bool filterDeleted);

class ItemSheets {
 public:
  ItemSheets(Session& session, ProjectLife& life, SheetHost& host);

  // Opens the sheet of the icon at the cursor of the current level. False when the cell holds
  // no icon of these kinds (zones are opened by the zone rules) or nothing was stored.
  bool openAtCursor();
  // The AHS sheet of a system; whether it ended with OK.
  bool editAhs(Ref<SimpleAhs> system);
  // "Zone Properties" on a new zone of the current level: its number after OK.
  std::optional<int> newZone();
  // "Zone Properties" on zone `number`; whether it ended with OK.
  bool editZone(int number);
  // "Duct Segment Properties" on the duct at the cell: the segment whose icon it holds, or a new
  // segment on a plain straight run that has none yet. After OK the segment's icon shows its
  // positive flow direction and its number runs along the run. False when the cell takes no
  // segment or the sheet was cancelled.
  bool openDuctSegment(int row, int column);
  // The junction or terminal sheet on the cell's record, or on a new record for a cell without
  // one. After OK the cell holds the record's number and the chosen code; a vertical segment to
  // the junction below is stored with it (and one no longer wanted is deleted). False when the
  // cell holds no junction or terminal or the sheet was cancelled.
  bool openJunction(int row, int column);

 private:
  bool openPath(int row, int column);
  bool openAhs(int row, int column);
  bool openPoint(int row, int column, bool supply);
  bool openOccupant(int row, int column);
  bool openSourceSink(int row, int column);
  // Stores the AHS sheet's copies: a new system is created first (`system` empty); the AHS
  // icons of every level follow a renumbering. Returns the system's number.
  int storeAhs(SimpleAhs* system, const AhsRecords& records);
  // The layers of the current level again from its item list, the cursor kept.
  void reshowLevel();

  Session& session_;
  ProjectLife& life_;
  SheetHost& host_;
};

// Whether the icon code opens a sheet through ItemSheets.
bool opensItemSheet(std::uint8_t code);

}  // namespace mz

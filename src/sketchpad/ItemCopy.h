#pragma once
// Record copies of the items of one cell, for Paste and for Paste Level. A copy shares no record
// that its original owns: a path gets its own filter and its own implicit paths, a duct segment
// and a terminal their own filter, a junction keeps a downward duct (a copy of its own) only
// where its new cell goes down; and no copy takes over the original's control link, which
// belongs to the control network of the original's place. Referenced data (elements,
// schedules, wind profiles) are shared and their uses counted.

#include <cstdint>

#include "model/Project.h"

namespace mz {

// Where the copy goes.
struct CopyPlace {
  CopyPlace(Ref<Level> on, bool down = false, Ref<Junction> below = {})
      : level(on), goesDown(down), junctionBelow(below) {}

  Ref<Level> level;
  // The copied junction's cell goes down to the level below (icon 160 or 161 there, with a
  // junction coming up on the level below): its downward duct is copied.
  bool goesDown = false;
  // The junction of that cell on the level below: the copied downward duct's lower end.
  Ref<Junction> junctionBelow;
};

// A new filter record with the data of `filter` (its own loadings); none for none.
Ref<Filter> duplicateFilter(Project& project, Ref<Filter> filter);

// Each adds a copy of the record and returns its number. The record is given as a work copy so
// that a cut buffer can carry it after its original has changed.
int addPathCopy(Project& project, const AirflowPath& path, const CopyPlace& place);
int addSegmentCopy(Project& project, const DuctSegment& segment);
int addJunctionCopy(Project& project, const Junction& junction, const CopyPlace& place);
int addSourceSinkCopy(Project& project, const SourceSink& css);
int addExposureCopy(Project& project, const Exposure& exposure);
int addNoteCopy(Project& project, const Annotation& note);
int addZoneCopy(Project& project, const Zone& zone, const CopyPlace& place);

// The copy of the record behind an item with icon code `code` and record `number` of the icon
// layer (zones, paths, supply and return points, source/sinks, exposures, annotations) or the
// duct layer (segment icons, junctions and terminals): the new number. Nothing is copied, and
// 0 returned, for an item without record or of another kind (phantoms, ambient, AHS icons).
int copyIconRecord(Project& project, std::uint8_t code, int number, const CopyPlace& place);
int copyDuctRecord(Project& project, std::uint8_t code, int number, const CopyPlace& place);

}  // namespace mz

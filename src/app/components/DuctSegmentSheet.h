#pragma once
// "Duct Segment Properties": the sheet of one duct segment, on a copy of the segment. It gives
// the segment its duct element (chosen, made or edited through the data-dialog registry), its
// length, sum of loss coefficients and positive flow direction with the summary of what the
// segment takes from its element, and its filter and schedule. OK writes the copy into the
// caller's record; storeDuctSegment and the entry points below store it in the project.

#include <optional>
#include <string>

#include "app/components/StagedFilters.h"
#include "app/session/Configuration.h"
#include "model/Ducts.h"
#include "sheets/PickLists.h"
#include "sheets/Sheet.h"
#include "units/Units.h"

namespace mz {

class Project;
class ProjectLife;
class SheetHost;
struct Session;

// Field ids.
namespace segment_sheet {
inline constexpr std::string_view kElement = "element";
inline constexpr std::string_view kElementDescription = "elementDescription";
inline constexpr std::string_view kElementSummary = "elementSummary";
inline constexpr std::string_view kEditElement = "editElement";
inline constexpr std::string_view kNewElement = "newElement";
inline constexpr std::string_view kLength = "length";
inline constexpr std::string_view kSumK = "sumK";
inline constexpr std::string_view kDirection = "direction";
inline constexpr std::string_view kSummary = "summary";
inline constexpr std::string_view kFilterName = "filterName";
inline constexpr std::string_view kNewFilter = "newFilter";  // "New Filter" / "Edit Filter"
inline constexpr std::string_view kDeleteFilter = "deleteFilter";
inline constexpr std::string_view kSchedule = "schedule";
inline constexpr std::string_view kColour = "colour";
}  // namespace segment_sheet

inline constexpr std::string_view kSegmentNeedsElement =
    "A Name must be selected. You can do one of the following:\n1) Select from the Name "
    "drop-down list,\n2) Create a new element by clicking the 'New Element' button, or\n3) "
    "CANCEL";
inline constexpr std::string_view kDarcyNeedsLength =
    "Darcy-Colebrook duct elements require that you set either the Length or\nthe Sum of Loss "
    "Coefficients ofthe duct segment to be greater than 0.0.";

// The element's model, shape and leakage in a few words, as the "Flow Element" page shows it.
std::string ductElementSummary(const DuctElement& element);

class DuctSegmentSheet final : public Sheet {
 public:
  // `number`: the segment's number, 0 for one being defined; `ductColour`: the colour the
  // drawing gives a duct of the default colour; `parentFilters`: the staging of the sheet this
  // one is opened from, whose OK then decides on the filters this one's OK keeps.
  DuctSegmentSheet(ErrorReporter& reporter, Project& project, DuctSegment& segment, int number,
                   unsigned ductColour = defaultPalettes()[0][PaletteRole::Ducts],
                   StagedFilters* parentFilters = nullptr);
  ~DuctSegmentSheet() override;

  const DuctSegment& work() const { return work_; }
  // Whether OK is to free the filter the segment had (Delete Filter, staged until OK).
  bool filterDeleted() const { return filterDeleted_; }

 protected:
  bool checkPage(std::size_t page) override;
  bool commit() override;
  void update() override;

 private:
  void buildElementPage();
  void buildSegmentPage();
  void buildFilterPage();
  const DuctElement* element() const;
  bool darcy() const;

  Project& project_;
  UnitConverter units_;
  DuctSegment& target_;
  DuctSegment work_;
  int number_;
  StagedFilters madeFilters_;
  bool filterDeleted_ = false;
  PickButtons elementButtons_;
  PickButtons scheduleButtons_;
  std::int16_t sumKUnit_ = 0;
  unsigned ductColour_;
};

// Stores an edited segment at `number` (0: a new segment, added): the use counts of its element
// and schedule move from the old record's to the new one's, a filter deleted in the sheet is
// freed, and the project is marked modified. Returns the stored segment's number.
int storeDuctSegment(Project& project, int number, const DuctSegment* old,
                     const DuctSegment& edited, bool filterDeleted);

// The entry points of the duct drawing: the sheet on segment `number` of the project, or on
// `fresh` (a new segment) for a segment being defined, run through `host` with the program's
// data dialogs. The number of the stored segment after OK; nothing after Cancel or when the
// segment cannot be got.
std::optional<int> editDuctSegment(Session& session, ProjectLife& life, SheetHost& host,
                                   int number);
std::optional<int> defineDuctSegment(Session& session, ProjectLife& life, SheetHost& host,
                                     const DuctSegment& fresh);

}  // namespace mz

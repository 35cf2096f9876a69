#pragma once
// "Source/sink Properties" (a source/sink icon): the element, the multiplier, the initial value
// of the models that have one, the week schedule and the location box, and the CFD source ID.
// On a copy; OK writes it into the caller's record.

#include <string_view>

#include "model/Occupants.h"
#include "sheets/PickLists.h"
#include "sheets/Sheet.h"

namespace mz {

class Project;
class UnitConverter;

namespace source_sink_sheet {
inline constexpr std::string_view kNumber = "number";
inline constexpr std::string_view kElement = "element";
inline constexpr std::string_view kEditElement = "editElement";
inline constexpr std::string_view kNewElement = "newElement";
inline constexpr std::string_view kElementLibrary = "elementLibrary";
inline constexpr std::string_view kDescription = "elementDescription";
inline constexpr std::string_view kModel = "model";
inline constexpr std::string_view kSpecies = "species";
inline constexpr std::string_view kEquation = "equation";
inline constexpr std::string_view kMult = "mult";
inline constexpr std::string_view kInitial = "CC0";
inline constexpr std::string_view kSchedule = "schedule";
inline constexpr std::string_view kXmin = "Xmin";
inline constexpr std::string_view kYmin = "Ymin";
inline constexpr std::string_view kHmin = "Hmin";
inline constexpr std::string_view kXmax = "Xmax";
inline constexpr std::string_view kYmax = "Ymax";
inline constexpr std::string_view kHmax = "Hmax";
inline constexpr std::string_view kCfdId = "cfdId";
}  // namespace source_sink_sheet

inline constexpr std::string_view kBurstNeedsSchedule =
    "Burst source requires a schedule. You can either Associate a schedule, or CANCEL";

struct SourceSinkSheetContext {
  Project& project;
  UnitConverter& units;
  int number = 0;  // 0 for a new source/sink
};

class SourceSinkSheet final : public Sheet {
 public:
  SourceSinkSheet(SourceSinkSheetContext context, SourceSink& sourceSink);

 private:
  void buildElementPage();
  void buildPlacementPage();
  // The initial value's field for the element's model: a concentration of its species ("bls"),
  // a surface loading ("dvr"), or not applicable.
  void bindInitial();

  bool checkPage(std::size_t page) override;
  bool commit() override;
  void update() override;

  SourceSinkSheetContext context_;
  SourceSink& target_;
  SourceSink work_;
  std::int16_t initialUnit_ = 0;
  std::int16_t multUnit_ = 0;
  // The model the initial value's field was bound for (-1: none yet).
  std::int16_t boundType_ = -1;
  PickButtons elementButtons_;
  PickButtons scheduleButtons_;
};

}  // namespace mz

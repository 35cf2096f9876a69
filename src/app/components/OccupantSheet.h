#pragma once
// The occupant sheet (an exposure icon): "Occupant Data" with the body weight, the inhalation
// rate and schedule and the occupant's week of occupancy schedules, and "Contaminant
// Generation" with the occupant's generation entries and their multiplier. On a copy; OK writes
// it into the caller's record. Also the occupant's week: twelve occupancy schedules, one per day
// type.

#include <cstdint>
#include <string>

#include "model/Occupants.h"
#include "sheets/PickLists.h"
#include "sheets/Sheet.h"

namespace mz {

class Project;
class UnitConverter;

struct OccupantSheetContext {
  Project& project;
  UnitConverter& units;
  int number = 0;  // 0 for a new occupant
};

class OccupantSheet final : public Sheet {
 public:
  OccupantSheet(OccupantSheetContext context, Exposure& exposure);

 private:
  void buildOccupantPage();
  void buildGenerationPage();
  void bindRate();
  bool storeEntry(bool replace);
  // An entry's rate in its own unit, as the generation list shows it.
  std::string generationRateText(const Generation& g) const;

  bool checkPage(std::size_t page) override;
  bool commit() override;
  void update() override;

  OccupantSheetContext context_;
  Exposure& target_;
  Exposure work_;
  // The entry being edited on the generation page before Add or Replace.
  Generation entry_;
  int selectedEntry_ = -1;
  int multiplierUnit_ = 0;
  PickButtons scheduleButtons_;
};

// The occupant's week: "day1" .. "day12", each a choice of the project's occupancy schedules.
// "Edit Occupancy Schedule" edits the schedule of the day type chosen last (Sunday at first) and
// "New Occupancy Schedule" makes one for it, through the host's occupancy schedule dialogs.
class OccupantWeekSheet final : public Sheet {
 public:
  OccupantWeekSheet(ErrorReporter& reporter, const Project& project, Exposure& exposure);

 private:
  bool commit() override;
  void update() override;

  Exposure& target_;
  std::array<Ref<OccupancySchedule>, kDayTypes> week_;
  std::size_t day_ = 0;  // the day type the buttons act on, 0 for Sunday
};

}  // namespace mz

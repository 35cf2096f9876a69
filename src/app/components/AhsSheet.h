#pragma once
// "Simple Air Handling System Properties" and "Return/Supply Point Properties": the sheets of a
// simple AHS (its head, its supply and return zones, its recirculation and outdoor-air paths)
// and of the supply and return points that join it to the building. Both work on copies; OK
// writes them into the caller's copies, which the caller stores (a new AHS is only created
// then, see ItemSheets).

#include <cstdint>
#include <functional>
#include <string>

#include "app/components/StagedFilters.h"
#include "model/Paths.h"
#include "model/System.h"
#include "model/Zones.h"
#include "sheets/PickLists.h"
#include "sheets/Sheet.h"

namespace mz {

class Project;
class UnitConverter;

// What the AHS sheet edits: the head and copies of the records behind it.
struct AhsRecords {
  SimpleAhs head;
  Zone supply;
  Zone ret;
  AirflowPath recirculation;
  AirflowPath outdoorAir;
  // Filters deleted in the sheet: freed by the caller on OK.
  bool outdoorFilterDeleted = false;
  bool recirculationFilterDeleted = false;
};

struct AhsSheetContext {
  Project& project;
  UnitConverter& units;
};

class AhsSheet final : public Sheet {
 public:
  AhsSheet(AhsSheetContext context, AhsRecords& records);
  ~AhsSheet() override;

 private:
  void buildAhsPage();
  void buildZonePage(std::string title, std::string prefix, Zone& zone);
  void buildFilterPage();
  void addFilter(Page& page, std::string prefix, std::string label, AirflowPath& path,
                 const AirflowPath& stored, bool& deleted);

  bool checkPage(std::size_t page) override;
  bool commit() override;
  void update() override;

  AhsSheetContext context_;
  AhsRecords& target_;
  AhsRecords work_;
  StagedFilters madeFilters_;
  int selected_[2] = {0, 0};
  int concentrationUnit_[2] = {0, 0};
  PickButtons scheduleButtons_;
  PickButtons reactionButtons_[2];
};

struct PointSheetContext {
  Project& project;
  UnitConverter& units;
  bool supply = true;  // a supply point (icon 128), else a return point (129)
  // "Edit AHS": the AHS sheet of a system; whether it ended with OK.
  std::function<bool(SheetHost&, Ref<SimpleAhs>)> editAhs;
};

class PointSheet final : public Sheet {
 public:
  PointSheet(PointSheetContext context, AirflowPath& point);
  ~PointSheet() override;
  bool filterDeleted() const { return filterDeleted_; }

 private:
  bool checkPage(std::size_t page) override;
  bool commit() override;
  void update() override;

  PointSheetContext context_;
  AirflowPath& target_;
  AirflowPath work_;
  bool filterDeleted_ = false;
  StagedFilters madeFilters_;
  PickButtons scheduleButtons_;
};

}  // namespace mz

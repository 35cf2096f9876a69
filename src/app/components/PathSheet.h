#pragma once
// "Airflow Path Properties": the sheet of one airflow path, on a copy of the path. It gives the
// path its element, filter and schedule, its geometry and direction, its limits, its wind
// pressure and its CFD data. OK writes the copy into the caller's record and nothing else; the
// caller stores it in the project (see ItemSheets, which also moves the use counts and the
// icon).

#include <cstdint>
#include <string>

#include "app/components/StagedFilters.h"
#include "app/components/WindPage.h"
#include "model/Paths.h"
#include "sheets/PickLists.h"
#include "sheets/Sheet.h"

namespace mz {

class Project;
class UnitConverter;

struct PathSheetContext {
  Project& project;
  UnitConverter& units;
  // The configuration's default unit system (0 SI, 1 IP): the unit of the leakage multipliers.
  std::int16_t defaultUnitSystem = 0;
  // The height of the level the path stands on (half of it is a new path's elevation).
  float levelHeight = 3.0f;
  // The number of the path, 0 for one being created.
  int number = 0;
};

// Field ids.
namespace path_sheet {
inline constexpr std::string_view kElement = "element";
inline constexpr std::string_view kElementDescription = "elementDescription";
inline constexpr std::string_view kSummary = "summary";
inline constexpr std::string_view kEditElement = "editElement";
inline constexpr std::string_view kNewElement = "newElement";
inline constexpr std::string_view kFilterName = "filterName";
inline constexpr std::string_view kNewFilter = "newFilter";  // "New Filter" / "Edit Filter"
inline constexpr std::string_view kDeleteFilter = "deleteFilter";
inline constexpr std::string_view kSchedule = "schedule";
inline constexpr std::string_view kRelHt = "relHt";
inline constexpr std::string_view kMult = "mult";
inline constexpr std::string_view kDirection = "direction";
inline constexpr std::string_view kLimits = "limits";
inline constexpr std::string_view kMinimum = "minimum";
inline constexpr std::string_view kMaximum = "maximum";
inline constexpr std::string_view kX = "x";
inline constexpr std::string_view kY = "y";
inline constexpr std::string_view kWindOption = wind_page::kOption;
inline constexpr std::string_view kWindPressure = wind_page::kPressure;
inline constexpr std::string_view kProfile = wind_page::kProfile;
inline constexpr std::string_view kModifier = wind_page::kModifier;
inline constexpr std::string_view kAzimuth = wind_page::kAzimuth;
inline constexpr std::string_view kCfdId = "cfdId";
inline constexpr std::string_view kCfdBoundary = "cfdBoundary";
inline constexpr std::string_view kCfdPressure = "cfdPressure";
}  // namespace path_sheet

// The summary of an element's model on the "Flow Element" page: its type keyword and its main
// coefficients.
std::string airflowElementSummary(const AirflowElement& element);

class PathSheet final : public WindSheet {
 public:
  PathSheet(PathSheetContext context, AirflowPath& path);
  ~PathSheet() override;

  const AirflowPath& work() const { return work_; }
  // Whether OK is to free the filter the path had (Delete Filter, staged until OK).
  bool filterDeleted() const { return filterDeleted_; }

 private:
  void buildElementPage();
  void buildFilterPage();
  void buildPathPage();
  void buildWindPage();
  void buildCfdPage();
  void addNumber(Page& page, std::string id);

  bool checkPage(std::size_t page) override;
  bool commit() override;
  void update() override;

  const AirflowElement* element() const;
  // A newly chosen element: the multiplier's unit and a new path's elevation follow it.
  void elementChosen(bool madeHere);
  void bindMultiplier();
  void bindLimits();
  bool windAllowed() const override { return hasAmbientSide(); }
  void applyWind(WindOption option) override;
  std::string zoneText(Ref<Zone> zone) const;
  bool hasAmbientSide() const;

  PathSheetContext context_;
  AirflowPath& target_;
  AirflowPath work_;
  bool filterDeleted_ = false;
  StagedFilters madeFilters_;
  // The multiplier's unit index while the element is a leakage per length or per area.
  std::int16_t multUnit_ = 0;
  // The unit of the plain multiplier (the Dimensionless family).
  int plainUnit_ = 0;
  PickButtons elementButtons_;
  PickButtons scheduleButtons_;
};

}  // namespace mz

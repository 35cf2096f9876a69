#pragma once
// "Zone Properties": the sheet of one zone, on a copy of the zone, in three pages ("Zone Data",
// "Contaminant Data", "Detailed Zone"). OK writes the copy into the caller's record; the caller
// stores it in the project. Also the colour picker of a zone and the sum rule of the non-trace
// initial concentrations, which the AHS pages share.

#include <cstdint>
#include <span>
#include <string>

#include "app/session/Configuration.h"
#include "model/Zones.h"
#include "sheets/PickLists.h"
#include "sheets/Sheet.h"

namespace mz {

class Project;
class UnitConverter;

// The sum of a zone's initial concentrations of the used non-trace contaminants ("H2O" left
// out of the sum) and whether it breaks the rule: it must lie within 0.01 of 1 whenever a used
// non-trace contaminant exists ("H2O" counts there). The stored floats are compared with a
// small tolerance, so that 0.5 + 0.49 passes whatever the order of summing.
struct ConcentrationSum {
  bool applies = false;
  double sum = 0.0;
  bool fails = false;
};
ConcentrationSum nonTraceSum(const Project& project, std::span<const float> cc0);

// The colour picker of a zone, a duct segment or a junction: "Default" (-1) and the 40 colours
// of the table as swatches "colour0" .. "colour39". OK writes the choice into `colour`.
class ZoneColourSheet final : public Sheet {
 public:
  ZoneColourSheet(ErrorReporter& reporter, std::int16_t& colour,
                  std::string caption = "Zone Color");

 private:
  bool commit() override;
  void update() override;

  std::int16_t& target_;
  std::int16_t chosen_;
};

// The "Edit Color" swatch of a record's colour index: it shows the colour (-1: `defaultColour`,
// the colour the drawing uses then) and, pressed, runs the picker titled `caption` through the
// owner's host.
void bindColourField(Sheet& owner, Field& field, std::int16_t& colour, unsigned defaultColour,
                     std::string caption);

struct ZoneSheetContext {
  Project& project;
  UnitConverter& units;
  // The number of the zone, 0 for one being created.
  int number = 0;
  // The colour table index the drawing fills a zone of the default colour with: the palette's
  // background.
  unsigned defaultColour = defaultPalettes()[0][PaletteRole::Background];
};

namespace zone_sheet {
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kVolume = "volume";
inline constexpr std::string_view kArea = "area";
inline constexpr std::string_view kHeightNote = "heightNote";
inline constexpr std::string_view kInclude = "include";
inline constexpr std::string_view kTemperatureMode = "temperatureMode";
inline constexpr std::string_view kTemperature = "T0";
inline constexpr std::string_view kSchedule = "schedule";
inline constexpr std::string_view kPressureMode = "pressureMode";
inline constexpr std::string_view kPressure = "P0";
inline constexpr std::string_view kColour = "colour";
inline constexpr std::string_view kContaminantMode = "contaminantMode";
inline constexpr std::string_view kContaminants = "contaminants";
inline constexpr std::string_view kConcentration = "concentration";
inline constexpr std::string_view kSum = "sum";
inline constexpr std::string_view kReaction = "reaction";
inline constexpr std::string_view kZoneType = "zoneType";
inline constexpr std::string_view kAxis = "axis";
inline constexpr std::string_view kCfdId = "cfdId";
}  // namespace zone_sheet

class ZoneSheet final : public Sheet {
 public:
  ZoneSheet(ZoneSheetContext context, Zone& zone);

  const Zone& work() const { return work_; }

 private:
  void buildZonePage();
  void buildContaminantPage();
  void buildDetailPage();
  void bindConcentration();

  bool checkPage(std::size_t page) override;
  bool commit() override;
  void update() override;

  float levelHeight() const;
  bool heightTooSmall() const { return levelHeight() <= 0.01f; }

  ZoneSheetContext context_;
  Zone& target_;
  Zone work_;
  // What the area field shows and takes: Vol / delHt.
  float area_ = 0.0f;
  int selected_ = 0;  // the contaminant of the concentration field
  int concentrationUnit_ = 0;
  bool scheduled_ = false;
  PickButtons scheduleButtons_;
  PickButtons reactionButtons_;
};

}  // namespace mz

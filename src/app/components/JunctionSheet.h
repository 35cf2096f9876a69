#pragma once
// "Duct Junction Properties" and "Duct Terminal Properties": the sheet of one junction or
// terminal, on a copy of its record. It gives the temperature (or its schedule), the relative
// elevation, the vertical connections (which switch the cell's code and, going down, need the
// duct segment to the junction below, defined through the segment sheet), the colour, the
// initial concentrations and the kinetic reaction; a terminal also its balance data and free
// face area, its filter (made, edited and deleted on the sheet's copy until OK, as are the
// filters of the owned segment) and one that opens to ambient its wind pressure. OK holds the
// junction rules of the cell and writes the copies back; the caller stores them (see ItemSheets).

#include <optional>
#include <string>

#include "app/components/StagedFilters.h"
#include "app/components/WindPage.h"
#include "app/session/Configuration.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "sketchpad/JunctionChecks.h"

namespace mz {

class Project;
class UnitConverter;

struct JunctionSheetContext {
  Project& project;
  UnitConverter& units;
  // The number of the junction, 0 for one being defined.
  int number = 0;
  // The cell as the checks see it; its code is the one the sheet starts from.
  JunctionCell cell;
  // The colour the drawing gives a duct of the default colour.
  unsigned ductColour = defaultPalettes()[0][PaletteRole::Ducts];
  // The zone a terminal opens into, as the drawing shows it (ambient allowed).
  Ref<Zone> zone;
};

// Field ids.
namespace junction_sheet {
inline constexpr std::string_view kRelHt = "relHt";
inline constexpr std::string_view kTemperature = "T0";
inline constexpr std::string_view kSchedule = "schedule";
inline constexpr std::string_view kUp = "up";
inline constexpr std::string_view kDown = "down";
inline constexpr std::string_view kDownSegment = "downSegment";
inline constexpr std::string_view kColour = "colour";
inline constexpr std::string_view kContaminants = "contaminants";
inline constexpr std::string_view kConcentration = "concentration";
inline constexpr std::string_view kReaction = "reaction";
inline constexpr std::string_view kBalance = "balance";
inline constexpr std::string_view kFreeFaceArea = "freeFaceArea";
inline constexpr std::string_view kDesignFlow = "designFlow";
inline constexpr std::string_view kLossCoefficient = "lossCoefficient";
inline constexpr std::string_view kBalanceCoefficient = "balanceCoefficient";
inline constexpr std::string_view kMaxBalanceCoefficient = "maxBalanceCoefficient";
inline constexpr std::string_view kDuctArea = "ductArea";
inline constexpr std::string_view kFilterName = "filterName";
inline constexpr std::string_view kNewFilter = "newFilter";  // "New Filter" / "Edit Filter"
inline constexpr std::string_view kDeleteFilter = "deleteFilter";
}  // namespace junction_sheet

inline constexpr std::string_view kSegmentMustBeDefined = "The duct segment must be defined";

// The code of a junction or terminal cell with its vertical connections switched: junctions
// 158 to 161, terminals 162 to 164 (a terminal goes one way only: the last one ticked).
std::uint8_t junctionCode(std::uint8_t code, bool up, bool down);

class JunctionSheet final : public WindSheet {
 public:
  // `downward`: the segment to the junction below that the junction owns, with its number.
  JunctionSheet(JunctionSheetContext context, Junction& junction,
                std::optional<DuctSegment> downward = std::nullopt, int downwardNumber = 0);
  ~JunctionSheet() override;

  const Junction& work() const { return work_; }
  // The owned segment after OK: nothing when the junction does not go down.
  std::optional<DuctSegment> downward() const;
  int downwardNumber() const { return downwardNumber_; }
  bool downwardFilterDeleted() const { return downwardFilterDeleted_; }
  // Whether OK is to free the filter the terminal had (Delete Filter, staged until OK).
  bool filterDeleted() const { return filterDeleted_; }

 private:
  void buildJunctionPage();
  void buildContaminantPage();
  void buildTerminalPage();
  bool setCode(std::uint8_t code);
  bool editDownward();

  bool windAllowed() const override;
  void applyWind(WindOption option) override;
  bool checkPage(std::size_t page) override;
  bool commit() override;
  void update() override;

  JunctionSheetContext context_;
  Junction& target_;
  Junction work_;
  bool terminal_;
  std::optional<DuctSegment> downward_;
  int downwardNumber_;
  bool downwardFilterDeleted_ = false;
  StagedFilters filters_;
  bool filterDeleted_ = false;
  int selected_ = 0;
  int concentrationUnit_ = 0;
  int plainUnits_[3] = {};
  PickButtons scheduleButtons_;
  PickButtons reactionButtons_;
};

}  // namespace mz

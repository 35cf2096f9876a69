#pragma once
// The Options sheet ("Project Configuration Properties"): the program-wide configuration and
// the project's SketchPad size on five pages, applied to the live settings, the layers and, on
// request, the existing zones, junctions and terminals. Its third button is "Save", which also
// writes the configuration file.

#include <array>
#include <cstdint>
#include <string_view>

#include "app/session/Configuration.h"
#include "sheets/Sheet.h"
#include "sketchpad/SketchResize.h"
#include "units/Units.h"

namespace mz {

struct Session;
class ProjectLife;

// The page titles, in page order.
inline constexpr std::array<std::string_view, 5> kOptionsPages = {
    "Default Units", "SketchPad Size", "Cell/Icon Size", "SketchPad Appearance", "Results Display"};

// The labels of the palette roles, in role order; the swatch fields carry them.
const std::array<std::string_view, kPaletteRoles>& paletteRoleLabels();

// Field ids of the sheet, for the views and scripts that act on it.
namespace options {
inline constexpr std::string_view kUnitSystem = "unitSystem";    // radio "SI", "IP"
inline constexpr std::string_view kFlowUnit = "flowUnit";        // choice of the 9 flow units
inline constexpr std::string_view kTemperature = "temperature";  // real with K, R, C, F
inline constexpr std::string_view kColumns = "columns";
inline constexpr std::string_view kRows = "rows";
inline constexpr std::string_view kMaximize = "maximize";
inline constexpr std::string_view kColumnShift = "columnShift";
inline constexpr std::string_view kRowShift = "rowShift";
inline constexpr std::string_view kMarginTop = "marginTop";  // read-only margins
inline constexpr std::string_view kMarginBottom = "marginBottom";
inline constexpr std::string_view kMarginLeft = "marginLeft";
inline constexpr std::string_view kMarginRight = "marginRight";
inline constexpr std::string_view kCellSize = "cellSize";  // choice "1 x 1" .. "16 x 16"
// Check boxes of the available sizes: "size1" .. "size16".
inline constexpr std::string_view kCellJump = "cellJump";
inline constexpr std::string_view kFloatingStatus = "floatingStatus";
inline constexpr std::string_view kColourZones = "colourZones";
inline constexpr std::string_view kColourDucts = "colourDucts";
inline constexpr std::string_view kPalette = "palette";
// Swatches of the selected palette: "swatch0" .. "swatch10", in role order.
inline constexpr std::string_view kResultLines = "resultLines";  // radio, see kResultLineValues
inline constexpr std::string_view kTimeJump = "timeJump";
}  // namespace options

// The stored result-line value of each radio button: "Both Pressure and Flow", "Pressure Only",
// "Flow Only".
inline constexpr std::array<std::uint8_t, 3> kResultLineValues = {1, 2, 0};

// The colour picker of one role of a user palette: the 40 colours of the table as swatches
// "colour0" .. "colour39"; the colours of the palette's other roles are disabled, so that no two
// roles share one. Pressing a swatch chooses it; OK writes the choice into the palette.
class ColourPickerSheet final : public Sheet {
 public:
  ColourPickerSheet(ErrorReporter& reporter, Palette& palette, PaletteRole role);
  // The colour index chosen so far.
  int chosen() const { return chosen_; }

 private:
  bool commit() override;
  void update() override;

  Palette& palette_;
  PaletteRole role_;
  int chosen_;
};

class OptionsSheet final : public Sheet {
 public:
  // Works on copies of the live configuration, of the project's defaults of new data (a project
  // read replaces those of the configuration) and of the SketchPad size. The current level is
  // stored first, so that the margins and limits see what the layers hold.
  OptionsSheet(Session& session, ProjectLife& life);

  // While results are shown they belong to this drawing: the SketchPad's size and shift stay,
  // their fields disabled with the reason as their note. Everything else may change.
  void keepDrawing(std::string reason);

  std::string_view helpButtonLabel() const override { return "Save"; }
  // "Save": the page checks, the options applied, the configuration file written, the sheet
  // closed. False keeps it open.
  bool pressHelpButton() override;

  // What applying did to the grid (nothing applied yet: all false); the window rebuilds its
  // view from it.
  const GridChangeResult& gridChange() const { return gridChange_; }

 private:
  struct Work {
    Configuration config;  // with the project's defaults of new data
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    std::int32_t rowShift = 0;
    std::int32_t columnShift = 0;
    int cellSize = kDefaultCellSize;
  };

  void buildUnitsPage();
  void buildSizePage();
  void buildCellPage();
  void buildAppearancePage();
  void buildResultsPage();
  // The size and shift fields take the limits of the size being edited.
  void bindGridFields();
  void bindShift(Field& field, std::int32_t& stored, IntRange range);
  bool pressSwatch(std::size_t role);

  bool checkPage(std::size_t page) override;
  bool commit() override;
  void update() override;
  // Writes the work copy into the project, the layers and the live configuration (OK, Save).
  bool applyOptions();
  void resetTemperatures();

  Session& session_;
  ProjectLife& life_;
  std::string drawingKept_;  // why the size and shift cannot change; empty when they can
  UnitConverter units_;
  DrawingExtents extents_;
  Work work_;
  float startTemperature_;
  int boundRows_ = -1;
  int boundColumns_ = -1;
  GridChangeResult gridChange_;
};

}  // namespace mz

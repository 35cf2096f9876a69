/*
 * Builds the colour picker and the Options sheet. Each field's show, onChoose, onCheck or onEdit
 * lambda reads or writes the work copy held in work_, never the live session. update() refreshes
 * what depends on other fields: the grid limits, margins, the available-size checks and the
 * palette swatches. On OK or Save, commit() runs applyOptions(), which pushes the work copy into
 * the SketchPad, the layers, the project defaults and session_.config in that order. The colour
 * picker edits a palette inside the work copy, so its choices reach the session only when the
 * Options sheet is applied.
 */
#include "app/session/CnfgOptions.h"

#include <algorithm>
#include <string>

#include "app/session/CellSize.h"
#include "app/session/CnfgDlg.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "foundation/Formats.h"
#include "sheets/ValueFields.h"

namespace mz {

namespace {

// The default temperature the configuration reader accepts; a wider one here would let "Save"
// write a file whose temperature the next start refuses.
constexpr FieldBounds kTemperatureBounds{286.05, 306.25};
// Lower bound given to bindShort for both the cell jump and the time step jump.
constexpr long kMinJump = 2;

std::string sizeLabel(int size) {
  return cformat("%d x %d", size, size);
}

std::string sizeId(int size) {
  return "size" + std::to_string(size);
}

std::string swatchId(std::size_t role) {
  return "swatch" + std::to_string(role);
}

// Turns a colour-table index into the swatch's three components through colourOf.
SwatchColour swatchOf(unsigned index) {
  const Rgb rgb = colourOf(index);
  return {rgb.red, rgb.green, rgb.blue};
}

bool contains(const std::vector<int>& sizes, int size) {
  return std::find(sizes.begin(), sizes.end(), size) != sizes.end();
}

// Keeps the list in the order of all sizes, which is increasing.
void addSize(std::vector<int>& sizes, int size) {
  // A size already listed is left alone, so the list never holds a duplicate: adding 8 to {1, 4,
  // 8} changes nothing, while adding 2 gives {1, 2, 4, 8}.
  if (contains(sizes, size)) return;
  sizes.push_back(size);
  std::sort(sizes.begin(), sizes.end());
}

void bindCheck(Field& field, std::int16_t& stored) {
  // Both lambdas hold a reference to a member of work_, so the box reads and writes the work copy
  // directly. Any nonzero value shows as checked, and a change always stores exactly 1 or 0.
  field.show = [&stored](Field& f) { f.checked = stored != 0; };
  field.onCheck = [&stored](Field& f, bool on) {
    stored = on ? 1 : 0;
    f.checked = on;
    return true;
  };
}

// The same notice as the field's own check, for a value whose bounds moved after it was typed.
bool withinBounds(ErrorReporter& reporter, std::int32_t value, IntRange range) {
  // checkIntField writes into its target, so a scratch copy is checked and the caller's value
  // stays untouched; only the refusal matters.
  std::int32_t stored = value;
  return !checkIntField(reporter, std::to_string(value), stored, range.low, range.high).refused();
}

}  // namespace

const std::array<std::string_view, kPaletteRoles>& paletteRoleLabels() {
  // Eleven labels, indexed by palette role; swatchId and the picker title both use this order.
  static const std::array<std::string_view, kPaletteRoles> labels = {
      "Foreground",   "Background", "Controls",         "Undefined", "Draw Line", "Sub Level",
      "Flow Results", "Ducts",      "Pressure Results", "Errors",    "Highlight"};
  return labels;
}

// ---- the colour picker ----

ColourPickerSheet::ColourPickerSheet(ErrorReporter& reporter, Palette& palette, PaletteRole role)
    : Sheet(reporter, std::string(paletteRoleLabels()[static_cast<std::size_t>(role)]) + " Color",
            "options colour"),
      palette_(palette),
      role_(role),
      chosen_(palette[role]) {
  // One page with one swatch per table colour. A press only records the index in chosen_, so
  // cancelling the picker leaves the palette as it was.
  Page& page = addPage("Colors");
  for (std::size_t i = 0; i < kColourTableSize; ++i) {
    Field& swatch = addField(page, "colour" + std::to_string(i), "Color " + std::to_string(i),
                             FieldKind::ColourSwatch);
    swatch.colour = swatchOf(static_cast<unsigned>(i));
    swatch.onPress = [this, i](Field&) {
      chosen_ = static_cast<int>(i);
      return true;
    };
  }
  showAll();
}

// A swatch is disabled when any other role of this palette already uses its index, while this
// role's own colour stays enabled. For example, if role 2 is being edited with colour 5 and role 0
// uses 7, swatch 7 is disabled and swatch 5 is enabled and checked.
void ColourPickerSheet::update() {
  for (std::size_t i = 0; i < kColourTableSize; ++i) {
    Field& swatch = *findField("colour" + std::to_string(i));
    bool taken = false;
    for (std::size_t r = 0; r < kPaletteRoles; ++r)
      taken = taken || (r != static_cast<std::size_t>(role_) &&
                        static_cast<std::size_t>(palette_.colours[r]) == i);
    swatch.enabled = !taken;
    swatch.checked = static_cast<int>(i) == chosen_;
  }
}

bool ColourPickerSheet::commit() {
  // A colour past the table (the file admits up to 255) stays until one is chosen.
  if (chosen_ >= 0 && static_cast<std::size_t>(chosen_) < kColourTableSize)
    palette_[role_] = static_cast<std::uint8_t>(chosen_);
  return true;
}

// ---- the Options sheet ----

OptionsSheet::OptionsSheet(Session& session, ProjectLife& life)
    : Sheet(session.reporter, "Project Configuration Properties", "options"),
      session_(session),
      life_(life),
      units_(session.reporter) {
  // The extents are taken right after, from the layers as just stored.
  life_.storeCurrentLevel();
  const Project& project = life_.project();
  extents_ = drawingExtents(project);
  work_.config = session_.config;
  const ProjectDefaults& d = project.settings.defaults;
  work_.config.defaultUnitSystem = d.ud;
  work_.config.defaultFlowUnit = d.uf;
  work_.config.defaultTemperature = d.T;
  work_.config.temperatureUnit = d.uT;
  // Kept so that resetTemperatures asks about existing objects only when the default temperature
  // was changed on the sheet.
  startTemperature_ = d.T;
  const SketchPad& pad = life_.pad();
  // With no SketchPad allocated yet, the size comes from the project file's header values.
  work_.rows = pad.allocated() ? pad.rows() : life_.fileInfo().rows;
  work_.columns = pad.allocated() ? pad.columns() : life_.fileInfo().cols;
  work_.cellSize = session_.cellSize;
  // Both the current size and the default size are always in the available list. update() disables
  // their boxes, and the check handler refuses to clear them.
  addSize(work_.config.cellSizes, work_.cellSize);
  addSize(work_.config.cellSizes, kDefaultCellSize);

  buildUnitsPage();
  buildSizePage();
  buildCellPage();
  buildAppearancePage();
  buildResultsPage();
  showAll();
}

void OptionsSheet::buildUnitsPage() {
  Page& page = addPage(std::string(kOptionsPages[0]));
  Field& system =
      addField(page, std::string(options::kUnitSystem), "System of units:", FieldKind::Radio);
  system.choices = {"SI", "IP"};
  system.show = [this](Field& f) { f.selected = work_.config.defaultUnitSystem; };
  // The radio index is stored as the unit system itself: 0 is SI and 1 is IP.
  system.onChoose = [this](Field& f, int index) {
    work_.config.defaultUnitSystem = static_cast<std::int16_t>(index);
    f.selected = index;
    return true;
  };

  Field& flow =
      addField(page, std::string(options::kFlowUnit), "Default flow units:", FieldKind::Choice);
  for (std::string_view label : unitLabels(UnitType::MassFlowRate))
    flow.choices.emplace_back(label);
  flow.show = [this](Field& f) { f.selected = work_.config.defaultFlowUnit; };
  flow.onChoose = [this](Field& f, int index) {
    work_.config.defaultFlowUnit = static_cast<std::int16_t>(index);
    f.selected = index;
    return true;
  };

  Field& temperature = addField(page, std::string(options::kTemperature),
                                "Default zone and junction temperature:", FieldKind::Real);
  // The value is shown and typed in temperatureUnit but bounded by kTemperatureBounds.
  bindReal(temperature, units_, work_.config.defaultTemperature, UnitType::Temperature,
           work_.config.temperatureUnit, kTemperatureBounds);
}

void OptionsSheet::buildSizePage() {
  Page& page = addPage(std::string(kOptionsPages[1]));
  // The size and shift fields are added bare here; bindGridFields binds them once all four exist,
  // because their limits depend on the size.
  addField(page, std::string(options::kColumns), "Width (columns):", FieldKind::Integer);
  addField(page, std::string(options::kRows), "Height (rows):", FieldKind::Integer);
  Field& maximize = addField(page, std::string(options::kMaximize), "Maximize MulzonW at startup",
                             FieldKind::Check);
  bindCheck(maximize, work_.config.maximizeAtStart);
  addField(page, std::string(options::kColumnShift), "Shift right (columns):", FieldKind::Integer);
  addField(page, std::string(options::kRowShift), "Shift down (rows):", FieldKind::Integer);
  addField(page, std::string(options::kMarginTop), "Top margin:", FieldKind::ReadOnly);
  addField(page, std::string(options::kMarginBottom), "Bottom margin:", FieldKind::ReadOnly);
  addField(page, std::string(options::kMarginLeft), "Left margin:", FieldKind::ReadOnly);
  addField(page, std::string(options::kMarginRight), "Right margin:", FieldKind::ReadOnly);
  bindGridFields();
}

void OptionsSheet::bindGridFields() {
  // The limits follow the size in work_. Recording the bound size lets update() rebind only when
  // rows or columns have changed since.
  const GridLimits limits = gridLimits(extents_, work_.rows, work_.columns);
  bindInt(*findField(options::kColumns), reporter(), work_.columns, limits.columns.low,
          limits.columns.high);
  bindInt(*findField(options::kRows), reporter(), work_.rows, limits.rows.low, limits.rows.high);
  bindShift(*findField(options::kColumnShift), work_.columnShift, limits.columnShift);
  bindShift(*findField(options::kRowShift), work_.rowShift, limits.rowShift);
  boundRows_ = work_.rows;
  boundColumns_ = work_.columns;
}

void OptionsSheet::bindShift(Field& field, std::int32_t& stored, IntRange range) {
  // bindInt supplies the display, then onEdit is replaced, so this order must stay.
  bindInt(field, reporter(), stored);
  // Walls lie on the odd lattice and ducts on the even one: only even shifts keep them there.
  // The even value is the one checked, so -3 fits where -2 is the limit.
  field.onEdit = [this, &stored, range](Field& f, std::string_view text) {
    // The typed number is first parsed with no range, so an odd value just past the limit is not
    // refused before it is made even.
    std::int32_t typed = stored;
    FieldCheck number = checkIntField(reporter(), text, typed);
    if (number.refused()) {
      f.text = std::move(number.text);
      return false;
    }
    const std::int32_t even = evenShift(typed);
    // Only the even value is written into stored; the odd value as typed never is.
    FieldCheck ranged =
        checkIntField(reporter(), std::to_string(even), stored, range.low, range.high);
    f.text = std::move(ranged.text);
    if (ranged.refused()) return false;
    // The notice comes only after the value is accepted and only when rounding changed it.
    if (even != typed) reporter().showMessage(0, {"Shifting only occurs in even increments."});
    return true;
  };
}

void OptionsSheet::buildCellPage() {
  Page& page = addPage(std::string(kOptionsPages[2]));
  Field& current =
      addField(page, std::string(options::kCellSize), "Current size:", FieldKind::Choice);
  for (int size : kAllCellSizes) current.choices.push_back(sizeLabel(size));
  current.show = [this](Field& f) {
    const auto it = std::find(kAllCellSizes.begin(), kAllCellSizes.end(), work_.cellSize);
    // A cell size that is not in kAllCellSizes leaves no entry selected (-1).
    f.selected = it == kAllCellSizes.end() ? -1 : static_cast<int>(it - kAllCellSizes.begin());
  };
  current.onChoose = [this](Field& f, int index) {
    work_.cellSize = kAllCellSizes[static_cast<std::size_t>(index)];
    // Choosing a current size also makes it available, which keeps the invariant that the current
    // size is listed.
    addSize(work_.config.cellSizes, work_.cellSize);
    f.selected = index;
    return true;
  };
  for (int size : kAllCellSizes) {
    Field& available = addField(page, sizeId(size), sizeLabel(size), FieldKind::Check);
    available.onCheck = [this, size](Field& f, bool on) {
      std::vector<int>& sizes = work_.config.cellSizes;
      if (on) {
        addSize(sizes, size);
      } else {
        // Returning false refuses the change and leaves the box checked.
        if (size == kDefaultCellSize || size == work_.cellSize) return false;
        sizes.erase(std::remove(sizes.begin(), sizes.end(), size), sizes.end());
      }
      f.checked = on;
      return true;
    };
  }
  Field& jump = addField(page, std::string(options::kCellJump),
                         "Shift + Arrow Key jumps:", FieldKind::Integer);
  bindShort(jump, reporter(), work_.config.cellJump, kMinJump);
}

void OptionsSheet::buildAppearancePage() {
  Page& page = addPage(std::string(kOptionsPages[3]));
  bindCheck(
      addField(page, std::string(options::kFloatingStatus), "Floating Status", FieldKind::Check),
      work_.config.floatingStatus);
  bindCheck(addField(page, std::string(options::kColourZones), "Color Zones", FieldKind::Check),
            work_.config.colourZones);
  bindCheck(addField(page, std::string(options::kColourDucts), "Color Ducts", FieldKind::Check),
            work_.config.colourDucts);
  Field& palette = addField(page, std::string(options::kPalette), "Palette:", FieldKind::Choice);
  for (const char* name : paletteNames()) palette.choices.emplace_back(name);
  palette.show = [this](Field& f) { f.selected = work_.config.selectedPalette; };
  palette.onChoose = [this](Field& f, int index) {
    // The choice index is the palette index; pressSwatch and update() treat index 0 as the fixed
    // default palette.
    work_.config.selectedPalette = static_cast<std::uint8_t>(index);
    f.selected = index;
    return true;
  };
  for (std::size_t role = 0; role < kPaletteRoles; ++role) {
    Field& swatch = addField(page, swatchId(role), std::string(paletteRoleLabels()[role]),
                             FieldKind::ColourSwatch);
    // The swatch colours themselves are filled in by update(), from the selected palette.
    swatch.onPress = [this, role](Field&) { return pressSwatch(role); };
  }
}

bool OptionsSheet::pressSwatch(std::size_t role) {
  const std::uint8_t selected = work_.config.selectedPalette;
  // The default palette is fixed; a sheet without a host cannot open the picker.
  if (selected == 0 || selected >= kPaletteCount || !host()) {
    reporter().ui().beep();
    return false;
  }
  // The picker holds a reference to the work copy's palette, so its commit changes only work_. The
  // live configuration gets the change when the Options sheet is applied.
  ColourPickerSheet picker(reporter(), work_.config.palettes[selected],
                           static_cast<PaletteRole>(role));
  return host()->run(picker);
}

void OptionsSheet::buildResultsPage() {
  Page& page = addPage(std::string(kOptionsPages[4]));
  Field& lines =
      addField(page, std::string(options::kResultLines), "Result lines:", FieldKind::Radio);
  lines.choices = {"Both Pressure and Flow", "Pressure Only", "Flow Only"};
  lines.show = [this](Field& f) {
    const auto it =
        std::find(kResultLineValues.begin(), kResultLineValues.end(), work_.config.resultLines);
    // A stored value not in kResultLineValues shows as the first button. The stored value itself
    // changes only when a button is chosen.
    f.selected =
        it == kResultLineValues.end() ? 0 : static_cast<int>(it - kResultLineValues.begin());
  };
  lines.onChoose = [this](Field& f, int index) {
    // Buttons map through the table, not by index: choosing "Flow Only" (index 2) stores 0.
    work_.config.resultLines = kResultLineValues[static_cast<std::size_t>(index)];
    f.selected = index;
    return true;
  };
  Field& jump =
      addField(page, std::string(options::kTimeJump), "Time step jump:", FieldKind::Integer);
  bindShort(jump, reporter(), work_.config.timeJump, kMinJump);
}

void OptionsSheet::keepDrawing(std::string reason) {
  // update() applies the restriction immediately, disabling the four size and shift fields.
  drawingKept_ = std::move(reason);
  update();
}

void OptionsSheet::update() {
  // Rebinding must come before the disabling below; otherwise a later rebind would replace the
  // fields' handlers while leaving them disabled.
  if (work_.rows != boundRows_ || work_.columns != boundColumns_) bindGridFields();
  if (!drawingKept_.empty())
    for (std::string_view id :
         {options::kColumns, options::kRows, options::kColumnShift, options::kRowShift}) {
      Field& f = *findField(id);
      f.enabled = false;
      f.tooltip = drawingKept_;
    }
  const GridMargins margins = gridMargins(extents_.levels, work_.rows, work_.columns);
  findField(options::kMarginTop)->text = std::to_string(margins.top);
  findField(options::kMarginBottom)->text = std::to_string(margins.bottom);
  findField(options::kMarginLeft)->text = std::to_string(margins.left);
  findField(options::kMarginRight)->text = std::to_string(margins.right);

  for (int size : kAllCellSizes) {
    Field& available = *findField(sizeId(size));
    available.checked = contains(work_.config.cellSizes, size);
    available.enabled = size != kDefaultCellSize && size != work_.cellSize;
  }

  const std::uint8_t selected = work_.config.selectedPalette;
  // An out-of-range palette index is displayed as palette 0 and is never written back.
  const Palette& palette = work_.config.palettes[selected < kPaletteCount ? selected : 0];
  for (std::size_t role = 0; role < kPaletteRoles; ++role)
    findField(swatchId(role))->colour = swatchOf(palette.colours[role]);
}

bool OptionsSheet::checkPage(std::size_t page) {
  // Only the SketchPad Size page needs a check on leaving. The other pages' fields are checked as
  // they are typed.
  if (page != 1) return true;
  // Size and shift together: a shift typed for one size may not fit the size typed after it.
  const GridLimits limits = gridLimits(extents_, work_.rows, work_.columns);
  // The && chain stops at the first refusal, so only one notice is shown.
  return withinBounds(reporter(), work_.columns, limits.columns) &&
         withinBounds(reporter(), work_.rows, limits.rows) &&
         withinBounds(reporter(), work_.columnShift, limits.columnShift) &&
         withinBounds(reporter(), work_.rowShift, limits.rowShift);
}

bool OptionsSheet::commit() {
  // setCellSize runs only after applyOptions succeeds, and it reads session_.config.cellSizes,
  // which by then is the new list.
  if (!applyOptions()) return false;
  setCellSize(session_.cellSize, session_.config.cellSizes, static_cast<int>(CellSizeStep::Select),
              work_.cellSize);
  return true;
}

bool OptionsSheet::pressHelpButton() {
  if (state() != SheetState::Open || !leavePage()) return false;
  // On a refused grid change, update() restores the fields to the work copy, and the sheet stays
  // open.
  if (!commit()) {
    update();
    return false;
  }
  // writeConfiguration reports its own counted error. The sheet is accepted either way, because
  // the options are already applied.
  writeConfiguration(session_.config, reporter(), session_.files.configFile);
  accept();
  return true;
}

bool OptionsSheet::applyOptions() {
  // The palette is applied to a copy, so work_ is left unchanged if the grid change is refused.
  Configuration next = work_.config;
  next.applyPalette();
  // The levels are loaded again below and mark their cells in the colours of the new palette.
  SketchPad& pad = life_.pad();
  // The previous colours are saved so that a refused grid change can restore them and leave the
  // pad as it was.
  const DrawingColours previous = pad.drawingColours();
  pad.setDrawingColours(drawingColoursOf(next));
  gridChange_ = life_.changeGrid({work_.rows, work_.columns, work_.rowShift, work_.columnShift});
  if (!gridChange_.applied) {
    pad.setDrawingColours(previous);
    return false;
  }
  // The layers now hold the applied shift, so the shifts are cleared; a second apply would
  // otherwise shift the drawing again.
  work_.rowShift = work_.columnShift = 0;
  resetTemperatures();

  Project& project = life_.project();
  ProjectDefaults& d = project.settings.defaults;
  d.ud = next.defaultUnitSystem;
  d.uf = next.defaultFlowUnit;
  d.T = next.defaultTemperature;
  d.uT = next.temperatureUnit;
  // Only after the grid change is accepted do the project defaults and the live configuration take
  // the new values.
  session_.config = std::move(next);
  project.marks.modified = true;
  return true;
}

void OptionsSheet::resetTemperatures() {
  const float temperature = work_.config.defaultTemperature;
  // This is an exact comparison: if the typed temperature equals the starting one, no questions
  // are asked.
  if (temperature == startTemperature_) return;
  Project& project = life_.project();
  bool zones = false;
  bool junctions = false;
  bool terminals = false;
  // A first pass finds which kinds of object exist, so questions are asked only about kinds the
  // project has. Slots are numbered from 1 and may be empty.
  for (int n = 1; n <= project.zones.count(); ++n) zones = zones || project.zones.at(n);
  for (int n = 1; n <= project.junctions.count(); ++n)
    if (const Junction* j = project.junctions.at(n))
      (j->isTerminal() ? terminals : junctions) = true;

  if (zones && reporter().askYesNo("Reset temperatures for existing zones?"))
    for (int n = 1; n <= project.zones.count(); ++n)
      if (Zone* z = project.zones.at(n)) z->T0 = temperature;
  // One question covers each kind, and a "no" leaves every object of that kind untouched.
  // Junctions and terminals share one list and are told apart by isTerminal.
  const auto resetJunctions = [&](bool wanted, bool terminal, std::string_view question) {
    if (!wanted || !reporter().askYesNo(question)) return;
    for (int n = 1; n <= project.junctions.count(); ++n)
      if (Junction* j = project.junctions.at(n); j && j->isTerminal() == terminal)
        j->T0 = temperature;
  };
  resetJunctions(junctions, false, "Reset temperatures for existing junctions?");
  resetJunctions(terminals, true, "Reset temperatures for existing terminals?");
}

}  // namespace mz

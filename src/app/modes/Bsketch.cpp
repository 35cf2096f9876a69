/*
 * Builds the status text for the SketchPad cell under the cursor, and sizes and places the
 * Floating Status window that repeats that text. statusText has examine read the current level's
 * layers in a fixed order. Items whose text is the same in every mode are written into a
 * StatusPieces straight away. Other items come back as a CellItem, and describe writes them
 * through ItemTexts, with details only in normal mode, or a mode's own text replaces them or
 * follows them. The floating-status functions split the finished text at semicolons, size the
 * window from measured line widths and keep it on the monitor.
 */
#include "app/modes/Bsketch.h"

#include <algorithm>
#include <optional>

#include "app/commands/WndProc.h"
#include "elements/models/DctElmt.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/ElementTypes.h"
#include "model/Project.h"
#include "sketchpad/SketchSymbols.h"
#include "units/Units.h"

namespace mz {

// ---- the pieces of a text ----

void StatusPieces::add(std::string piece) {
  // Empty pieces do not use up one of the twelve slots, so an optional detail that comes out empty
  // never pushes later pieces out.
  if (piece.empty()) return;
  // Once the text is full, every later piece is dropped. reported_ limits the error to one report
  // per StatusPieces, which is one per text, however many pieces overflow.
  if (pieces_.size() == kStatusPieces) {
    if (!reported_) reporter_.report(Severity::Error, {kTooManyStatusStrings});
    reported_ = true;
    return;
  }
  // Cutting each piece keeps text() within kStatusTextLength characters.
  if (piece.size() > kStatusPieceLength) piece.resize(kStatusPieceLength);
  pieces_.push_back(std::move(piece));
}

std::string StatusPieces::text() const {
  std::string text;
  // Pieces carry their own separators ("; " or a leading space), so they are joined with nothing
  // between them.
  for (const std::string& piece : pieces_) text += piece;
  return text;
}

// ---- the items ----

int downwardDuct(const Project& project, int junction) {
  // A missing junction record gives 0.
  const Junction* j = project.junctions.at(junction);
  if (!j) return 0;
  // When the junction's level does not resolve, own is null and below() rejects every segment, so
  // the result is 0.
  const Level* own = project.levels.find(j->level);
  const Ref<Junction> self = project.junctions.ref(junction);
  auto below = [&](const DuctSegment& s) {
    // Takes the segment's end that is not this junction. A segment touching neither end yields an
    // empty Ref.
    const Ref<Junction> other = s.from == self ? s.to : s.to == self ? s.from : Ref<Junction>{};
    const Junction* o = project.junctions.find(other);
    const Level* l = o ? project.levels.find(o->level) : nullptr;
    // Only a segment whose far end lies on another level with a lower refHt counts. Segments
    // within the same level, or going up, are rejected.
    return own && l && l != own && l->refHt < own->refHt;
  };
  // The junction's own attached segment is tried first. numberOf turns its Ref into the number
  // that callers pass to ducts.at.
  if (const DuctSegment* attached = project.ducts.find(j->duct); attached && below(*attached))
    return project.ducts.numberOf(j->duct);
  // Otherwise segments are scanned from 1, so when several qualify the lowest number wins.
  for (int n = 1; n <= project.ducts.count(); ++n)
    if (const DuctSegment* s = project.ducts.at(n); s && below(*s)) return n;
  return 0;
}

namespace {

// These are duct-layer codes of junction icons that have a segment going down; junction() adds the
// downward duct for them.
constexpr std::uint8_t kJunctionDown = 160, kJunctionUpDown = 161;
// In the link layer, codes from kSensorFirst to kSensorLast are sensors, and codes after them up
// to kControlNodeLast are other control nodes.
constexpr std::uint8_t kSensorFirst = 181, kSensorLast = 184, kControlNodeLast = 189;
// Airflow elements whose multiplier is a total length or area.
constexpr std::int16_t kLeakPerLength = 2, kLeakPerArea = 3;
// Standard barometric pressure: a junction's density before any weather is known.
constexpr double kStandardPressure = 101325.0;
constexpr double kGasConstantAir = 287.055;  // J/(kg K)

// Only the converted value is kept; anything else tryConvertUnits reports is ignored.
double shown(double si, UnitType type, int index) {
  return tryConvertUnits(si, UnitDirection::ToDisplay, type, index, std::nullopt).value;
}

const char* label(UnitType type, int index) {
  return unitLabel(type, index).data();
}

// "; (x, y, h) unit" of a position in a length unit; `tail` closes the piece.
std::string position(const char* head, float x, float y, float h, int unit, const char* tail = "") {
  // All three coordinates use the same length unit. For example, head "; " and tail " " give ";
  // (x, y, h) <label> ".
  std::string text = head;
  text +=
      cformat("(%g, %g, %g) %s", shown(x, UnitType::Length, unit), shown(y, UnitType::Length, unit),
              shown(h, UnitType::Length, unit), label(UnitType::Length, unit));
  text += tail;
  return text;
}

// A duct element's flow area in the unit its shape shows it in.
std::string flowArea(const DuctElement& e) {
  // The area is shown in the unit index the shape stores at duct_unit::kA, with two decimals.
  const int unit = e.typeData.shape.units[duct_unit::kA];
  return cformat("%.2f %s", shown(e.typeData.shape.A, UnitType::Area, unit),
                 label(UnitType::Area, unit));
}

// The kinds whose text depends on the mode.
enum class ModeItem { None, Path, Point, System, Junction, DuctCell, Zone, Ambient };

// Writes the text of one item into a StatusPieces. Most methods add a headline piece, then add ";
// "-led detail pieces only when details_ is set and the record exists.
class ItemTexts {
 public:
  ItemTexts(const Project& project, StatusPieces& out, bool details)
      : project_(project), out_(out), details_(details), system_(project.settings.defaults.ud) {}

  // A null element, such as a Ref that does not resolve, shows the given placeholder instead of a
  // name.
  template <class T>
  static std::string nameOr(const T* element, const char* none) {
    return element ? element->name : std::string(none);
  }
  std::string filterName(Ref<Filter> ref) const {
    const Filter* filter = project_.filters.find(ref);
    const FilterElement* e = filter ? project_.filterElements.find(filter->element) : nullptr;
    return nameOr(e, "<none>");
  }
  std::string scheduleName(Ref<WeekSchedule> ref) const {
    return nameOr(project_.weekSchedules.find(ref), "<none>");
  }
  void filterAndSchedule(const char* prefix, Ref<Filter> filter, Ref<WeekSchedule> schedule) {
    out_.add(cformat("; %sFlt: %s", prefix, filterName(filter).c_str()));
    out_.add(cformat("; %sSched: %s", prefix, scheduleName(schedule).c_str()));
  }

  // The headline is always written, even for a missing path, and then shows an empty element name.
  void path(int number) {
    const AirflowPath* p = project_.paths.at(number);
    const AirflowElement* e = p ? project_.airflowElements.find(p->element) : nullptr;
    out_.add(cformat(" Path(%d): %s", number, nameOr(e, "").c_str()));
    if (!details_ || !p) return;
    // When the element is missing the type is -1, so the multiplier is printed plain.
    const std::int16_t type = e ? e->type : -1;
    // For these two element types the multiplier is a length or an area, so it is converted in the
    // project's unit system. Any other type prints the raw number.
    if (type == kLeakPerLength || type == kLeakPerArea) {
      const UnitType family = type == kLeakPerLength ? UnitType::Length : UnitType::Area;
      out_.add(cformat("; Mult: %g %s", shown(p->mult, family, system_), label(family, system_)));
    } else {
      out_.add(cformat("; Mult: %g", double(p->mult)));
    }
    // The azimuth is shown only when the path's wind profile resolves.
    if (project_.windProfiles.find(p->windProfile))
      out_.add(cformat("; Azm %.1f", double(p->wazm)));
    filterAndSchedule("", p->filter, p->schedule);
    out_.add(position("; ", p->X, p->Y, p->relHt, p->units[0]));
  }

  // The headline names the simple system through p->ahs. The flow Fahs is shown in the path's
  // fourth unit index.
  void point(int number, bool supply) {
    const AirflowPath* p = project_.paths.at(number);
    const SimpleAhs* ahs = p ? project_.ahs.find(p->ahs) : nullptr;
    out_.add(cformat(supply ? " Supply(%d) from %s: " : "Return(%d) to %s: ", number,
                     nameOr(ahs, "").c_str()));
    if (!details_ || !p) return;
    out_.add(cformat("%g %s", shown(p->Fahs, UnitType::MassFlowRate, p->units[3]),
                     label(UnitType::MassFlowRate, p->units[3])));
    filterAndSchedule("", p->filter, p->schedule);
    out_.add(position("; ", p->X, p->Y, p->relHt, p->units[0]));
  }

  // Systems are numbered in list order.
  void system(int number) {
    // Walks the list counting from 1. A number past the end leaves ahs null, which gives an empty
    // headline name and no details.
    const SimpleAhs* ahs = nullptr;
    int k = 0;
    for (const SimpleAhs& a : project_.ahs.all())
      if (++k == number) ahs = &a;
    out_.add(cformat(" System(%d): %s", number, nameOr(ahs, "").c_str()));
    if (!details_ || !ahs) return;
    if (!ahs->description.empty()) out_.add("; " + ahs->description);
    const AirflowPath* oa = project_.paths.find(ahs->outdoorAirPath);
    const AirflowPath* rec = project_.paths.find(ahs->recirculationPath);
    // A missing outdoor-air or recirculation path is passed on as an empty Ref.
    out_.add(
        cformat("; OA Sched: %s", scheduleName(oa ? oa->schedule : Ref<WeekSchedule>{}).c_str()));
    out_.add(cformat("; OA Flt: %s", filterName(oa ? oa->filter : Ref<Filter>{}).c_str()));
    out_.add(cformat("; Rec Flt: %s", filterName(rec ? rec->filter : Ref<Filter>{}).c_str()));
    // Each of the supply and return volumes is added only when its zone resolves, in that zone's
    // own volume unit.
    for (const auto& [text, ref] : {std::pair{"; Vsup: %.2f %s", ahs->supplyZone},
                                    std::pair{"; Vret: %.2f %s", ahs->returnZone}})
      if (const Zone* z = project_.zones.find(ref))
        out_.add(cformat(text, shown(z->Vol, UnitType::Volume, z->units[0]),
                         label(UnitType::Volume, z->units[0])));
    if (oa) out_.add(position("; OA Inlet ", oa->X, oa->Y, oa->relHt, oa->units[0]));
  }

  // Has no details_ check, so the full text appears in every mode; examine calls it directly.
  void sourceSink(int number) {
    const SourceSink* s = project_.sourceSinks.at(number);
    if (!s) return out_.add("Undefined source/sink icon");
    const SourceElement* e = project_.sourceElements.find(s->element);
    out_.add(cformat(" Source/Sink(%d): %s", number, nameOr(e, "").c_str()));
    out_.add(cformat("; Mult: %g", double(s->mult)));
    out_.add(cformat("; Sched: %s", scheduleName(s->schedule).c_str()));
    out_.add(position("; Min ", s->Xmin, s->Ymin, s->Hmin, s->units));
    out_.add(position("; Max ", s->Xmax, s->Ymax, s->Hmax, s->units, " "));
  }

  // Body weight uses the exposure's second unit index and inhalation rate its first.
  void exposure(int number) {
    const Exposure* x = project_.exposures.at(number);
    if (!x) return out_.add("Undefined exposure icon");
    out_.add(cformat(" Exposure(%d)", number));
    if (!x->description.empty()) out_.add("; " + x->description);
    out_.add(cformat("; Mult: %g", double(x->multiplier)));
    out_.add(cformat("; BW: %.3f %s", shown(x->bodyWeight, UnitType::Mass, x->units[1]),
                     label(UnitType::Mass, x->units[1])));
    out_.add(cformat("; IR: %.3f %s", shown(x->peakInhalation, UnitType::MassFlowRate, x->units[0]),
                     label(UnitType::MassFlowRate, x->units[0])));
    // The day types begin with Sunday.
    if (const OccupancySchedule* sunday = project_.occupancySchedules.find(x->occupancy[0]))
      out_.add("; Sched[Sunday]: " + sunday->name);
  }

  // The note's text joins the headline in a single piece, so it is cut with it to
  // kStatusPieceLength.
  void annotation(int number) {
    const Annotation* a = project_.annotations.at(number);
    if (!a) return out_.add(" Undefined annotation");
    out_.add(cformat("NOTE(%d): ", number) + a->text);
  }

  // Converts a Kelvin value to the given temperature unit and fills format with the value and its
  // label.
  std::string temperature(const char* format, float kelvin, int unit) const {
    return cformat(format, shown(kelvin, UnitType::Temperature, unit),
                   label(UnitType::Temperature, unit));
  }

  // The duct down to the level below: its number and element, its length and (for junctions)
  // its flow area.
  void downward(int junction, bool area) {
    // When ducts.at gives no segment, nothing is added.
    const int down = downwardDuct(project_, junction);
    const DuctSegment* s = project_.ducts.at(down);
    if (!s) return;
    const DuctElement* e = project_.ductElements.find(s->element);
    out_.add(cformat("; Downward Duct(%d): %s", down, nameOr(e, "").c_str()));
    std::string length = cformat("; L: %.2f %s", shown(s->len, UnitType::Length, s->units[0]),
                                 label(UnitType::Length, s->units[0]));
    // The flow area goes into the same piece as the length, so the Floating Status window shows
    // both on one line.
    if (area && e) length += ", Af: " + flowArea(*e);
    out_.add(length);
  }

  // A junction's unit indices: its position's length unit first, its pressure's third; its
  // temperature is shown in the project's temperature unit.
  void junction(int number, std::uint8_t code) {
    const Junction* j = project_.junctions.at(number);
    // Without a record, the icon code decides: codes from kTerminalIcon up are terminals.
    const bool terminal = j ? j->isTerminal() : code >= kTerminalIcon;
    out_.add(cformat(terminal ? " Terminal point(%d)" : " Junction(%d)", number));
    if (!details_ || !j) return;
    // Temperature uses the project's default unit, not one of the junction's own units.
    const int tUnit = project_.settings.defaults.uT;
    out_.add(temperature("; T: %.1f %s", j->T0, tUnit));
    if (terminal) {
      const TerminalData& t = j->terminal;
      filterAndSchedule("", t.filter, j->schedule);
      out_.add(position("; ", j->X, j->Y, j->relHt, j->units[0], " "));
      out_.add(
          cformat("; Cl: %.3g, Cb: %.3g", double(t.lossCoefficient), double(t.balanceCoefficient)));
      out_.add(cformat("; Af: %.3g %s", shown(t.freeFaceArea, UnitType::Area, t.areaUnit),
                       label(UnitType::Area, t.areaUnit)));
      if (t.balance)
        out_.add(cformat("; Fdes: %.3g %s", shown(t.designFlow, UnitType::MassFlowRate, t.flowUnit),
                         label(UnitType::MassFlowRate, t.flowUnit)));
      // Only the terminal-down icon adds a downward duct, and it adds it without flow area.
      if (code == kTerminalDownIcon) downward(number, false);
      return;
    }
    const int pUnit = j->units[2];
    out_.add(cformat("; Pg: %g %s", shown(j->P0, UnitType::Pressure, pUnit),
                     label(UnitType::Pressure, pUnit)));
    // Ideal-gas air at the junction's temperature and gauge pressure.
    const double rho = j->T0 > 0.0f ? (kStandardPressure + j->P0) / (kGasConstantAir * j->T0) : 0.0;
    // For example, T0 = 293.15 K and P0 = 0 give 101325 / (287.055 × 293.15) ≈ 1.204 kg/m³. A T0
    // of zero or below gives 0 instead of a division. The result is shown in the project's unit
    // system.
    out_.add(cformat("; Density: %g %s", shown(rho, UnitType::Density, system_),
                     label(UnitType::Density, system_)));
    out_.add(position("; ", j->X, j->Y, j->relHt, j->units[0], " "));
    // Both down-going junction codes add the downward duct with its flow area.
    if (code == kJunctionDown || code == kJunctionUpDown) downward(number, true);
  }

  // The headline ends in ";", so the following " L:" piece starts a new line in the Floating
  // Status window.
  void ductCell(int number) {
    const DuctSegment* s = project_.ducts.at(number);
    const DuctElement* e = s ? project_.ductElements.find(s->element) : nullptr;
    out_.add(cformat(" Duct (%d): %s;", number, nameOr(e, "").c_str()));
    if (!details_ || !s) return;
    out_.add(cformat(" L: %.2f %s", shown(s->len, UnitType::Length, s->units[0]),
                     label(UnitType::Length, s->units[0])));
    if (e) out_.add("; Af: " + flowArea(*e));
    out_.add(cformat("; Cl: %.3g", double(s->sllc)));
  }

  // Also checks the record, although examine calls this only for nodes that exist.
  void control(int number, std::uint8_t code) {
    const ControlNode* node = project_.controls.at(number);
    if (!node) return;
    out_.add(cformat(" Control(%d)", number));
    if (node->name != "<none>") out_.add("; " + node->name);
    if (!node->description.empty()) out_.add("; " + node->description);
    // Only sensor codes whose node holds SensorData show a position; get_if yields null for any
    // other alternative.
    if (code <= kSensorLast)
      if (const SensorData* sensor = std::get_if<SensorData>(&node->data))
        out_.add(position("; ", sensor->X, sensor->Y, sensor->relHt, sensor->unit));
  }

  // Volume, floor area (volume over the level's height) and the level's height.
  void zone(int number, const Level* level) {
    // The headline shows the zone name and the level name; either is empty when missing.
    const Zone* z = project_.zones.at(number);
    out_.add(
        cformat(" Zone(%d): %s / %s", number, nameOr(z, "").c_str(), nameOr(level, "").c_str()));
    if (!details_ || !z) return;
    // A zone without the VariablePressure flag shows its fixed pressure.
    if (!(z->flags & ZoneFlag::VariablePressure))
      out_.add(cformat("; CONSTANT PRESSURE ZONE: %g %s",
                       shown(z->P0, UnitType::Pressure, z->units[2]),
                       label(UnitType::Pressure, z->units[2])));
    out_.add(temperature("; Tconst: %g %s", z->T0, z->units[1]));
    if (const WeekSchedule* s = project_.weekSchedules.find(z->schedule))
      out_.add("  Tsched: " + s->name);
    // With no level, the height is 0, so the area reads "n/a" and the height shows as 0.
    const float height = level ? level->delHt : 0.0f;
    const int htUnit = level ? level->units[1] : 0;
    std::string size = cformat("; Vol: %.0f %s", shown(z->Vol, UnitType::Volume, z->units[0]),
                               label(UnitType::Volume, z->units[0]));
    // Floor area is volume over the level's height. For example, Vol 60 and delHt 3 give 20 before
    // unit conversion.
    if (height > 0.0f)
      size += cformat("  Area: %.0f %s", shown(z->Vol / height, UnitType::Area, z->units[3]),
                      label(UnitType::Area, z->units[3]));
    else
      size += "  Area: n/a";
    size += cformat("  Ht: %.1f %s", shown(height, UnitType::Length, htUnit),
                    label(UnitType::Length, htUnit));
    out_.add(size);
    // The first axis end is a piece ending in ":". The second has an empty head, so no ";"
    // separates the two and they share one line.
    if (z->isOneDimensional()) {
      const ZoneAxis& a = z->oneD;
      const int unit = z->oneDUnits[1];
      auto at = [&](float v) { return shown(v, UnitType::Length, unit); };
      out_.add(cformat("; 1D axis (%g, %g, %g):", at(a.x1), at(a.y1), at(a.h1)));
      out_.add(position("", a.x2, a.y2, a.h2, unit, " "));
    }
  }

 private:
  const Project& project_;
  StatusPieces& out_;
  bool details_;
  int system_;  // the project's unit system: the unit index of values without their own
};

// With kind None, examine has already written the whole text. code is the icon code from the
// layer, and number is the record number.
struct CellItem {
  ModeItem kind = ModeItem::None;
  std::uint8_t code = 0;
  int number = 0;
};

// Icons that stand for a record of their own.
constexpr std::uint16_t kPlacedItem =
    flag::kFlow | flag::kSourceSink | flag::kExposure | flag::kAnnotation;

// A segment cell is a duct-layer code from kDuctHorizontal to kSegmentLeft, other than a crossing
// or a code flagged as a junction.
bool isDuctRun(std::uint8_t code) {
  return code >= icon::kDuctHorizontal && code <= icon::kSegmentLeft &&
         code != icon::kDuctCrossing && !hasFlag(code, flag::kJunction);
}

// The items whose text is the same in every mode are written at once; the others are returned.
CellItem examine(const Project& project, const SketchPad& pad, CellPos cell, StatusPieces& out) {
  // The paths layer holds the record number for flow icons, placed items and duct cells alike.
  const LevelLayers& l = pad.current();
  const int r = cell.row, c = cell.column;
  const std::uint8_t code = l.sketch.at(r, c);
  const int number = l.paths.at(r, c);
  ItemTexts items(project, out, true);
  // Flow icons come first, and a number of 0 or less means the icon has no record.
  if (hasFlag(code, flag::kFlow)) {
    if (number <= 0) {
      out.add("Undefined flow icon");
      return {};
    }
    // An AHS icon is a System, a supply or return icon is a Point, and every other flow icon is a
    // Path.
    if (code == icon::kAhs) return {ModeItem::System, code, number};
    if (code == icon::kSupply || code == icon::kReturn) return {ModeItem::Point, code, number};
    return {ModeItem::Path, code, number};
  }
  // Placed items are written here with details, because their text is the same in every mode.
  if (symbolFlags(code) & kPlacedItem) {
    const bool source = hasFlag(code, flag::kSourceSink);
    const bool exposure = hasFlag(code, flag::kExposure);
    if (number <= 0)
      out.add(source     ? "Undefined source/sink icon"
              : exposure ? "Undefined exposure icon"
                         : " Undefined annotation");
    else if (source)
      items.sourceSink(number);
    else if (exposure)
      items.exposure(number);
    else
      items.annotation(number);
    return {};
  }
  // The duct layer is consulted only when the sketch layer holds no flow icon or placed item.
  const std::uint8_t duct = l.ducts.at(r, c);
  if (hasFlag(duct, flag::kJunction)) {
    if (number > 0) return {ModeItem::Junction, duct, number};
    out.add(duct < kTerminalIcon ? " Undefined duct junction" : " Undefined duct terminal point");
    return {};
  }
  if (isDuctRun(duct)) {
    if (number > 0) return {ModeItem::DuctCell, duct, number};
    out.add(" Undefined duct segment");
    return {};
  }
  const std::uint8_t link = l.links.at(r, c);
  // A control is described only when its ctrls-layer number is positive and its record exists.
  if (link >= kSensorFirst && link <= kControlNodeLast) {
    const int node = l.ctrls.at(r, c);
    if (node > 0 && project.controls.at(node))
      items.control(node, link);
    else
      out.add(link <= kSensorLast ? "Undefined control sensor icon"
                                  : "Undefined control node icon");
    return {};
  }
  // The zone map comes last. A positive value is a zone number; ambient, wall and undefined are
  // special non-positive values.
  const int zone = l.zones.at(r, c);
  if (zone > 0) return {ModeItem::Zone, 0, zone};
  switch (zone) {
    case zonemap::kAmbient:
      return {ModeItem::Ambient, 0, 0};
    case zonemap::kWall:
      out.add("Wall");
      break;
    case zonemap::kUndefined:
      out.add("Undefined zone icon");
      break;
    // Any other non-positive value.
    default:
      out.add("Undefined zone");
  }
  return {};
}

// Turns a mode-dependent CellItem into text; details decides whether detail pieces follow the
// headline.
void describe(const Project& project, const CellItem& item, StatusPieces& out, bool details) {
  ItemTexts items(project, out, details);
  switch (item.kind) {
    case ModeItem::Path:
      return items.path(item.number);
    case ModeItem::Point:
      return items.point(item.number, item.code == icon::kSupply);
    case ModeItem::System:
      return items.system(item.number);
    case ModeItem::Junction:
      return items.junction(item.number, item.code);
    case ModeItem::DuctCell:
      return items.ductCell(item.number);
    case ModeItem::Zone:
      // A zone is described with the current level's record, whose height gives the floor area.
      return items.zone(item.number, project.levels.find(project.currentLevel));
    case ModeItem::Ambient:
      return out.add(" Zone: Ambt");
    case ModeItem::None:
      return;
  }
}

}  // namespace

std::string statusText(const Project& project, const SketchPad& pad, ErrorReporter& reporter,
                       CellPos cell, ViewMode mode, const ModeStatusTexts& modes) {
  // An unallocated pad or a cell outside it gives an empty text, and nothing is reported.
  if (!pad.allocated() || !pad.inside(cell.row, cell.column)) return {};
  StatusPieces out(reporter);
  const CellItem item = examine(project, pad, cell, out);
  // Any text examine wrote is complete; no mode text is involved.
  if (item.kind == ModeItem::None) return out.text();
  // Normal mode, and any mode besides these two, uses no mode text.
  const std::function<std::string(CellPos)>* modeText = mode == ViewMode::Results ? &modes.results
                                                        : mode == ViewMode::WindPressure
                                                            ? &modes.windPressure
                                                            : nullptr;
  // The mode text is used only when its function is set and it returns something. Otherwise the
  // item is described below.
  if (modeText && *modeText)
    if (std::string text = (*modeText)(cell); !text.empty()) {
      // For mode items, examine wrote nothing, so results text replaces the whole status text.
      if (mode == ViewMode::Results) return text;
      // The wind text follows the item's name.
      describe(project, item, out, false);
      // The wind text is a single piece, so it is cut to kStatusPieceLength.
      out.add(text);
      return out.text();
    }
  // Details appear only in normal mode; other modes without a text show the headline alone.
  describe(project, item, out, mode == ViewMode::Normal);
  return out.text();
}

// ---- the Floating Status window ----

bool floatingStatusShown(const SketchPad& pad, CellPos cell, bool showLinks) {
  // Follows examine's order, so the window appears exactly for cells whose text describes a
  // defined record.
  if (!pad.allocated() || !pad.inside(cell.row, cell.column)) return false;
  const LevelLayers& l = pad.current();
  const int r = cell.row, c = cell.column;
  // The item the text describes decides, in the text's order.
  const bool defined = l.paths.at(r, c) > 0;
  // kPlacedItem includes kFlow, so flow icons are decided here too.
  if (symbolFlags(l.sketch.at(r, c)) & kPlacedItem) return defined;
  const std::uint8_t duct = l.ducts.at(r, c);
  if (hasFlag(duct, flag::kJunction) || isDuctRun(duct)) return defined;
  const std::uint8_t link = l.links.at(r, c);
  // Control items show only while links are shown.
  if (link >= kSensorFirst && link <= kControlNodeLast) return showLinks && l.ctrls.at(r, c) > 0;
  // Only positive zone numbers show the window, so ambient, wall and undefined cells hide it.
  return l.zones.at(r, c) > 0;
}

// For example, "a; b;" gives "a", " b" and a trailing "". Leading spaces are kept.
std::vector<std::string> floatingStatusLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(';', start);
    // When no ";" remains, substr with npos takes the rest of the text.
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// For example, widths {40, 72} and a line height of 16 give {77, 35}; no lines give {5, 3}.
ScreenSize floatingStatusSize(const std::vector<int>& lineWidths, int lineHeight) {
  const int widest =
      lineWidths.empty() ? 0 : *std::max_element(lineWidths.begin(), lineWidths.end());
  return {widest + 5, static_cast<int>(lineWidths.size()) * lineHeight + 3};
}

// For example, cursor row 10, column 7, origin row 4, column 2 and cell size 8 give x (7−2+2)×8 =
// 56 and y (10−4+2)×8 = 64.
ScreenPoint floatingStatusAnchor(CellPos cursor, CellPos origin, int cellSize) {
  return {(cursor.column - origin.column + 2) * cellSize, (cursor.row - origin.row + 2) * cellSize};
}

// min pulls the window back from the right and bottom edges, then max applies last. A window wider
// than the screen therefore keeps its left edge at screen.x and overhangs on the right. For
// example, with screen x 0 and width 1920, anchor.x 1850 and width 200 give 1720.
ScreenPoint placeFloatingStatus(ScreenPoint anchor, ScreenSize size, ScreenRect screen) {
  const int right = screen.x + screen.width, bottom = screen.y + screen.height;
  const int x = std::max(screen.x, std::min(anchor.x, right - size.width));
  const int y = std::max(screen.y, std::min(anchor.y, bottom - size.height));
  return {x, y};
}

}  // namespace mz

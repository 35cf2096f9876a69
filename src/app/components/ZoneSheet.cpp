/*
 * Supplies the zone sheet, the zone colour picker and the sum of non-trace initial concentrations.
 * ZoneSheet works on a copy of one zone over three pages: zone data, contaminant data and detailed
 * zone. Field callbacks write the copy, update() sets which fields are enabled from it, checkPage
 * guards each page, and commit writes the copy into the caller's zone. Floor area is not stored:
 * it is derived from the volume and the level's height on show, and an area edit writes the volume
 * back. bindColourField opens a ZoneColourSheet through the owner's host, and that picker writes
 * its choice into the bound colour only when it commits.
 */
#include "app/components/ZoneSheet.h"

#include <cmath>
#include <vector>

#include "app/components/CfdIds.h"
#include "app/components/ConcentrationFields.h"
#include "app/data/DataDialogs.h"
#include "app/session/Configuration.h"
#include "model/Project.h"
#include "sheets/PickLists.h"
#include "sheets/ValueFields.h"
#include "simulation/CFD.h"
#include "units/Units.h"

namespace mz {

namespace {

constexpr int kTemperatureFamily = unitTypeCode(UnitType::Temperature);
// The sum may differ from 1 by this much; the stored floats get a little more.
constexpr double kSumTolerance = 0.01;
// Example: a sum of 0.99 differs from 1 by 0.01, which is within 0.01 plus the slack, and passes;
// a sum of 0.985 differs by 0.015 and fails.
constexpr double kFloatSlack = 1e-6;

}  // namespace

// Walks the project's contaminants in order. Only species that are found and have t equal to 1
// count, and any such species sets applies. The entry at the water vapour index, a species named
// "H2O", and indexes past the end of cc0 add nothing to the sum. Example: two counted species at
// 0.6 and 0.3 give a sum of 0.9, so fails is set.
ConcentrationSum nonTraceSum(const Project& project, std::span<const float> cc0) {
  ConcentrationSum result;
  for (std::size_t i = 0; i < project.contaminants.size(); ++i) {
    const Species* s = project.species.find(project.contaminants[i]);
    if (!s || s->t != 1) continue;
    result.applies = true;
    if (static_cast<int>(i) == project.waterVapour || s->name == "H2O") continue;
    if (i < cc0.size()) result.sum += cc0[i];
  }
  result.fails = result.applies && std::fabs(result.sum - 1.0) > kSumTolerance + kFloatSlack;
  return result;
}

// ---- the colour picker ----

ZoneColourSheet::ZoneColourSheet(ErrorReporter& reporter, std::int16_t& colour, std::string caption)
    : Sheet(reporter, std::move(caption), "zone colour"), target_(colour), chosen_(colour) {
  // The picker starts on the colour it was given. Default sets chosen_ to -1 and each swatch sets
  // its own index; none of them touches target_ before commit.
  Page& page = addPage("Colors");
  Field& standard = addField(page, "default", "", FieldKind::Button);
  standard.text = "Default";
  standard.onPress = [this](Field&) {
    chosen_ = -1;
    return true;
  };
  for (std::size_t i = 0; i < kColourTableSize; ++i) {
    std::string id = "colour";
    id.append(std::to_string(i));
    std::string label = "Color ";
    label.append(std::to_string(i));
    Field& swatch = addField(page, id, label, FieldKind::ColourSwatch);
    // Each swatch shows colourOf its index, the same table that bindColourField draws from.
    const Rgb rgb = colourOf(static_cast<unsigned>(i));
    swatch.colour = {rgb.red, rgb.green, rgb.blue};
    swatch.onPress = [this, i](Field&) {
      chosen_ = static_cast<std::int16_t>(i);
      return true;
    };
  }
}

bool ZoneColourSheet::commit() {
  // Writes whichever choice was made last, -1 for Default; until this runs the bound colour is
  // left as it was.
  target_ = chosen_;
  return true;
}

void ZoneColourSheet::update() {
  for (std::size_t i = 0; i < kColourTableSize; ++i) {
    std::string id = "colour";
    id.append(std::to_string(i));
    // A chosen_ of -1 matches no swatch, so Default leaves every swatch unchecked.
    findField(id)->checked = static_cast<int>(i) == chosen_;
  }
}

// The colour is captured by reference, so it must outlive the field. A negative value shows
// defaultColour's swatch with the text "Default", any other value its own swatch and index; for
// example 5 shows swatch 5 and "5".
void bindColourField(Sheet& owner, Field& field, std::int16_t& colour, unsigned defaultColour,
                     std::string caption) {
  field.show = [&colour, defaultColour](Field& f) {
    // The default colour shows what the drawing uses for it.
    const Rgb rgb = colourOf(colour < 0 ? defaultColour : static_cast<unsigned>(colour));
    f.colour = {rgb.red, rgb.green, rgb.blue};
    f.text = colour < 0 ? "Default" : std::to_string(colour);
  };
  field.onPress = [&owner, &colour, caption = std::move(caption)](Field& f) {
    // Without a host no picker can run and the press is refused. The picker writes into the same
    // colour when it commits, after which the field is reshown from it.
    if (!owner.host()) return false;
    ZoneColourSheet picker(owner.reporter(), colour, caption);
    picker.setHost(owner.host());
    if (!owner.host()->run(picker)) return false;
    f.show(f);
    return true;
  };
}

// ---- the zone sheet ----

ZoneSheet::ZoneSheet(ZoneSheetContext context, Zone& zone)
    : Sheet(context.units.reporter(), "Zone Properties", "zone_properties"),
      context_(context),
      target_(zone),
      work_(zone),
      scheduled_(static_cast<bool>(zone.schedule)) {
  // CC0 is sized to the project's contaminant count, filling new entries with 0 and dropping
  // extras, so every index the contaminant list offers has an entry.
  work_.CC0.resize(context_.project.contaminants.size(), 0.0f);
  buildZonePage();
  buildContaminantPage();
  buildDetailPage();
}

// Gives 0 when the zone's level is not found.
float ZoneSheet::levelHeight() const {
  const Level* level = context_.project.levels.find(work_.level);
  return level ? level->delHt : 0.0f;
}

void ZoneSheet::buildZonePage() {
  using namespace zone_sheet;
  Page& page = addPage("Zone Data");
  Field& name = addField(page, std::string(kName), "Zone Name:", FieldKind::Text);
  name.show = [this](Field& f) { f.text = work_.name; };
  // Any text is taken here; the name rules are applied when the page is left.
  name.onEdit = [this](Field& f, std::string_view text) {
    work_.name = std::string(text);
    f.text = work_.name;
    return true;
  };
  Field& level = addField(page, "level", "Level:", FieldKind::ReadOnly);
  level.show = [this](Field& f) {
    const Level* l = context_.project.levels.find(work_.level);
    f.text = l ? l->name : std::string();
  };
  Field& volume = addField(page, std::string(kVolume), "Volume:", FieldKind::Real);
  bindReal(volume, context_.units, work_.Vol, UnitType::Volume, work_.units[0], {0.0});
  auto volumeEdit = volume.onEdit;
  // The area is derived from the volume, so a successful volume edit reshows the area field.
  volume.onEdit = [this, volumeEdit](Field& f, std::string_view text) {
    if (!volumeEdit(f, text)) return false;
    if (Field* area = findField(kArea); area && area->show) area->show(*area);
    return true;
  };
  Field& area = addField(page, std::string(kArea), "Floor Area:", FieldKind::Real);
  bindReal(area, context_.units, area_, UnitType::Area, work_.units[3], {0.0});
  auto areaShow = area.show;
  // area_ lives only in the sheet and is recomputed on each show: a volume of 60 on a level 3 high
  // shows an area of 20, and with the height too small it shows 0.
  area.show = [this, areaShow](Field& f) {
    area_ = heightTooSmall() ? 0.0f : work_.Vol / levelHeight();
    areaShow(f);
  };
  auto areaEdit = area.onEdit;
  area.onEdit = [this, areaEdit](Field& f, std::string_view text) {
    // A level of no height would turn any area into no volume: the field is off then.
    if (heightTooSmall() || !areaEdit(f, text)) return false;
    // Only the volume is stored: an area of 25 on a level 3 high writes a volume of 75, and the
    // volume field is reshown.
    work_.Vol = area_ * levelHeight();
    if (Field* v = findField(kVolume); v && v->show) v->show(*v);
    return true;
  };
  Field& note = addField(page, std::string(kHeightNote), "", FieldKind::ReadOnly);
  note.text = "Height of this level is < 0.01 and must be increased.";
  Field& include =
      addField(page, std::string(kInclude), "Include in building volume", FieldKind::Check);
  // The box shows the inverse of NotInBuildingVolume: checked means the flag is clear.
  include.show = [this](Field& f) { f.checked = !(work_.flags & ZoneFlag::NotInBuildingVolume); };
  include.onCheck = [this](Field& f, bool on) {
    if (on)
      work_.flags &= static_cast<std::uint16_t>(~ZoneFlag::NotInBuildingVolume);
    else
      work_.flags |= ZoneFlag::NotInBuildingVolume;
    f.checked = on;
    return true;
  };

  Field& mode = addField(page, std::string(kTemperatureMode), "Temperature", FieldKind::Radio);
  mode.choices = {"Constant", "Scheduled"};
  mode.show = [this](Field& f) { f.selected = scheduled_ ? 1 : 0; };
  mode.onChoose = [this](Field& f, int index) {
    if (index < 0 || index > 1) return false;
    scheduled_ = index == 1;
    // Choosing Constant drops the schedule, so going back to Scheduled starts with none chosen.
    if (!scheduled_) work_.schedule = {};
    f.selected = index;
    showAll();
    return true;
  };
  Field& t0 = addField(page, std::string(kTemperature), "Temperature:", FieldKind::Real);
  // No temperature lies at or below absolute zero.
  bindReal(t0, context_.units, work_.T0, UnitType::Temperature, work_.units[1], {1e-3});
  Field& schedule = addField(page, std::string(kSchedule), "Schedule:", FieldKind::Choice);
  Field& description = addField(page, "scheduleDescription", "Description:", FieldKind::ReadOnly);
  scheduleButtons_ = {&addButton(page, "editSchedule", "Edit Schedule"),
                      &addButton(page, "newSchedule", "New Schedule"),
                      &addButton(page, "scheduleLibrary", "Library...")};
  ElementPick pick = weekSchedulePick(*this, context_.project, work_.schedule, kTemperatureFamily);
  pick.changed = [this] { showAll(); };
  bindElementPick(schedule, std::move(pick), scheduleButtons_, &description);

  Field& pressureMode = addField(page, std::string(kPressureMode), "Pressure", FieldKind::Radio);
  pressureMode.choices = {"Variable", "Constant"};
  pressureMode.show = [this](Field& f) {
    // Index 0 is Variable and means the VariablePressure flag is set; update turns the pressure
    // field off in that case.
    f.selected = (work_.flags & ZoneFlag::VariablePressure) ? 0 : 1;
  };
  pressureMode.onChoose = [this](Field& f, int index) {
    if (index < 0 || index > 1) return false;
    if (index == 0)
      work_.flags |= ZoneFlag::VariablePressure;
    else
      work_.flags &= static_cast<std::uint16_t>(~ZoneFlag::VariablePressure);
    f.selected = index;
    return true;
  };
  Field& p0 = addField(page, std::string(kPressure), "Pressure:", FieldKind::Real);
  bindReal(p0, context_.units, work_.P0, UnitType::Pressure, work_.units[2]);

  Field& colour = addField(page, std::string(kColour), "Edit Color", FieldKind::ColourSwatch);
  bindColourField(*this, colour, work_.colour, context_.defaultColour, "Zone Color");
}

void ZoneSheet::buildContaminantPage() {
  using namespace zone_sheet;
  Page& page = addPage("Contaminant Data");
  Field& mode = addField(page, std::string(kContaminantMode), "Contaminants", FieldKind::Radio);
  mode.choices = {"Variable", "Constant"};
  mode.show = [this](Field& f) {
    f.selected = (work_.flags & ZoneFlag::VariableContaminants) ? 0 : 1;
  };
  mode.onChoose = [this](Field& f, int index) {
    if (index < 0 || index > 1) return false;
    if (index == 0)
      work_.flags |= ZoneFlag::VariableContaminants;
    else
      work_.flags &= static_cast<std::uint16_t>(~ZoneFlag::VariableContaminants);
    f.selected = index;
    return true;
  };
  Field& list = addField(page, std::string(kContaminants), "Contaminants:", FieldKind::List);
  list.show = [this](Field& f) { showContaminants(f, context_.project, selected_); };
  // The index must lie within nctm(); a new choice rebinds the concentration field to that
  // contaminant's entry of CC0.
  list.onChoose = [this](Field& f, int index) {
    if (index < 0 || index >= context_.project.nctm()) return false;
    selected_ = index;
    f.selected = index;
    bindConcentration();
    return true;
  };
  addField(page, std::string(kConcentration),
           "Initial Concentration of selected contaminant:", FieldKind::Real);
  // The field is bound only after it is added, since bindConcentration looks it up by id and does
  // nothing when it is absent.
  bindConcentration();
  Field& sum = addField(page, std::string(kSum),
                        "Sum of non-trace initial concentrations:", FieldKind::ReadOnly);
  // The sum's text is filled in by update from nonTraceSum.
  sum.unitLabel = "kg/kg";

  Field& reaction = addField(page, std::string(kReaction), "Kinetic Reaction", FieldKind::Choice);
  reactionButtons_ = {&addButton(page, "editReaction", "Edit Reaction"),
                      &addButton(page, "newReaction", "New Reaction"),
                      &addButton(page, "reactionLibrary", "Library...")};
  ElementPick pick = reactionPick(*this, context_.project, work_.reaction);
  pick.changed = [this] { showAll(); };
  bindElementPick(reaction, std::move(pick), reactionButtons_);
}

void ZoneSheet::bindConcentration() {
  Field* field = findField(zone_sheet::kConcentration);
  if (!field) return;
  // Every contaminant is bound with the same concentrationUnit_, so the unit chosen for one stays
  // when another is selected.
  bindInitialConcentration(*field, context_.project, context_.units, work_.CC0, selected_,
                           concentrationUnit_);
}

void ZoneSheet::buildDetailPage() {
  using namespace zone_sheet;
  Page& page = addPage("Detailed Zone");
  Field& type = addField(page, std::string(kZoneType), "Zone Type", FieldKind::Radio);
  type.choices = {"Normal Zone", "1D Zone", "CFD Zone"};
  type.show = [this](Field& f) {
    // The CFD flag is tested before the 1D test, so a zone with both shows as CFD Zone.
    f.selected = (work_.flags & ZoneFlag::Cfd) ? 2 : work_.isOneDimensional() ? 1 : 0;
  };
  type.onChoose = [this](Field& f, int index) {
    if (index < 0 || index > 2) return false;
    work_.axis = switchedAxis(work_.axis, index == 1);
    // Only index 2 sets the CFD flag; both other choices clear it.
    if (index == 2)
      work_.flags |= ZoneFlag::Cfd;
    else
      work_.flags &= static_cast<std::uint16_t>(~ZoneFlag::Cfd);
    f.selected = index;
    showAll();
    return true;
  };
  Field& axis =
      addField(page, std::string(kAxis), "Axis Orientation on SketchPad", FieldKind::Radio);
  axis.choices = {"Left to right", "Right to left", "Top to bottom", "Bottom to top"};
  // The axis is stored as 1 to 4 and shown as index 0 to 3, so 3 shows "Top to bottom"; 0 or less
  // shows no choice.
  axis.show = [this](Field& f) { f.selected = work_.axis > 0 ? work_.axis - 1 : -1; };
  axis.onChoose = [this](Field& f, int index) {
    if (index < 0 || index > 3 || !work_.isOneDimensional()) return false;
    work_.axis = static_cast<std::int16_t>(index + 1);
    f.selected = index;
    return true;
  };
  struct Point {
    const char* id;
    const char* label;
    float ZoneAxis::*value;
  };
  // Each entry names a ZoneAxis member by pointer, which binds seven length fields that share the
  // unit index oneDUnits[1].
  for (const Point& p :
       {Point{"x1", "Start X:", &ZoneAxis::x1}, Point{"y1", "Start Y:", &ZoneAxis::y1},
        Point{"h1", "Start Relative Elevation:", &ZoneAxis::h1},
        Point{"x2", "End X:", &ZoneAxis::x2}, Point{"y2", "End Y:", &ZoneAxis::y2},
        Point{"h2", "End Relative Elevation:", &ZoneAxis::h2},
        Point{"cellSize", "Cell Size:", &ZoneAxis::cellSize}}) {
    Field& f = addField(page, p.id, p.label, FieldKind::Real);
    bindReal(f, context_.units, work_.oneD.*(p.value), UnitType::Length, work_.oneDUnits[1]);
  }
  Field& dispersion =
      addField(page, "dispersion", "Axial Dispersion Coefficient:", FieldKind::Real);
  // The dispersion has its own unit index, oneDUnits[0], and may not go below 0.
  bindReal(dispersion, context_.units, work_.oneD.dispersion, UnitType::MolecularDiffusivity,
           work_.oneDUnits[0], {0.0});
  Field& cfd = addField(page, std::string(kCfdId), "CFD Zone ID:", FieldKind::Text);
  cfd.show = [this](Field& f) { f.text = work_.cfdId; };
  cfd.onEdit = [this](Field& f, std::string_view text) {
    // An ID of kNameSize characters or more is refused, and the stored ID is shown again.
    if (text.size() >= kNameSize) {
      f.text = work_.cfdId;
      return false;
    }
    work_.cfdId = std::string(text);
    f.text = work_.cfdId;
    return true;
  };
}

bool ZoneSheet::checkPage(std::size_t page) {
  ErrorReporter& r = reporter();
  const ComponentTable<Zone>& zones = context_.project.zones;
  switch (page) {
    case 0: {
      // A rejected name reverts to the zone's stored name in the copy before the page is refused.
      if (!checkName(r, work_.name, kNameSize)) {
        work_.name = target_.name;
        showAll();
        return false;
      }
      // Zones are looked up by number from 1 to count. This zone's own number is skipped, so a new
      // zone (number 0) is compared with every zone. A clash needs both the same level and the
      // same name.
      for (int n = 1; n <= zones.count(); ++n) {
        const Zone* other = zones.at(n);
        if (other && n != context_.number && other->level == work_.level &&
            other->name == work_.name) {
          r.showMessage(1, {"The Zone Name must not match another on this level.\nYou can either "
                            "enter a different name or CANCEL."});
          work_.name = target_.name;
          showAll();
          return false;
        }
      }
      return true;
    }
    case 1:
      if (nonTraceSum(context_.project, work_.CC0).fails) {
        r.showMessage(1, {"Concentrations of non-trace contaminants must sum to 1"});
        return false;
      }
      return true;
    case 2: {
      const ZoneAxis& a = work_.oneD;
      // The axis message is only a warning. It appears when the ends differ in both height and
      // plan position, for example h1 0, h2 2, x1 0 and x2 5, yet the page still passes.
      if (work_.isOneDimensional() && a.h1 != a.h2 && (a.x1 != a.x2 || a.y1 != a.y2))
        r.showMessage(1, {"The axis should be horizontal or vertical."});
      // Only a CFD zone needs an ID, which must be non-empty and pass checkCfdId against the
      // project's zones.
      if (!(work_.flags & ZoneFlag::Cfd)) return true;
      if (work_.cfdId.empty()) {
        r.showMessage(1, {cfdmsg::kZoneIdBlank});
        return false;
      }
      return checkCfdId(r, zones, context_.number, work_.cfdId, cfdmsg::kZoneIdUsed);
    }
    default:
      return true;
  }
}

bool ZoneSheet::commit() {
  for (std::size_t page = 0; page < pageCount(); ++page)
    if (page != currentPage() && !checkPage(page)) return false;
  // A zone that is not CFD keeps no ID, whatever was typed on the detail page.
  if (!(work_.flags & ZoneFlag::Cfd)) work_.cfdId.clear();
  target_ = work_;
  context_.project.marks.modified = true;
  return true;
}

void ZoneSheet::update() {
  using namespace zone_sheet;
  const bool low = heightTooSmall();
  // The area field goes off and the height note shows together when the level's height is too
  // small.
  findField(kArea)->enabled = !low;
  findField(kHeightNote)->visible = low;
  findField(kTemperature)->enabled = !scheduled_;
  findField(kSchedule)->enabled = scheduled_;
  const DataDialogs& d = dataDialogs(*this);
  enablePickButtons(scheduleButtons_, d.editWeekSchedule, d.newWeekSchedule,
                    unbound_note::kWeekSchedules, d, scheduled_, static_cast<bool>(work_.schedule));
  // The pressure can be entered only for a constant-pressure zone.
  findField(kPressure)->enabled = !(work_.flags & ZoneFlag::VariablePressure);

  enableConcentrationFields(*findField(kContaminants), *findField(kConcentration),
                            context_.project);
  // The sum is recomputed from the copy on every update.
  findField(kSum)->text = showReal(nonTraceSum(context_.project, work_.CC0).sum, 6);
  enablePickButtons(reactionButtons_, d.editReaction, d.newReaction, unbound_note::kReactions, d,
                    true, static_cast<bool>(work_.reaction));

  const bool oneD = work_.isOneDimensional();
  // These fields are on only for a 1D zone, and the CFD ID only for a CFD zone.
  for (const char* id : {"axis", "x1", "y1", "h1", "x2", "y2", "h2", "cellSize", "dispersion"})
    findField(id)->enabled = oneD;
  findField(kCfdId)->enabled = (work_.flags & ZoneFlag::Cfd) != 0;
}

}  // namespace mz

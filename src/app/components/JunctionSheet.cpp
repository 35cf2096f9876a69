/*
 * Edits a working copy of one junction or terminal record and writes it back to the caller's
 * record only when OK passes. The constructor builds the pages in a fixed order: junction data
 * (0), contaminant data (1), and, for a terminal only, balance (2) and wind pressure (3).
 * `checkPage` refers to these indices. The Up and Down checks recompute the working icon code
 * through `junctionCode`. A downward connection needs a segment edited in a nested segment sheet
 * and held in `downward_`. Filters made or deleted on the sheet stay staged in `filters_` until
 * the destructor releases them, keeping only those of the accepted records.
 */
#include "app/components/JunctionSheet.h"

#include "app/components/ConcentrationFields.h"
#include "app/components/DuctSegmentSheet.h"
#include "app/components/FilterButtons.h"
#include "app/components/ZoneSheet.h"
#include "app/data/DataDialogs.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "sheets/ValueFields.h"
#include "sketchpad/DuctDraw.h"
#include "units/Units.h"

namespace mz {

namespace {

// The unit family of temperature, handed to the week schedule pick of the Temperature Schedule
// field.
constexpr int kTemperatureFamily = unitTypeCode(UnitType::Temperature);
// The direction of a new vertical segment: flow up from the junction below.
constexpr std::uint8_t kFromBelow = 3;

// Terminal codes form one contiguous range from `kTerminalIcon` to `kTerminalDownIcon`; any code
// outside it, junction codes included, counts as a junction.
bool isTerminalCode(std::uint8_t code) {
  return code >= kTerminalIcon && code <= kTerminalDownIcon;
}

}  // namespace

// Example: a terminal at `kTerminalUpIcon` whose Down box is ticked arrives with up (still read
// from the code) and down both true. `connectsUp` holds, so the result is `kTerminalDownIcon` and
// the up connection is dropped.
std::uint8_t junctionCode(std::uint8_t code, bool up, bool down) {
  if (isTerminalCode(code)) {
    // A terminal takes the connection just ticked; the other one goes.
    if (up && down) return connectsUp(code) ? kTerminalDownIcon : kTerminalUpIcon;
    return up ? kTerminalUpIcon : down ? kTerminalDownIcon : kTerminalIcon;
  }
  // Junction codes add 1 for up and 2 for down to `duct::kJunction`: down only gives `kJunction +
  // 2`, both give `kJunction + 3`.
  return static_cast<std::uint8_t>(duct::kJunction + (up ? 1 : 0) + (down ? 2 : 0));
}

// Whether the sheet is a terminal sheet, and its title, follow the cell's code, not the record's
// kind; `target_` is written only by `commit`.
JunctionSheet::JunctionSheet(JunctionSheetContext context, Junction& junction,
                             std::optional<DuctSegment> downward, int downwardNumber)
    : WindSheet(context.units.reporter(),
                isTerminalCode(context.cell.code) ? "Duct Terminal Properties"
                                                  : "Duct Junction Properties",
                "junction_properties"),
      context_(context),
      target_(junction),
      work_(junction),
      terminal_(isTerminalCode(context.cell.code)),
      downward_(std::move(downward)),
      downwardNumber_(downwardNumber),
      filters_(context.project) {
  // The sheet starts from the cell's code, so the Up and Down boxes show what the drawing shows.
  work_.icon = context.cell.code;
  // One initial concentration per project contaminant, new entries at zero, so every list index
  // the contaminant page accepts is in range.
  work_.CC0.resize(context_.project.contaminants.size(), 0.0f);
  // Only a terminal opening to ambient starts with a wind option: Variable when it has a wind
  // profile, Constant otherwise.
  if (terminal_ && work_.t == JunctionKind::AmbientTerminal && windAllowed())
    wind_ = work_.terminal.windProfile ? WindOption::Variable : WindOption::Constant;
  // The page order fixes the indices that `checkPage` tests.
  buildJunctionPage();
  buildContaminantPage();
  if (terminal_) buildTerminalPage();
}

// On cancel no staged filter is kept. On OK the filters now named by the stored terminal and by
// the owned segment are passed to `release` as the ones to keep.
JunctionSheet::~JunctionSheet() {
  if (state() != SheetState::Accepted) {
    filters_.release({});
    return;
  }
  // Read through `downward()`, so a segment that the junction no longer goes down to keeps no
  // filter.
  const std::optional<DuctSegment> down = downward();
  filters_.release({target_.terminal.filter, down ? down->filter : Ref<Filter>{}});
}

// `downward_` survives unticking Down, so ticking it again restores the segment; only the accessor
// hides it.
std::optional<DuctSegment> JunctionSheet::downward() const {
  return connectsDown(work_.icon) ? downward_ : std::nullopt;
}

void JunctionSheet::buildJunctionPage() {
  using namespace junction_sheet;
  Page& page = addPage(terminal_ ? "Terminal Data" : "Junction Data");
  Field& number = addField(
      page, "number", terminal_ ? "Terminal Number:" : "Junction Number:", FieldKind::ReadOnly);
  // A record being defined (number 0) shows "new".
  number.show = [this](Field& f) {
    f.text = context_.number > 0 ? std::to_string(context_.number) : "new";
  };
  Field& level = addField(page, "level", "Level:", FieldKind::ReadOnly);
  level.show = [this](Field& f) {
    // An empty name when the level of the working copy is not found.
    const Level* l = context_.project.levels.find(work_.level);
    f.text = l ? l->name : std::string();
  };
  Field& relHt = addField(page, std::string(kRelHt), "Relative Elevation:", FieldKind::Real);
  bindReal(relHt, context_.units, work_.relHt, UnitType::Length, work_.units[0]);
  Field& t0 = addField(page, std::string(kTemperature), "Temperature:", FieldKind::Real);
  // No temperature lies at or below absolute zero.
  bindReal(t0, context_.units, work_.T0, UnitType::Temperature, work_.units[1], {1e-3});
  Field& schedule =
      addField(page, std::string(kSchedule), "Temperature Schedule:", FieldKind::Choice);
  Field& description = addField(page, "scheduleDescription", "Description:", FieldKind::ReadOnly);
  scheduleButtons_ = {&addButton(page, "editSchedule", "Edit Schedule"),
                      &addButton(page, "newSchedule", "New Schedule"),
                      &addButton(page, "scheduleLibrary", "Library...")};
  // A change of schedule refreshes the sheet, so `update` disables the temperature field while a
  // schedule is set.
  ElementPick pick = weekSchedulePick(*this, context_.project, work_.schedule, kTemperatureFamily);
  pick.changed = [this] { showAll(); };
  bindElementPick(schedule, std::move(pick), scheduleButtons_, &description);

  Field& up = addField(page, std::string(kUp), "Connected upward to duct", FieldKind::Check);
  up.show = [this](Field& f) { f.checked = connectsUp(work_.icon); };
  // The other connection is read from the current code, so only the ticked one changes.
  up.onCheck = [this](Field&, bool on) {
    return setCode(junctionCode(work_.icon, on, connectsDown(work_.icon)));
  };
  Field& down = addField(page, std::string(kDown), "Connected downward to duct", FieldKind::Check);
  down.show = [this](Field& f) { f.checked = connectsDown(work_.icon); };
  down.onCheck = [this](Field&, bool on) {
    return setCode(junctionCode(work_.icon, connectsUp(work_.icon), on));
  };
  // Its text and enabled state are set in `update`.
  Field& segment = addField(page, std::string(kDownSegment), "", FieldKind::Button);
  segment.onPress = [this](Field&) { return editDownward(); };
  Field& colour = addField(page, std::string(kColour), "Edit Color", FieldKind::ColourSwatch);
  bindColourField(*this, colour, work_.colour, context_.ductColour, "Junction Color");
}

// `showAll` redraws both boxes from the new code, so for a terminal, ticking one box visibly
// clears the other; it also re-enables the segment button.
bool JunctionSheet::setCode(std::uint8_t code) {
  work_.icon = code;
  showAll();
  return true;
}

// The nested sheet needs a host to run, and it is pointless without a down connection.
bool JunctionSheet::editDownward() {
  if (!host() || !connectsDown(work_.icon)) return false;
  // An existing segment is edited as a local copy; otherwise a new duct flowing up from the
  // junction below is used. The copy replaces `downward_` only when the segment sheet ends with
  // OK.
  DuctSegment segment = downward_ ? *downward_ : context_.project.newDuct(kFromBelow);
  DuctSegmentSheet sheet(reporter(), context_.project, segment, downwardNumber_,
                         context_.ductColour, &filters_);
  sheet.setHost(host());
  if (!host()->run(sheet)) return false;
  downward_ = segment;
  // Or-ed, so a filter deleted in an earlier run of the segment sheet stays deleted after a later
  // run.
  downwardFilterDeleted_ = downwardFilterDeleted_ || sheet.filterDeleted();
  showAll();
  return true;
}

void JunctionSheet::buildContaminantPage() {
  using namespace junction_sheet;
  Page& page = addPage("Contaminant Data");
  Field& list = addField(page, std::string(kContaminants), "Contaminants:", FieldKind::List);
  list.show = [this](Field& f) { showContaminants(f, context_.project, selected_); };
  list.onChoose = [this](Field& f, int index) {
    // `nctm()` bounds the index to the project's contaminants, the size `CC0` was given.
    if (index < 0 || index >= context_.project.nctm()) return false;
    selected_ = index;
    f.selected = index;
    // The concentration field is bound again for the new index, so it edits that contaminant's
    // entry of `CC0`.
    bindInitialConcentration(*findField(kConcentration), context_.project, context_.units,
                             work_.CC0, selected_, concentrationUnit_);
    return true;
  };
  Field& concentration =
      addField(page, std::string(kConcentration),
               "Initial Concentration of selected contaminant:", FieldKind::Real);
  bindInitialConcentration(concentration, context_.project, context_.units, work_.CC0, selected_,
                           concentrationUnit_);
  Field& reaction = addField(page, std::string(kReaction), "Kinetic Reaction", FieldKind::Choice);
  reactionButtons_ = {&addButton(page, "editReaction", "Edit Reaction"),
                      &addButton(page, "newReaction", "New Reaction"),
                      &addButton(page, "reactionLibrary", "Library...")};
  ElementPick pick = reactionPick(*this, context_.project, work_.reaction);
  pick.changed = [this] { showAll(); };
  bindElementPick(reaction, std::move(pick), reactionButtons_);
}

void JunctionSheet::buildTerminalPage() {
  using namespace junction_sheet;
  // `t` refers into the working copy, so every binding below edits `work_`, not the record.
  TerminalData& t = work_.terminal;
  Page& page = addPage("Terminal Balance");
  Field& zone = addField(page, "zone", "Zone:", FieldKind::ReadOnly);
  zone.show = [this](Field& f) {
    const Zone* z = context_.project.zones.find(context_.zone);
    f.text = context_.zone.isAmbient() ? std::string("Ambient")
             : z                       ? z->name
                                       : std::string("<none>");
  };
  Field& balance = addField(page, std::string(kBalance), "Balance Terminal:", FieldKind::Check);
  // The balance flag is stored as 0 or 1.
  balance.show = [this](Field& f) { f.checked = work_.terminal.balance != 0; };
  balance.onCheck = [this](Field& f, bool on) {
    work_.terminal.balance = on ? 1 : 0;
    f.checked = on;
    return true;
  };
  Field& face = addField(page, std::string(kFreeFaceArea), "Free Face Area:", FieldKind::Real);
  bindReal(face, context_.units, t.freeFaceArea, UnitType::Area, t.areaUnit, {0.0});
  Field& flow = addField(page, std::string(kDesignFlow), "Design Flow Rate :", FieldKind::Real);
  bindReal(flow, context_.units, t.designFlow, UnitType::MassFlowRate, t.flowUnit);
  // Member pointers let the three plain coefficients share one loop. Each takes the `plainUnits_`
  // slot of its position, so the table must keep exactly three entries.
  struct Coefficient {
    std::string_view id;
    const char* label;
    float TerminalData::*value;
  };
  const Coefficient coefficients[] = {
      {kLossCoefficient, "Terminal Loss Coefficient:", &TerminalData::lossCoefficient},
      {kBalanceCoefficient, "Balance Loss Coefficient:", &TerminalData::balanceCoefficient},
      {kMaxBalanceCoefficient, "Max Balance Coefficient:", &TerminalData::maxBalanceCoefficient}};
  for (std::size_t i = 0; i < std::size(coefficients); ++i) {
    const Coefficient& c = coefficients[i];
    Field& f = addField(page, std::string(c.id), c.label, FieldKind::Real);
    bindPlain(f, context_.units, t.*(c.value), plainUnits_[i], {0.0});
  }
  Field& filter = addField(page, std::string(kFilterName), "Filter:", FieldKind::ReadOnly);
  filter.show = [this](Field& f) {
    // The name comes from the staged filters, so a filter made on the sheet shows before OK.
    const FilterElement* e = filters_.element(work_.terminal.filter);
    f.text = e ? e->name : std::string("<none>");
  };
  Field& make = addField(page, std::string(kNewFilter), "", FieldKind::Button);
  make.onPress = newOrEditFilterAction(*this, filters_, work_.terminal.filter);
  Field& remove = addField(page, std::string(kDeleteFilter), "", FieldKind::Button);
  remove.text = "Delete Filter";
  // Delete Filter only sets `filterDeleted_` and clears the working filter; the record's filter is
  // freed after OK by the caller.
  remove.onPress = deleteFilterAction(reporter(), work_.terminal.filter, target_.terminal.filter,
                                      filterDeleted_, [this] { showAll(); });
  Field& area = addField(page, std::string(kDuctArea), "Duct Area:", FieldKind::ReadOnly);
  area.show = [this](Field& f) {
    // Read-only, shown in m² with 6 digits.
    f.text = showReal(work_.terminal.ductArea, 6);
    f.unitLabel = "m²";
  };

  // Page 3, which `checkPage` routes to `checkWind`.
  Page& wind = addPage("Wind Pressure");
  addWindFields(wind, context_.project, context_.units,
                {t.windProfile, t.wPset, t.wPmod, t.wazm, work_.units[2]});
}

// Wind pressure applies only to a terminal whose zone is ambient.
bool JunctionSheet::windAllowed() const {
  return terminal_ && context_.zone.isAmbient();
}

// None zeroes the modifier and clears the profile. Constant clears the profile and keeps the
// modifier. Variable keeps the profile and resets the modifier to the project default.
void JunctionSheet::applyWind(WindOption option) {
  TerminalData& t = work_.terminal;
  if (option == WindOption::None) t.wPmod = 0.0f;
  if (option != WindOption::Variable) t.windProfile = {};
  if (option == WindOption::Variable) t.wPmod = context_.project.settings.defaults.windModifier;
}

bool JunctionSheet::checkPage(std::size_t page) {
  // A junction ticked Down cannot be accepted until its segment has been defined through the
  // segment button.
  if (page == 0 && connectsDown(work_.icon) && !downward_) {
    reporter().showMessage(1, {kSegmentMustBeDefined});
    return false;
  }
  // Page 3 exists only on a terminal sheet.
  if (page == 3) return checkWind();
  return true;
}

bool JunctionSheet::commit() {
  // Every page is checked, not only the visible one; the first failure refuses OK.
  for (std::size_t page = 0; page < pageCount(); ++page)
    if (!checkPage(page)) return false;
  JunctionCell cell = context_.cell;
  cell.code = work_.icon;
  // The junction rules see the cell with the code chosen on the sheet.
  if (!junctionNotices(reporter(), cell)) return false;
  if (!terminal_)
    work_.t = JunctionKind::Junction;
  else
    work_.t = wind_ != WindOption::None && windAllowed() ? JunctionKind::AmbientTerminal
                                                         : JunctionKind::Terminal;
  // Copied last, so any refusal above leaves the caller's record untouched.
  target_ = work_;
  return true;
}

void JunctionSheet::update() {
  using namespace junction_sheet;
  const DataDialogs& d = dataDialogs(*this);
  // A scheduled temperature takes its values from the schedule, so the fixed value is not
  // editable.
  findField(kTemperature)->enabled = !work_.schedule;
  enablePickButtons(scheduleButtons_, d.editWeekSchedule, d.newWeekSchedule,
                    unbound_note::kWeekSchedules, d, true, static_cast<bool>(work_.schedule));
  Field& segment = *findField(kDownSegment);
  segment.text = downward_ ? "Edit Duct Segment" : "Define Duct Segment";
  // Enabled under the same conditions `editDownward` requires.
  segment.enabled = connectsDown(work_.icon) && host() != nullptr;

  enableConcentrationFields(*findField(kContaminants), *findField(kConcentration),
                            context_.project);
  enablePickButtons(reactionButtons_, d.editReaction, d.newReaction, unbound_note::kReactions, d,
                    true, static_cast<bool>(work_.reaction));
  // The filter and wind parts exist only on a terminal sheet.
  if (!terminal_) return;
  showFilterButtons(*this, filters_, work_.terminal.filter, *findField(kNewFilter),
                    *findField(kDeleteFilter));
  updateWind();
}

}  // namespace mz

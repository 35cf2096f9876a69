/*
 * Builds the three pages of the duct segment sheet and checks a working copy of the segment,
 * writing it back to the caller's record only in commit. The constructor builds the Flow Element,
 * Segment, and Filter and Schedule pages in that order. update runs each time the sheet is shown
 * and recomputes the element summary, the segment summary and the enabling of fields and buttons
 * from the working copy; darcy() decides which fields are live. Filters made while the sheet is
 * open are staged in madeFilters_, and the destructor tells the staging which filter to keep.
 */
#include "app/components/DuctSegmentSheet.h"

#include "app/components/FilterButtons.h"
#include "app/components/ZoneSheet.h"
#include "app/data/DataDialogs.h"
#include "elements/models/DctElmt.h"
#include "elements/sheets/DfeDlg.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/ElementTypes.h"
#include "model/Project.h"
#include "sheets/ValueFields.h"

namespace mz {

namespace {

constexpr int kFractionFamily = 1;

void setReadOnlyText(Field& field, std::string text) {
  field.text = std::move(text);
}

// Indexed by the numeric value of the element's shape; any value outside 0..3 shows "?" in the
// summary.
constexpr std::array<std::string_view, 4> kShapeNames = {"circle", "rectangle", "oval", "other"};

}  // namespace

std::string ductElementSummary(const DuctElement& element) {
  std::string text(typeKeyword(kFlowElementKeywords, element.type));
  text.append(" (").append(ductTypeText(element.type)).append(")");
  const DuctShape& s = element.typeData.shape;
  // The cast to size_t makes a negative shape value a huge index, so it also fails the bound check
  // and shows "?".
  const auto kind = static_cast<std::size_t>(s.shape);
  text.append("; ").append(kind < kShapeNames.size() ? kShapeNames[kind] : "?");
  text += cformat(" D=%g m A=%g m2; leakage %g L/s/m2 at %g Pa", double(s.D), double(s.A),
                  double(s.leakageRate), double(s.leakagePressure));
  return text;
}

// target_ keeps a reference to the caller's segment, and work_ is a copy of it that every field
// edits. The pages are built in the order they appear.
DuctSegmentSheet::DuctSegmentSheet(ErrorReporter& reporter, Project& project, DuctSegment& segment,
                                   int number, unsigned ductColour, StagedFilters* parentFilters)
    : Sheet(reporter, "Duct Segment Properties", "duct_segment"),
      project_(project),
      units_(reporter),
      target_(segment),
      work_(segment),
      number_(number),
      madeFilters_(project, parentFilters),
      ductColour_(ductColour) {
  buildElementPage();
  buildSegmentPage();
  buildFilterPage();
}

DuctSegmentSheet::~DuctSegmentSheet() {
  // After OK the staging keeps only the filter just committed to the target. In any other state it
  // gets an empty set, so nothing staged by this sheet is kept.
  if (state() == SheetState::Accepted)
    madeFilters_.release({target_.filter});
  else
    madeFilters_.release({});
}

const DuctElement* DuctSegmentSheet::element() const {
  // Looked up again on every call, because the chooser or New Element can change work_.element at
  // any time. It is null when no element is chosen or the ref is not in the project.
  return project_.ductElements.find(work_.element);
}

bool DuctSegmentSheet::darcy() const {
  const DuctElement* e = element();
  // False when no element is chosen, so a segment without an element is never treated as
  // Darcy-Colebrook.
  return e && e->type == kDarcyColebrookType;
}

void DuctSegmentSheet::buildElementPage() {
  using namespace segment_sheet;
  Page& page = addPage("Flow Element");
  Field& chooser = addField(page, std::string(kElement), "Name:", FieldKind::Choice);
  Field& description =
      addField(page, std::string(kElementDescription), "Description:", FieldKind::ReadOnly);
  addField(page, std::string(kElementSummary), "Model:", FieldKind::ReadOnly);
  elementButtons_ = {&addButton(page, std::string(kEditElement), "Edit Element"),
                     &addButton(page, std::string(kNewElement), "New Element"),
                     &addButton(page, "elementLibrary", "Library...")};
  ElementPick pick = elementPick(project_.ductElements, work_.element, false);
  pick.edit = [this] {
    const DataDialogs& dialogs = dataDialogs(*this);
    // The checks run before the call, so the dialog is never reached without a host, a bound
    // dialog or a chosen element.
    return host() && dialogs.editDuctElement && work_.element &&
           dialogs.editDuctElement(*host(), work_.element);
  };
  pick.make = [this] {
    const DataDialogs& dialogs = dataDialogs(*this);
    if (!host() || !dialogs.newDuctElement) return false;
    const Ref<DuctElement> made = dialogs.newDuctElement(*host());
    // Only a non-empty ref replaces the choice, so a cancelled New Element keeps the previous
    // element.
    if (made) work_.element = made;
    return static_cast<bool>(made);
  };
  pick.library = libraryAction(*this, "duct");
  // Reshowing the whole sheet keeps the Model summary, the Sum of loss coefficients enabling and
  // the schedule state in step with the new element.
  pick.changed = [this] { showAll(); };
  bindElementPick(chooser, std::move(pick), elementButtons_, &description);
}

void DuctSegmentSheet::buildSegmentPage() {
  using namespace segment_sheet;
  Page& page = addPage("Segment");
  Field& number = addField(page, "number", "Segment Number:", FieldKind::ReadOnly);
  number.show = [this](Field& f) {
    // Zero or a negative number shows "new".
    setReadOnlyText(f, number_ > 0 ? std::to_string(number_) : "new");
  };
  Field& length = addField(page, std::string(kLength), "Duct segment length:", FieldKind::Real);
  // Length is bounded below by 0 with no upper bound. Its unit index lives in work_.units[0].
  bindReal(length, units_, work_.len, UnitType::Length, work_.units[0], {0.0, kNoBound});
  // The segment's one unit index also shows the summary's areas and volume.
  length.onUnit = [this, typed = length.onUnit](Field& f, int index) {
    // The bound handler converts the value first; the index is stored only if that handler accepts
    // it.
    if (!typed(f, index)) return false;
    work_.units[0] = static_cast<std::int16_t>(index);
    return true;
  };
  Field& sumK = addField(page, std::string(kSumK), "Sum of loss coefficients:", FieldKind::Real);
  // sumKUnit_ is a sheet member, not part of the segment, so the chosen unit is not stored with
  // the segment.
  bindReal(sumK, units_, work_.sllc, UnitType::Dimensionless, sumKUnit_, {0.0, kNoBound});
  Field& direction =
      addField(page, std::string(kDirection), "Positive Flow Direction", FieldKind::Radio);
  direction.choices = {"Direction as drawn", "Opposite direction"};
  // Direction codes 4..6 are the "opposite" counterparts of 1..3, offset by 3.
  direction.show = [this](Field& f) { f.selected = work_.dir >= 4 && work_.dir <= 6 ? 1 : 0; };
  direction.onChoose = [this](Field& f, int index) {
    // Only the two radio indexes are accepted.
    if (index != 0 && index != 1) return false;
    const bool second = work_.dir >= 4 && work_.dir <= 6;
    // The code flips only when the chosen button differs from the current state, so pressing the
    // same button twice cannot shift it out of range. For example, dir 2 with Opposite becomes 5,
    // and As drawn turns it back to 2. Codes 0 and above 6 are left alone; only the selection
    // changes.
    if ((index == 1) != second && work_.dir >= 1 && work_.dir <= 6)
      work_.dir = static_cast<std::uint8_t>(second ? work_.dir - 3 : work_.dir + 3);
    f.selected = index;
    return true;
  };
  Field& colour = addField(page, std::string(kColour), "Edit Color", FieldKind::ColourSwatch);
  bindColourField(*this, colour, work_.colour, ductColour_, "Duct Color");
  Field& summary =
      addField(page, std::string(kSummary), "Segment Summary Information", FieldKind::ReadOnly);
  summary.columns = true;
}

void DuctSegmentSheet::buildFilterPage() {
  using namespace segment_sheet;
  Page& page = addPage("Filter and Schedule");
  Field& name = addField(page, std::string(kFilterName), "Filter:", FieldKind::ReadOnly);
  name.show = [this](Field& f) {
    // Looked up through the staging, so a filter made in this sheet and not yet in the project
    // still shows its element's name.
    const FilterElement* e = madeFilters_.element(work_.filter);
    setReadOnlyText(f, e ? e->name : std::string("<none>"));
  };
  Field& make = addField(page, std::string(kNewFilter), "", FieldKind::Button);
  make.onPress = newOrEditFilterAction(*this, madeFilters_, work_.filter);
  Field& remove = addField(page, std::string(kDeleteFilter), "", FieldKind::Button);
  remove.text = "Delete Filter";
  // filterDeleted_ is set only when the removed filter is the target's stored one.
  // storeDuctSegment frees that filter after OK.
  remove.onPress = deleteFilterAction(reporter(), work_.filter, target_.filter, filterDeleted_,
                                      [this] { showAll(); });
  Field& schedule = addField(page, std::string(kSchedule), "Schedule:", FieldKind::Choice);
  Field& description = addField(page, "scheduleDescription", "Description:", FieldKind::ReadOnly);
  scheduleButtons_ = {&addButton(page, "editSchedule", "Edit Schedule"),
                      &addButton(page, "newSchedule", "New Schedule"),
                      &addButton(page, "scheduleLibrary", "Library...")};
  ElementPick pick = weekSchedulePick(*this, project_, work_.schedule, kFractionFamily);
  pick.changed = [this] { showAll(); };
  bindElementPick(schedule, std::move(pick), scheduleButtons_, &description);
}

bool DuctSegmentSheet::checkPage(std::size_t page) {
  // Only the Flow Element page is checked: moving on or OK without an element is refused with the
  // message.
  if (page == 0 && !element()) {
    reporter().showMessage(1, {kSegmentNeedsElement});
    return false;
  }
  return true;
}

bool DuctSegmentSheet::commit() {
  if (!checkPage(0)) return false;
  // The bounds keep both values at 0 or more, so this catches only the case where both are zero.
  // For example, length 0 with sum 1.5 passes; length 0 with sum 0 shows the message and moves to
  // the Segment page.
  if (darcy() && work_.len == 0.0f && work_.sllc == 0.0f) {
    reporter().showMessage(1, {kDarcyNeedsLength});
    goToPage(1);
    return false;
  }
  // A Darcy-Colebrook segment has no schedule.
  if (darcy()) work_.schedule = {};
  // The whole copy, filter and schedule included, reaches the caller's record only after both
  // checks pass.
  target_ = work_;
  return true;
}

void DuctSegmentSheet::update() {
  using namespace segment_sheet;
  const DuctElement* e = element();
  // The summary is left empty when no element is chosen.
  findField(kElementSummary)->text = e ? ductElementSummary(*e) : std::string();
  const DataDialogs& d = dataDialogs(*this);
  enablePickButtons(elementButtons_, d.editDuctElement, d.newDuctElement,
                    unbound_note::kDuctElements, d, true, e != nullptr);
  // Sum of loss coefficients is editable only for a Darcy-Colebrook element.
  findField(kSumK)->enabled = darcy();
  // Recomputed from the working copy on every show, so it reflects edits not yet committed.
  findField(kSummary)->text = ductSegmentSummary(ductSegmentValues(reporter(), work_, e)).text();

  showFilterButtons(*this, madeFilters_, work_.filter, *findField(kNewFilter),
                    *findField(kDeleteFilter));
  // A Darcy-Colebrook segment cannot be scheduled: its schedule shows empty.
  Field& schedule = *findField(kSchedule);
  schedule.enabled = !darcy();
  // Only the display is cleared here; work_.schedule itself is emptied in commit.
  if (darcy()) schedule.selected = -1;
  enablePickButtons(scheduleButtons_, d.editWeekSchedule, d.newWeekSchedule,
                    unbound_note::kWeekSchedules, d, !darcy(), static_cast<bool>(work_.schedule));
}

}  // namespace mz

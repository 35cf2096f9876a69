/*
 * Builds the "Source/sink Properties" sheet over a copy of one source/sink, with a page for the
 * element, one for the multiplier, initial value, schedule and location box, and one for the CFD
 * source ID. Field callbacks read and write the copy. The initial-value field is rebound by
 * bindInitial when the element's model changes, both from the element pick and again from
 * update(). commit runs every page check plus the burst and box rules, then copies the work record
 * into the caller's record and marks the project modified.
 */
#include "app/components/SourceSinkSheet.h"

#include <array>

#include "app/components/CfdIds.h"
#include "app/data/DataDialogs.h"
#include "elements/models/SpeciesUnits.h"
#include "elements/sheets/SourceSheet.h"
#include "model/Project.h"
#include "sheets/ValueFields.h"
#include "simulation/CFD.h"
#include "units/Units.h"

namespace mz {

namespace {

namespace sss = source_sink_sheet;

constexpr int kFractionFamily = 1;  // a source's schedule scales its strength

}  // namespace

// The pages are added as element, placement and CFD, which gives them the indexes 0, 1 and 2 that
// checkPage switches on; target_ is written only by commit.
SourceSinkSheet::SourceSinkSheet(SourceSinkSheetContext context, SourceSink& sourceSink)
    : Sheet(context.units.reporter(), "Source/sink Properties", "source_sink_properties"),
      context_(context),
      target_(sourceSink),
      work_(sourceSink) {
  buildElementPage();
  buildPlacementPage();
  Page& cfd = addPage("CFD");
  Field& id = addField(cfd, std::string(sss::kCfdId), "CFD Source ID:", FieldKind::Text);
  id.show = [this](Field& f) { f.text = work_.cfdId; };
  id.onEdit = [this](Field& f, std::string_view text) {
    // An ID of kNameSize characters or more is refused and the field falls back to the stored ID,
    // so the copy never holds a longer one.
    if (text.size() >= kNameSize) {
      f.text = work_.cfdId;
      return false;
    }
    work_.cfdId = std::string(text);
    f.text = work_.cfdId;
    return true;
  };
}

void SourceSinkSheet::buildElementPage() {
  Page& page = addPage("Source/sink Element");
  Field& number = addField(page, std::string(sss::kNumber), "Number:", FieldKind::ReadOnly);
  number.text = context_.number > 0 ? std::to_string(context_.number) : "new";
  Field& element = addField(page, std::string(sss::kElement), "Name:", FieldKind::Choice);
  elementButtons_ = {&addButton(page, std::string(sss::kEditElement), "Edit Element"),
                     &addButton(page, std::string(sss::kNewElement), "New Element"),
                     &addButton(page, std::string(sss::kElementLibrary), "Library...")};
  Field& description =
      addField(page, std::string(sss::kDescription), "Description:", FieldKind::ReadOnly);
  addField(page, std::string(sss::kModel), "Model:", FieldKind::ReadOnly);
  addField(page, std::string(sss::kSpecies), "Species:", FieldKind::ReadOnly);
  addField(page, std::string(sss::kEquation), "Equation:", FieldKind::ReadOnly);
  ElementPick pick = sourceElementPick(*this, context_.project, work_.element);
  // Another element may bring another model and species for the initial value.
  pick.changed = [this] {
    bindInitial();
    showAll();
  };
  bindElementPick(element, std::move(pick), elementButtons_, &description);
}

void SourceSinkSheet::buildPlacementPage() {
  Page& page = addPage("Multiplier, Schedule and Location");
  Field& mult = addField(page, std::string(sss::kMult), "Multiplier:", FieldKind::Real);
  bindReal(mult, context_.units, work_.mult, UnitType::Dimensionless, multUnit_, {0.0});
  // The field is added bare here because bindInitial looks it up by id and binds it for the
  // current element's model; calling bindInitial first would find no field to dereference.
  addField(page, std::string(sss::kInitial), "Initial Concentration:", FieldKind::Real);
  bindInitial();
  Field& schedule = addField(page, std::string(sss::kSchedule), "Schedule:", FieldKind::Choice);
  scheduleButtons_ = {&addButton(page, "editSchedule", "Edit Schedule"),
                      &addButton(page, "newSchedule", "New Schedule"),
                      &addButton(page, "scheduleLibrary", "Library...")};
  ElementPick pick = weekSchedulePick(*this, context_.project, work_.schedule, kFractionFamily);
  pick.changed = [this] { showAll(); };
  bindElementPick(schedule, std::move(pick), scheduleButtons_);
  // All six box fields are bound to the same unit index, work_.units, so a unit chosen on one of
  // them is the unit of all six.
  const std::array<std::tuple<std::string_view, const char*, float*>, 6> box = {{
      {sss::kXmin, "Xmin:", &work_.Xmin},
      {sss::kYmin, "Ymin:", &work_.Ymin},
      {sss::kHmin, "H Rel min:", &work_.Hmin},
      {sss::kXmax, "Xmax:", &work_.Xmax},
      {sss::kYmax, "Ymax:", &work_.Ymax},
      {sss::kHmax, "H Rel max:", &work_.Hmax},
  }};
  for (const auto& [id, label, value] : box)
    bindReal(addField(page, std::string(id), label, FieldKind::Real), context_.units, *value,
             UnitType::Length, work_.units);
}

// Every call sets the converter's current species from the element, or clears it when there is no
// element or species. The field itself is rebound only when the model differs from boundType_, or
// always for bls, whose family and starting unit come from the species. Example: moving from one
// dvr element to another keeps the binding and its chosen unit; moving between two bls elements
// rebinds and resets the unit to the new species' units[0].
void SourceSinkSheet::bindInitial() {
  Field& field = *findField(sss::kInitial);
  const SourceElement* e = context_.project.sourceElements.find(work_.element);
  const Species* species = e ? context_.project.species.find(e->species) : nullptr;
  const std::int16_t type = e ? e->type : std::int16_t{-1};
  context_.units.setCurrentSpecies(species ? std::optional(unitProperties(*species))
                                           : std::nullopt);
  if (type == boundType_ && type != SourceType::Bls) return;
  boundType_ = type;
  // A bls element whose species is not found takes the not-applicable branch below.
  if (type == SourceType::Bls && species) {
    // Cs of the equation, in the species' own default-concentration unit to begin with.
    const UnitType family = concentrationFamily(unitProperties(*species));
    initialUnit_ = species->units[0];
    bindReal(field, context_.units, work_.CC0, family, initialUnit_, {0.0});
  } else if (type == SourceType::Dvr) {
    initialUnit_ = 0;  // kg/m²
    bindReal(field, context_.units, work_.CC0, UnitType::SurfaceMass, initialUnit_, {0.0});
  } else {
    // Not applicable: the field is marked and shows no unit selector, and edits and unit changes
    // are refused.
    field.show = [](Field& f) {
      markNotApplicable(f, true);
      f.units.clear();
      f.unitLabel.clear();
    };
    field.onEdit = [](Field&, std::string_view) { return false; };
    field.onUnit = [](Field&, int) { return false; };
  }
}

// Page 1 has no rule. Page 0 needs an element that exists in the project; page 2 accepts an empty
// ID, or one that checkCfdId passes against the project's source/sinks, with this record's number
// passed along.
bool SourceSinkSheet::checkPage(std::size_t page) {
  ErrorReporter& r = reporter();
  switch (page) {
    case 0:
      if (context_.project.sourceElements.find(work_.element)) return true;
      r.showMessage(1, {kNameMustBeSelected});
      return false;
    case 2:
      return work_.cfdId.empty() || checkCfdId(r, context_.project.sourceSinks, context_.number,
                                               work_.cfdId, cfdmsg::kSourceIdUsed);
    default:
      return true;
  }
}

bool SourceSinkSheet::commit() {
  // Every page is checked here, the one on view included, before the rules of commit itself.
  for (std::size_t page = 0; page < pageCount(); ++page)
    if (!checkPage(page)) return false;
  ErrorReporter& r = reporter();
  const SourceElement* e = context_.project.sourceElements.find(work_.element);
  // A burst element (type Brs) needs a week schedule that exists in the project; without one
  // nothing is written.
  if (e && e->type == SourceType::Brs && !context_.project.weekSchedules.find(work_.schedule)) {
    r.showMessage(1, {kBurstNeedsSchedule});
    return false;
  }
  // Equal minimum and maximum are a box without extent in that direction, which is taken.
  const std::array<std::tuple<float, float, std::string_view>, 3> extents = {{
      {work_.Xmin, work_.Xmax, "Xmax must be greater than Xmin"},
      {work_.Ymin, work_.Ymax, "Ymax must be greater than Ymin"},
      {work_.Hmin, work_.Hmax, "H Rel max must be greater than HRel min"},
  }};
  // Example: Xmin 3 and Xmax 2 stop the commit with "Xmax must be greater than Xmin", while Xmin 2
  // and Xmax 2 pass.
  for (const auto& [low, high, text] : extents)
    if (low > high) {
      r.showMessage(1, {text});
      return false;
    }
  // Only the two models with an initial value keep one.
  if (!e || (e->type != SourceType::Bls && e->type != SourceType::Dvr)) work_.CC0 = 0.0f;
  // Only here does the caller's record change; any failed check above leaves it as it was.
  target_ = work_;
  context_.project.marks.modified = true;
  return true;
}

void SourceSinkSheet::update() {
  const DataDialogs& d = dataDialogs(*this);
  const SourceElement* e = context_.project.sourceElements.find(work_.element);
  enablePickButtons(elementButtons_, d.editSourceElement, d.newSourceElement,
                    unbound_note::kSourceElements, d, true, e != nullptr);
  enablePickButtons(scheduleButtons_, d.editWeekSchedule, d.newWeekSchedule,
                    unbound_note::kWeekSchedules, d, true, static_cast<bool>(work_.schedule));
  findField(sss::kModel)->text = e ? std::string(sourceModelName(e->type)) : std::string();
  findField(sss::kSpecies)->text =
      e ? std::string(elementName(context_.project.species, e->species)) : std::string();
  findField(sss::kEquation)->text = e ? std::string(sourceEquation(e->type)) : std::string();
  // An element edited from here may have changed its model or species.
  const std::int16_t type = e ? e->type : std::int16_t{-1};
  // Only a change of model rebinds here; the field is then shown again at once because its show
  // callback has been replaced.
  if (type != boundType_) {
    bindInitial();
    if (Field* initial = findField(sss::kInitial)) initial->show(*initial);
  }
}

}  // namespace mz

/*
 * Builds the Species sheet over a working copy of the species: each field shows and edits a member
 * of `work_`, with its unit index kept in `work_.units`. An edit that changes molecular weight,
 * mean diameter, effective density or decay runs `refamily`. That function hands the new
 * properties to the unit converter, works out which concentration family they allow, and remaps
 * and rebinds the default concentration. `commit` checks the name against the project's species,
 * then checks that one unit of default concentration converts to its display unit, then asks
 * whether the contaminant list would refuse the species. Only after all three does it copy the
 * work back over the target. When OK fails, `focus_` names the field the user should fix.
 */
#include "elements/sheets/SpeciesSheet.h"

#include "elements/models/SpeciesUnits.h"
#include "foundation/Heap.h"
#include "sheets/ValueFields.h"
#include "units/Units.h"

namespace mz {

namespace ss = species_sheet;
namespace su = species_unit;

namespace {

constexpr std::size_t kDescriptionLimit = 70;
// The prompt shown in place of an empty name; the name's onEdit turns it back into an empty name.
constexpr std::string_view kRequired = " <required>";
// A lower bound of zero with no upper bound.
constexpr FieldBounds kNotNegative{0.0, kNoBound};

// A real field whose unit is a fixed label rather than a selector (its value is stored as
// shown).
void fixUnitLabel(Field& field, std::string_view label) {
  field.units = {std::string(label)};
  field.unit = 0;
  field.unitLabel = std::string(label);
  // `field.show` must already be set, by binding the field, before this is called. The replacement
  // runs that show and then puts back the single fixed label over whatever units it set.
  auto show = field.show;
  field.show = [show, label](Field& f) {
    show(f);
    f.units = {std::string(label)};
    f.unit = 0;
    f.unitLabel = std::string(label);
  };
  // Only the one fixed unit can be chosen.
  field.onUnit = [](Field&, int index) { return index == 0; };
}

}  // namespace

Species newSpecies() {
  Species s;
  s.Dm = 2.0e-5f;
  s.Cp = 1000.0f;
  s.s = 1;
  refreshDisplayUnits(s);
  return s;
}

SpeciesSheet::SpeciesSheet(SpeciesSheetContext& context, Species& species)
    : Sheet(context.reporter, "Species", "species"),
      context_(context),
      target_(species),
      work_(species),
      family_(concentrationFamily(unitProperties(species))) {
  // The converter is given this species' properties before any field is bound, so the first
  // display of each value uses them.
  context_.units.setCurrentSpecies(unitProperties(work_));
  Page& page = addPage("Species");
  Field& name = addField(page, std::string(ss::kName), "Name:", FieldKind::Text);
  name.show = [this](Field& f) {
    f.text = work_.name.empty() ? std::string(kRequired) : work_.name;
  };
  name.onEdit = [this](Field& f, std::string_view text) {
    // Checked on OK, when the user has finished with it. The prompt left as it was is no name.
    work_.name = text == kRequired ? std::string() : std::string(text);
    f.text = work_.name.empty() ? std::string(kRequired) : work_.name;
    return true;
  };

  // Molecular weight has no slot in `work_.units`, so it is bound to the shared `fixedUnit_` and
  // then given a fixed label. `fixUnitLabel` must follow the binding because it wraps the show
  // that binding sets.
  bindProperty(addField(page, std::string(ss::kMolwt), "Molecular Weight:", FieldKind::Real),
               work_.molwt, UnitType::Dimensionless, nullptr, true);
  fixUnitLabel(*findField(ss::kMolwt), "kg/kmol");
  // Diffusion and specific heat are bound directly: editing them never warns and never changes the
  // concentration family.
  bindReal(addField(page, std::string(ss::kDiffusion), "Diffusion Coefficient:", FieldKind::Real),
           context_.units, work_.Dm, UnitType::MolecularDiffusivity, work_.units[su::kDiffusion],
           kNotNegative);
  bindReal(addField(page, std::string(ss::kSpecificHeat), "Specific Heat:", FieldKind::Real),
           context_.units, work_.Cp, UnitType::SpecificHeat, work_.units[su::kSpecificHeat],
           kNotNegative);
  bindProperty(addField(page, std::string(ss::kDiameter), "Mean Diameter:", FieldKind::Real),
               work_.mdiam, UnitType::Length, &work_.units[su::kDiameter], true);
  bindProperty(addField(page, std::string(ss::kDensity), "Effective Density:", FieldKind::Real),
               work_.edens, UnitType::Density, &work_.units[su::kDensity], true);
  // Decay can change the concentration family, but changing it gives no warning.
  bindProperty(addField(page, std::string(ss::kDecay), "Decay Rate:", FieldKind::Real), work_.decay,
               UnitType::Dimensionless, nullptr, false);
  fixUnitLabel(*findField(ss::kDecay), "1/s");
  // Kept so that `refamily` can rebind and redraw the default concentration.
  concentration_ =
      &addField(page, std::string(ss::kDefault), "Default Concentration:", FieldKind::Real);
  bindConcentration();

  Field& simulated =
      addField(page, std::string(ss::kSimulated), "Use in Simulation:", FieldKind::Check);
  simulated.show = [this](Field& f) { f.checked = work_.s == 1; };
  simulated.onCheck = [this](Field& f, bool on) {
    work_.s = on ? 1 : 0;
    f.checked = on;
    return true;
  };
  Field& nonTrace = addField(page, std::string(ss::kNonTrace), "Non-trace:", FieldKind::Check);
  nonTrace.show = [this](Field& f) { f.checked = work_.t == 1; };
  nonTrace.onCheck = [this](Field& f, bool on) {
    work_.t = on ? 1 : 0;
    f.checked = on;
    return true;
  };

  // Guidelines are not kept with the species; the fields say so.
  for (auto [id, label] : {std::pair{ss::kGuideline, "Guideline Value:"},
                           std::pair{ss::kGuidelineText, "Guideline Description:"}}) {
    Field& field = addField(page, std::string(id), label, FieldKind::ReadOnly);
    field.show = [](Field& f) { markNotApplicable(f, true); };
  }

  bindLine(addField(page, std::string(ss::kDescription), "Description:", FieldKind::Text),
           work_.description, kDescriptionLimit);
}

void SpeciesSheet::bindConcentration() {
  // Uses `family_` as it stands, so it must be called again whenever `refamily` moves the family.
  bindReal(*concentration_, context_.units, work_.CCdef, family_, work_.units[su::kConcentration],
           kNotNegative);
}

void SpeciesSheet::bindProperty(Field& field, float& stored, UnitType type, std::int16_t* unit,
                                bool warn) {
  // Properties without their own unit slot share `fixedUnit_`.
  if (unit)
    bindReal(field, context_.units, stored, type, *unit, kNotNegative);
  else
    bindReal(field, context_.units, stored, type, fixedUnit_, kNotNegative);
  // The bound onEdit is wrapped so that an accepted change also warns and recomputes the family.
  auto edit = field.onEdit;
  field.onEdit = [this, edit, &stored, warn](Field& f, std::string_view text) {
    const float before = stored;
    if (!edit(f, text)) return false;
    // An edit that leaves the value as it was, such as retyping the same number, neither warns nor
    // recomputes.
    if (stored == before) return true;
    // The change is taken all the same: the warning only says what else it moves.
    if (warn && before != 0.0f) reporter().showMessage(1, {kSpeciesPropertyWarning});
    refamily();
    return true;
  };
}

void SpeciesSheet::refamily() {
  const SpeciesUnitProperties props = unitProperties(work_);
  // The converter needs the new properties before the family is worked out and before the field is
  // rebound.
  context_.units.setCurrentSpecies(props);
  const UnitType family = concentrationFamily(props);
  if (family != family_) {
    int unit =
        context_.units.remapConcentrationUnit(family_, family, work_.units[su::kConcentration]);
    // A remap result that is negative or past the new family's labels falls back to unit 0; for
    // example, -1 becomes 0.
    if (unit < 0 || static_cast<std::size_t>(unit) >= unitLabels(family).size()) unit = 0;
    work_.units[su::kConcentration] = static_cast<std::int16_t>(unit);
    family_ = family;
  }
  // Bound again even within one family: the value shown depends on the properties.
  bindConcentration();
  concentration_->show(*concentration_);
}

bool SpeciesSheet::commit() {
  // Cleared first so that a focus left over from an earlier failed OK is not reported after this
  // one.
  focus_.reset();
  if (!context_.species.checkNewName(reporter(), work_.name, target_.name)) {
    focus_ = std::string(ss::kName);
    return false;
  }
  const SpeciesUnitProperties props = unitProperties(work_);
  context_.units.setCurrentSpecies(props);
  // Converting one unit to the display unit tests whether the chosen concentration unit can be
  // used with these properties. The status then names the property that is missing.
  const Conversion c = context_.units.convert(1.0, UnitDirection::ToDisplay, family_,
                                              work_.units[su::kConcentration]);
  switch (c.status) {
    case ConversionStatus::Done:
      break;
    case ConversionStatus::NeedsMolecularWeight:
      focus_ = std::string(ss::kMolwt);
      return false;
    case ConversionStatus::NeedsDecayConstant:
      focus_ = std::string(ss::kDecay);
      return false;
    default:
      // Any other failure points to the mean diameter while it is 0, and to the effective density
      // otherwise.
      focus_ = std::string(work_.mdiam == 0.0f ? ss::kDiameter : ss::kDensity);
      return false;
  }
  // The flags go in only with a contaminant list that takes them: a refused list would leave
  // the project's simulated species and its contaminant list apart.
  if (context_.contaminantRefusal)
    if (const auto refusal = context_.contaminantRefusal(work_)) {
      reporter().showMessage(1, {*refusal});
      focus_ = std::string(ss::kSimulated);
      return false;
    }
  refreshDisplayUnits(work_);
  const RecordId id = target_.id;
  target_ = work_;
  // The target keeps its own id whatever `work_` holds.
  target_.id = id;
  return true;
}

}  // namespace mz

/*
 * Holds the per-type texts of the source/sink models, the power-law conversions between
 * coefficient and emission factor, and the model chooser. It also holds the base sheet that every
 * element sheet shares and ModelSheet, which adds the species choice and one set of value fields
 * per model type. makeSourceElementSheet checks the element and picks the super sheet or
 * ModelSheet. On OK, the base sheet checks the name, asks the model's `prepare`, and copies the
 * work copy back under the target's id.
 */
#include "elements/sheets/SourceSheet.h"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "elements/models/SpeciesUnits.h"
#include "elements/sheets/SourceElementSheet.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/ElementTypes.h"
#include "sheets/PickLists.h"
#include "sheets/ValueFields.h"
#include "units/Units.h"

namespace mz {

namespace ss = source_sheet;

namespace {

// The text the chooser shows, the name used for a sub-element of a super element, and the equation
// shown on the sheet.
struct ModelText {
  std::string_view chooser;
  std::string_view sub;
  std::string_view equation;
};

// By type code. A super element names its sub-elements by their code, so the resuspension sink
// has its own name there too.
constexpr std::array<ModelText, 12> kModels = {{
    {"Constant Coefficient", "Constant Coefficient", "S(t) = G - D*C(t)"},
    {"Pressure Driven", "Pressure Driven", "S(t) = G(dP)^n"},
    {"Cutoff Concentration", "Cutoff Concentration", "S(t) = G(1 - C(t)/Ccut)"},
    {"Decaying Source", "Exponential Decay", "S(t) = Go * exp(-kt)"},
    {"Boundary Layer Diffusion Controlled", "Boundary Layer Diffusion", "S(t) = h*d*A(Ci - Cs/k)"},
    {"Burst Source", "Burst Source Model", "S(t) = Mass"},
    {"Deposition Velocity", "Deposition Velocity Sink", "R(t) = Vd*As*Density*C(t)"},
    {"Deposition Rate", "Deposition Rate Sink", "R(t) = Kd*Vz*Density*C(t)"},
    {"Deposition w/ Resuspension", "Deposition w/ Resuspension",
     "R(t) = Vd*Ad*Density*C(t), S(t) = r*Ar*L(t)"},
    {"Super Source/Sink", "Super Source/Sink", ""},
    {"Power Law (NRC)", "NRC Power Law", "E = a*tp^-b"},
    {"Peak Model (NRC)", "NRC Peak", "E = a * exp(-0.5*((1/b)*ln(t/tp))^2)"},
}};

constexpr std::size_t kDescriptionLimit = 70;
// Divides the model time so the power law takes it in hours.
constexpr double kSecondsPerHour = 3600.0;
// Unit 29 of the Source Strength family: mg/h, in which "plm" shows its coefficient.
constexpr int kMilligramsPerHour = 29;

// Null for codes outside the table, so the name accessors give empty views and the type counts as
// not editable.
const ModelText* modelText(std::int16_t type) {
  return type >= 0 && static_cast<std::size_t>(type) < kModels.size()
             ? &kModels[static_cast<std::size_t>(type)]
             : nullptr;
}

// Refuses NaN, infinities and magnitudes beyond float range; 1e39, for example, gives nothing.
std::optional<float> finiteFloat(double value) {
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
    return std::nullopt;
  return static_cast<float>(value);
}

}  // namespace

std::string_view sourceModelName(std::int16_t type) {
  const ModelText* t = modelText(type);
  return t ? t->chooser : std::string_view{};
}

std::string_view sourceSubModelName(std::int16_t type) {
  const ModelText* t = modelText(type);
  return t ? t->sub : std::string_view{};
}

std::string_view sourceEquation(std::int16_t type) {
  const ModelText* t = modelText(type);
  return t ? t->equation : std::string_view{};
}

// A type is editable exactly when it has a row in the table.
bool sourceTypeEditable(std::int16_t type) {
  return modelText(type) != nullptr;
}

// The type data are the defaults of the type, so the variant alternative matches what
// makeSourceElementSheet expects.
SourceElement newSourceElement(std::int16_t type) {
  SourceElement e;
  e.type = type;
  e.typeData = defaultSourceData(type);
  return e;
}

std::optional<float> powerLawCoefficient(double ep, double b, double tp) {
  // Example: ep 2, b 0.5 and tp 14400 s give 4 hours, and 4^0.5 is 2, so a is 4.
  const std::optional<float> a = finiteFloat(ep * std::pow(tp / kSecondsPerHour, b));
  // A coefficient too small for single precision would end the emission without a word.
  if (a && *a == 0.0f && ep != 0.0) return std::nullopt;
  return a;
}

std::optional<float> powerLawEmission(double a, double b, double tp) {
  // The inverse: a 4, b 0.5 and tp 14400 s give 4 · 4^-0.5, which is 2.
  return finiteFloat(a * std::pow(tp / kSecondsPerHour, -b));
}

// ---- chooser ----

SourceModelChooser::SourceModelChooser(ErrorReporter& reporter, std::int16_t preselected,
                                       bool superAvailable)
    : Sheet(reporter, "Source/Sink Element Models", "cse_models") {
  // A preselection with no table row, or the super model when it is unavailable, falls back to the
  // constant coefficient model.
  const bool ok =
      sourceTypeEditable(preselected) && (superAvailable || preselected != SourceType::Sup);
  chosen_ = ok ? preselected : SourceType::Ccf;
  Page& page = addPage("Models");
  Field& radio = addField(page, std::string(ss::kModels), "Source/Sink Models", FieldKind::Radio);
  // The choices follow table order, so a choice's index is its type code.
  for (const ModelText& m : kModels) radio.choices.emplace_back(m.chooser);
  // The super model is marked unavailable, and `onChoose` refuses it as well.
  if (!superAvailable) radio.unavailable.push_back(SourceType::Sup);
  radio.show = [this](Field& f) { f.selected = chosen_; };
  radio.onChoose = [this, superAvailable](Field& f, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= kModels.size()) return false;
    if (!superAvailable && index == SourceType::Sup) return false;
    chosen_ = static_cast<std::int16_t>(index);
    f.selected = index;
    return true;
  };
}

// ---- what every element sheet shares ----

namespace {

// The caption names the model as the chooser does.
std::string sheetCaption(std::int16_t type) {
  std::string caption = "Source/Sink Element: ";
  caption.append(sourceModelName(type));
  return caption;
}

std::string sheetHelpContext(std::int16_t type) {
  std::string context = "cse_";
  context.append(typeKeyword(kSourceElementKeywords, type));
  return context;
}

}  // namespace

// `main_` is set in the initializer list, after the base Sheet is built. The Equation field is
// added only for models that have an equation, so the super model gets none.
SourceElementSheet::SourceElementSheet(SourceSheetContext& context, SourceElement& element)
    : Sheet(context.reporter, sheetCaption(element.type), sheetHelpContext(element.type)),
      context_(context),
      target_(element),
      work_(element),
      main_(&addPage("Element")) {
  // The name rules are checked on OK, when the user has finished with it.
  bindName(addField(*main_, std::string(ss::kName), "Name:", FieldKind::Text), work_.name);
  bindLine(addField(*main_, std::string(ss::kDescription), "Description:", FieldKind::Text),
           work_.description, kDescriptionLimit);
  // The model text is set once here, because an element's type does not change on its sheet.
  addField(*main_, std::string(ss::kModel), "Model:", FieldKind::ReadOnly).text =
      std::string(sourceModelName(work_.type));
  if (!sourceEquation(work_.type).empty())
    addField(*main_, std::string(ss::kEquation), "Equation:", FieldKind::ReadOnly).text =
        std::string(sourceEquation(work_.type));
}

bool SourceElementSheet::commit() {
  // The name is checked first; the model's own checks follow only when the name is accepted.
  if (!context_.elements.checkNewName(reporter(), work_.name, target_.name)) return false;
  if (!prepare()) return false;
  const RecordId id = target_.id;
  target_ = work_;
  target_.id = id;
  return true;
}

// ---- the model sheets ----

namespace {

// A lower bound of 0 with no upper bound, used when the Ccut field is bound again.
constexpr FieldBounds kNotNegative{0.0, kNoBound};

class ModelSheet final : public SourceElementSheet {
 public:
  ModelSheet(SourceSheetContext& context, SourceElement& element)
      : SourceElementSheet(context, element) {
    Page& page = mainPage();
    Field& species = addField(page, std::string(ss::kSpecies), "Species:", FieldKind::Choice);
    // Lists every species with its description and preselects the element's current species by
    // name.
    species.show = [this](Field& f) {
      std::vector<NamedEntry> entries;
      for (const Species& s : this->context().species.all())
        entries.push_back({s.name, s.description});
      fillSpeciesPicker(f, entries, elementName(this->context().species, workCopy().species),
                        false);
    };
    species.onChoose = [this](Field& f, int index) {
      // The index is checked against the picker's own choices, and the species is then looked up
      // by the chosen name; a name that is not found is refused.
      if (index < 0 || static_cast<std::size_t>(index) >= f.choices.size()) return false;
      f.selected = index;
      const Species* s = this->context().species.findElement(chosenName(f));
      if (!s) return false;
      changeSpecies(*s);
      return true;
    };
    // The element's species is applied before the family is read and the fields are built, so the
    // fields are set up for that species' units.
    applySpecies();
    family_ = currentFamily();
    buildValues(page);
  }

 private:
  UnitConverter& units() { return context().units; }
  const Species* species() { return context().species.find(workCopy().species); }
  UnitType currentFamily() {
    const Species* s = species();
    // With no species, default properties decide the family.
    return concentrationFamily(s ? unitProperties(*s) : SpeciesUnitProperties{});
  }
  // The element's species is the one the species-dependent units are shown for.
  void applySpecies() {
    const Species* s = species();
    units().setCurrentSpecies(s ? std::optional(unitProperties(*s)) : std::nullopt);
  }

  void changeSpecies(const Species& s) {
    workCopy().species = ElementList<Species>::ref(&s);
    applySpecies();
    const UnitType family = currentFamily();
    // Only the cutoff model has a value in the concentration family, so only its unit needs
    // remapping when the family changes.
    if (workCopy().type == SourceType::Cut && family != family_) {
      // The cutoff concentration keeps its unit where the new family has it.
      auto& cut = data<TwoValueSource>();
      cut.u2 = static_cast<std::int16_t>(units().remapConcentrationUnit(family_, family, cut.u2));
      // Ccut is bound again because its earlier binding holds the old family.
      bindReal(*findField("Ccut"), units(), cut.v2, family, cut.u2, kNotNegative);
    }
    // `family_` is updated after the remap, which needs both the old and the new family.
    family_ = family;
    showAll();
  }

  Field& value(Page& page, std::string id, std::string label, float& stored, UnitType type,
               std::int16_t& unit, double lower = 0.0) {
    Field& f = addField(page, std::move(id), std::move(label), FieldKind::Real);
    bindReal(f, units(), stored, type, unit, {lower, kNoBound});
    return f;
  }
  // A value without a unit of its own (exponents, coefficients).
  Field& plain(Page& page, std::string id, std::string label, float& stored, double lower = 0.0) {
    // All plain fields share `plainUnit_`, which stays 0 in the dimensionless family.
    return value(page, std::move(id), std::move(label), stored, UnitType::Dimensionless, plainUnit_,
                 lower);
  }

  void buildValues(Page& page) {
    using UT = UnitType;
    // Types without a case, such as the super model, get no value fields.
    switch (workCopy().type) {
      case SourceType::Ccf: {
        auto& d = data<TwoValueSource>();
        value(page, "G", "Generation Rate (G):", d.v1, UT::SourceStrength, d.u1);
        value(page, "D", "Removal Rate (D):", d.v2, UT::DepositionFlowRate, d.u2);
        break;
      }
      case SourceType::Prs: {
        auto& d = data<PressureSource>();
        value(page, "G", "Generation Rate (G):", d.G, UT::SourceStrength, d.uG);
        plain(page, "n", "Pressure Exponent (n):", d.n);
        break;
      }
      case SourceType::Cut: {
        auto& d = data<TwoValueSource>();
        value(page, "G", "Generation Rate (G):", d.v1, UT::SourceStrength, d.u1);
        value(page, "Ccut", "Cutoff Concentration (Ccut):", d.v2, family_, d.u2);
        break;
      }
      case SourceType::Eds: {
        auto& d = data<TwoValueSource>();
        value(page, "Go", "Initial Generation Rate (Go):", d.v1, UT::SourceStrength, d.u1);
        value(page, "k", "Decay Constant (k):", d.v2, UT::TimeConstant, d.u2);
        break;
      }
      case SourceType::Bls: {
        auto& d = data<BoundaryLayerSource>();
        value(page, "h", "Film Mass Transfer Coefficient (h):", d.h, UT::Speed, d.uh);
        value(page, "d", "Film Density of Air (d):", d.d, UT::Density, d.ud);
        plain(page, "k", "Partition Coefficient (k):", d.k);
        value(page, "mass", "Surface Mass:", d.mass, UT::Mass, d.umass);
        break;
      }
      case SourceType::Brs: {
        auto& d = data<OneValueSource>();
        value(page, "mass", "Mass Added (Mass):", d.value, UT::Mass, d.unit);
        break;
      }
      case SourceType::Dvs: {
        auto& d = data<TwoValueSource>();
        value(page, "Vd", "Deposition Velocity (Vd):", d.v1, UT::Speed, d.u1);
        value(page, "As", "Deposition Surface Area (As):", d.v2, UT::Area, d.u2);
        break;
      }
      case SourceType::Drs: {
        auto& d = data<OneValueSource>();
        value(page, "Kd", "Deposition Rate (Kd):", d.value, UT::TimeConstant, d.unit);
        break;
      }
      case SourceType::Dvr: {
        auto& d = data<ResuspensionSink>();
        value(page, "Vd", "Deposition Velocity (Vd):", d.Vd, UT::Speed, d.uVd);
        value(page, "r", "Resuspension Rate (r):", d.r, UT::TimeConstant, d.ur);
        // Ad cannot go below this lower bound, unlike the other areas.
        value(page, "Ad", "Deposition Surface Area (Ad):", d.Ad, UT::Area, d.uAd, 1.1920929e-7);
        value(page, "Ar", "Resuspension Surface Area (Ar):", d.Ar, UT::Area, d.uAr);
        break;
      }
      case SourceType::Plm:
        buildPowerLaw(page);
        break;
      case SourceType::Pkm: {
        auto& d = data<EmissionModel>();
        // The peak model's a, b and tp have lower bounds above 0.
        value(page, "a", "Peak Emission Factor (a):", d.a, UT::SourceStrength, d.u1, 1e-17);
        plain(page, "b", "Fitting Parameter (b):", d.b, 1e-7);
        value(page, "tp", "Time of Peak (tp):", d.tp, UT::Time, d.u2, 1.0);
        break;
      }
      default:
        break;
    }
  }

  // Model time, exponent and initial emission factor are what the user sets; the stored
  // coefficient follows each of them. A change that would give a coefficient (or, later, an
  // emission factor) beyond single precision is refused and changes nothing.
  void buildPowerLaw(Page& page) {
    auto& d = data<EmissionModel>();
    // Ep is derived from the stored coefficient when the sheet opens, and is 0 if that result is
    // out of range.
    ep_ = powerLawEmission(d.a, d.b, d.tp).value_or(0.0f);
    Field& tp = value(page, "tp", "Model Time (tp):", d.tp, UnitType::Time, d.u2, 1.0);
    Field& b = plain(page, "b", "Exponent (b):", d.b);
    Field& ep =
        value(page, "Ep", "Initial Emission Factor (Ep):", ep_, UnitType::SourceStrength, d.u1);
    for (Field* f : {&tp, &b, &ep}) {
      // Each field's existing edit handler is wrapped, so its unit check and bounds still run
      // first.
      auto edit = f->onEdit;
      f->onEdit = [this, edit](Field& field, std::string_view text) {
        EmissionModel& m = data<EmissionModel>();
        // Copies of the model and of Ep allow a refused change to be undone completely.
        const EmissionModel before = m;
        const float epBefore = ep_;
        if (!edit(field, text)) return false;
        const std::optional<float> a = powerLawCoefficient(ep_, m.b, m.tp);
        // The coefficient and the emission factor derived back from it must both be finite floats.
        if (!a || !powerLawEmission(*a, m.b, m.tp)) {
          m = before;
          ep_ = epBefore;
          reporter().showMessage(1, {kPowerLawOutOfRange});
          // Every field is shown again so the texts return to the restored values.
          showAll();
          return false;
        }
        // `a` is written only after both checks succeed.
        m.a = *a;
        showCoefficient();
        return true;
      };
    }
    Field& a =
        addField(page, std::string(ss::kCoefficient), "Coefficient (a):", FieldKind::ReadOnly);
    // The read-only field is computed each time it is shown, not bound to a stored value.
    a.show = [this](Field&) { showCoefficient(); };
  }

  void showCoefficient() {
    Field* f = findField(ss::kCoefficient);
    // The coefficient is always shown in mg/h, whatever unit Ep uses.
    const Conversion c = units().convert(data<EmissionModel>().a, UnitDirection::ToDisplay,
                                         UnitType::SourceStrength, kMilligramsPerHour);
    f->text = showReal(c.value, 6);
    f->unitLabel = std::string(unitLabel(UnitType::SourceStrength, kMilligramsPerHour));
  }

  bool prepare() override {
    // OK needs a species that can still be found in the list.
    if (species()) return true;
    reporter().showMessage(1, {kSourceNeedsSpecies});
    return false;
  }

  // Each update applies this element's species again, so the units follow it even if other code
  // has set another current species.
  void update() override { applySpecies(); }

  // The family the Ccut field is bound with; changeSpecies compares the new family against it.
  UnitType family_ = UnitType::ConcentrationMass;
  std::int16_t plainUnit_ = 0;
  // Ep is kept only on the sheet; only `a` is stored in the element.
  float ep_ = 0.0f;  // "plm": the initial emission factor, kg/s
};

}  // namespace

std::unique_ptr<Sheet> makeSourceElementSheet(SourceSheetContext& context, SourceElement& element) {
  // Refuses types without a table row and elements whose variant alternative differs from their
  // type's default.
  if (!sourceTypeEditable(element.type) ||
      element.typeData.index() != defaultSourceData(element.type).index())
    return nullptr;
  if (element.type == SourceType::Sup) return makeSuperSourceSheet(context, element);
  return std::make_unique<ModelSheet>(context, element);
}

}  // namespace mz

/*
 * Edits a copy of a duct element on two pages: one for the flow model the type holds, its fields
 * built by overload on the alternative in typeData.model, and one for the cross-section shape and
 * its leakage. Fields bind to the work copy's values and unit indices. Several edit handlers wrap
 * the handler the binding installed, so that linked values (orifice area and diameter, shape
 * dimensions, leakage rate, pressure and class) are recomputed and shown again. OK checks both
 * pages, derives the element and writes the copy back under the target's id. makeDuctElementSheet
 * refuses an element whose model data do not match its type.
 */
#include "elements/sheets/DctAeDlg.h"

#include <cmath>
#include <optional>

#include "elements/models/DctElmt.h"
#include "elements/sheets/AeQfrDlg.h"
#include "elements/sheets/DfeDlg.h"
#include "elements/sheets/SplineEditor.h"
#include "foundation/Heap.h"
#include "sheets/ValueFields.h"
#include "ui/SilentUi.h"

namespace mz {

namespace {

constexpr std::size_t kDescriptionLimit = 70;
constexpr const char* kFanRequired = "Valid fan data and curve fit are required.";
// Lower bound of every shape dimension.
constexpr FieldBounds kSize{0.0001, kNoBound};

struct ShapeLabels {
  std::string_view first, second;
};
// A circle has no second dimension; its label is a blank rather than empty, so that a view
// lays the field out with a label that the other shapes can relabel.
constexpr std::array<ShapeLabels, 4> kShapeLabels = {{{"Diameter:", " "},
                                                      {"Width:", "Height:"},
                                                      {"Major dimension:", "Minor dimension:"},
                                                      {"Perimeter:", "Flow area:"}}};

class DuctElementSheet final : public Sheet {
 public:
  DuctElementSheet(DuctSheetContext& context, DuctElement& element)
      : Sheet(context.reporter, std::string(kDuctSheetCaption), "dct_properties"),
        context_(context),
        target_(element),
        work_(element) {
    // The model page is added first, so it is page 0 in checkPage.
    model_ = &addPage(std::string(ductModelPageTitle(work_.type)));
    // The name rules are checked on OK, when the user has finished with it.
    bindName(addField(*model_, "name", "Name:", FieldKind::Text), work_.name);
    bindLine(addField(*model_, "description", "Description:", FieldKind::Text), work_.description,
             kDescriptionLimit);
    // Fields are built before showAll, so every field shows its value once all bindings exist.
    buildModel();
    buildShape();
    showAll();
  }

 protected:
  bool checkPage(std::size_t page) override {
    if (page == 0) return checkModelPage();
    // Any page other than 0 is the shape page.
    return checkShapePage();
  }

  bool commit() override {
    // Both pages are checked again, as OK can be pressed on either page.
    if (!checkModelPage() || !checkShapePage()) return false;
    // A failed derivation writes nothing back and keeps the sheet open.
    if (!deriveDuctElement(reporter(), work_)) return false;
    const RecordId id = target_.id;
    target_ = work_;
    // Whatever id the work copy holds, the target keeps its own.
    target_.id = id;
    return true;
  }

  void update() override {
    if (spline_) spline_->update();
    const auto kind = static_cast<std::size_t>(work_.typeData.shape.shape);
    // A shape code outside 0 to 3 leaves the labels as they were.
    if (kind < kShapeLabels.size()) {
      dim1_->label = kShapeLabels[kind].first;
      dim2_->label = kShapeLabels[kind].second;
      // A circle has only a diameter, so the second field is disabled.
      dim2_->enabled = kind != 0;
    }
  }

 private:
  template <class T>
  T& model() {
    // std::get throws if the model holds another alternative; makeDuctElementSheet only builds
    // sheets whose alternative matches the type's default.
    return std::get<T>(work_.typeData.model);
  }
  DuctShape& shape() { return work_.typeData.shape; }

  Field& real(Page& page, std::string_view id, std::string_view label, float& stored, UnitType type,
              std::int16_t& unit, FieldBounds bounds = {}) {
    Field& f = addField(page, std::string(id), std::string(label), FieldKind::Real);
    bindReal(f, context_.units, stored, type, unit, bounds);
    return f;
  }
  Field& plain(std::string_view id, std::string_view label, float& stored, FieldBounds bounds) {
    // All dimensionless model values share plainUnit_, as they need no unit of their own.
    return real(*model_, id, label, stored, UnitType::Dimensionless, plainUnit_, bounds);
  }

  bool checkModelPage() {
    // An empty name or one starting with a space is refused before the duplicate check.
    if (work_.name.empty() || work_.name.front() == ' ') {
      reporter().showMessage(1, {kBadDuctName});
      return false;
    }
    // Passing the target's current name lets an edited element keep its own name.
    if (!context_.elements.checkNewName(reporter(), work_.name, target_.name)) return false;
    if (auto* fan = std::get_if<FanData>(&work_.typeData.model)) {
      SilentUi silent;
      ErrorReporter quiet(silent);
      FanData trial = *fan;
      // The fit is tried on a copy with a silent reporter, so its own messages stay hidden and the
      // work copy is unchanged. Three points or fewer, or a failed fit, gives the single notice
      // below.
      if (fan->points.size() <= 3 || !deriveFan(quiet, work_.name, trial)) {
        reporter().report(2, {kFanRequired});
        return false;
      }
    }
    // With no spline editor, the page passes.
    return !spline_ || spline_->accept();
  }

  bool checkShapePage() {
    if (validDuctShape(shape())) return true;
    reporter().showMessage(2, {kOvalMinorAboveMajor});
    return false;
  }

  void buildModel() {
    // Dispatches to the buildModelFields overload of the held alternative.
    std::visit([this](auto& d) { buildModelFields(d); }, work_.typeData.model);
  }

  void buildModelFields(std::monostate&) {}

  void buildModelFields(DarcyColebrookData& d) {
    real(*model_, "eps", "Roughness:", d.eps, UnitType::Length, d.ueps, {0.0, kNoBound});
  }

  void buildModelFields(DuctOrificeData& d) {
    // Both fields exist before either is bound, because each binding's handlers refer to the other
    // field.
    area_ = &addField(*model_, "A", "Cross-sectional area:", FieldKind::Real);
    diameter_ = &addField(*model_, "D", "Hydraulic diameter:", FieldKind::Real);
    bindOrificeArea();
    bindOrificeDiameter();
    plain("Cd", "Discharge coefficient:", d.Cd, {0.1, 1.0});
    plain("n", "Flow exponent:", d.n, {0.5, 1.0});
  }

  // The orifice's area and diameter stay linked, as do their units: a change of one binds the
  // other again over its new value and unit (never the field whose handler is running).
  void linkOrificeSize(bool areaChanged) {
    DuctOrificeData& o = model<DuctOrificeData>();
    // The duct orifice goes through the shared orifice form, where setting one size recomputes the
    // other; takeOrificeSize copies the result back.
    OrificeData shared = asOrifice(o);
    if (areaChanged)
      setOrificeArea(shared, o.A);
    else
      setOrificeDiameter(shared, o.D);
    takeOrificeSize(o, shared);
  }
  void bindOrificeArea() {
    DuctOrificeData& o = model<DuctOrificeData>();
    bindReal(*area_, context_.units, o.A, UnitType::Area, o.uA, {1e-5, kNoBound});
    area_->onEdit = [this, typed = area_->onEdit](Field& f, std::string_view text) {
      // A refused entry changes nothing, so the other size is left alone.
      if (!typed(f, text)) return false;
      linkOrificeSize(true);
      bindOrificeDiameter();
      diameter_->show(*diameter_);
      return true;
    };
    area_->onUnit = [this, typed = area_->onUnit](Field& f, int index) {
      if (!typed(f, index)) return false;
      DuctOrificeData& od = model<DuctOrificeData>();
      // The diameter takes the unit index just chosen for the area.
      od.uD = od.uA;
      bindOrificeDiameter();
      diameter_->show(*diameter_);
      return true;
    };
  }
  void bindOrificeDiameter() {
    DuctOrificeData& o = model<DuctOrificeData>();
    bindReal(*diameter_, context_.units, o.D, UnitType::Length, o.uD, {1e-5, kNoBound});
    diameter_->onEdit = [this, typed = diameter_->onEdit](Field& f, std::string_view text) {
      if (!typed(f, text)) return false;
      linkOrificeSize(false);
      bindOrificeArea();
      area_->show(*area_);
      return true;
    };
    diameter_->onUnit = [this, typed = diameter_->onUnit](Field& f, int index) {
      if (!typed(f, index)) return false;
      DuctOrificeData& od = model<DuctOrificeData>();
      od.uA = od.uD;
      bindOrificeArea();
      area_->show(*area_);
      return true;
    };
  }

  void buildModelFields(PowerLawData& d) {
    plain("C", "Flow coefficient:", d.C, {1e-5, kNoBound});
    plain("n", "Flow exponent:", d.n, {0.5, 1.0});
  }

  void buildModelFields(FanData& d) {
    plain("cutoff", "Cut-off ratio:", d.cutoff, {0.001, 0.95});
    real(*model_, "area", "Fan-off equivalent orifice area:", d.Ao, UnitType::Area, d.uAo,
         {0.0001, kNoBound});
    Field& edit = addButton(*model_, "fanData", "Edit Fan Curve Data");
    edit.onPress = [this](Field&) {
      // Without a host no nested sheet can run, so the press is refused.
      if (!host()) return false;
      FanDataSheet nested(reporter(), context_.units, model<FanData>(), context_.defaults);
      nested.setHost(host());
      // The press counts only when the nested sheet ran and ended accepted.
      return host()->run(nested) && nested.state() == SheetState::Accepted;
    };
  }

  void buildModelFields(ConstantFlowData& d) {
    const UnitType family =
        work_.type == 33 ? UnitType::MassFlowRate : UnitType::VolumetricFlowRate;
    real(*model_, "flow", "Design flow rate:", d.flow, family, d.unit, {0.0001, kNoBound});
  }

  void buildModelFields(BackdraftData& d) {
    constexpr FieldBounds kCoefficient{1e-10, kNoBound};
    constexpr FieldBounds kExponent{0.001, 1.5};
    plain("Cpos", "Flow Coefficient (dP > 0):", d.Cpos, kCoefficient);
    plain("npos", "Flow Exponent (dP > 0):", d.npos, kExponent);
    plain("Cneg", "Flow Coefficient (dP < 0):", d.Cneg, kCoefficient);
    plain("nneg", "Flow Exponent (dP < 0):", d.nneg, kExponent);
  }

  void buildModelFields(SplineData& d) {
    // A type with no spline axes gets no editor, so spline_ stays null.
    if (const auto axes = splineAxes(work_.type))
      spline_ = std::make_unique<SplinePointEditor>(reporter(), context_.units, *model_, d, *axes,
                                                    context_.defaults);
  }

  // A dimension of the shape: each accepted edit recomputes the derived geometry; an edit that
  // would make an oval's minor dimension exceed its major one is refused.
  void bindDimension(Field& f, float& stored, UnitType type, std::int16_t& unit) {
    bindReal(f, context_.units, stored, type, unit, kSize);
    // stored refers into work_, which lives as long as the sheet.
    f.onEdit = [this, typed = f.onEdit, &stored](Field& field, std::string_view text) {
      const float before = stored;
      if (!typed(field, text)) return false;
      if (!validDuctShape(shape())) {
        // The previous value is put back and shown again, so the refused edit leaves the shape as
        // it was.
        stored = before;
        reporter().showMessage(1, {kOvalMinorAboveMajor});
        field.show(field);
        return false;
      }
      // The accepted edit recomputes the derived diameter, perimeter and area before they are
      // shown.
      updateDuctShape(shape());
      showShape();
      return true;
    };
  }

  // The dimension fields over the values the shape takes as given.
  void bindDimensions() {
    DuctShape& s = shape();
    using namespace duct_unit;
    switch (static_cast<DuctShapeKind>(s.shape)) {
      case DuctShapeKind::Circle:
        bindDimension(*dim1_, s.D, UnitType::Length, s.units[kD]);
        // The circle's second field is bound to the minor dimension although update() keeps it
        // disabled.
        bindDimension(*dim2_, s.minor, UnitType::Length, s.units[kMinor]);
        break;
      case DuctShapeKind::Rectangle:
      case DuctShapeKind::Oval:
        bindDimension(*dim1_, s.major, UnitType::Length, s.units[kMajor]);
        bindDimension(*dim2_, s.minor, UnitType::Length, s.units[kMinor]);
        break;
      case DuctShapeKind::Other:
        bindDimension(*dim1_, s.P, UnitType::Length, s.units[kP]);
        bindDimension(*dim2_, s.A, UnitType::Area, s.units[kA]);
        break;
    }
  }

  // The leakage rate or pressure: both share one unit system, and the class follows both. A
  // unit chosen for one binds the other again in the same system.
  void bindLeakage(Field* field) {
    DuctShape& s = shape();
    using namespace duct_unit;
    if (field == rate_)
      bindReal(*rate_, context_.units, s.leakageRate, UnitType::DuctLeakageRate, s.units[kRate],
               {0.0, kNoBound});
    else
      bindReal(*pressure_, context_.units, s.leakagePressure, UnitType::PressureDifference,
               s.units[kPressure], {1.0, kNoBound});
    field->onEdit = [this, typed = field->onEdit](Field& f, std::string_view text) {
      if (!typed(f, text)) return false;
      showShape();
      return true;
    };
    field->onUnit = [this, field, typed = field->onUnit](Field& f, int index) {
      // Only the first two unit choices are accepted; choice 1 sets IP leakage units and choice 0
      // sets SI.
      if ((index != 0 && index != 1) || !typed(f, index)) return false;
      chooseLeakageUnits(shape(), index == 1);
      // The other leakage field is bound again in the same unit system. This field's handlers stay
      // as they are, since it is running now.
      bindLeakage(field == rate_ ? pressure_ : rate_);
      showShape();
      return true;
    };
  }

  void showShape() {
    // Fields without a show handler are skipped.
    for (Field* f : {dim1_, dim2_, shownD_, shownP_, shownA_, rate_, pressure_, class_})
      if (f->show) f->show(*f);
  }

  void buildShape() {
    Page& page = addPage(std::string(kShapePageTitle));
    DuctShape& s = shape();
    using namespace duct_unit;
    Field& kind = addField(page, "shape", "Shape:", FieldKind::Radio);
    kind.choices = {"Circle", "Rectangle", "Oval", "Other"};
    kind.show = [this](Field& f) { f.selected = shape().shape; };
    kind.onChoose = [this](Field& f, int index) {
      // Only the four listed shapes are accepted.
      if (index < 0 || index > 3) return false;
      shape().shape = static_cast<std::int16_t>(index);
      f.selected = index;
      // An oval with the minor dimension above the major one keeps its geometry until the
      // dimensions are mended; leaving the page refuses it.
      updateDuctShape(shape());
      // The two fields now bind to the values the new shape takes as given, such as the major and
      // minor dimensions of a rectangle.
      bindDimensions();
      showShape();
      return true;
    };
    dim1_ = &addField(page, "dim1", "Diameter:", FieldKind::Real);
    dim2_ = &addField(page, "dim2", " ", FieldKind::Real);
    bindDimensions();
    auto shown = [this, &page](std::string_view id, std::string_view label, float& value,
                               UnitType type, std::int16_t& unit) {
      Field& f = addField(page, std::string(id), std::string(label), FieldKind::ReadOnly);
      // value and unit refer into work_, so the text follows every later change to the shape.
      f.show = [&value, type, &unit](Field& field) {
        // No target unit is given, so the value is converted to display in its stored unit.
        const Conversion c =
            tryConvertUnits(value, UnitDirection::ToDisplay, type, unit, std::nullopt);
        // Shown only: the unit goes with the value, as there is no selector beside it.
        field.text = showReal(c.value, 6);
        field.text.append(" ").append(unitLabel(type, unit));
      };
      return &f;
    };
    shownD_ = shown("D", "Hydraulic diameter:", s.D, UnitType::Length, s.units[kD]);
    shownP_ = shown("P", "Perimeter:", s.P, UnitType::Length, s.units[kP]);
    shownA_ = shown("A", "Flow area:", s.A, UnitType::Area, s.units[kA]);

    Field& units = addField(page, "leakageUnits", "Leakage units:", FieldKind::Radio);
    units.choices = {"SI", "IP"};
    // Shown as IP when leakageInIp says so, otherwise SI.
    units.show = [this](Field& f) { f.selected = leakageInIp(shape()) ? 1 : 0; };
    units.onChoose = [this](Field& f, int index) {
      if (index != 0 && index != 1) return false;
      chooseLeakageUnits(shape(), index == 1);
      f.selected = index;
      // Both leakage fields are bound again over the units just chosen.
      bindLeakage(rate_);
      bindLeakage(pressure_);
      showShape();
      return true;
    };
    rate_ = &addField(page, "leakageRate", "Leakage rate:", FieldKind::Real);
    pressure_ = &addField(page, "leakagePressure", "At static pressure:", FieldKind::Real);
    bindLeakage(rate_);
    bindLeakage(pressure_);
    class_ = &addField(page, "leakageClass", "-or- Leakage class:", FieldKind::Real);
    class_->show = [this](Field& f) {
      // The class is computed from the shape on each show and kept in classValue_, which an edit
      // starts from.
      classValue_ = static_cast<float>(leakageClass(shape()));
      f.text = showReal(classValue_, 6);
      f.enabled = true;
    };
    class_->onEdit = [this](Field& f, std::string_view text) {
      float entered = classValue_;
      int unit = 0;
      // The class is dimensionless, so the local unit index is used only for the check.
      const FieldCheck check = checkRealField(context_.units, text, entered,
                                              UnitType::Dimensionless, unit, {0.0, kNoBound});
      if (check.refused()) {
        // A refused entry shows the computed class again.
        f.show(f);
        return false;
      }
      // Setting the class changes the shape's leakage, so showShape refreshes the rate and
      // pressure too.
      setLeakageClass(shape(), entered);
      showShape();
      return true;
    };
  }

  DuctSheetContext& context_;
  DuctElement& target_;
  DuctElement work_;
  Page* model_ = nullptr;
  std::unique_ptr<SplinePointEditor> spline_;
  Field* dim1_ = nullptr;
  Field* dim2_ = nullptr;
  Field* shownD_ = nullptr;
  Field* shownP_ = nullptr;
  Field* shownA_ = nullptr;
  Field* area_ = nullptr;
  Field* diameter_ = nullptr;
  Field* rate_ = nullptr;
  Field* pressure_ = nullptr;
  Field* class_ = nullptr;
  // The last class shown; the start value of an entry.
  float classValue_ = 0.0f;
  // Shared unit index of the dimensionless model fields.
  std::int16_t plainUnit_ = 0;
};

}  // namespace

std::unique_ptr<Sheet> makeDuctElementSheet(DuctSheetContext& context, DuctElement& element) {
  // The type must be a duct type, and its model must hold the same variant alternative as the
  // type's defaults; otherwise the error is reported and no sheet is made.
  if (!isDuctType(element.type) ||
      element.typeData.model.index() != defaultDuctData(element.type).model.index()) {
    context.reporter.report(2, {"Invalid duct element type ", std::to_string(element.type)});
    return nullptr;
  }
  return std::make_unique<DuctElementSheet>(context, element);
}

}  // namespace mz

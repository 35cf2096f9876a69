/*
 * Holds the group and name of each of the 28 airflow type codes, builds new elements with unit
 * defaults, and implements the base element sheet. The sheet edits a work copy of the element,
 * adding name and description fields first and, on request, an icon radio. prepare derives the
 * work copy with the sheet's own reporter. commit checks the name, calls the virtual prepare and
 * then copies the work copy over the target, which keeps its own id.
 */
#include "elements/sheets/AfeSheet.h"

#include "elements/models/AfeDlg.h"
#include "foundation/Tables.h"
#include "sheets/ValueFields.h"

namespace mz {

namespace {

struct ModelEntry {
  AirflowModelGroup group;
  std::string_view name;
};

// Indexed by type code. Names repeat across groups, as with types 5 and 12, which is why
// airflowTypeText puts the group title first.
constexpr std::array<ModelEntry, 28> kModels = {{
    {AirflowModelGroup::PowerLaw, "Orifice area data"},
    {AirflowModelGroup::PowerLaw, "Leakage area data (per item)"},
    {AirflowModelGroup::PowerLaw, "Leakage area data (per unit length)"},
    {AirflowModelGroup::PowerLaw, "Leakage area data (per unit area)"},
    {AirflowModelGroup::PowerLaw, "Connection (ASCOS) data"},
    {AirflowModelGroup::PowerLaw, "Q = C(dP)^n"},
    {AirflowModelGroup::PowerLaw, "F = C(dP)^n"},
    {AirflowModelGroup::PowerLaw, "Test data (1 point)"},
    {AirflowModelGroup::PowerLaw, "Test data (2 points)"},
    {AirflowModelGroup::PowerLaw, "Crack description"},
    {AirflowModelGroup::PowerLaw, "Stairwell description"},
    {AirflowModelGroup::PowerLaw, "Shaft description"},
    {AirflowModelGroup::Backdraft, "Q = C(dP)^n"},
    {AirflowModelGroup::Backdraft, "F = C(dP)^n"},
    {AirflowModelGroup::Quadratic, "dP = a*Q + b*Q^2"},
    {AirflowModelGroup::Quadratic, "dP = a*F + b*F^2"},
    {AirflowModelGroup::Quadratic, "Crack description"},
    {AirflowModelGroup::Quadratic, "Test data (2 points)"},
    {AirflowModelGroup::TwoWay, "One-opening"},
    {AirflowModelGroup::TwoWay, "Two-opening"},
    {AirflowModelGroup::FanAndForced, "Constant mass flow"},
    {AirflowModelGroup::FanAndForced, "Constant volume flow"},
    {AirflowModelGroup::FanAndForced, "Fan performance curve"},
    {AirflowModelGroup::CubicSpline, "F vs P"},
    {AirflowModelGroup::CubicSpline, "Q vs P"},
    {AirflowModelGroup::CubicSpline, "P vs F"},
    {AirflowModelGroup::CubicSpline, "P vs Q"},
    {AirflowModelGroup::Super, "Super element"},
}};

// Every lookup goes through this range check, so codes below 0 or above 27 never index the table.
bool isAirflowType(std::int16_t type) {
  return type >= 0 && type < static_cast<std::int16_t>(kModels.size());
}

// The longest description bindLine accepts, in characters.
constexpr std::size_t kDescriptionLimit = 70;

}  // namespace

// An unknown code falls back to the PowerLaw group; airflowModelName gives it an empty name
// instead.
AirflowModelGroup airflowModelGroup(std::int16_t type) {
  return isAirflowType(type) ? kModels[static_cast<std::size_t>(type)].group
                             : AirflowModelGroup::PowerLaw;
}

std::string_view airflowModelName(std::int16_t type) {
  return isAirflowType(type) ? kModels[static_cast<std::size_t>(type)].name : std::string_view{};
}

std::string airflowTypeText(std::int16_t type) {
  if (!isAirflowType(type)) return {};
  // The group's enum value indexes the title table. Type 12 gives the Backdraft title followed by
  // ": Q = C(dP)^n".
  std::string text(kAirflowModelGroupTitles[static_cast<std::size_t>(airflowModelGroup(type))]);
  text.append(": ").append(airflowModelName(type));
  return text;
}

AirflowElement newAirflowElement(std::int16_t type, const NewElementDefaults& defaults) {
  AirflowElement element;
  element.type = type;
  // The small one-way icon is the default; stairwells and shafts get the large one-way icon, and
  // the doors the small two-way icon.
  element.icon = kSmallOneWayIcon;
  element.typeData = defaultAirflowData(type);
  // ip is the unit index 0 or 1 for most length, area and pressure fields; flow fields take the
  // given mass-flow unit instead.
  const std::int16_t ip = defaults.ip ? 1 : 0;
  const std::int16_t flowUnit = defaults.massFlowUnit;
  std::visit(
      [&](auto& data) {
        using T = std::decay_t<decltype(data)>;
        if constexpr (std::is_same_v<T, OrificeData>) {
          data.uA = data.uD = ip;
        } else if constexpr (std::is_same_v<T, LeakageData>) {
          // Only while the shared flag exists and is set does a new IP leakage element get Cd 1.0,
          // dPr 4.0 and unit index 1. Clearing the flag through the pointer leaves later leakage
          // elements with the data defaults.
          if (defaults.ip && defaults.firstIpLeakagePending && *defaults.firstIpLeakagePending) {
            *defaults.firstIpLeakagePending = false;
            data.Cd = 1.0f;
            data.dPr = 4.0f;
            data.uItem = data.uLength = data.uArea = data.udPr = 1;
          }
        } else if constexpr (std::is_same_v<T, ConnectionData>) {
          data.uA = ip;
        } else if constexpr (std::is_same_v<T, TestPointData>) {
          data.uF = flowUnit;
          data.udP = ip;
        } else if constexpr (std::is_same_v<T, TwoTestPointData> ||
                             std::is_same_v<T, QuadraticTestData>) {
          // The order dP1, F1, dP2, F2 matches units[0] to units[3] in the sheets.
          data.units = {ip, flowUnit, ip, flowUnit};
        } else if constexpr (std::is_same_v<T, CrackData>) {
          // In IP, crack length and width get fixed indices rather than ip.
          if (defaults.ip) {
            data.uL = 1;
            data.uW = 3;
          }
        } else if constexpr (std::is_same_v<T, StairwellData>) {
          data.H = defaults.levelHeight;
          data.uA = data.uH = ip;
          element.icon = kLargeOneWayIcon;
        } else if constexpr (std::is_same_v<T, ShaftData>) {
          data.H = defaults.levelHeight;
          // Sheet order: units[0] is the area, [1] the height, [2] the perimeter and [3] the
          // roughness.
          data.units = {ip, ip, ip, ip};
          element.icon = kLargeOneWayIcon;
        } else if constexpr (std::is_same_v<T, QuadraticCrackData>) {
          if (defaults.ip) {
            data.uL = 1;
            data.uW = data.ud = 3;
          }
        } else if constexpr (std::is_same_v<T, DoorData>) {
          data.udT = data.uh = data.uw = ip;
          element.icon = kSmallTwoWayIcon;
        } else if constexpr (std::is_same_v<T, TwoOpeningData>) {
          data.uh = data.uw = ip;
          element.icon = kSmallTwoWayIcon;
        } else if constexpr (std::is_same_v<T, ConstantFlowData>) {
          data.unit = ip;
        } else if constexpr (std::is_same_v<T, FanData>) {
          data.uAo = ip;
        }
      },
      element.typeData);
  return element;
}

// work_ is a copy that every field edits. target_ is the caller's element, written only by commit.
// The main page is made first, so name and description come before any builder's fields.
AirflowElementSheet::AirflowElementSheet(AirflowSheetContext& context, AirflowElement& element,
                                         std::string caption, std::string helpContext)
    : Sheet(context.reporter, std::move(caption), std::move(helpContext)),
      context_(context),
      target_(element),
      work_(element),
      main_(&addPage("Element")) {
  // The name rules are checked on OK, when the user has finished with it.
  bindName(addField(*main_, "name", "Name:", FieldKind::Text), work_.name);
  bindLine(addField(*main_, "description", "Description:", FieldKind::Text), work_.description,
           kDescriptionLimit);
}

void AirflowElementSheet::addOpeningSize(Page& page, bool twoWay) {
  Field& icon = addField(page, "icon", "Icon:", FieldKind::Radio);
  icon.choices = {"Small opening", "Large opening"};
  const std::uint8_t small = twoWay ? kSmallTwoWayIcon : kSmallOneWayIcon;
  const std::uint8_t large = twoWay ? kLargeTwoWayIcon : kLargeOneWayIcon;
  // Any icon other than the large one shows as "Small opening".
  icon.show = [this, large](Field& f) { f.selected = work_.icon == large ? 1 : 0; };
  icon.onChoose = [this, small, large](Field& f, int index) {
    // Any index other than 0 or 1 is rejected and leaves the icon unchanged.
    if (index != 0 && index != 1) return false;
    work_.icon = index == 1 ? large : small;
    f.selected = index;
    return true;
  };
}

bool AirflowElementSheet::prepare() {
  // Unlike OneWaySheet::update, this reports through the sheet's reporter, so a failed derivation
  // is shown to the user.
  return static_cast<bool>(deriveAirflowElement(reporter(), work_));
}

bool AirflowElementSheet::commit() {
  // The new name is checked against the target's current name before anything is derived. A
  // failure at either step leaves the target untouched.
  if (!context_.elements.checkNewName(reporter(), work_.name, target_.name)) return false;
  if (!prepare()) return false;
  const RecordId id = target_.id;
  // The whole work copy replaces the target; its id is put back afterwards, so the record id never
  // changes through the sheet.
  target_ = work_;
  target_.id = id;
  return true;
}

}  // namespace mz

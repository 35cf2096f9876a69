/*
 * Builds the wind pressure page shared by sheets that derive from WindSheet, and carries its
 * enable and leave rules. addWindFields must run first: it binds the fields to references into the
 * owner's work copy and keeps pointers to the project and the profile, which updateWind and
 * checkWind read later while finding the fields by id. The owner supplies windAllowed and
 * applyWind, and the option radio calls both before it records the new option in wind_.
 */
#include "app/components/WindPage.h"

#include "app/data/DataDialogs.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "sheets/ValueFields.h"
#include "units/Units.h"

namespace mz {

namespace {

const char* kNoProfileText =
    "The variable wind pressure option requires that a wind pressure profile be "
    "selected.\nYou can do one of the following:\n1) Select from the Name drop-down list,\n2) "
    "Create a new profile by clicking the 'New Profile' button,\n3) Select constant wind "
    "pressure, or\n4) CANCEL";

}  // namespace

// bindReal's own show runs first, then the unit list and label it filled are cleared, so the field
// shows its value with no unit selector.
void bindPlain(Field& field, UnitConverter& units, float& stored, int& unit, FieldBounds bounds) {
  bindReal(field, units, stored, UnitType::Dimensionless, unit, bounds);
  auto show = field.show;
  field.show = [show](Field& f) {
    show(f);
    f.units.clear();
    f.unitLabel.clear();
  };
}

void WindSheet::addWindFields(Page& page, Project& project, UnitConverter& units,
                              WindValues values) {
  using namespace wind_page;
  // The references in values point into the owner's work copy, and the bindings and profile_ keep
  // them, so that copy must live as long as the sheet.
  project_ = &project;
  profile_ = &values.profile;
  Field& option = addField(page, std::string(kOption), "Wind Pressure Option", FieldKind::Radio);
  option.choices = {"None", "Constant", "Variable"};
  option.show = [this](Field& f) { f.selected = static_cast<int>(wind_); };
  option.onChoose = [this](Field& f, int index) {
    // A choice outside 0 to 2, or any choice while windAllowed is false, is refused; applyWind
    // runs while wind_ still holds the old option.
    if (index < 0 || index > 2 || !windAllowed()) return false;
    applyWind(static_cast<WindOption>(index));
    wind_ = static_cast<WindOption>(index);
    f.selected = index;
    showAll();
    return true;
  };
  Field& pressure = addField(page, std::string(kPressure), "Wind Pressure:", FieldKind::Real);
  bindReal(pressure, units, values.wPset, UnitType::PressureDifference, values.pressureUnit);

  Field& profile = addField(page, std::string(kProfile), "Profile:", FieldKind::Choice);
  Field& profileDescription =
      addField(page, "profileDescription", "Profile Description:", FieldKind::ReadOnly);
  profileButtons_ = {&addButton(page, "editProfile", "Edit Profile"),
                     &addButton(page, "newProfile", "New Profile"),
                     &addButton(page, "profileLibrary", "Library...")};
  ElementPick pick = windProfilePick(*this, project, values.profile);
  pick.changed = [this] { showAll(); };
  bindElementPick(profile, std::move(pick), profileButtons_, &profileDescription);
  Field& modifier = addField(page, std::string(kModifier), "Wind Speed Modifier:", FieldKind::Real);
  bindPlain(modifier, units, values.wPmod, modifierUnit_, {});
  Field& azimuth = addField(page, std::string(kAzimuth), "Wall Azimuth Angle:", FieldKind::Real);
  // The azimuth is bounded to 0 through 360, while the modifier has no bounds.
  bindPlain(azimuth, units, values.wazm, azimuthUnit_, {0.0, 360.0});
}

bool WindSheet::windLocked() const {
  return project_ && project_->settings.wpc.wp != 0;
}

void WindSheet::updateWind() {
  using namespace wind_page;
  // Everything off while the WPC file gives the pressures; a copy that cannot take wind shows
  // only "None".
  Field& option = *findField(kOption);
  option.enabled = !windLocked() && windAllowed();
  // Both flags need the option enabled, so while the pressures are locked or wind is not allowed
  // every field stays off, whatever wind_ holds.
  const bool constant = wind_ == WindOption::Constant && option.enabled;
  const bool variable = wind_ == WindOption::Variable && option.enabled;
  findField(kPressure)->enabled = constant;
  for (std::string_view id :
       {kProfile, std::string_view("profileDescription"), kModifier, kAzimuth})
    findField(id)->enabled = variable;
  const DataDialogs& d = dataDialogs(*this);
  enablePickButtons(profileButtons_, d.editWindProfile, d.newWindProfile,
                    unbound_note::kWindProfiles, d, variable,
                    profile_ && static_cast<bool>(*profile_));
}

bool WindSheet::checkWind() {
  // Only a variable option whose profile is not found in the project fails, and never while the
  // pressures are locked.
  if (wind_ == WindOption::Variable && profile_ && !project_->windProfiles.find(*profile_) &&
      !windLocked()) {
    reporter().showMessage(1, {kNoProfileText});
    return false;
  }
  return true;
}

}  // namespace mz

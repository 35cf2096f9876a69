#pragma once
// The "Wind Pressure" page that an airflow path and a terminal to ambient share: the option
// (none, constant, variable), the constant pressure, the wind profile with its buttons, the
// wind speed modifier and the wall azimuth. A sheet with such a page derives from WindSheet,
// gives it references into its work copy and says how an option is applied to that copy.

#include <cstdint>

#include "model/DataElements.h"
#include "sheets/PickLists.h"
#include "sheets/Sheet.h"
#include "sheets/ValueFields.h"

namespace mz {

class Project;
class UnitConverter;

// Field ids of the page.
namespace wind_page {
inline constexpr std::string_view kOption = "windOption";
inline constexpr std::string_view kPressure = "wPset";
inline constexpr std::string_view kProfile = "profile";
inline constexpr std::string_view kModifier = "wPmod";
inline constexpr std::string_view kAzimuth = "wazm";
}  // namespace wind_page

// A real field over a value without unit: the unit selector is left empty.
void bindPlain(Field& field, UnitConverter& units, float& stored, int& unit, FieldBounds bounds);

enum class WindOption { None = 0, Constant = 1, Variable = 2 };

// The wind values of the work copy.
struct WindValues {
  Ref<WindProfile>& profile;
  float& wPset;
  float& wPmod;
  float& wazm;
  std::int16_t& pressureUnit;
};

class WindSheet : public Sheet {
 protected:
  using Sheet::Sheet;

  // Adds the page's fields (after whatever the owner put on the page first).
  void addWindFields(Page& page, Project& project, UnitConverter& units, WindValues values);
  // Whether the copy may take wind pressure at all (it opens to ambient).
  virtual bool windAllowed() const = 0;
  // Applies an option to the work copy (flags, profile, modifier, azimuth).
  virtual void applyWind(WindOption option) = 0;
  // Enable rules of the page, from update().
  void updateWind();
  // The page-leave rule: a variable option needs a profile (unless a WPC file gives the
  // pressures).
  bool checkWind();

  WindOption wind_ = WindOption::None;

 private:
  bool windLocked() const;

  Project* project_ = nullptr;
  Ref<WindProfile>* profile_ = nullptr;
  int modifierUnit_ = 0;
  int azimuthUnit_ = 0;
  PickButtons profileButtons_;
};

}  // namespace mz

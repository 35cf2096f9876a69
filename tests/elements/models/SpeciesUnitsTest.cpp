// A species record's own concentration unit: its display factor and labels follow from the
// species' properties, and a unit those properties cannot show falls back to kg/kg.

#include "elements/models/SpeciesUnits.h"

#include <gtest/gtest.h>

#include <string>

namespace mz {
namespace {

int indexOfLabel(UnitType family, std::string_view label) {
  const std::vector<std::string_view> labels = unitLabels(family);
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (labels[i] == label) return static_cast<int>(i);
  return -1;
}

TEST(SpeciesUnits, TheDisplayFactorFollowsTheSpeciesProperties) {
  struct Case {
    const char* what;
    float molwt;
    std::string_view unit;  // the label of the stored unit, in the family of the properties
    double factor;          // display value of 1 kg/kg
    std::string_view shown;
  } const cases[] = {
      {"kg/kg needs nothing", 0.0f, "kg/kg", 1.0, "kg/kg"},
      // 1 kg/kg of a gas of molar mass 29 is 1e6 * Vm * rho_air / M ppm.
      {"ppm of a gas", 29.0f, "ppm", 1e6 * 24.05 * 1.2041 / 29.0, "ppm"},
      {"ppm of a gas twice as heavy", 58.0f, "ppm", 1e6 * 24.05 * 1.2041 / 58.0, "ppm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Species s;
    s.molwt = c.molwt;
    const UnitType family = concentrationFamily(unitProperties(s));
    const int unit = indexOfLabel(family, c.unit);
    ASSERT_GE(unit, 0);
    s.units[0] = static_cast<std::int16_t>(unit);
    refreshDisplayUnits(s);
    EXPECT_NEAR(s.displayFactor, c.factor, c.factor * 1e-5);
    EXPECT_EQ(s.displayLabels[0], c.shown);
  }
}

TEST(SpeciesUnits, AUnitThePropertiesCannotShowKeepsKgPerKg) {
  // A unit index kept from a species with more properties lies past the end of the family that
  // the remaining properties allow.
  Species unknown;
  const UnitType family = concentrationFamily(unitProperties(unknown));
  unknown.units[0] = static_cast<std::int16_t>(unitLabels(family).size());
  unknown.displayFactor = 7.0f;
  refreshDisplayUnits(unknown);
  EXPECT_FLOAT_EQ(unknown.displayFactor, 1.0f);
  EXPECT_EQ(unknown.displayLabels[0], "kg/kg");
}

}  // namespace
}  // namespace mz

#include <gtest/gtest.h>

#include <cmath>

#include "timeinputs/Atmosphere.h"

namespace mz {
namespace {

TEST(SaturationPressure, MatchesTabulatedSteamValues) {
  struct Case {
    double T, pws, tolerance;
  };
  // Values of the steam tables (Pa), over ice below the triple point.
  const Case cases[] = {
      {253.15, 103.26, 0.1}, {273.16, 611.66, 0.2},   {293.15, 2338.8, 0.5},
      {303.15, 4246.0, 1.5}, {333.15, 19944.0, 10.0}, {353.15, 47414.0, 30.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(saturationPressure(c.T), c.pws, c.tolerance) << c.T;
}

TEST(SaturationPressure, SlopeFollowsClausiusClapeyron) {
  // d ln Pws / dT = L / (Rv T^2): latent heat of vaporisation 2.4535e6 J/kg at 20 C and of
  // sublimation 2.8355e6 J/kg at -10 C, Rv = 461.52 J/(kg K).
  struct Case {
    double T, latent;
  };
  for (const Case c : {Case{293.15, 2.4535e6}, Case{263.15, 2.8355e6}}) {
    const double h = 0.01;
    const double slope =
        (std::log(saturationPressure(c.T + h)) - std::log(saturationPressure(c.T - h))) / (2 * h);
    EXPECT_NEAR(slope, c.latent / (461.52 * c.T * c.T), 0.003 * slope) << c.T;
  }
}

TEST(SaturationPressure, IceAndWaterMeetAtTheTriplePointAndTheRangeIsHeld) {
  EXPECT_NEAR(saturationPressure(273.1599), saturationPressure(273.16), 0.5);
  EXPECT_EQ(saturationPressure(150.0), saturationPressure(203.0));
  EXPECT_EQ(saturationPressure(400.0), saturationPressure(373.0));
}

TEST(SaturationTemperature, InvertsThePressureWithinTheTolerance) {
  for (double T = 205.0; T < 372.0; T += 7.3) {
    const double p = saturationPressure(T);
    const double back = saturationTemperature(p);
    EXPECT_NEAR(saturationPressure(back), p, 1e-5 * p) << T;
    EXPECT_NEAR(back, T, 0.01) << T;
  }
  EXPECT_EQ(saturationTemperature(0.0), 203.0);
  EXPECT_EQ(saturationTemperature(1e9), 373.0);
}

TEST(HumidityRatio, FromRelativeHumidityAndItsLimit) {
  // 0.62472 * Pw / (Pb - Pw) with Pw = 0.5 * 2338.8 Pa.
  const auto w = humidityRatio(293.15, 0.5, 101325.0);
  ASSERT_TRUE(w);
  EXPECT_NEAR(*w, 0.62472 * 1169.4 / (101325.0 - 1169.4), 2e-6);
  EXPECT_NEAR(*w, 0.007294, 2e-6);
  EXPECT_EQ(humidityRatio(293.15, 0.0, 101325.0), 0.0);
  // Saturated air at 60 C holds 19,944 Pa of vapour: no ratio at 19,944 Pa or below.
  EXPECT_FALSE(humidityRatio(333.15, 1.0, 10000.0));
  EXPECT_FALSE(humidityRatio(333.15, 1.0, saturationPressure(333.15)));
  EXPECT_TRUE(humidityRatio(333.15, 1.0, 20000.0));
}

TEST(AltitudePressure, StandardAtmosphereWithinThePressureLimits) {
  EXPECT_NEAR(*altitudePressure(0.0), 101325.0, 1e-9);
  EXPECT_NEAR(*altitudePressure(1000.0), 89875.0, 1.0);
  EXPECT_NEAR(*altitudePressure(11000.0), 22632.0, 5.0);
  // The lowest altitude of the site's range would give 121,037 Pa, above the pressure's limit.
  EXPECT_FALSE(altitudePressure(-1525.0));
  EXPECT_TRUE(altitudePressure(-1400.0));
  EXPECT_FALSE(altitudePressure(50000.0));
}

TEST(WindSpeedModifier, PowerLawOfTheHeight) {
  EXPECT_NEAR(windSpeedModifier(10.0, 0.6, 0.28), 0.36, 1e-12);
  EXPECT_NEAR(windSpeedModifier(20.0, 0.6, 0.28), 0.36 * std::pow(2.0, 0.56), 1e-12);
  EXPECT_NEAR(windSpeedModifier(20.0, 0.6, 0.28), 0.5307, 5e-5);
  EXPECT_EQ(windSpeedModifier(0.0, 0.6, 0.28), 0.0);
}

}  // namespace
}  // namespace mz

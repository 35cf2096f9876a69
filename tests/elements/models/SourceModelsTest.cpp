// The source/sink models one family at a time against their closed forms: the generation and
// removal terms, the branches and limits of each, and the state the sorbing and depositing
// models carry from step to step.

#include <gtest/gtest.h>

#include <cmath>

#include "elements/models/sources/Burst.h"
#include "elements/models/sources/Deposition.h"
#include "elements/models/sources/Emission.h"
#include "elements/models/sources/Generation.h"
#include "elements/models/sources/Sorption.h"

namespace mz {
namespace {

constexpr double kRel = 1e-12;

void expectTerms(const SourceTerms& t, double S, double R, const char* what) {
  EXPECT_NEAR(t.S, S, kRel * std::fabs(S)) << what;
  EXPECT_NEAR(t.R, R, kRel * std::fabs(R)) << what;
}

TEST(SourceModels, GenerationTermsAndBranches) {
  struct Case {
    SourceTerms terms;
    double S, R;
    const char* what;
  };
  const Case cases[] = {
      {constantCoefficient(2.0, 1e-6, 0.05), 2e-6, 0.1, "ccf: a G and a D"},
      {constantCoefficient(0.0, 1e-6, 0.05), 0.0, 0.0, "ccf off by its schedule"},
      {pressureDriven(2.0, 1e-6, 0.5, 4.0), 2e-6 * 2.0, 0.0, "prs: a G dP^n"},
      {pressureDriven(2.0, 1e-6, 0.5, -4.0), 0.0, 0.0, "prs: a zone above the outdoor air"},
      {pressureDriven(1.0, 1e-6, 0.0, 0.0), 1e-6, 0.0, "prs with n 0 does not need a dP"},
      {cutoffSource(1.0, 1e-6, 1e-5, 2e-6), 1e-6, 1e-6 / 1e-5, "cut below the cut-off"},
      {cutoffSource(1.0, 1e-6, 1e-5, 1e-5), 0.0, 0.0, "cut at the cut-off: nothing"},
      {cutoffSource(1.0, 1e-6, 0.0, 1.0), 1e-6, 0.0, "cut without a cut-off"},
  };
  for (const Case& c : cases) expectTerms(c.terms, c.S, c.R, c.what);
  // Below the cut-off the net rate is a G (1 - C/Ccut).
  const SourceTerms cut = cutoffSource(3.0, 1e-6, 1e-5, 4e-6);
  EXPECT_NEAR(cut.rate(4e-6), 3e-6 * (1.0 - 0.4), 1e-18);
  EXPECT_TRUE(cutoffEmitting(1e-5, 9.9e-6));
  EXPECT_FALSE(cutoffEmitting(1e-5, 1e-5));
  EXPECT_TRUE(cutoffEmitting(-1.0, 5.0));
}

TEST(SourceModels, EmissionsFollowTheTimeSinceTheStart) {
  struct Case {
    double S, expected;
    const char* what;
  };
  const double e = std::exp(1.0);
  const Case cases[] = {
      {decayingEmission(2.0, 1e-6, 1e-4, 0.0), 2e-6, "eds at the start"},
      {decayingEmission(2.0, 1e-6, 1e-4, 1e4), 2e-6 / e, "eds after 1/k"},
      {powerLawEmission(1.0, 2e-6, 0.5, 3600.0, 0.0), 2e-6, "plm: one hour old at the start"},
      {powerLawEmission(1.0, 2e-6, 0.5, 3600.0, 10800.0), 1e-6, "plm: four hours old"},
      {powerLawEmission(1.0, 2e-6, 0.5, 0.0, 0.0), 0.0, "plm without age"},
      {peakEmission(2.0, 1e-6, 0.5, 7200.0, 7200.0), 2e-6, "pkm at its peak"},
      {peakEmission(1.0, 1e-6, 0.5, 7200.0, 7200.0 * std::exp(0.5)), 1e-6 / std::sqrt(e),
       "pkm one width after the peak"},
      {peakEmission(1.0, 1e-6, 0.5, 7200.0, 0.0), 0.0, "pkm before any time passed"},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.S, c.expected, kRel * c.expected + 1e-30) << c.what;
}

TEST(SourceModels, SorptionExchangesWithTheSorbentAndKeepsItsMass) {
  // a h d = 2 * 0.01 * 1.2 = 0.024 kg/s; Cs/k = 1e-5 / 2.
  expectTerms(boundaryLayer(2.0, 0.01, 1.2, 2.0, 1e-5), 0.024 * 0.5e-5, 0.024, "bls");
  // The net rate vanishes where the air is at Cs/k.
  EXPECT_NEAR(boundaryLayer(2.0, 0.01, 1.2, 2.0, 1e-5).rate(0.5e-5), 0.0, 1e-20);
  expectTerms(boundaryLayer(2.0, 0.01, 1.2, 0.0, 1e-5), 0.0, 0.024, "bls without partition");
  // 1e-6 kg released from 0.5 kg of sorbent at 1e-5 kg/kg.
  EXPECT_NEAR(sorbentAfter(1e-5, 0.5, 1e-6), 1e-5 - 2e-6, 1e-18);
  EXPECT_NEAR(sorbentAfter(1e-5, 0.5, -1e-6), 1e-5 + 2e-6, 1e-18);
  EXPECT_EQ(sorbentAfter(1e-5, 0.5, 1.0), 0.0);
  EXPECT_EQ(sorbentAfter(1e-5, 0.0, 1.0), 1e-5);  // an unlimited reservoir
}

TEST(SourceModels, DepositionSinksAndTheirLoading) {
  const double rho = 1.2040973;
  expectTerms(depositionVelocity(1.0, 1e-4, 50.0, rho), 0.0, 1e-4 * 50.0 * rho, "dvs");
  expectTerms(depositionRate(2.0, 1e-3, 100.0, rho), 0.0, 2.0 * 1e-3 * 100.0 * rho, "drs");
  expectTerms(resuspension(2.0, 1e-4, 1e-5, 10.0, 5.0, rho, 3e-4), 2.0 * 1e-5 * 5.0 * 3e-4,
              2.0 * 1e-4 * 10.0 * rho, "dvr");
  // 2e-6 kg more on 20 m2 loaded at 1e-6 kg/m2.
  EXPECT_NEAR(loadingAfter(1e-6, 20.0, 2e-6), 1.1e-6, 1e-20);
  EXPECT_EQ(loadingAfter(1e-6, 20.0, -1.0), 0.0);
  EXPECT_EQ(loadingAfter(1e-6, 0.0, 1.0), 0.0);
}

TEST(SourceModels, BurstOnlyWhereTheScheduleRisesFromZero) {
  struct Case {
    double before, now, released;
  };
  const Case cases[] = {
      {0.0, 1.0, 0.3}, {0.0, 0.5, 0.3}, {1.0, 1.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(burstRelease(3.0, 0.1, c.before, c.now), c.released)
        << c.before << " to " << c.now;
}

}  // namespace
}  // namespace mz

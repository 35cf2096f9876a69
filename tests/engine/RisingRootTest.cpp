// The root search that sizes a fan, on functions whose roots are known: it finds them within the
// tolerance in few values, whether the root lies above or below the first guess, keeps to
// positive arguments, and ends when a value cannot be had or the limit is reached.

#include "engine/RisingRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace mz {
namespace {

TEST(RisingRoot, FindsKnownRootsInFewValues) {
  struct Case {
    const char* name;
    std::function<double(double)> h;
    double start, root;
    int most;  // values at most
  };
  const std::vector<Case> cases = {
      {"a line: the secant is exact", [](double x) { return 3.0 * x - 0.45; }, 0.1, 0.15, 3},
      {"a cube from below", [](double x) { return x * x * x - 2.0; }, 0.5, std::cbrt(2.0), 16},
      {"a cube from above", [](double x) { return x * x * x - 2.0; }, 3.0, std::cbrt(2.0), 12},
      // Flat far below its root: the secant overshoots into negative arguments and is held.
      {"a square root law", [](double x) { return std::sqrt(x) - 0.01; }, 1.0, 1e-4, 30},
      {"a saturating rise", [](double x) { return std::tanh(x - 2.0); }, 0.2, 2.0, 20},
  };
  for (const Case& c : cases) {
    double last = -1.0;
    const RootResult r = risingRoot(
        [&](double x) -> std::optional<double> {
          EXPECT_GT(x, 0.0) << c.name;
          last = x;
          return c.h(x);
        },
        c.start, 1e-12, 50);
    ASSERT_EQ(r.end, RootEnd::Found) << c.name;
    EXPECT_LE(std::fabs(c.h(r.x)), 1e-12) << c.name;
    EXPECT_NEAR(r.x, c.root, 1e-9 * c.root) << c.name;
    EXPECT_EQ(last, r.x) << c.name;  // the last value taken is at the root
    EXPECT_LE(r.evaluations, c.most) << c.name;
  }
}

TEST(RisingRoot, EndsWhenAValueFailsOrTheLimitIsReached) {
  int taken = 0;
  const RootResult failed = risingRoot(
      [&](double x) -> std::optional<double> {
        ++taken;
        if (taken == 3) return std::nullopt;
        return x - 5.0;
      },
      1.0, 1e-12, 50);
  EXPECT_EQ(failed.end, RootEnd::Failed);
  EXPECT_EQ(failed.evaluations, 3);
  // Never reaching 0: the limit ends it.
  const RootResult never = risingRoot(
      [](double x) -> std::optional<double> { return 1.0 + std::atan(x); }, 1.0, 1e-12, 50);
  EXPECT_EQ(never.end, RootEnd::NotConverged);
  EXPECT_EQ(never.evaluations, 50);
  const RootResult notANumber =
      risingRoot([](double) -> std::optional<double> { return std::nan(""); }, 1.0, 1e-12, 50);
  EXPECT_EQ(notANumber.end, RootEnd::NotConverged);
}

}  // namespace
}  // namespace mz

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "prjfile/PrjFormat.h"

namespace mz {
namespace {

// The project file's formatter against the C library's printf, on the forms the writer uses
// and values at the edges of each: the file must come out the same byte for byte.
template <class... A>
void expectLikePrintf(const char* format, A... args) {
  char expected[4096];
  std::snprintf(expected, sizeof expected, format, args...);
  const FormatArg typed[] = {FormatArg::of(args)..., FormatArg{}};
  std::string out = "kept ";
  ASSERT_TRUE(appendFormatted(out, format, std::span(typed, sizeof...(A)))) << format;
  EXPECT_EQ(out, std::string("kept ") + expected) << format;
}

TEST(PrjFormat, RealsMatchPrintf) {
  const double values[] = {
      0.0,       -0.0,   1.0,         -1.5,     0.1,       1.0 / 3.0, 293.15,
      101325.0,  1e-7,   1.25e-5,     123456.0, 1234567.0, 0.0001,    1e21,
      -2.5e-300, 5e-324, 9.9999995e5, 0.5,      2.5,       1e300,     float(0.6 * 1.4142 * 0.01)};
  for (double v : values) {
    SCOPED_TRACE(v);
    expectLikePrintf(" %g", v);
    expectLikePrintf("%5g|%-7g|%07g", v, v, v);
    expectLikePrintf("%7.3f %8.1f %5.0f %.0f", v, v, v, v);
    expectLikePrintf("%10.3e %e %.0e", v, v, v);
    expectLikePrintf("%.10g %.1g %.0g", v, v, v);
    expectLikePrintf("%*g %-*g|", 9, v, 9, v);
  }
}

TEST(PrjFormat, IntegersTextAndCharactersMatchPrintf) {
  const int ints[] = {
      0, 7, -7, 32767, -32768, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
  for (int v : ints) {
    SCOPED_TRACE(v);
    expectLikePrintf("%d %3d %-4d| %05d %i", v, v, v, v, v);
    expectLikePrintf("%ld %3ld", long(v), long(v));
  }
  expectLikePrintf("%u %2u %zu", 255u, 3u, std::size_t(123456789012));
  expectLikePrintf("%lu", std::numeric_limits<unsigned long>::max() / 2);
  expectLikePrintf("MulzonW %s%c %d\n", "3.0.1", 'a', 1);
  expectLikePrintf("%7s %-5s| %.*s %.2s %%", "ab", "cd", 3, "abcdef", "xyz");
  expectLikePrintf("no conversions");
  expectLikePrintf("%d ! %s\n", 12, "");
}

// What it does not know is left to printf, the text untouched: other flags and conversions,
// infinities and NaNs, and arguments that do not fit their conversion.
TEST(PrjFormat, RefusesWhatItDoesNotKnow) {
  struct Case {
    const char* format;
    FormatArg arg;
  };
  const Case cases[] = {
      {"%+d", FormatArg::of(1)},
      {"% d", FormatArg::of(1)},
      {"%#g", FormatArg::of(1.0)},
      {"%x", FormatArg::of(255)},
      {"%.3d", FormatArg::of(5)},
      {"%g", FormatArg::of(std::numeric_limits<double>::infinity())},
      {"%g", FormatArg::of(std::nan(""))},
      {"%d", FormatArg::of(1.5)},
      {"%g", FormatArg::of(2)},
      {"%s", FormatArg::of(3)},
      {"%d", FormatArg::of(4294967296LL)},
      {"%u", FormatArg::of(-1)},
      {"%d %d", FormatArg::of(1)},
  };
  for (const Case& c : cases) {
    std::string out = "kept";
    EXPECT_FALSE(appendFormatted(out, c.format, std::span(&c.arg, 1))) << c.format;
    EXPECT_EQ(out, "kept") << c.format;
  }
  // More arguments than conversions is a mistake too.
  const FormatArg two[] = {FormatArg::of(1), FormatArg::of(2)};
  std::string out;
  EXPECT_FALSE(appendFormatted(out, "%d", two));
}

}  // namespace
}  // namespace mz

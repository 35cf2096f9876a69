#pragma once
// Shared by the reader tests: the fixture folder and a check that a read failed with one ERROR
// whose text names the file and the line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TestSupport.h"

namespace mz::test {

inline std::filesystem::path fixture(std::string_view name) {
  const char* folder = std::getenv("MULZON_TEST_DATA");
  return std::filesystem::path(folder ? folder : "tests/data") / "timeinputs" / name;
}

// The last message shown names the fault, then the file and the line.
inline void expectFault(const Diagnostics& d, const std::filesystem::path& path,
                        std::string_view fault, int line) {
  const auto messages = d.messages();
  ASSERT_FALSE(messages.empty());
  const std::string& last = messages.back();
  EXPECT_NE(last.find(fault), std::string::npos) << last;
  std::string where = path.native();
  where += line > 0 ? " line " + std::to_string(line) : std::string(" ends at line");
  EXPECT_NE(last.find(where), std::string::npos) << last;
  EXPECT_EQ(d.reporter.errorCount(), 1) << last;
}

}  // namespace mz::test

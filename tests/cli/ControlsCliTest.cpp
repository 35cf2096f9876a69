// mulzon controls on a small network, in order and with a loop, and the order a save writes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CliRun.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The office whose constant feeds a modifier that feeds a report in °F; its nodes are listed
// report first, so their file order is not the order of evaluation.
class MulzonControls : public ::testing::Test {
 protected:
  MulzonControls() {
    std::filesystem::create_directory(dir / "app");
    test::writeFile(project, fixture);
  }
  test::Outcome run(std::vector<std::string> args) { return test::runMulzon(args, dir / "app"); }
  // The sequence number of each node line of a saved file, by the node's type name.
  static std::vector<std::pair<std::string, int>> sequences(const std::string& text) {
    std::vector<std::pair<std::string, int>> out;
    for (const std::string& line : lines(text)) {
      std::istringstream in(line);
      int number = 0, sequence = 0;
      std::string type;
      if (line.find(" n_") == std::string::npos || !(in >> number >> type >> sequence)) continue;
      out.emplace_back(type, sequence);
    }
    return out;
  }
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  test::TempDir dir;
  const std::string fixture = test::readFile(std::filesystem::path(MULZON_TEST_DATA_DIR) / "prj" /
                                             "controls-out-of-order.prj");
  const std::filesystem::path project = dir / "controls.prj";
};

TEST_F(MulzonControls, ListsTheNodesInEvaluationOrder) {
  const test::Outcome listed = run({"controls", project.native()});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_THAT(lines(listed.out),
              ElementsAre("seq=1 node=1 type=set name=n_set inputs=- controls=- units=-",
                          "seq=2 node=2 type=mod name=n_mod inputs=1 controls=- units=-",
                          "seq=3 node=3 type=log name=n_log inputs=2 controls=- units=F"));
}

TEST_F(MulzonControls, ALoopIsListedUnsequencedAndFails) {
  // The constant becomes a modifier fed by the report: every node waits for another.
  std::string looped = fixture;
  const std::string constant = "  1 set   0 0 0   0   0 n_set\nconstant\n 2.5\n";
  const std::size_t at = looped.find(constant);
  ASSERT_NE(at, std::string::npos);
  looped.replace(at, constant.size(), "  1 mod   0 0 1   3   0 n_set\nmodifier\n 0 1\n");
  test::writeFile(project, looped);
  const test::Outcome listed = run({"controls", project.native()});
  EXPECT_EQ(listed.status, 1);
  EXPECT_THAT(
      lines(listed.out),
      ElementsAre("seq=unsequenced node=1 type=mod name=n_set inputs=3 controls=- units=-",
                  "seq=unsequenced node=2 type=mod name=n_mod inputs=1 controls=- units=-",
                  "seq=unsequenced node=3 type=log name=n_log inputs=2 controls=- units=F"));
  EXPECT_THAT(listed.err, HasSubstr("part of a circular control network"));

  // A save tells the same and writes the nodes unordered.
  const test::Outcome saved = run({"save", project.native()});
  EXPECT_THAT(saved.err, HasSubstr("Unsequenced control nodes:\n"));
  const auto written = sequences(test::readFile(project));
  ASSERT_EQ(written.size(), 3u);
  for (const auto& [type, sequence] : written) EXPECT_EQ(sequence, 0) << type;
}

TEST_F(MulzonControls, ASaveWritesTheOrderOfEvaluation) {
  const test::Outcome saved = run({"save", project.native()});
  ASSERT_EQ(saved.status, 0) << saved.err;
  // Each node line: number, type, sequence, ...; the numbers follow the drawing, the sequence
  // follows the signal from the constant to the report.
  std::vector<std::string> order(4);
  for (const auto& [type, sequence] : sequences(test::readFile(project))) {
    ASSERT_GE(sequence, 1) << type;
    ASSERT_LE(sequence, 3) << type;
    order[static_cast<std::size_t>(sequence)] = type;
  }
  EXPECT_THAT(order, ElementsAre("", "set", "mod", "log"));
}

}  // namespace
}  // namespace mz

// The balance file read back after a duct balance run: the coefficients and fan flows written
// into the project only with the user's consent, the terminals or fans listed in the Find &
// Replace window with their notice, and a file that does not fit the project applied not at all.

#include "app/find/BalanceResults.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/Project.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

constexpr std::int16_t kDuctFcn = kFirstDuctType + 2;
constexpr std::int16_t kDuctFan = kFirstDuctType + 4;
constexpr std::int16_t kDuctCmf = kFirstDuctType + 5;
constexpr std::int16_t kDuctCvf = kFirstDuctType + 6;

// The duct system of the engine's reference case: terminals 1, 4 and 5 (4 and 5 balanced, at
// most 10), plain junctions 2 and 3, the fan on segment 1 and power laws on 2 to 4.
struct System {
  test::TempDir dir;
  fs::path file = dir / "duct.prj";
  std::unique_ptr<Project> project = std::make_unique<Project>();
  test::Diagnostics d;
  std::vector<BalanceListing> listed;

  explicit System(std::int16_t fanType) {
    Project& p = *project;
    p.addLevel(nullptr, 3.0f);
    for (int n = 1; n <= 5; ++n) {
      Junction j;
      j.t = n == 1 || n >= 4 ? JunctionKind::Terminal : JunctionKind::Junction;
      j.terminal.lossCoefficient = 1.0f;
      j.terminal.maxBalanceCoefficient = n >= 4 ? 10.0f : 0.0f;
      j.terminal.balance = n >= 4;
      p.addJunction(j);
    }
    auto element = [&](std::int16_t type, DuctModel model) {
      DuctElement e;
      e.name = std::string("e").append(std::to_string(p.ductElements.size() + 1));
      e.type = type;
      e.typeData.model = std::move(model);
      return ElementList<DuctElement>::ref(&p.ductElements.addElement(e));
    };
    const auto fan = fanType == kDuctFan ? element(fanType, FanData{})
                                         : element(fanType, ConstantFlowData{0.2f, 0});
    const auto law = element(kDuctFcn, PowerLawData{});
    for (auto [from, to] : {std::pair{1, 2}, {2, 3}, {3, 4}, {3, 5}}) {
      DuctSegment s;
      s.from = p.junctions.ref(from);
      s.to = p.junctions.ref(to);
      s.element = from == 1 ? fan : law;
      p.addDuct(s);
    }
    test::writeFile(file, "project");
    p.marks.modified = false;  // as read from its file
  }

  // The balance file written after the project, as the engine writes it.
  void balanceFile(std::string_view text) {
    const fs::path bal = dir / "duct.bal";
    test::writeFile(bal, text);
    fs::last_write_time(bal, fs::last_write_time(file) + std::chrono::seconds(1));
  }

  BalanceOutcome apply(const std::vector<Answer>& answers) {
    for (Answer a : answers) d.ui.answer(a);
    return applyDuctBalance(d.reporter, *project, file,
                            [this](const BalanceListing& l) { listed.push_back(l); });
  }

  float Kb(int j) const { return project->junctions.at(j)->terminal.balanceCoefficient; }
  float fanFlow() const {
    const DuctElement* e = project->ductElements.find(project->ducts.at(1)->element);
    const auto* f = std::get_if<ConstantFlowData>(&e->typeData.model);
    return f ? f->flow : -1.0f;
  }
};

constexpr const char* kVariantA = "0\ntrm 4 0.1 0\ntrm 5 0.05 5.852147\ndct 1 0.15 19.92391\nend\n";
constexpr const char* kVariantB =
    "1\ntrm 4 0.1 2.053186\ntrm 5 0.05 14.06489\ndct 1 0.15 28.5624 0.4839045\nend\n";

TEST(DuctBalanceResults, BothQuestionsYesApplyCoefficientsAndFanFlow) {
  System s(kDuctCmf);
  s.balanceFile(kVariantA);
  const BalanceOutcome out = s.apply({Answer::Yes, Answer::Yes});
  EXPECT_TRUE(out.read && out.modified);
  EXPECT_TRUE(s.project->marks.modified);
  EXPECT_FLOAT_EQ(s.Kb(5), 5.852147f);
  EXPECT_EQ(s.Kb(4), 0.0f);
  EXPECT_FLOAT_EQ(s.fanFlow(), 0.15f);
  // Nothing above its maximum: no list and no notice, only the two questions.
  EXPECT_TRUE(s.listed.empty());
  EXPECT_TRUE(s.d.messages().empty());
  const std::vector<UiEvent> asked = s.d.ui.eventsOf(UiEvent::Kind::YesNo);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].text, balancemsg::kReplaceCoefficients);
  EXPECT_EQ(asked[1].text, balancemsg::kUpdateFans);
}

TEST(DuctBalanceResults, AnswersDecideWhatChanges) {
  struct Case {
    const char* name;
    std::int16_t fan;
    const char* file;
    std::vector<Answer> answers;
    float Kb5, flow;
    bool modified;
  };
  const std::vector<Case> cases = {
      {"No to the first: nothing", kDuctCmf, kVariantA, {Answer::No}, 0.0f, 0.2f, false},
      {"Yes then No: coefficients only",
       kDuctCmf,
       kVariantA,
       {Answer::Yes, Answer::No},
       5.852147f,
       0.2f,
       true},
      // The volume flow is the line's value over the standard density.
      {"a constant volume fan",
       kDuctCvf,
       "0\ntrm 5 0.05 1\ndct 1 1.2041 19.9\nend\n",
       {Answer::Yes, Answer::Yes},
       1.0f,
       1.0f,
       true},
  };
  for (const Case& c : cases) {
    System s(c.fan);
    s.balanceFile(c.file);
    const BalanceOutcome out = s.apply(c.answers);
    EXPECT_EQ(out.modified, c.modified) << c.name;
    EXPECT_EQ(s.project->marks.modified, c.modified) << c.name;
    EXPECT_FLOAT_EQ(s.Kb(5), c.Kb5) << c.name;
    EXPECT_FLOAT_EQ(s.fanFlow(), c.flow) << c.name;
    EXPECT_TRUE(s.d.ui.scriptUsedUp()) << c.name;
  }
}

// What gets listed, of which kind, with which notice.
TEST(DuctBalanceResults, ListsTerminalsOrFansWithTheirNotice) {
  struct Case {
    const char* name;
    std::int16_t fan;
    const char* file;
    std::vector<Answer> answers;
    ReplaceKind kind;
    std::vector<int> numbers;
    const char* notice;
  };
  const std::vector<Case> cases = {
      {"b: terminal 5 above its maximum",
       kDuctFan,
       kVariantB,
       {Answer::Yes, Answer::Yes},
       ReplaceKind::Terminal,
       {5},
       balancemsg::kAboveMaximum},
      {"4: terminals that need a negative loss",
       kDuctCmf,
       "4\ntrm 4 0.1 -3.888773\ntrm 5 0.05 -9.702945\nend\n",
       {},
       ReplaceKind::Terminal,
       {4, 5},
       balancemsg::kInvalidTerminals},
      {"3: an invalid terminal",
       kDuctCmf,
       "3\ntrm 5 0 0.1\nend\n",
       {},
       ReplaceKind::Terminal,
       {5},
       balancemsg::kInvalidTerminals},
      {"5: terminals",
       kDuctCmf,
       "5\ntrm 4 0.1 0\ntrm 5 0.05 0\ndct 1 0.2 0\nend\n",
       {Answer::Yes},
       ReplaceKind::Terminal,
       {4, 5},
       balancemsg::kInvalidListed},
      {"5: fans",
       kDuctCmf,
       "5\ntrm 4 0.1 0\ntrm 5 0.05 0\ndct 1 0.2 0\nend\n",
       {Answer::No},
       ReplaceKind::DuctSegment,
       {1},
       balancemsg::kInvalidListed},
  };
  for (const Case& c : cases) {
    System s(c.fan);
    s.balanceFile(c.file);
    const BalanceOutcome out = s.apply(c.answers);
    ASSERT_EQ(s.listed.size(), 1u) << c.name;
    EXPECT_EQ(s.listed[0].kind, c.kind) << c.name;
    EXPECT_EQ(s.listed[0].numbers, c.numbers) << c.name;
    ASSERT_FALSE(s.d.messages().empty()) << c.name;
    EXPECT_NE(s.d.messages().back().find(c.notice), std::string::npos) << c.name;
    EXPECT_TRUE(s.d.ui.scriptUsedUp()) << c.name;
    EXPECT_TRUE(out.listing.has_value()) << c.name;
  }
}

// A coefficient equal to the maximum is within it.
TEST(DuctBalanceResults, CoefficientAtItsMaximumIsNotListed) {
  System s(kDuctCmf);
  s.balanceFile("0\ntrm 4 0.1 0\ntrm 5 0.05 10\ndct 1 0.15 19.9\nend\n");
  s.apply({Answer::Yes, Answer::Yes});
  EXPECT_EQ(s.Kb(5), 10.0f);
  EXPECT_TRUE(s.listed.empty());
}

// A stale or missing file is passed over in silence; one that does not fit the project is
// reported and nothing of it is applied, not even its lines before the fault.
TEST(DuctBalanceResults, FilesThatDoNotFitChangeNothing) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: none
    bool stale;
    bool reported;
  };
  const std::vector<Case> cases = {
      {"missing", nullptr, false, false},
      {"older than the project", kVariantA, true, false},
      {"a junction that is not a terminal", "0\ntrm 5 0.05 3\ntrm 2 0.1 1\nend\n", false, true},
      {"a terminal the project lacks", "0\ntrm 5 0.05 3\ntrm 9 0.1 1\nend\n", false, true},
      {"a segment that is not a fan", "0\ntrm 5 0.05 3\ndct 2 0.1 1\nend\n", false, true},
      {"a value that is not a number", "0\ntrm 5 0.05 3\ntrm 4 0.1 x\nend\n", false, true},
      {"no end", "0\ntrm 5 0.05 3\n", false, true},
      {"a fan line short of a value", "0\ntrm 5 0.05 3\ndct 1 0.15\nend\n", false, true},
      {"a negative coefficient to apply", "0\ntrm 5 0.05 -3\nend\n", false, true},
      {"no status", "trm 5 0.05 3\nend\n", false, true},
  };
  for (const Case& c : cases) {
    System s(kDuctCmf);
    if (c.file) s.balanceFile(c.file);
    if (c.stale)
      fs::last_write_time(s.file,
                          fs::last_write_time(s.dir / "duct.bal") + std::chrono::seconds(5));
    const BalanceOutcome out = s.apply({Answer::Yes, Answer::Yes});
    EXPECT_FALSE(out.read) << c.name;
    EXPECT_FALSE(s.project->marks.modified) << c.name;
    EXPECT_EQ(s.Kb(5), 0.0f) << c.name;
    EXPECT_EQ(s.fanFlow(), 0.2f) << c.name;
    EXPECT_EQ(s.d.ui.unanswered(), 0) << c.name;
    EXPECT_TRUE(s.d.ui.eventsOf(UiEvent::Kind::YesNo).empty()) << c.name;
    EXPECT_EQ(s.d.reporter.errorCount(), c.reported ? 1 : 0) << c.name;
  }
}

}  // namespace
}  // namespace mz

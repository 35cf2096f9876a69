// The sheet mechanics every dialog shares: a work copy changed only through its fields, page
// checks that keep the page, OK that commits once, Cancel that changes nothing.

#include "sheets/Sheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/Heap.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Diagnostics;

struct Record {
  std::string name = "first";
  bool flag = false;
};

// Two pages: a name that may not be empty (checked on leaving the page), and a flag with a
// button that is enabled only while the flag is set.
class RecordSheet final : public Sheet {
 public:
  RecordSheet(ErrorReporter& reporter, Record& record)
      : Sheet(reporter, "Record Properties", "record"), record_(record), work_(record) {
    Page& general = addPage("General");
    Field& name = addField(general, "name", "Name:", FieldKind::Text);
    name.show = [this](Field& f) { f.text = work_.name; };
    name.onEdit = [this](Field& f, std::string_view text) {
      work_.name = text;
      f.text = text;
      return true;
    };
    Page& more = addPage("More");
    Field& flag = addField(more, "flag", "Flag", FieldKind::Check);
    flag.show = [this](Field& f) { f.checked = work_.flag; };
    flag.onCheck = [this](Field& f, bool on) {
      work_.flag = f.checked = on;
      return true;
    };
    Field& button = addField(more, "go", "Go", FieldKind::Button);
    button.onPress = [this](Field&) {
      ++presses;
      return true;
    };
    showAll();
  }
  int presses = 0;
  int commits = 0;

 private:
  bool checkPage(std::size_t page) override {
    if (page != 0 || !work_.name.empty()) return true;
    reporter().showMessage(1, {"A name is required."});
    return false;
  }
  bool commit() override {
    ++commits;
    record_ = work_;
    return true;
  }
  void update() override { findField("go")->enabled = work_.flag; }

  Record& record_;
  Record work_;
};

TEST(Sheet, OnlyOkWritesTheWorkCopyBack) {
  Diagnostics d;
  Record record;
  RecordSheet sheet(d.reporter, record);
  EXPECT_EQ(sheet.field("Name:")->text, "first");
  EXPECT_TRUE(sheet.edit("name", "second"));
  EXPECT_TRUE(sheet.goToPage(1));
  EXPECT_TRUE(sheet.check("flag", true));
  EXPECT_EQ(record.name, "first");
  EXPECT_FALSE(record.flag);
  EXPECT_TRUE(sheet.ok());
  EXPECT_EQ(sheet.state(), SheetState::Accepted);
  EXPECT_EQ(record.name, "second");
  EXPECT_TRUE(record.flag);
  // A closed sheet takes no more actions.
  EXPECT_FALSE(sheet.edit("name", "third"));
  EXPECT_EQ(sheet.commits, 1);
}

TEST(Sheet, CancelChangesNothing) {
  Diagnostics d;
  Record record;
  RecordSheet sheet(d.reporter, record);
  sheet.edit("name", "changed");
  sheet.cancel();
  EXPECT_EQ(sheet.state(), SheetState::Cancelled);
  EXPECT_FALSE(sheet.ok());
  EXPECT_EQ(record.name, "first");
}

TEST(Sheet, APageThatFailsItsCheckIsKeptAndOkRefused) {
  Diagnostics d;
  Record record;
  RecordSheet sheet(d.reporter, record);
  sheet.edit("name", "");
  EXPECT_FALSE(sheet.goToPage(1));
  EXPECT_EQ(sheet.currentPage(), 0u);
  EXPECT_FALSE(sheet.ok());
  EXPECT_EQ(sheet.state(), SheetState::Open);
  EXPECT_THAT(d.messages(), ::testing::ElementsAre("A name is required.", "A name is required."));
  sheet.edit("name", "x");
  EXPECT_TRUE(sheet.ok());
  EXPECT_EQ(record.name, "x");
}

TEST(Sheet, DisabledUnknownAndWrongKindActionsAreRefused) {
  Diagnostics d;
  Record record;
  RecordSheet sheet(d.reporter, record);
  EXPECT_FALSE(sheet.field("go")->enabled);
  EXPECT_FALSE(sheet.press("go"));
  EXPECT_FALSE(sheet.edit("nosuch", "1"));
  EXPECT_FALSE(sheet.edit("flag", "1"));  // a check box takes no text
  EXPECT_FALSE(sheet.choose("name", 0));  // nor a text field a choice
  sheet.check("flag", true);
  EXPECT_TRUE(sheet.field("go")->enabled);  // the enable rule ran after the action
  EXPECT_TRUE(sheet.press("go"));
  EXPECT_EQ(sheet.presses, 1);
}

}  // namespace
}  // namespace mz

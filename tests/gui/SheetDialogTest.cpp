// The one dialog of every sheet, shown without a display: what the user does in its widgets
// reaches the sheet, and what the sheet holds is what the widgets show.

#include "SheetDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <charconv>
#include <functional>

#include "MainWindow.h"
#include "OffscreenTest.h"
#include "QtUi.h"
#include "app/session/CnfgOptions.h"
#include "app/session/Session.h"
#include "foundation/Formats.h"
#include "sheets/ValueFields.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

using test::Diagnostics;
using ::testing::ElementsAre;

// The values a RecordSheet edits. The tests check against these defaults; for example, the length
// of 2.0 metres is shown as "2.00".
struct Record {
  std::string name = "first";
  int count = 3;
  double metres = 2.0;
  bool flag = false;
  int size = 0;
  int shape = 0;
  // A value below zero means no colour has been chosen. Checking the flag then picks index 1,
  // "Green".
  int colour = -1;
};

// Two pages: a name that may not be empty when the page is left, a count of at most 99 and a
// length in metres or feet; then a flag that enables a button, shows a detail line and picks a
// colour when none is (and cannot be cleared while the size is large), a drop-down list, a radio
// pair, a list box of colours and a tint swatch that turns red when pressed. The
// third button is "Help" or, given another label, closes the sheet with its values as "Save" does.
class RecordSheet final : public Sheet {
 public:
  // work_ starts as a copy of the record and takes every edit; only commit copies it back, so
  // Cancel leaves the record as it was. The record is held by reference and must outlive the
  // sheet.
  RecordSheet(ErrorReporter& reporter, Record& record, std::string third = "Help")
      : Sheet(reporter, "Record Properties", "record"),
        record_(record),
        work_(record),
        third_(std::move(third)) {
    Page& general = addPage("General");
    Field& name = addField(general, "name", "Name:", FieldKind::Text);
    name.show = [this](Field& f) { f.text = work_.name; };
    // Keeps every text passed on, in order, and never refuses one.
    name.onEdit = [this](Field& f, std::string_view text) {
      edits.emplace_back(text);
      work_.name = f.text = text;
      return true;
    };
    Field& count = addField(general, "count", "Count:", FieldKind::Integer);
    count.show = [this](Field& f) {
      f.text = std::to_string(work_.count);
      f.spinMin = 0;
      f.spinMax = 99;
    };
    count.onEdit = [this](Field& f, std::string_view text) {
      edits.emplace_back(text);
      int value = 0;
      // from_chars must use up the whole text. "12x" parses 12 but stops at the x, so it is "Not a
      // number."; "150" parses in full but is over 99.
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      const char* refusal = error != std::errc() || end != text.data() + text.size()
                                ? "Not a number."
                            : value > 99 ? "At most 99."
                                         : nullptr;
      if (!refusal) work_.count = value;
      // The field text is reset from work_ whether or not the value was taken, so a refused "150"
      // shows the stored "3" again. Returning false tells the caller that the edit was refused.
      f.text = std::to_string(work_.count);
      if (refusal) this->reporter().showMessage(1, {refusal});
      return !refusal;
    };
    Field& length = addField(general, "length", "Length:", FieldKind::Real);
    // Index 0 is metres and index 1 is feet. The value stays in metres; only its display changes.
    length.units = {"m", "ft"};
    length.show = [this](Field& f) { showLength(f); };
    // Switching units rewrites the text from the stored metres, so no rounding error builds up.
    // For example, 2.0 m shows as 2.0 / 0.3048 = 6.5617, printed as "6.56".
    length.onUnit = [this](Field& f, int unit) {
      feet_ = unit == 1;
      showLength(f);
      return true;
    };

    Page& more = addPage("More");
    Field& flag = addField(more, "flag", "Flag", FieldKind::Check);
    flag.show = [this](Field& f) { f.checked = work_.flag; };
    flag.onCheck = [this](Field& f, bool on) {
      // Unchecking is refused while size is 1, "Large". Checking picks colour 1 when none is
      // chosen, and update then shows that colour in the list.
      if (!on && work_.size == 1) return false;
      work_.flag = f.checked = on;
      if (on && work_.colour < 0) work_.colour = 1;
      return true;
    };
    Field& size = addField(more, "size", "Size:", FieldKind::Choice);
    size.choices = {"Small", "Large"};
    size.show = [this](Field& f) { f.selected = work_.size; };
    size.onChoose = [this](Field& f, int index) {
      // The field's id is recorded on every choice, so a test can tell which choice handlers ran
      // and in what order.
      chosen.push_back(f.id);
      work_.size = f.selected = index;
      return true;
    };
    Field& shape = addField(more, "shape", "Shape:", FieldKind::Radio);
    shape.choices = {"Round", "Square"};
    shape.show = [this](Field& f) { f.selected = work_.shape; };
    shape.onChoose = [this](Field& f, int index) {
      chosen.push_back(f.id);
      work_.shape = f.selected = index;
      return true;
    };
    Field& colour = addField(more, "colour", "Colour:", FieldKind::List);
    colour.choices = {"Red", "Green", "Blue"};
    colour.show = [this](Field& f) { f.selected = work_.colour; };
    colour.onChoose = [this](Field& f, int index) {
      chosen.push_back(f.id);
      work_.colour = f.selected = index;
      return true;
    };
    Field& go = addField(more, "go", "Go", FieldKind::Button);
    go.onPress = [this](Field&) {
      ++presses;
      return true;
    };
    // The detail line's text is fixed; update only changes whether it is visible.
    addField(more, "detail", "Detail:", FieldKind::ReadOnly).text = "flagged";
    Field& tint = addField(more, "tint", "Tint", FieldKind::ColourSwatch);
    tint.colour = {0, 128, 0};
    // Pressing always turns the swatch from the green set above to red.
    tint.onPress = [](Field& f) {
      f.colour = {200, 40, 40};
      return true;
    };
    showAll();
  }

  // "Help" by default; any other label makes the third button save instead.
  std::string_view helpButtonLabel() const override { return third_; }
  bool pressHelpButton() override {
    // ok() is the same path that OK takes, and saved is set only if it succeeds. The test with a
    // "Save" label expects the record to be stored and the dialog accepted.
    if (!ok()) return false;
    saved = true;
    return true;
  }

  std::vector<std::string> edits;
  std::vector<std::string> chosen;  // the fields whose choice changed, in order
  int presses = 0;
  bool saved = false;

 private:
  void showLength(Field& f) const {
    // Index 1 is feet and index 0 is metres, matching the order of length.units.
    f.unit = feet_ ? 1 : 0;
    f.text = cformat("%.2f", feet_ ? work_.metres / 0.3048 : work_.metres);
  }
  bool checkPage(std::size_t page) override {
    // Only the first page is checked, and only for an empty name; every other page may always be
    // left.
    if (page != 0 || !work_.name.empty()) return true;
    reporter().showMessage(1, {"A name is required."});
    return false;
  }
  bool commit() override {
    record_ = work_;
    return true;
  }
  void update() override {
    // Derives the other fields' state from work_: Go is enabled, and the detail line shown, only
    // while the flag is on. The colour list follows work_.colour, so a colour that the flag picked
    // appears selected.
    findField("go")->enabled = work_.flag;
    findField("detail")->visible = work_.flag;
    findField("colour")->selected = work_.colour;
  }

  Record& record_;
  Record work_;
  bool feet_ = false;
  std::string third_;
};

class SheetDialogTest : public test::OffscreenTest {
 protected:
  // Shows the dialog as the active window, so that the focus moves as it does for a user.
  void open(SheetDialog& dialog) {
    // The focus checks in the tests depend on the dialog being the active window. The wait fails
    // the test if the dialog never becomes active.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }

  QLineEdit* edit(SheetDialog& dialog, std::string_view id) {
    return qobject_cast<QLineEdit*>(dialog.fieldWidget(id));
  }

  // Types into a line edit as the user does: focus, select all, the new text.
  void type(SheetDialog& dialog, std::string_view id, const QString& text) {
    // Select-all makes the typed text replace the old text. With empty text, Delete removes the
    // selection and leaves the field empty; nothing reaches the sheet until the focus leaves the
    // field.
    QLineEdit* line = edit(dialog, id);
    line->setFocus();
    line->selectAll();
    if (text.isEmpty())
      QTest::keyClick(line, Qt::Key_Delete);
    else
      QTest::keyClicks(line, text);
  }

  void clickTab(SheetDialog& dialog, int index) {
    QTabBar* bar = dialog.tabs()->tabBar();
    // The click lands on the centre of the tab's rectangle, as a user's click would. processEvents
    // lets the queued work of the tab change finish before the test checks the result.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QApplication::processEvents();
  }

  Diagnostics d;
  Record record;
  std::vector<std::string> helps;
  // Records each help context that is asked for, instead of showing help.
  SheetDialog::HelpRoute help = [this](const std::string& context) { helps.push_back(context); };
};

TEST_F(SheetDialogTest, ShowsThePagesAndFieldsOfTheSheet) {
  // Constructing the dialog fills its widgets from the sheet, so the dialog does not have to be
  // shown before they are read.
  RecordSheet sheet(d.reporter, record);
  SheetDialog dialog(sheet, help);
  EXPECT_EQ(dialog.windowTitle(), "Record Properties");
  ASSERT_EQ(dialog.tabs()->count(), 2);
  EXPECT_EQ(dialog.tabs()->tabText(0), "General");
  EXPECT_EQ(dialog.tabs()->tabText(1), "More");
  EXPECT_EQ(edit(dialog, "name")->text(), "first");
  EXPECT_EQ(edit(dialog, "length")->text(), "2.00");
  EXPECT_EQ(dialog.unitSelector("length")->currentText(), "m");
  auto* size = qobject_cast<QComboBox*>(dialog.fieldWidget("size"));
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->count(), 2);
  EXPECT_EQ(size->currentText(), "Small");
  const QList<QRadioButton*> shapes = dialog.fieldWidget("shape")->findChildren<QRadioButton*>();
  ASSERT_EQ(shapes.size(), 2);
  EXPECT_TRUE(shapes[0]->isChecked());
  EXPECT_EQ(qobject_cast<QCheckBox*>(dialog.fieldWidget("flag"))->text(), "Flag");
  EXPECT_EQ(qobject_cast<QPushButton*>(dialog.fieldWidget("go"))->text(), "Go");
  EXPECT_EQ(dialog.okButton()->text(), "OK");
  EXPECT_EQ(dialog.cancelButton()->text(), "Cancel");
}

TEST_F(SheetDialogTest, TextLeavingItsFieldReachesTheSheetOnce) {
  RecordSheet sheet(d.reporter, record);
  SheetDialog dialog(sheet, help);
  open(dialog);
  EXPECT_TRUE(edit(dialog, "name")->hasFocus());
  // Typing alone passes nothing to the sheet. Tab passes the name once, and moving the focus again
  // without a change passes nothing more. The record keeps "first" because OK never ran.
  type(dialog, "name", "second");
  EXPECT_TRUE(sheet.edits.empty());  // nothing while typing
  QTest::keyClick(edit(dialog, "name"), Qt::Key_Tab);
  EXPECT_TRUE(edit(dialog, "count")->hasFocus());
  EXPECT_EQ(sheet.field("name")->text, "second");
  // Leaving the next field unchanged, and the window losing the focus, pass nothing more.
  QTest::keyClick(edit(dialog, "count"), Qt::Key_Tab);
  edit(dialog, "name")->setFocus();
  dialog.okButton()->setFocus();
  EXPECT_THAT(sheet.edits, ElementsAre("second"));
  EXPECT_EQ(record.name, "first");  // the record only on OK
}

TEST_F(SheetDialogTest, ARefusedValueShowsTheStoredTextAgainAndKeepsTheFocus) {
  const struct {
    const char* typed;
    const char* notice;
  } cases[] = {{"150", "At most 99."}, {"12x", "Not a number."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case gets its own diagnostics and sheet, so messages and edits from the first case do
    // not reach the second. Both refused values bring back the stored "3", with the focus still in
    // the field.
    Diagnostics diagnostics;
    RecordSheet sheet(diagnostics.reporter, record);
    SheetDialog dialog(sheet, help);
    open(dialog);
    type(dialog, "count", c.typed);
    QTest::keyClick(edit(dialog, "count"), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_THAT(diagnostics.messages(), ElementsAre(c.notice));
    EXPECT_EQ(edit(dialog, "count")->text(), "3");
    EXPECT_TRUE(edit(dialog, "count")->hasFocus());
    EXPECT_THAT(sheet.edits, ElementsAre(c.typed));
  }
}

// A time of day in its three parts between 0 and 24:00:00, and a note after it.
class TimeSheet final : public Sheet {
 public:
  explicit TimeSheet(ErrorReporter& reporter) : Sheet(reporter, "Time", "time") {
    Page& page = addPage("General");
    Field& h = addField(page, "h", "Time:", FieldKind::ClockPart);
    Field& m = addField(page, "m", ":", FieldKind::ClockPart);
    Field& s = addField(page, "s", ":", FieldKind::ClockPart);
    // The three parts are bound to time, counted in seconds from midnight. The note after them
    // gives the focus somewhere to go once it leaves the last part.
    bindClock(h, m, s, reporter, time);
    Field& note = addField(page, "note", "Note:", FieldKind::Text);
    note.onEdit = [](Field&, std::string_view) { return true; };
    showAll();
  }
  // This is 22:30:00, that is (22 * 60 + 30) * 60 = 81000 seconds.
  std::int32_t time = (22 * 60 + 30) * 60;

 private:
  bool commit() override { return true; }
};

TEST_F(SheetDialogTest, ATimeIsCheckedWholeWhenTheFocusLeavesItsParts) {
  // The time is judged only when the focus leaves all three parts. In the first block the hours
  // read 24 while the minutes still hold 30, yet no message comes before the focus reaches the
  // note.
  const auto shown = [this](SheetDialog& dialog) {
    return edit(dialog, "h")->text() + ":" + edit(dialog, "m")->text() + ":" +
           edit(dialog, "s")->text();
  };
  {
    TimeSheet sheet(d.reporter);
    SheetDialog dialog(sheet, help);
    open(dialog);
    type(dialog, "h", "24");
    QTest::keyClick(edit(dialog, "h"), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(edit(dialog, "m")->hasFocus());
    // The minutes become 00 before the parts are left, so the whole time is 24:00:00, exactly one
    // day, which is allowed.
    type(dialog, "m", "00");
    QTest::keyClick(edit(dialog, "m"), Qt::Key_Tab);
    QTest::keyClick(edit(dialog, "s"), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(edit(dialog, "note")->hasFocus());
    EXPECT_EQ(sheet.time, kSecondsPerDay);
    EXPECT_EQ(shown(dialog), "24:00:00");
    EXPECT_TRUE(d.messages().empty());
  }
  // Left at 24:30 the time is refused, shown as it was, and the focus goes back to it.
  TimeSheet sheet(d.reporter);
  SheetDialog dialog(sheet, help);
  open(dialog);
  type(dialog, "h", "24");
  // Here only the hours change, so leaving the parts gives 24:30:00 = 88200 s, which is beyond one
  // day.
  QTest::keyClick(edit(dialog, "h"), Qt::Key_Tab);
  QTest::keyClick(edit(dialog, "m"), Qt::Key_Tab);
  QTest::keyClick(edit(dialog, "s"), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_THAT(d.messages(), ElementsAre("Time too late; > 24:00:00"));
  EXPECT_EQ(sheet.time, (22 * 60 + 30) * 60);
  EXPECT_EQ(shown(dialog), "22:30:00");
  EXPECT_TRUE(edit(dialog, "h")->hasFocus());
}

TEST_F(SheetDialogTest, APageThatFailsItsCheckIsKeptWhicheverWayTheTabChanges) {
  // Both ways of changing the tab go through the same page check.
  const std::vector<std::pair<const char*, std::function<void(SheetDialog&)>>> ways = {
      {"tab clicked", [this](SheetDialog& dialog) { clickTab(dialog, 1); }},
      {"Ctrl+Tab",
       [this](SheetDialog& dialog) {
         // Sent to a drop-down list, which takes typed keys as a search.
         QTest::keyClick(dialog.unitSelector("length"), Qt::Key_Tab, Qt::ControlModifier);
       }},
  };
  for (const auto& [way, change] : ways) {
    SCOPED_TRACE(way);
    Diagnostics diagnostics;
    RecordSheet sheet(diagnostics.reporter, record);
    SheetDialog dialog(sheet, help);
    open(dialog);
    // The empty name is still being typed when the tab changes: it is passed on first.
    type(dialog, "name", "");
    change(dialog);
    // The edit list shows that the empty name was passed on first. The page check then refuses it,
    // and both the sheet and the tab bar stay on page 0.
    EXPECT_THAT(sheet.edits, ElementsAre(""));
    EXPECT_THAT(diagnostics.messages(), ElementsAre("A name is required."));
    EXPECT_EQ(sheet.currentPage(), 0u);
    EXPECT_EQ(dialog.tabs()->currentIndex(), 0);
    // With a name the page may be left.
    type(dialog, "name", "x");
    change(dialog);
    EXPECT_EQ(sheet.currentPage(), 1u);
    EXPECT_EQ(dialog.tabs()->currentIndex(), 1);
    // The successful change adds no message, so the count stays at the one message from the
    // refusal.
    EXPECT_EQ(diagnostics.messages().size(), 1u);
    // The focus goes to the new page's first field.
    EXPECT_TRUE(dialog.fieldWidget("flag")->hasFocus());
  }
}

TEST_F(SheetDialogTest, ChecksChoicesRadiosUnitsAndButtonsReachTheirHandlers) {
  RecordSheet sheet(d.reporter, record);
  SheetDialog dialog(sheet, help);
  open(dialog);
  auto* units = dialog.unitSelector("length");
  // The unit selector needs the focus for the Down key to reach it. Down moves from "m" to "ft",
  // and the text becomes 6.56.
  units->setFocus();
  QTest::keyClick(units, Qt::Key_Down);
  EXPECT_EQ(sheet.field("length")->unit, 1);
  EXPECT_EQ(edit(dialog, "length")->text(), "6.56");

  clickTab(dialog, 1);
  auto* flag = qobject_cast<QCheckBox*>(dialog.fieldWidget("flag"));
  auto* go = dialog.fieldWidget("go");
  // Disabled and hidden fields are disabled and hidden widgets, with their labels.
  EXPECT_FALSE(go->isEnabled());
  EXPECT_TRUE(dialog.fieldWidget("detail")->isHidden());
  // Clicking the flag enables Go and shows the detail line. Since no colour was chosen, it also
  // selects colour 1 in the list.
  QTest::mouseClick(flag, Qt::LeftButton, {}, QPoint(4, flag->height() / 2));
  EXPECT_TRUE(sheet.field("flag")->checked);
  EXPECT_TRUE(go->isEnabled());
  EXPECT_FALSE(dialog.fieldWidget("detail")->isHidden());
  auto* colours = qobject_cast<QListWidget*>(dialog.fieldWidget("colour"));
  ASSERT_EQ(colours->count(), 3);
  EXPECT_EQ(colours->currentRow(), 1);
  QTest::mouseClick(go, Qt::LeftButton);
  EXPECT_EQ(sheet.presses, 1);

  auto* size = qobject_cast<QComboBox*>(dialog.fieldWidget("size"));
  size->setFocus();
  // Down picks "Large", which is size 1; this later makes the flag refuse to be unchecked.
  QTest::keyClick(size, Qt::Key_Down);
  EXPECT_EQ(sheet.field("size")->selected, 1);
  const QList<QRadioButton*> shapes = dialog.fieldWidget("shape")->findChildren<QRadioButton*>();
  QTest::mouseClick(shapes[1], Qt::LeftButton, {}, QPoint(4, shapes[1]->height() / 2));
  EXPECT_EQ(sheet.field("shape")->selected, 1);
  EXPECT_FALSE(shapes[0]->isChecked());
  // The click goes to the list's viewport, which receives the mouse events for its items. It lands
  // at the centre of the third item, "Blue".
  QTest::mouseClick(colours->viewport(), Qt::LeftButton, {},
                    colours->visualItemRect(colours->item(2)).center());
  EXPECT_EQ(sheet.field("colour")->selected, 2);
  // Showing the fields again after each action, the colour the flag picked included, passes
  // nothing back.
  EXPECT_THAT(sheet.chosen, ElementsAre("size", "shape", "colour"));

  // A check the sheet refuses is shown as the sheet holds it.
  QTest::mouseClick(flag, Qt::LeftButton, {}, QPoint(4, flag->height() / 2));
  // Size is now 1, so onCheck refuses the uncheck. The box, the field and the enabled Go all stay
  // as they were.
  EXPECT_TRUE(sheet.field("flag")->checked);
  EXPECT_TRUE(flag->isChecked());
  EXPECT_TRUE(go->isEnabled());
}

TEST_F(SheetDialogTest, ANumberWithARangeSpinsByItsArrowsAndKeysAndButtonsKeepTheirWidth) {
  RecordSheet sheet(d.reporter, record);
  SheetDialog dialog(sheet, help);
  open(dialog);
  // The spin buttons are found by object names built from the field id. A text field such as name
  // has none.
  auto* up = dialog.findChild<QToolButton*>("countUp");
  auto* down = dialog.findChild<QToolButton*>("countDown");
  ASSERT_TRUE(up && down);
  EXPECT_TRUE(up->isVisible());
  EXPECT_EQ(dialog.findChild<QToolButton*>("nameUp"), nullptr) << "text has no spin control";
  // One click up turns 3 into 4, and two clicks down give 2. Each step reaches the sheet as a
  // separate edit.
  QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_EQ(edit(dialog, "count")->text(), "4");
  QTest::mouseClick(down, Qt::LeftButton);
  QTest::mouseClick(down, Qt::LeftButton);
  EXPECT_EQ(sheet.field("count")->text, "2");
  // What is typed is passed on first, then stepped: 98 and one up; no further than the range.
  type(dialog, "count", "98");
  QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_EQ(edit(dialog, "count")->text(), "99");
  // At 99, the top of the range, Up changes nothing and passes no edit. Down then gives 98, so the
  // edits are 4, 3, 2, 98, 99, 98.
  QTest::keyClick(edit(dialog, "count"), Qt::Key_Up);
  EXPECT_EQ(edit(dialog, "count")->text(), "99");
  QTest::keyClick(edit(dialog, "count"), Qt::Key_Down);
  EXPECT_EQ(edit(dialog, "count")->text(), "98");
  EXPECT_THAT(sheet.edits, ElementsAre("4", "3", "2", "98", "99", "98"));
  EXPECT_TRUE(d.messages().empty());

  // A button on a row of its own keeps its caption's width however wide the sheet grows.
  clickTab(dialog, 1);
  // Widening the dialog to 900 pixels must not stretch Go: it stays no wider than its size hint
  // and under 300 pixels.
  dialog.resize(900, dialog.height());
  QApplication::processEvents();
  QWidget* go = dialog.fieldWidget("go");
  EXPECT_LE(go->width(), go->sizeHint().width());
  EXPECT_LT(go->width(), dialog.width() / 3);
}

TEST_F(SheetDialogTest, ASwatchShowsItsColourAndReachesItsHandler) {
  RecordSheet sheet(d.reporter, record);
  SheetDialog dialog(sheet, help);
  open(dialog);
  clickTab(dialog, 1);
  QWidget* swatch = dialog.fieldWidget("tint");
  const auto shown = [swatch] {
    // grab renders the widget into a pixmap, and the centre pixel is read as the swatch's colour.
    const QImage image = swatch->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
  };
  EXPECT_EQ(shown(), QColor(0, 128, 0));
  QTest::mouseClick(swatch, Qt::LeftButton);
  EXPECT_EQ(shown(), QColor(200, 40, 40));
}

TEST_F(SheetDialogTest, OkAndEnterPassTheTypedTextAndCloseAccepted) {
  const std::vector<std::pair<const char*, std::function<void(SheetDialog&)>>> ways = {
      {"OK", [](SheetDialog& dialog) { QTest::mouseClick(dialog.okButton(), Qt::LeftButton); }},
      {"Enter",
       [this](SheetDialog& dialog) { QTest::keyClick(edit(dialog, "name"), Qt::Key_Return); }},
  };
  // Both ways go through the page check. An empty name keeps the dialog open and the record
  // unchanged; once a name is typed, the same action passes it on and closes the dialog as
  // accepted.
  for (const auto& [way, accept] : ways) {
    SCOPED_TRACE(way);
    Record kept;
    RecordSheet sheet(d.reporter, kept);
    SheetDialog dialog(sheet, help);
    open(dialog);
    // The empty text is still in the field when OK or Enter comes, so it is passed on first. This
    // gives the edits "" and then "second".
    type(dialog, "name", "");
    accept(dialog);
    // The empty name is refused by the page check: the dialog stays.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(sheet.state(), SheetState::Open);
    EXPECT_EQ(kept.name, "first");
    type(dialog, "name", "second");
    accept(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(kept.name, "second");
    EXPECT_THAT(sheet.edits, ElementsAre("", "second"));
  }
}

TEST_F(SheetDialogTest, CancelEscapeAndTheCloseBoxChangeNothing) {
  const std::vector<std::pair<const char*, std::function<void(SheetDialog&)>>> ways = {
      {"Cancel",
       [](SheetDialog& dialog) { QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton); }},
      {"Escape",
       [this](SheetDialog& dialog) { QTest::keyClick(edit(dialog, "name"), Qt::Key_Escape); }},
      {"close box", [](SheetDialog& dialog) { dialog.close(); }},
  };
  for (const auto& [way, cancel] : ways) {
    SCOPED_TRACE(way);
    Record kept;
    RecordSheet sheet(d.reporter, kept);
    SheetDialog dialog(sheet, help);
    open(dialog);
    // The count 7 reaches the sheet on Tab, but only in work_. The name is typed and never left,
    // so it is never passed on. Every way of cancelling leaves the record at "first" and 3.
    type(dialog, "count", "7");
    QTest::keyClick(edit(dialog, "count"), Qt::Key_Tab);
    type(dialog, "name", "typed but not passed on");
    cancel(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(sheet.state(), SheetState::Cancelled);
    EXPECT_EQ(kept.name, "first");
    EXPECT_EQ(kept.count, 3);
    EXPECT_THAT(sheet.edits, ElementsAre("7"));
  }
}

TEST_F(SheetDialogTest, HelpAndF1ShowTheSheetsHelpContext) {
  RecordSheet sheet(d.reporter, record);
  SheetDialog dialog(sheet, help);
  open(dialog);
  EXPECT_EQ(dialog.helpButton()->text(), "Help");
  // The button and F1 both send the sheet's context "record" to the help route, and the dialog
  // stays open.
  QTest::mouseClick(dialog.helpButton(), Qt::LeftButton);
  QTest::keyClick(edit(dialog, "name"), Qt::Key_F1);
  EXPECT_THAT(helps, ElementsAre("record", "record"));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(sheet.state(), SheetState::Open);
}

TEST_F(SheetDialogTest, AThirdButtonOfAnotherUseIsTheSheetsOwn) {
  Record kept;
  // With "Save" as the third label, the button saves through the sheet, and no context reaches the
  // help route. The typed name is passed on before the save, since "saved" reaches the record.
  RecordSheet sheet(d.reporter, kept, "Save");
  SheetDialog dialog(sheet, help);
  open(dialog);
  EXPECT_EQ(dialog.helpButton()->text(), "Save");
  type(dialog, "name", "saved");
  QTest::mouseClick(dialog.helpButton(), Qt::LeftButton);
  EXPECT_TRUE(sheet.saved);
  EXPECT_EQ(kept.name, "saved");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(helps.empty());
}

// A sheet whose button opens another sheet through the host.
class OuterSheet final : public Sheet {
 public:
  OuterSheet(ErrorReporter& reporter, Record& inner)
      : Sheet(reporter, "Outer", "outer"), inner_(inner) {
    Page& page = addPage("Page");
    addField(page, "edit", "Edit...", FieldKind::Button).onPress = [this](Field&) {
      // The nested sheet lives on the stack for the length of host()->run, which returns once its
      // dialog closes. The press succeeds only if the inner sheet was accepted.
      RecordSheet nested(this->reporter(), inner_);
      innerAccepted = host()->run(nested);
      return innerAccepted;
    };
  }
  bool innerAccepted = false;

 private:
  bool commit() override { return true; }
  Record& inner_;
};

TEST_F(SheetDialogTest, TheHostRunsNestedSheetsOnTopOfTheirParent) {
  QWidget window;
  QtSheetHost host(&window, help);
  OuterSheet outer(d.reporter, record);
  SheetDialog* outerDialog = nullptr;
  QWidget* outerParent = nullptr;
  QWidget* innerParent = nullptr;
  // A dialog left open by a failure is closed rather than waited for.
  QTimer guard;
  // Every 5 s, any dialog still on top is rejected, so a failed step ends the modal runs instead
  // of leaving them waiting.
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (SheetDialog* top = host.topDialog()) top->reject();
  });
  guard.start(5000);
  // The outer dialog's button runs the inner one; once that has closed, OK on the outer one.
  QTimer::singleShot(0, &window, [&] {
    outerDialog = host.topDialog();
    outerParent = outerDialog->parentWidget();
    QTimer::singleShot(0, &window, [&] {
      SheetDialog* inner = host.topDialog();
      innerParent = inner->parentWidget();
      type(*inner, "name", "nested");
      QTest::keyClick(edit(*inner, "name"), Qt::Key_Return);
    });
    QTest::mouseClick(outerDialog->fieldWidget("edit"), Qt::LeftButton);
    QTest::mouseClick(outerDialog->okButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(host.run(outer));
  ASSERT_NE(outerDialog, nullptr);
  EXPECT_EQ(outerParent, &window);
  // The inner dialog's parent is the outer dialog, not the window, so it opens on top of the outer
  // dialog.
  EXPECT_EQ(innerParent, outerDialog);
  EXPECT_TRUE(outer.innerAccepted);
  EXPECT_EQ(record.name, "nested");
  EXPECT_EQ(host.topDialog(), nullptr);
}

TEST_F(SheetDialogTest, ToolsOptionsOpensTheOptionsSheetThroughTheWindowsHost) {
  QtUi ui;
  Session session{ui};
  ProjectLife life{session};
  MainWindow window(session, ui, life);
  window.show();
  QStringList tabs;
  QString title;
  // This is queued before the action triggers, so it runs inside the options dialog's loop. It
  // reads the title and the tab names, then rejects the dialog so that trigger() returns. If no
  // dialog is on top, nothing is read and the checks fail.
  QTimer::singleShot(0, &window, [&] {
    SheetDialog* dialog = window.sheetHost().topDialog();
    if (!dialog) return;
    title = dialog->windowTitle();
    for (int i = 0; i < dialog->tabs()->count(); ++i) tabs << dialog->tabs()->tabText(i);
    dialog->reject();
  });
  window.action(cmd::kOptions)->trigger();
  EXPECT_EQ(title, "Project Configuration Properties");
  QStringList pages;
  // The expected tab names come from kOptionsPages, in its order, converted from UTF-8.
  for (std::string_view p : kOptionsPages)
    pages << QString::fromUtf8(p.data(), static_cast<qsizetype>(p.size()));
  EXPECT_EQ(tabs, pages);
  EXPECT_EQ(window.sheetHost().topDialog(), nullptr);
}

// The menus open the description and annotation dialogs through the window's host: a text
// field stops typing at the file's limit, and OK stores what was typed.
TEST_F(SheetDialogTest, TheMenusOpenTheDescriptionAndTheAnnotationDialogs) {
  QtUi ui;
  Session session{ui};
  ProjectLife life{session};
  MainWindow window(session, ui, life);
  window.show();
  struct Case {
    int command;
    const char* title;
    const char* field;
  };
  for (const Case c : {Case{cmd::kProjectDescription, "Project Description", "description"},
                       Case{cmd::kIconAnnotation, "Annotation", "text"}}) {
    SCOPED_TRACE(c.title);
    QString title;
    int limit = 0;
    // Seventy-five characters are typed into a field whose maxLength is 70, so only 70 are taken,
    // and OK then stores them. If the dialog or its field is missing, nothing is typed and the
    // limit stays 0.
    QTimer::singleShot(0, &window, [&] {
      SheetDialog* dialog = window.sheetHost().topDialog();
      if (!dialog) return;
      title = dialog->windowTitle();
      QLineEdit* line = edit(*dialog, c.field);
      if (!line) return;
      limit = line->maxLength();
      line->setFocus();
      QTest::keyClicks(line, QString(75, 'x'));
      QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    // A disabled QAction ignores trigger(), so the action must be enabled for the dialog to open.
    ASSERT_TRUE(window.action(c.command)->isEnabled());
    window.action(c.command)->trigger();
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(limit, 70);
    EXPECT_EQ(window.sheetHost().topDialog(), nullptr);
  }
  // The description and the single annotation each hold 70 x's; the five extra characters were
  // never accepted.
  EXPECT_EQ(life.project().settings.description, std::string(70, 'x'));
  ASSERT_EQ(life.project().annotations.count(), 1);
  EXPECT_EQ(life.project().annotations.at(1)->text, std::string(70, 'x'));
}

}  // namespace
}  // namespace mz

#pragma once
// A dialog without its widgets: a property sheet of ordered pages holding fields, working on a
// copy of the records it edits. The view (Qt, the script runner, tests) shows each field's
// state and passes the user's actions back through the operations below; after every
// operation it shows the fields again. Nothing but the work copy changes before OK; refusals
// are notices through the ui port.
//
// A concrete sheet derives from Sheet, builds its pages and fields in its constructor from its
// work copy, and overrides checkPage() (the page-leave rules), commit() (the work copy written
// back on OK) and update() (enable rules, run after every operation).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mz {

namespace chart {
struct Chart;
}

class ErrorReporter;
class Sheet;
struct DataDialogs;

enum class FieldKind {
  Text,          // free text
  Integer,       // a short or 32-bit integer
  Real,          // a real with a unit selector
  ClockPart,     // hours, minutes or seconds of one time
  Date,          // a day of the year typed as Jan01 or a number
  MonthPicker,   // month list of a month/day pair
  DayPicker,     // day list of a month/day pair
  Choice,        // drop-down list
  Radio,         // radio group: choices are the buttons
  Check,         // check box
  List,          // list box
  Button,        // push button
  ReadOnly,      // text shown only
  ColourSwatch,  // a colour, pressed to change it
  Chart,         // a chart drawn from `chart`, shown only
};

struct SwatchColour {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const SwatchColour&) const = default;
};

// One field: what the view shows and what the sheet does with the user's actions. The
// handlers are set by whoever builds the field (the value-field binders for numbers); a
// handler returns false for a refusal, after its notice.
struct Field {
  std::string id;     // unique within the sheet, used by scripts and tests
  std::string label;  // the text beside the field
  FieldKind kind = FieldKind::Text;

  std::string text;                  // the field's text (a button's caption)
  std::string unitLabel;             // the unit shown beside a real field
  std::vector<std::string> units;    // the unit selector's entries
  int unit = 0;                      // the unit selector's selection
  std::vector<std::string> choices;  // entries of choice, radio and list fields
  int selected = -1;                 // selection of choices; -1 none
  // Entries of choices that cannot be chosen now (shown greyed); the handlers refuse them.
  std::vector<int> unavailable;
  bool checked = false;  // check boxes
  SwatchColour colour;   // colour swatches
  // What a chart field draws; the sheet replaces it whenever the data behind it change.
  std::shared_ptr<const chart::Chart> chart;
  bool enabled = true;
  bool visible = true;
  // A note shown when the pointer rests on the field (why a button is disabled).
  std::string tooltip;
  // The text lays out its columns with blanks, so it is shown in a fixed-pitch font.
  bool columns = false;
  // The most bytes a text field stores (a fixed field of the project file); 0 for no limit.
  // The view stops typing there, and the sheet cuts a longer text at a whole character.
  std::size_t maxLength = 0;
  // A whole number field with a spin control stepping it through spinMin..spinMax; none while
  // spinMax < spinMin.
  int spinMin = 0, spinMax = -1;

  // Fields typed as one value (the three parts of a time) share a group name; empty for none.
  std::string group;

  // The text left in the field when it lost the focus (text, numbers, clock parts, dates).
  std::function<bool(Field&, std::string_view)> onEdit;
  // The focus left the field's group: the value typed across the group is checked as a whole.
  std::function<bool(Field&)> onLeave;
  // A choice in the list (choice, radio, list, month and day pickers).
  std::function<bool(Field&, int)> onChoose;
  // A choice in the unit selector.
  std::function<bool(Field&, int)> onUnit;
  // A check box was set or cleared.
  std::function<bool(Field&, bool)> onCheck;
  // A button or swatch was pressed.
  std::function<bool(Field&)> onPress;
  // Shows the work copy's value in the field again (when the sheet opens, after a page
  // change, and when the sheet asks for it).
  std::function<void(Field&)> show;
};

struct Page {
  std::string title;
  std::vector<std::unique_ptr<Field>> fields;
};

// Runs a sheet modally: the Qt dialog, the script runner or a test. It first shows every field
// (showAll), since a sheet built in layers cannot do so in its constructor. Returns whether the
// sheet ended with OK; a nested sheet's OK commits its own record.
//
// The host also carries the program's data dialogs (new and edit element, filter, schedule and
// the like), which the sheets it runs open from their buttons; a host without them disables
// those buttons.
class SheetHost {
 public:
  virtual ~SheetHost() = default;
  virtual bool run(Sheet& sheet) = 0;

  const DataDialogs* dataDialogs() const { return dataDialogs_.get(); }
  void setDataDialogs(std::shared_ptr<const DataDialogs> dialogs) {
    dataDialogs_ = std::move(dialogs);
  }

 private:
  std::shared_ptr<const DataDialogs> dataDialogs_;
};

enum class SheetState { Open, Accepted, Cancelled };

class Sheet {
 public:
  Sheet(ErrorReporter& reporter, std::string caption, std::string helpContext);
  virtual ~Sheet();
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  const std::string& caption() const { return caption_; }
  const std::string& helpContext() const { return helpContext_; }
  // The label of the sheet's third button: "Help" unless a sheet gives it another use.
  virtual std::string_view helpButtonLabel() const { return "Help"; }
  // False for a sheet that closes by its third button alone (a chart control's "Done"): its view
  // shows no OK and Cancel.
  virtual bool hasOkAndCancel() const { return true; }

  std::size_t pageCount() const { return pages_.size(); }
  const Page& page(std::size_t index) const { return *pages_.at(index); }
  std::size_t currentPage() const { return current_; }
  SheetState state() const { return state_; }

  // The field of that id or label on any page; nothing when there is none.
  const Field* field(std::string_view idOrLabel) const;

  // The user's actions. Each returns false when it was refused (or the field does not take
  // it), and runs update() afterwards.
  bool edit(std::string_view id, std::string_view text);
  bool choose(std::string_view id, int index);
  bool changeUnit(std::string_view id, int index);
  bool check(std::string_view id, bool on);
  bool press(std::string_view id);
  // The spin control of a number field: its value moved by delta and kept within the field's
  // range, then taken as if typed. False at an end of the range, or for a field without one.
  bool spin(std::string_view id, int delta);
  // The focus left the group of fields that `id` belongs to (a time's parts): what was typed in
  // them is checked as a whole. Any action outside the group, leaving the page and OK do the
  // same first, and a refusal there stops them.
  bool leave(std::string_view id);

  // Leaves the current page: its checks must pass, else the page stays (false).
  bool leavePage();
  // Goes to another page after leavePage(); false keeps the current one.
  bool goToPage(std::size_t index);
  // Checks the current page and writes the work copy back; false keeps the sheet open.
  bool ok();
  // Closes the sheet; nothing changes.
  void cancel();
  // The third button when it is not "Help" (the Options sheet's "Save"); false keeps it open.
  virtual bool pressHelpButton() { return false; }

  // Shows every field's work-copy value again.
  void showAll();

  // The port through which nested sheets run; a sheet without one cannot open them.
  void setHost(SheetHost* host) { host_ = host; }
  SheetHost* host() const { return host_; }
  ErrorReporter& reporter() { return reporter_; }

 protected:
  Page& addPage(std::string title);
  // Adds a field to a page; the returned reference stays valid as long as the sheet.
  Field& addField(Page& page, std::string id, std::string label, FieldKind kind);
  // A push button with its caption.
  Field& addButton(Page& page, std::string id, std::string caption);
  Field* findField(std::string_view idOrLabel);

  // The checks of a page before it may be left (and before OK); false after their notice.
  virtual bool checkPage(std::size_t /*page*/) { return true; }
  // Writes the work copy back; false (after a notice) keeps the sheet open.
  virtual bool commit() = 0;
  // Enable rules and derived texts, after every operation.
  virtual void update() {}
  // Marks the sheet closed with OK from a button other than OK (such as "Save").
  void accept() { state_ = SheetState::Accepted; }

 private:
  template <class Act>
  bool act(std::string_view id, Act action);
  // Checks the group being typed in as a whole; false after a refusal.
  bool finishTyping();

  ErrorReporter& reporter_;
  std::string caption_;
  std::string helpContext_;
  std::vector<std::unique_ptr<Page>> pages_;
  std::size_t current_ = 0;
  SheetState state_ = SheetState::Open;
  SheetHost* host_ = nullptr;
  // The group of the last field edited until it is left; empty when none.
  std::string typing_;
};

}  // namespace mz

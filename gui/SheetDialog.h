#pragma once
// The one Qt view of every sheet: a tab per page, a widget per field, OK, Cancel and the
// sheet's third button. It only passes the user's actions to the sheet and shows the fields
// again after each one; every rule stays in the sheet.

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/Sheet.h"

class QGridLayout;

namespace mz {

class SheetDialog final : public QDialog {
 public:
  // Shows a help context (the "Help" button and F1).
  using HelpRoute = std::function<void(const std::string& context)>;

  SheetDialog(Sheet& sheet, HelpRoute help, QWidget* parent = nullptr);
  ~SheetDialog() override;

  Sheet& sheet() { return sheet_; }
  QTabWidget* tabs() const { return tabs_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* helpButton() const { return help_; }
  // The widget showing a field (a radio group's box, a real's line edit); null for an unknown id.
  QWidget* fieldWidget(std::string_view id) const;
  // A real field's unit selector; null for other fields.
  QComboBox* unitSelector(std::string_view id) const;

  // Shows every field's state again, without passing anything back to the sheet.
  void refresh();

  // Cancel, Escape and the close box.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Bound {
    const Field* field = nullptr;
    std::size_t page = 0;
    QLabel* label = nullptr;    // the text beside the field, when it has one
    QWidget* widget = nullptr;  // the field's own widget
    QWidget* holder = nullptr;  // what is hidden with the field
    QLineEdit* edit = nullptr;  // the text of text, number, clock and date fields
    QComboBox* units = nullptr;
    QLabel* unitText = nullptr;  // a real's unit when it has no choice of units
    QButtonGroup* radios = nullptr;
    QGridLayout* radioLayout = nullptr;
    const void* shownChart = nullptr;  // the chart a chart field last drew
    QWidget* spin = nullptr;           // a number's up and down buttons, shown while it has a range
  };

  void buildPage(std::size_t index);
  Bound& makeWidgets(const Field& field, std::size_t page, bool withLabel);
  void connectWidgets(Bound& bound);
  void showField(Bound& bound);
  void showRadios(Bound& bound);
  // Greys the entries of radio groups and lists that cannot be chosen now.
  void markUnavailable(Bound& bound);
  Bound* find(std::string_view id);
  const Bound* find(std::string_view id) const;

  // Runs one action on the sheet, shows the fields again and closes the dialog when the sheet
  // ended. Returns the action's result.
  bool act(const std::function<bool()>& action);
  // A number's spin control (its buttons, the Up and Down keys): what is typed is passed on
  // first, then the number steps.
  void spinStep(Bound& bound, int delta);
  // Passes a changed line edit's text to the sheet; false when it was refused.
  bool commitEdit(Bound& bound);
  // Passes the text still being typed (the focused field's) before a page change, OK or Save.
  bool commitPending();
  // The focus went from one field to another: leaving a group (a time's parts) checks what was
  // typed in it as a whole, once the focus has settled.
  void focusMoved(QWidget* from, QWidget* to);
  bool moveToPage(int index);
  // Puts the focus on the page just shown, unless it is there already.
  void focusPage();
  void keepOnScreen();
  // The next (1) or previous (-1) page, round the end.
  void stepPage(int step);
  void tabClicked(int index);
  void tabChanged(int index);
  void pressOk();
  void pressThirdButton();
  void showHelp();

  Sheet& sheet_;
  HelpRoute helpRoute_;
  QTabWidget* tabs_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* help_ = nullptr;
  std::vector<std::unique_ptr<Bound>> bound_;
  bool busy_ = false;
  // The program-wide focus changes, watched only while the fields exist.
  QMetaObject::Connection focusWatch_;
  // A clicked tab whose page change was refused; the tab bar still changes to it afterwards.
  int refusedTab_ = -1;
};

// Runs sheets as modal dialogs; a nested sheet opens on top of the one that asked for it.
class QtSheetHost final : public SheetHost {
 public:
  QtSheetHost(QWidget* parent, SheetDialog::HelpRoute help);
  bool run(Sheet& sheet) override;
  // The dialog on top of the others, null when none is open.
  SheetDialog* topDialog() const { return open_.empty() ? nullptr : open_.back(); }

 private:
  QWidget* parent_;
  SheetDialog::HelpRoute help_;
  std::vector<SheetDialog*> open_;
};

}  // namespace mz

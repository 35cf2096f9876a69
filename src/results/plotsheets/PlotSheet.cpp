/*
 * The shared part of the plot control sheets: it builds fields whose show, onEdit, onChoose and
 * onPress closures read and write this sheet's members, while each subclass supplies chosenLabels,
 * removeChosen and gather. A subclass calls addChosenList, addDates, addCommentAndButtons and,
 * where it plots a contaminant, addContaminantChoice while it builds its pages. The closures
 * capture `this` and references to members, so the fields must not outlive the sheet. "Plot Data"
 * runs gather and passes the result to the plot sink, and update enables Remove and Print from the
 * current selection and sink.
 */
#include "results/plotsheets/PlotSheet.h"

#include <algorithm>
#include <charconv>

#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "results/Resultsw.h"
#include "results/plots/GrphCtm.h"
#include "sheets/ValueFields.h"

namespace mz {

PlotSheet::PlotSheet(ErrorReporter& reporter, std::string caption, std::string helpContext,
                     const Project& project, Resultsw& reader)
    : Sheet(reporter, std::move(caption), std::move(helpContext)),
      project_(project),
      reader_(reader) {
  // Both days start at day0, the first day the header offers, so a new sheet plots that single day
  // until the user edits either field.
  fromDay_ = toDay_ = std::int16_t(reader_.header().day0);
}

void PlotSheet::addChosenList(Page& page, std::string label) {
  Field& items = addField(page, "items", std::move(label), FieldKind::List);
  // The labels are asked of the subclass on each show, so an item added or removed appears the
  // next time the list is drawn.
  items.show = [this](Field& f) {
    f.choices = chosenLabels();
    f.selected = chosen_;
  };
  items.onChoose = [this](Field& f, int index) {
    chosen_ = index;
    f.selected = index;
    return true;
  };
  Field& remove = addButton(page, "remove", "Remove");
  remove.onPress = [this](Field&) {
    const std::size_t count = chosenLabels().size();
    if (chosen_ < 0 || std::size_t(chosen_) >= count) return false;
    removeChosen(std::size_t(chosen_));
    // count is the size before removal, so count - 2 is the new last index. With 3 items, removing
    // index 2 selects 1 and removing index 0 keeps 0. Removing the only item leaves -1, and update
    // then disables Remove.
    chosen_ = std::min(chosen_, int(count) - 2);
    // The list is a different Field from this button, so it is found by id and redrawn with the
    // shortened labels.
    if (Field* f = findField("items")) f->show(*f);
    return true;
  };
}

void PlotSheet::addDates(Page& page) {
  const SimHeader& h = reader_.header();
  std::string span = formatMonthDay(h.day0);
  span += " to ";
  span += formatMonthDay(h.day1);
  Field& available = addField(page, "available", "Results available from", FieldKind::ReadOnly);
  // The span is formatted once, here, and captured by value.
  available.show = [span](Field& f) { f.text = span; };
  // Any day of the period, which may run over the year's end; their order is the plot's check.
  auto bind = [this](Field& field, std::int16_t& day) {
    field.show = [&day](Field& f) { f.text = formatMonthDay(day); };
    field.onEdit = [this, &day](Field& f, std::string_view text) {
      // The stored day changes only after both the date check and the period check pass; any
      // refusal rewrites the field from the kept day.
      std::int16_t typed = day;
      const FieldCheck check = checkDateField(this->reporter(), text, typed);
      if (check.refused()) {
        f.text = formatMonthDay(day);
        return false;
      }
      // A negative period day is refused with kDaysOutside; the order of from and to is not
      // checked here.
      if (periodDay(reader_.header(), reader_.layout().dayCount(), typed) < 0) {
        this->reporter().showMessage(2, {kDaysOutside});
        f.text = formatMonthDay(day);
        return false;
      }
      day = typed;
      f.text = formatMonthDay(day);
      return true;
    };
  };
  bind(addField(page, "from", "Plot results from", FieldKind::Date), fromDay_);
  bind(addField(page, "to", "to", FieldKind::Date), toDay_);
}

void PlotSheet::addCommentAndButtons(Page& page) {
  Field& comment = addField(page, "comment", "Comment for chart title:", FieldKind::Text);
  comment.show = [this](Field& f) { f.text = comment_; };
  comment.onEdit = [this](Field& f, std::string_view text) {
    // A comment longer than kMostCommentCharacters is refused whole rather than cut, and the field
    // shows the kept comment again.
    if (text.size() > kMostCommentCharacters) {
      this->reporter().showMessage(2, {kCommentTooLong});
      f.text = comment_;
      return false;
    }
    comment_ = text;
    f.text = text;
    return true;
  };
  Field& plot = addButton(page, "plot", "Plot Data");
  plot.onPress = [this](Field&) {
    // gather yields nothing after it has shown its own notice, so the press fails and no plot is
    // sent. Without a sink, the plot is gathered, dropped, and the press still succeeds.
    const std::optional<PlotData> data = gather();
    if (!data) return false;
    if (sink_) sink_(*data);
    return true;
  };
  Field& print = addButton(page, "print", "Print...");
  print.onPress = [this](Field&) {
    // Without a print sink the press fails; update disables the button in that case as well.
    if (!print_) return false;
    print_();
    return true;
  };
  Field& format = addButton(page, "format", "Format...");
  // update sets this to false again on each pass, so Format... never becomes enabled.
  format.enabled = false;
}

// count is called on every show and every edit, so both the spin range and the accepted range
// follow a count that changes, such as after another kind is chosen.
void PlotSheet::bindItemNumber(Field& field, std::int32_t& number, std::function<int()> count,
                               std::function<void()> changed) {
  // The spin control runs through the items there are now: the count follows the chosen kind.
  field.show = [&number, count](Field& f) {
    f.text = std::to_string(number);
    f.spinMin = 1;
    f.spinMax = count();
  };
  field.onEdit = [this, &number, count = std::move(count), changed = std::move(changed)](
                     Field& f, std::string_view text) {
    int n = 0;
    // from_chars must use up the whole text: "3a" stops at 'a' and is refused by the end check.
    // With count() of 5, "7" is refused with "Enter a number from 1 to 5.".
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    const int most = count();
    if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > most) {
      // std::max keeps the notice from reading "1 to 0" when there are no items; in that case
      // every number is refused.
      this->reporter().showMessage(2, {cformat("Enter a number from 1 to %d.", std::max(most, 1))});
      // Redrawing from the kept number replaces the refused text.
      f.show(f);
      return false;
    }
    number = n;
    f.show(f);
    if (changed) changed();
    return true;
  };
}

void PlotSheet::chosenAdded() {
  // The new item is taken to be the last label: with 4 labels it selects index 3. With no labels
  // it selects -1.
  chosen_ = int(chosenLabels().size()) - 1;
  if (Field* f = findField("items")) f->show(*f);
}

bool PlotSheet::refuseAgain(bool already) {
  // It returns its argument, so a caller can refuse and show the notice in one test.
  if (already) reporter().showMessage(2, {kAlreadyChosen});
  return already;
}

void PlotSheet::addContaminantChoice(Page& page, std::string label) {
  // unitOf_ gets one entry per contaminant, holding its starting concentration unit, or 0 when no
  // species is found.
  for (int k = 0; k < project_.nctm(); ++k) {
    const Species* s = contaminantSpecies(project_, k);
    unitOf_.push_back(s ? startingConcentrationUnit(*s) : 0);
  }
  Field& choice = addField(page, "contaminant", std::move(label), FieldKind::Choice);
  for (int k = 0; k < project_.nctm(); ++k) {
    const Species* s = contaminantSpecies(project_, k);
    // A contaminant without a species gets an empty name, so choice indices still match
    // contaminant numbers and unitOf_.
    choice.choices.push_back(s ? s->name : std::string());
  }
  // It shows -1 when the project has no contaminants.
  choice.show = [this](Field& f) { f.selected = unitOf_.empty() ? -1 : contaminant_; };
  choice.onChoose = [this](Field& f, int k) {
    if (k < 0 || std::size_t(k) >= unitOf_.size()) return false;
    f.selected = contaminant_ = k;
    // Redrawing "unit" loads the new species' unit names and the unit last chosen for that
    // contaminant.
    if (Field* u = findField("unit")) u->show(*u);
    return true;
  };
  Field& unit = addField(page, "unit", "Units", FieldKind::Choice);
  unit.show = [this](Field& f) {
    const Species* s = contaminantSpecies(project_, contaminant_);
    f.choices = s ? concentrationUnits(*s) : std::vector<std::string>{};
    f.selected = s ? unitOf_[std::size_t(contaminant_)] : -1;
  };
  unit.onChoose = [this](Field& f, int i) {
    if (unitOf_.empty() || i < 0 || std::size_t(i) >= f.choices.size()) return false;
    // This writes the contaminant's remembered unit too, so switching away and back shows the same
    // unit again.
    f.selected = unitOf_[std::size_t(contaminant_)] = i;
    return true;
  };
}

int PlotSheet::concentrationUnit() const {
  // It returns 0 when the project has no contaminants.
  return unitOf_.empty() ? 0 : unitOf_[std::size_t(contaminant_)];
}

void PlotSheet::update() {
  // Remove is enabled only while an entry of the list is selected.
  if (Field* f = findField("remove")) f->enabled = chosen_ >= 0;
  if (Field* f = findField("print")) f->enabled = bool(print_);
  if (Field* f = findField("format")) f->enabled = false;
}

}  // namespace mz

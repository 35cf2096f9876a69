/*
 * Runs the Find & Replace window as a Sheet whose fields are created once in build and found again
 * by their string ids. Each field callback writes either to the shared ReplaceState, which
 * outlives the window, or to this sheet's own list and replace values. kindChanged refills every
 * choice list for the current kind, and update enables fields from the kind, the listed records
 * and the chosen properties. Find All builds list_ through searchOnce, and selecting an entry
 * fills the read-only panel. Replace All passes list_ to replaceAll and then drops records that
 * have vanished, each with a notice.
 */
#include "app/find/ReplaceSheet.h"

#include <algorithm>

#include "app/components/ZoneSheet.h"
#include "app/find/FindCells.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "sheets/ValueFields.h"

namespace mz {

namespace {

// The order must match Range (AtLeast, AtMost, Between), because the range field's index is cast
// straight to Range.
constexpr std::string_view kRanges[] = {">=", "<=", ">=  And <="};

// Keeps the properties' order, so a choice index and a property index stay the same.
template <class P>
std::vector<std::string> propertyNames(const std::vector<P>& properties) {
  std::vector<std::string> out;
  for (const P& p : properties) out.emplace_back(p.name);
  return out;
}

// An empty string stands for no choice, both for selected == -1 and for an index past the choices,
// so name lookups that follow simply find nothing.
std::string chosen(const Field& f) {
  return f.selected >= 0 && static_cast<std::size_t>(f.selected) < f.choices.size()
             ? f.choices[static_cast<std::size_t>(f.selected)]
             : std::string();
}

std::vector<std::string> unitChoices(UnitType type) {
  std::vector<std::string> out;
  for (std::string_view label : unitLabels(type)) out.emplace_back(label);
  return out;
}

// When conversion does not complete, the SI value is shown unconverted; %g writes 0.5 as "0.5" and
// 1e-07 as "1e-07".
std::string displayed(double si, UnitType type, int unit) {
  const Conversion c = tryConvertUnits(si, UnitDirection::ToDisplay, type, unit, std::nullopt);
  return cformat("%g", c.status == ConversionStatus::Done ? c.value : si);
}

}  // namespace

// build must come first, because kindChanged dereferences fields looked up by id.
// kindChanged(true) keeps the range values, range and unit carried over in ReplaceState.
ReplaceSheet::ReplaceSheet(ErrorReporter& reporter, Project& project, const SketchPad& pad,
                           ReplaceState& state, std::function<void(const FoundCell&)> goTo)
    : Sheet(reporter, "Find & Replace", "FindReplace"),
      project_(&project),
      pad_(pad),
      state_(state),
      goTo_(std::move(goTo)),
      units_(reporter) {
  build();
  kindChanged(true);
}

void ReplaceSheet::build() {
  Page& page = addPage("Find and Replace");
  Field& kind = addField(page, "kind", "Kind:", FieldKind::Choice);
  for (int k = 0; k < kReplaceKinds; ++k)
    kind.choices.emplace_back(replaceKindName(static_cast<ReplaceKind>(k)));
  // An out-of-range index is refused. A kind picked by the user starts the range values again
  // through kindChanged(false).
  kind.onChoose = [this](Field& f, int index) {
    if (index < 0 || index >= kReplaceKinds) return false;
    f.selected = index;
    state_.kind = static_cast<ReplaceKind>(index);
    kindChanged(false);
    return true;
  };

  // The text criterion.
  addField(page, "useText", "Text criterion", FieldKind::Check).onCheck = [](Field& f, bool on) {
    f.checked = on;
    return true;
  };
  Field& textProperty = addField(page, "textProperty", "Text property:", FieldKind::Choice);
  // A new text property refills its value list, and fillTextValues also copies the first value
  // into the free-text Value line.
  textProperty.onChoose = [this](Field& f, int index) {
    f.selected = index;
    fillTextValues(*findField("textValues"), chosen(f), false);
    return true;
  };
  Field& textValues = addField(page, "textValues", "Values:", FieldKind::Choice);
  // Picking a listed value overwrites the typed text; the text line remains what the text
  // criterion tests.
  textValues.onChoose = [this](Field& f, int index) {
    f.selected = index;
    findField("textValue")->text = chosen(f);
    return true;
  };
  addField(page, "textValue", "Value:", FieldKind::Text).onEdit = [](Field& f,
                                                                     std::string_view text) {
    f.text = std::string(text);
    return true;
  };
  // The swatch edits state_.findColour, which findAll passes as the text criterion's colour when
  // the property is Color.
  bindColourField(*this, addField(page, "findColour", "Find Color", FieldKind::ColourSwatch),
                  state_.findColour, 0, "Color Picker");

  // The numeric criterion.
  addField(page, "useNumber", "Numeric criterion", FieldKind::Check).onCheck = [](Field& f,
                                                                                  bool on) {
    f.checked = on;
    return true;
  };
  Field& numberProperty = addField(page, "numberProperty", "Numeric property:", FieldKind::Choice);
  numberProperty.onChoose = [this](Field& f, int index) {
    f.selected = index;
    numericPropertyChanged();
    return true;
  };
  Field& range = addField(page, "range", "Range:", FieldKind::Choice);
  range.choices.assign(std::begin(kRanges), std::end(kRanges));
  // Only the three indices of kRanges are accepted; update then enables At least, At most or both.
  range.onChoose = [this](Field& f, int index) {
    if (index < 0 || index > 2) return false;
    f.selected = index;
    state_.range = static_cast<Range>(index);
    return true;
  };
  // Each field edits a reference into state_ (lower or upper). Bounds and unit come from the
  // numeric property chosen at edit time. The text is redisplayed from the stored SI value even
  // when the entry is refused, so the field shows what was kept.
  auto bound = [this](Page& p, std::string id, std::string label, float& value) {
    Field& f = addField(p, std::move(id), std::move(label), FieldKind::Real);
    f.onEdit = [this, &value](Field& field, std::string_view text) {
      const NumericProperty* property =
          numericProperty(state_.kind, chosen(*findField("numberProperty")));
      if (!property) return false;
      FieldBounds bounds;
      if (property->lower) bounds.lower = *property->lower;
      if (property->upper) bounds.upper = *property->upper;
      const FieldCheck check =
          checkRealField(units_, text, value, property->unit, state_.unit, bounds);
      field.text = displayed(value, property->unit, state_.unit);
      return !check.refused();
    };
    // Both fields store into the single state_.unit, so the two range values always share one
    // display unit.
    f.onUnit = [this](Field&, int index) {
      state_.unit = index;
      return true;
    };
  };
  bound(page, "lower", "At least:", state_.lower);
  bound(page, "upper", "At most:", state_.upper);

  // While this is checked, the next Find All filters the listed records instead of starting from
  // every record of the kind.
  addField(page, "currentResults", "Current Results", FieldKind::Check).onCheck = [this](Field& f,
                                                                                         bool on) {
    f.checked = on;
    useResults_ = on;
    return true;
  };
  addField(page, "currentLevel", "Current Level", FieldKind::Check).onCheck = [this](Field& f,
                                                                                     bool on) {
    f.checked = on;
    state_.currentLevel = on;
    return true;
  };
  addButton(page, "findAll", "Find All").onPress = [this](Field&) {
    findAll();
    return true;
  };

  // The list and the panel of its selected record.
  Field& items = addField(page, "items", "Items found*", FieldKind::List);
  items.onChoose = [this](Field&, int index) {
    select(index);
    return true;
  };
  addButton(page, "locate", "Locate").onPress = [this](Field&) {
    locate();
    return true;
  };
  addButton(page, "remove", "Remove").onPress = [this](Field&) {
    removeSelected();
    return true;
  };
  // Columns shows the panel's aligned label/value/unit layout that panelText builds.
  Field& panel = addField(page, "properties", "Properties:", FieldKind::ReadOnly);
  panel.columns = true;

  // The assignments.
  addField(page, "replaceText", "Replace text", FieldKind::Check).onCheck = [](Field& f, bool on) {
    f.checked = on;
    return true;
  };
  Field& replaceProperty = addField(page, "replaceTextProperty", "Property:", FieldKind::Choice);
  replaceProperty.onChoose = [this](Field& f, int index) {
    f.selected = index;
    fillTextValues(*findField("replaceValues"), chosen(f), true);
    return true;
  };
  addField(page, "replaceValues", "New value:", FieldKind::Choice).onChoose = [](Field& f,
                                                                                 int index) {
    f.selected = index;
    return true;
  };
  bindColourField(*this, addField(page, "replaceColour", "Replace Color", FieldKind::ColourSwatch),
                  state_.replaceColour, 0, "Color Picker");
  addField(page, "replaceNumber", "Replace number", FieldKind::Check).onCheck = [](Field& f,
                                                                                   bool on) {
    f.checked = on;
    return true;
  };
  Field& replaceNumberProperty =
      addField(page, "replaceNumberProperty", "Numeric property:", FieldKind::Choice);
  // A value typed for the old property means nothing for the new one, so the amount returns to 0
  // in the first unit of the new property's unit type.
  replaceNumberProperty.onChoose = [this](Field& f, int index) {
    f.selected = index;
    const NumericProperty* p = numericProperty(state_.kind, chosen(f));
    Field& amount = *findField("replaceAmount");
    replaceValue_ = 0.0f;
    replaceUnit_ = 0;
    amount.units = p ? unitChoices(p->unit) : std::vector<std::string>{};
    amount.unit = 0;
    // A string, not a literal: g++ 12 at -O3 takes the literal's copy here for an overlapping one.
    amount.text = std::string("0");
    return true;
  };
  Field& amount = addField(page, "replaceAmount", "New amount:", FieldKind::Real);
  // The amount is kept in SI in replaceValue_ and shown in replaceUnit_. A refused entry leaves
  // the Replace number check as it was.
  amount.onEdit = [this](Field& f, std::string_view text) {
    const NumericProperty* p =
        numericProperty(state_.kind, chosen(*findField("replaceNumberProperty")));
    if (!p) return false;
    FieldBounds bounds;
    if (p->lower) bounds.lower = *p->lower;
    if (p->upper) bounds.upper = *p->upper;
    const FieldCheck check =
        checkRealField(units_, text, replaceValue_, p->unit, replaceUnit_, bounds);
    f.text = displayed(replaceValue_, p->unit, replaceUnit_);
    if (check.refused()) return false;
    // Leaving the value chooses the numeric assignment.
    findField("replaceNumber")->checked = true;
    return true;
  };
  // Only the display unit changes: the same SI value is shown again in the new unit.
  amount.onUnit = [this](Field& f, int index) {
    const NumericProperty* p =
        numericProperty(state_.kind, chosen(*findField("replaceNumberProperty")));
    replaceUnit_ = index;
    f.unit = index;
    if (p) f.text = displayed(replaceValue_, p->unit, replaceUnit_);
    return true;
  };
  addButton(page, "replaceAll", "Replace All").onPress = [this](Field&) {
    replace();
    return true;
  };
  // The list is emptied before accept, so a reopened window shows no stale results.
  addButton(page, "done", "Done").onPress = [this](Field&) {
    clearList();
    accept();
    return true;
  };
}

// The first value is preselected, or -1 when there are none (as for Color). Only the find side
// copies it into the Value line; the replace side reads its choice directly in replace.
void ReplaceSheet::fillTextValues(Field& values, std::string_view property, bool forReplace) {
  values.choices = textValues(*project_, state_.kind, property, forReplace);
  values.selected = values.choices.empty() ? -1 : 0;
  if (!forReplace) findField("textValue")->text = chosen(values);
}

// Range values and unit go back to SI 0 and the first unit, because the old values belonged to the
// previous property's unit type.
void ReplaceSheet::numericPropertyChanged() {
  const NumericProperty* p = numericProperty(state_.kind, chosen(*findField("numberProperty")));
  state_.lower = 0.0f;
  state_.upper = 0.0f;
  state_.unit = 0;
  for (const char* id : {"lower", "upper"}) {
    Field& f = *findField(id);
    f.units = p ? unitChoices(p->unit) : std::vector<std::string>{};
    f.unit = 0;
    f.text = std::string("0");
  }
}

// Refills every property and value list for state_.kind. The range values are saved, reset by
// numericPropertyChanged and restored only when keepRange is set: reopening with lower 2.5 keeps
// 2.5, while picking another kind starts at 0. The checks and the list are then cleared.
void ReplaceSheet::kindChanged(bool keepRange) {
  Field& kind = *findField("kind");
  kind.selected = static_cast<int>(state_.kind);
  Field& textProperty = *findField("textProperty");
  textProperty.choices = propertyNames(textProperties(state_.kind, false));
  textProperty.selected = textProperty.choices.empty() ? -1 : 0;
  fillTextValues(*findField("textValues"), chosen(textProperty), false);
  Field& replaceProperty = *findField("replaceTextProperty");
  replaceProperty.choices = propertyNames(textProperties(state_.kind, true));
  replaceProperty.selected = replaceProperty.choices.empty() ? -1 : 0;
  fillTextValues(*findField("replaceValues"), chosen(replaceProperty), true);

  Field& numberProperty = *findField("numberProperty");
  numberProperty.choices = propertyNames(numericProperties(state_.kind, false));
  numberProperty.selected = numberProperty.choices.empty() ? -1 : 0;
  // The range values outlive the window; another kind's property starts them again.
  const float lower = state_.lower, upper = state_.upper;
  const int unit = state_.unit;
  numericPropertyChanged();
  if (keepRange) {
    state_.lower = lower;
    state_.upper = upper;
    state_.unit = unit;
  }
  // The values kept are redisplayed in the kept unit, and both fields are set to that unit.
  if (const NumericProperty* p = numericProperty(state_.kind, chosen(numberProperty))) {
    findField("lower")->text = displayed(state_.lower, p->unit, state_.unit);
    findField("upper")->text = displayed(state_.upper, p->unit, state_.unit);
    findField("lower")->unit = findField("upper")->unit = state_.unit;
  }
  Field& replaceNumberProperty = *findField("replaceNumberProperty");
  replaceNumberProperty.choices = propertyNames(numericProperties(state_.kind, true));
  replaceNumberProperty.selected = replaceNumberProperty.choices.empty() ? -1 : 0;
  const NumericProperty* r = numericProperty(state_.kind, chosen(replaceNumberProperty));
  Field& amount = *findField("replaceAmount");
  amount.units = r ? unitChoices(r->unit) : std::vector<std::string>{};
  amount.unit = 0;
  amount.text = std::string("0");
  replaceValue_ = 0.0f;
  replaceUnit_ = 0;

  // Range and Current Level come back from state_; the criterion checks, Replace checks and
  // Current Results do not outlive a kind change.
  findField("range")->selected = static_cast<int>(state_.range);
  findField("currentLevel")->checked = state_.currentLevel;
  findField("useNumber")->checked = false;
  findField("replaceText")->checked = false;
  findField("replaceNumber")->checked = false;
  useResults_ = false;
  findField("currentResults")->checked = false;
  clearList();
}

void ReplaceSheet::clearList() {
  list_.clear();
  selected_ = -1;
  findField("items")->choices.clear();
  findField("items")->selected = -1;
  findField("properties")->text.clear();
  useResults_ = false;
  findField("currentResults")->checked = false;
}

void ReplaceSheet::reset(Project& project) {
  project_ = &project;
  kindChanged(true);
  showAll();
  update();
}

// Nothing but the list and Done is usable while the kind has no records. Control nodes and
// annotations get no numeric criterion, and because replacing also needs !noNumbers, no
// replacement at all. The Color property swaps the value list for the swatch.
void ReplaceSheet::update() {
  const ReplaceKind kind = state_.kind;
  const bool records = !kindRecords(*project_, kind).empty();
  const bool noNumbers = kind == ReplaceKind::ControlNode || kind == ReplaceKind::Annotation;
  Field& textProperty = *findField("textProperty");
  const bool colour = chosen(textProperty) == "Color";
  for (const char* id : {"useText", "textProperty", "currentLevel", "findAll", "range"})
    findField(id)->enabled = records;
  findField("textValues")->enabled = records && !colour;
  findField("textValue")->enabled = records && !colour;
  findField("findColour")->enabled = records && colour;
  if (noNumbers) findField("useNumber")->checked = false;
  findField("useNumber")->enabled = records && !noNumbers;
  findField("numberProperty")->enabled = records && !noNumbers;
  const Range range = state_.range;
  findField("lower")->enabled = records && !noNumbers && range != Range::AtMost;
  findField("upper")->enabled = records && !noNumbers && range != Range::AtLeast;
  findField("range")->selected = static_cast<int>(range);
  findField("currentResults")->enabled = !list_.empty();
  findField("currentResults")->checked = useResults_ && !list_.empty();

  Field& items = *findField("items");
  items.choices.clear();
  // Entries show record numbers in list order, and items.selected mirrors selected_.
  for (int n : list_) items.choices.push_back(cformat("%d", n));
  items.selected = selected_;
  findField("remove")->enabled = !list_.empty();
  findField("locate")->enabled = selected_ >= 0;

  const bool replacing = !list_.empty() && !noNumbers;
  const bool replaceColour = chosen(*findField("replaceTextProperty")) == "Color";
  const bool textReplaceable = !findField("replaceTextProperty")->choices.empty();
  const bool numberReplaceable = !findField("replaceNumberProperty")->choices.empty();
  findField("replaceText")->enabled = replacing && textReplaceable;
  findField("replaceTextProperty")->enabled = replacing && textReplaceable;
  findField("replaceValues")->enabled = replacing && textReplaceable && !replaceColour;
  findField("replaceColour")->enabled = replacing && replaceColour;
  findField("replaceNumber")->enabled = replacing && numberReplaceable;
  findField("replaceNumberProperty")->enabled = replacing && numberReplaceable;
  findField("replaceAmount")->enabled = replacing && numberReplaceable;
  findField("replaceAll")->enabled = replacing;
}

// Two modes. A later criterion, or any criterion while useResults_ is set, filters list_ in place.
// The first criterion of a fresh search appends matching records to list_, which findAll has
// emptied. Example: text then numeric over records 3, 5 and 9, where the text criterion keeps 3
// and 9 and the numeric keeps only 9, lists 9.
void ReplaceSheet::searchOnce(bool first, const std::function<bool(int)>& meets) {
  if (!first || useResults_) {
    std::erase_if(list_, [&](int n) { return !meets(n); });
    return;
  }
  std::vector<int> records;
  // Records come from the cells drawn on the current level and are kept only where recordExists
  // holds for the kind. With no current level found, nothing is searched.
  if (state_.currentLevel) {
    if (const Level* level = project_->levels.find(project_->currentLevel))
      records =
          recordsOnLevel(*project_, pad_, *level, locateKind(state_.kind), locateAs(state_.kind));
    std::erase_if(records, [&](int n) { return !recordExists(*project_, state_.kind, n); });
  } else {
    records = kindRecords(*project_, state_.kind);
  }
  for (int n : records)
    if (meets(n)) list_.push_back(n);
}

// Each checked criterion narrows the list in turn. With neither checked, a fresh search lists
// every record of the kind, while a search over current results leaves the list as it is. The
// first entry is selected.
void ReplaceSheet::findAll() {
  if (!useResults_) list_.clear();
  const ReplaceKind kind = state_.kind;
  bool first = true;
  if (findField("useText")->checked) {
    TextCriterion c{chosen(*findField("textProperty")), findField("textValue")->text,
                    state_.findColour};
    searchOnce(first, [&](int n) { return meetsText(*project_, kind, n, c); });
    first = false;
  }
  // Once a criterion left nothing, the list stays empty.
  if (findField("useNumber")->checked && (first || !list_.empty())) {
    NumericCriterion c{chosen(*findField("numberProperty")), state_.range, state_.lower,
                       state_.upper};
    searchOnce(first, [&](int n) { return meetsNumber(*project_, kind, n, c); });
    first = false;
  }
  if (first) searchOnce(true, [](int) { return true; });
  selected_ = -1;
  // An empty result also ends the Current Results mode, since there is nothing left to filter.
  if (list_.empty()) {
    reporter().showMessage(0, {"No items found"});
    useResults_ = false;
    findField("properties")->text.clear();
    return;
  }
  select(0);
}

// A different kind first resets the window, which empties the list. Numbers already listed are
// skipped, so adding [4, 7] to [7] gives [7, 4]. The first entry is selected only when nothing is.
void ReplaceSheet::addRecords(ReplaceKind kind, const std::vector<int>& numbers) {
  if (kind != state_.kind) {
    state_.kind = kind;
    kindChanged(false);
  }
  for (int n : numbers)
    if (std::find(list_.begin(), list_.end(), n) == list_.end()) list_.push_back(n);
  if (selected_ < 0 && !list_.empty()) select(0);
  update();
}

// Pads each label to the longest label plus two spaces, and each value to the longest value plus
// two when a unit follows. For labels "Name" and "Volume", "Name" gets four spaces. Numeric lines
// use the range's display unit.
std::string ReplaceSheet::panelText(int number) const {
  const Field* numberProperty = field("numberProperty");
  const std::string shown = numberProperty ? chosen(*numberProperty) : std::string();
  const std::vector<PropertyLine> lines =
      itemProperties(*project_, state_.kind, number, shown, state_.unit);
  std::size_t labelWidth = 0, valueWidth = 0;
  for (const PropertyLine& line : lines) {
    labelWidth = std::max(labelWidth, line.label.size());
    valueWidth = std::max(valueWidth, line.value.size());
  }
  std::string text;
  for (const PropertyLine& line : lines) {
    if (!text.empty()) text += '\n';
    text += line.label + std::string(labelWidth - line.label.size() + 2, ' ') + line.value;
    if (!line.unit.empty())
      text += std::string(valueWidth - line.value.size() + 2, ' ') + line.unit;
  }
  return text;
}

// A vanished record is announced, made the selection so removeSelected drops it, and the panel is
// emptied. Returns true then, so callers stop using that index.
bool ReplaceSheet::recordGone(int index) {
  const int number = list_[static_cast<std::size_t>(index)];
  if (recordExists(*project_, state_.kind, number)) return false;
  reporter().showMessage(
      1, {"This " + std::string(replaceKindNoun(state_.kind)) + " is no longer in the project."});
  selected_ = index;
  removeSelected();
  findField("properties")->text.clear();
  return true;
}

// Out-of-range indices are ignored. A record that has vanished is removed instead of being shown.
void ReplaceSheet::select(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list_.size()) return;
  if (recordGone(index)) return;
  selected_ = index;
  findField("properties")->text = panelText(list_[static_cast<std::size_t>(index)]);
}

// Through select, a next record that has also vanished is announced and removed in turn. Example:
// removing entry 2 of 3 leaves 2 entries, and next is min(2, 1) = 1.
void ReplaceSheet::removeSelected() {
  if (selected_ < 0 || static_cast<std::size_t>(selected_) >= list_.size()) return;
  list_.erase(list_.begin() + selected_);
  if (list_.empty()) {
    clearList();
    return;
  }
  // The selection stays at its place, or moves up from the end.
  const int next = std::min(selected_, static_cast<int>(list_.size()) - 1);
  selected_ = -1;
  select(next);
}

// The vanished check runs before the drawing lookup. Nothing happens when the record has no cell
// or no goTo callback was given.
void ReplaceSheet::locate() {
  if (selected_ < 0 || static_cast<std::size_t>(selected_) >= list_.size()) return;
  if (recordGone(selected_)) return;
  const int number = list_[static_cast<std::size_t>(selected_)];
  if (const auto cell =
          findByNumber(*project_, pad_, locateKind(state_.kind), number, locateAs(state_.kind));
      cell && goTo_)
    goTo_(*cell);
}

// Text and numeric assignments are independent, and each is used only when its check is on. With
// neither on, nothing is changed.
void ReplaceSheet::replace() {
  std::optional<TextAssignment> text;
  std::optional<NumericAssignment> number;
  if (findField("replaceText")->checked) {
    const std::string property = chosen(*findField("replaceTextProperty"));
    text = TextAssignment{property, chosen(*findField("replaceValues")), state_.replaceColour};
  }
  if (findField("replaceNumber")->checked)
    number = NumericAssignment{chosen(*findField("replaceNumberProperty")), replaceValue_};
  if (!text && !number) return;
  const ReplaceOutcome outcome =
      replaceAll(*project_, reporter(), state_.kind, list_, text, number);
  // Records deleted since the search leave the list with their notice.
  for (int gone : outcome.missing) {
    const auto at = std::find(list_.begin(), list_.end(), gone);
    if (at != list_.end()) recordGone(static_cast<int>(at - list_.begin()));
  }
  // Reselecting refreshes the panel with the values just written. changed_ runs only when at least
  // one record changed.
  if (selected_ >= 0) select(selected_);
  if (outcome.changed > 0 && changed_) changed_();
}

}  // namespace mz

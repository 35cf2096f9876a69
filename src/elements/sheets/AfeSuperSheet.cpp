/*
 * Edits a super airflow element, whose main page pairs a chooser of the project's elements with
 * fields for a relative elevation and two flags, plus a list of the work copy's sub-elements.
 * Choosing a row loads its element and values into the chooser and fields. Add appends a row built
 * from them, Replace overwrites the selected row and Delete erases it. The elevation and flags are
 * the sheet's own values until Add or Replace copies them into a row. update() enables the buttons
 * from the chosen element, the list and the selection.
 */
#include "elements/sheets/AfeSuperSheet.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "elements/sheets/SubElementChoice.h"
#include "sheets/ValueFields.h"
#include "units/UnitField.h"
#include "units/Units.h"

namespace mz {

namespace {

namespace se = super_element;

class SuperElementSheet final : public AirflowElementSheet {
 public:
  SuperElementSheet(AirflowSheetContext& context, AirflowElement& element)
      : AirflowElementSheet(context, element, "Super Airflow Element", "afe_sup_afe"),
        choice_(context.elements,
                [](const AirflowElement& e) { return e.type >= 0 && e.type < kSuperAirflowType; }) {
    Page& page = mainPage();
    SuperAirflowData& data = this->data<SuperAirflowData>();
    Field& available =
        addField(page, std::string(se::kAvailable), "Available Elements:", FieldKind::List);
    addField(page, std::string(se::kAvailableType), "Type:", FieldKind::ReadOnly);
    Field& edit = addField(page, std::string(se::kEditElement), "Edit Element", FieldKind::Button);
    Field& create = addField(page, std::string(se::kNewElement), "New Element", FieldKind::Button);
    choice_.bind(*this, available, edit, create, context.editSubElement, context.newSubElement);

    Field& relHt = addField(page, std::string(se::kRelHt), "Relative Elevation:", FieldKind::Real);
    // The field edits the sheet's relHt_, not a row; its unit is the data's single relHtUnit,
    // which every row is shown in.
    bindReal(relHt, units(), relHt_, UnitType::Length, data.relHtUnit);
    Field& schedulable =
        addField(page, std::string(se::kSchedulable), "Schedulable", FieldKind::Check);
    schedulable.show = [this](Field& f) { f.checked = schedulable_; };
    // The flag stays in the sheet until Add or Replace puts it into a row.
    schedulable.onCheck = [this](Field& f, bool on) {
      schedulable_ = f.checked = on;
      return true;
    };
    Field& filtered = addField(page, std::string(se::kFiltered), "Filtered", FieldKind::Check);
    filtered.show = [this](Field& f) { f.checked = filtered_; };
    filtered.onCheck = [this](Field& f, bool on) {
      filtered_ = f.checked = on;
      return true;
    };
    Field& add = addField(page, std::string(se::kAdd), "<<    Add    <<", FieldKind::Button);
    add.onPress = [this](Field&) { return place(std::nullopt); };
    Field& replace = addField(page, std::string(se::kReplace), "<< Replace <<", FieldKind::Button);
    // Replace refuses while no row is selected.
    replace.onPress = [this](Field&) { return selectedSub_ ? place(selectedSub_) : false; };
    Field& remove = addField(page, std::string(se::kDelete), "Delete", FieldKind::Button);
    remove.onPress = [this](Field&) { return removeSelected(); };

    Field& subs = addField(page, std::string(se::kSubElements), "Sub-elements:", FieldKind::List);
    subs.show = [this](Field& f) { showSubElements(f); };
    subs.onChoose = [this](Field& f, int index) {
      // selectSub uses at(), so an index outside the list throws instead of selecting.
      selectSub(static_cast<std::size_t>(index));
      showSubElements(f);
      return true;
    };
  }

 private:
  SuperAirflowData& super() { return data<SuperAirflowData>(); }

  // One row per sub-element: its element, its relative elevation in the shown unit, and its
  // flags.
  void showSubElements(Field& f) {
    const SuperAirflowData& data = super();
    f.choices.clear();
    for (const SuperSubElement& sub : data.subElements) {
      const AirflowElement* e = context().elements.find(sub.element);
      const Conversion shown =
          units().convert(sub.relHt, UnitDirection::ToDisplay, UnitType::Length, data.relHtUnit);
      // The row text is cut to fit 95 characters. For example, a sub-element named door at 1.5 m
      // that is schedulable shows as door padded to 15 characters, then 1.500 right-aligned in 10,
      // then " S". An element no longer found shows "?".
      char text[96];
      std::snprintf(text, sizeof text, "%-15s %10.3f %s%s", e ? e->name.c_str() : "?", shown.value,
                    sub.schedulable ? " S" : "", sub.filtered ? " F" : "");
      f.choices.emplace_back(text);
    }
    // -1 shows no selection.
    f.selected = selectedSub_ ? static_cast<int>(*selectedSub_) : -1;
  }

  void selectSub(std::size_t index) {
    const SuperSubElement& sub = super().subElements.at(index);
    selectedSub_ = index;
    // The chooser moves to the row's element, so a following Replace keeps it unless another is
    // chosen.
    choice_.choose(sub.element);
    relHt_ = sub.relHt;
    schedulable_ = sub.schedulable;
    filtered_ = sub.filtered;
    showAll();
  }

  // Add (no index) or Replace: the chosen element with the fields' values.
  bool place(std::optional<std::size_t> at) {
    if (!choice_.chosen()) return false;
    SuperAirflowData& data = super();
    // Built from the chooser and the sheet's fields, in SuperSubElement's member order.
    SuperSubElement sub{choice_.chosenRef(), relHt_, filtered_, schedulable_};
    // At most one row may be schedulable: a schedulable row clears the flag on every existing row,
    // including the one it is about to overwrite.
    if (sub.schedulable)
      for (SuperSubElement& other : data.subElements) other.schedulable = false;
    if (at) {
      data.subElements.at(*at) = sub;
    } else {
      data.subElements.push_back(sub);
      // The new row becomes the selection, so Replace and Delete then act on it.
      selectedSub_ = data.subElements.size() - 1;
    }
    showAll();
    return true;
  }

  bool removeSelected() {
    SuperAirflowData& data = super();
    // A selection no longer inside the list is refused rather than erased.
    if (!selectedSub_ || *selectedSub_ >= data.subElements.size()) return false;
    data.subElements.erase(data.subElements.begin() + static_cast<std::ptrdiff_t>(*selectedSub_));
    // Erasing shifts the later rows' indices, so the selection is dropped instead of pointing at
    // another row.
    selectedSub_.reset();
    showAll();
    return true;
  }

  void update() override {
    const AirflowElement* e = choice_.chosen();
    findField(se::kAvailableType)->text = e ? airflowTypeText(e->type) : std::string();
    choice_.enable(*this, *findField(se::kEditElement), *findField(se::kNewElement));
    findField(se::kAdd)->enabled = e != nullptr;
    const bool any = !super().subElements.empty();
    // Replace needs a chosen element, a non-empty list and a selected row; Delete needs only the
    // last two.
    findField(se::kReplace)->enabled = e && any && selectedSub_;
    findField(se::kDelete)->enabled = any && selectedSub_;
  }

  SubElementChoice<AirflowElement> choice_;
  // Index into the work copy's sub-elements; empty when no row is selected.
  std::optional<std::size_t> selectedSub_;
  float relHt_ = 0.0f;
  bool schedulable_ = false;
  bool filtered_ = false;
};

}  // namespace

std::unique_ptr<AirflowElementSheet> makeSuperElementSheet(AirflowSheetContext& context,
                                                           AirflowElement& element) {
  return std::make_unique<SuperElementSheet>(context, element);
}

}  // namespace mz

/*
 * Edits the project's levels one at a time through a working copy (`work_`) of the chosen level,
 * `edited_`. Both heights are shown in the one default length unit. Apply hands the copy to
 * `applyLevelData`, calls `applied_` on success and reloads the copy from the level either way. OK
 * applies only when the copy differs. Go To records the level in `goTo_` and accepts the sheet.
 */
#include "app/components/LevelSheet.h"

#include "sheets/ValueFields.h"
#include "units/UnitTables.h"

namespace mz {

LevelSheet::LevelSheet(ErrorReporter& reporter, Project& project, SketchPad& pad,
                       std::function<void()> applied)
    : Sheet(reporter, "Level Data", "LevelData"),
      project_(project),
      pad_(pad),
      units_(reporter),
      applied_(std::move(applied)),
      unit_(project.settings.defaults.ud) {
  Page& page = addPage("Levels");
  list_ = &addField(page, "levels", "Levels:", FieldKind::List);
  list_->columns = true;
  list_->show = [this](Field& f) {
    f.choices.clear();
    const std::size_t n = project_.levels.size();
    // Listed from the last level to the first. With four levels, row 0 is `levels[3]`; `listed`
    // inverts the same mapping.
    for (std::size_t i = n; i-- > 0;) {
      const Level& level = project_.levels[i];
      f.choices.push_back(cformat("%3d %s", level.number, level.name.c_str()));
      if (&level == edited_) f.selected = static_cast<int>(n - 1 - i);
    }
  };
  list_->onChoose = [this](Field&, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= project_.levels.size()) return false;
    select(listed(index));
    showAll();
    return true;
  };
  Field& name = addField(page, "name", "Name:", FieldKind::Text);
  name.show = [this](Field& f) { f.text = work_.name; };
  name.onEdit = [this](Field& f, std::string_view text) {
    ErrorReporter& r = this->reporter();
    bool ok = checkLevelName(r, text);
    // A name used by another level is refused. `f.text` is reset to the working name, so refused
    // text reverts.
    if (ok && levelNameTaken(project_.levels, edited_, text)) {
      r.report(Severity::Error, {"Level name may not match another level name"});
      ok = false;
    }
    if (ok) work_.name = std::string(text);
    f.text = work_.name;
    return ok;
  };
  refHt_ = &addField(page, "refHt", "Reference height:", FieldKind::Real);
  bindReal(*refHt_, units_, work_.refHt, UnitType::Length, unit_, {kLowestReferenceHeight});
  height_ = &addField(page, "height", "Height:", FieldKind::Real);
  bindReal(*height_, units_, work_.delHt, UnitType::Length, unit_, {kSmallestLevelHeight});
  addButton(page, "apply", "Apply").onPress = [this](Field&) { return apply(); };
  addButton(page, "goTo", "Go To").onPress = [this](Field&) {
    goTo_ = edited_;
    accept();
    return true;
  };
  // Starts on the current level; with none, `edited_` stays null and Apply and OK store nothing.
  if (Level* current = project_.current()) select(*current);
}

Level& LevelSheet::listed(int index) {
  return project_.levels[project_.levels.size() - 1 - static_cast<std::size_t>(index)];
}

void LevelSheet::select(Level& level) {
  edited_ = &level;
  work_.name = level.name;
  work_.refHt = level.refHt;
  work_.delHt = level.delHt;
}

bool LevelSheet::apply() {
  if (!edited_) return false;
  work_.unit = static_cast<std::int16_t>(unit_);
  // The height is given in the display unit for the text handed to `applyLevelData`.
  const Conversion shown =
      units_.convert(work_.delHt, UnitDirection::ToDisplay, UnitType::Length, unit_);
  std::string heightText = cformat("%g ", static_cast<double>(shown.value));
  heightText += unitLabel(UnitType::Length, unit_);
  if (!applyLevelData(project_, pad_, reporter(), *edited_, work_, heightText)) {
    // A refused change reloads the working copy from the level, discarding the edits.
    select(*edited_);
    showAll();
    return false;
  }
  if (applied_) applied_();
  // The heights above the edited level followed it.
  select(*edited_);
  showAll();
  return true;
}

bool LevelSheet::commit() {
  if (!edited_) return true;
  // Unchanged values skip `apply`; a failed apply refuses OK.
  const bool changed =
      work_.name != edited_->name || work_.delHt != edited_->delHt || work_.refHt != edited_->refHt;
  return !changed || apply();
}

void LevelSheet::update() {
  // Both lengths are shown in the one unit of the dialog.
  refHt_->show(*refHt_);
  height_->show(*height_);
  // Only the lowest level's reference height is editable.
  refHt_->enabled = edited_ && edited_ == project_.levels.lowest();
}

}  // namespace mz

#pragma once
// The level data dialog (Edit Level Data): the levels listed highest first, one of them edited
// at a time (at first the current one) with its name, reference height (the lowest level's
// only) and height in the length unit chosen in the dialog (at first the default unit system).
// "Apply" stores the edited level's data through the level rules; "Go To" makes the listed
// level current and closes the dialog; OK applies and closes.
//
// Fields: "levels" (the list), "name", "refHt", "height", "apply", "goTo".

#include <functional>

#include "sheets/Sheet.h"
#include "sketchpad/LevelDlg.h"
#include "units/Units.h"

namespace mz {

class LevelSheet final : public Sheet {
 public:
  // `applied` runs after each Apply that stored something.
  LevelSheet(ErrorReporter& reporter, Project& project, SketchPad& pad,
             std::function<void()> applied);

  // The level chosen by "Go To", when the dialog closed by it.
  Level* goTo() const { return goTo_; }

 protected:
  bool commit() override;
  void update() override;

 private:
  // The list's levels, highest first.
  Level& listed(int index);
  void select(Level& level);
  bool apply();

  Project& project_;
  SketchPad& pad_;
  UnitConverter units_;
  std::function<void()> applied_;
  Level* edited_ = nullptr;
  Level* goTo_ = nullptr;
  LevelData work_;
  int unit_ = 0;
  Field* list_ = nullptr;
  Field* refHt_ = nullptr;
  Field* height_ = nullptr;
};

}  // namespace mz

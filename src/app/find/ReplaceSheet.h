#pragma once
// The Find & Replace window: every record of a kind that meets up to two criteria, the
// properties of a listed record, its place on the drawing, and one text and one numeric
// property given to every listed record at once. It stays open beside the drawing; its kind,
// range, range values, unit and "Current Level" outlive it in ReplaceState.

#include <functional>
#include <string>
#include <vector>

#include "app/find/ReplaceAll.h"
#include "sheets/Sheet.h"
#include "units/Units.h"

namespace mz {

struct ReplaceState {
  ReplaceKind kind = ReplaceKind::Zone;
  Range range = Range::AtLeast;
  float lower = 0.0f;  // SI
  float upper = 0.0f;
  int unit = 0;
  bool currentLevel = false;
  std::int16_t findColour = -1;
  std::int16_t replaceColour = -1;
};

class ReplaceSheet final : public Sheet {
 public:
  ReplaceSheet(ErrorReporter& reporter, Project& project, const SketchPad& pad, ReplaceState& state,
               std::function<void(const FoundCell&)> goTo);

  bool hasOkAndCancel() const override { return false; }
  // Called after Replace All changed records (the drawing shows their colours).
  void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }

  // "Find All" with the criteria as they are set.
  void findAll();
  // The listed record numbers, in list order.
  const std::vector<int>& listed() const { return list_; }
  // Adds records to the list (another window reporting records of the kind), shown at once.
  void addRecords(ReplaceKind kind, const std::vector<int>& numbers);
  // Empties the list (the project is closing).
  void clearList();
  // Sets the window up again for the project now open (a new project, another file).
  void reset(Project& project);

 protected:
  bool commit() override { return true; }
  void update() override;

 private:
  void build();
  // The lists of the kind filled again; the range values kept (opening) or started again.
  void kindChanged(bool keepRange);
  void fillTextValues(Field& values, std::string_view property, bool forReplace);
  void numericPropertyChanged();
  void select(int index);
  void removeSelected();
  void locate();
  void replace();
  bool recordGone(int index);
  std::string panelText(int number) const;
  void searchOnce(bool first, const std::function<bool(int)>& meets);

  // The project open now: another file replaces the record, so the window follows it.
  Project* project_;
  const SketchPad& pad_;
  ReplaceState& state_;
  std::function<void(const FoundCell&)> goTo_;
  std::function<void()> changed_;
  UnitConverter units_;
  std::vector<int> list_;
  int selected_ = -1;
  float replaceValue_ = 0.0f;
  int replaceUnit_ = 0;
  bool useResults_ = false;
};

}  // namespace mz

#pragma once
// The Find window: one record of a kind by its number or name, or every item still without a
// number, and a step from one found cell to the next. It stays open beside the drawing; its
// kind, the number/name choice and the number typed last outlive it in FindState.

#include <functional>
#include <string>
#include <vector>

#include "app/find/FindCells.h"
#include "sheets/Sheet.h"

namespace mz {

struct FindState {
  FindKind kind = FindKind::Zone;
  bool byName = false;
  std::int32_t number = 1;
};

class FindSheet final : public Sheet {
 public:
  // `goTo` moves the drawing to a found cell (its level made current, the cell highlighted).
  FindSheet(ErrorReporter& reporter, const Project& project, const SketchPad& pad, FindState& state,
            std::function<void(const FoundCell&)> goTo);

  bool hasOkAndCancel() const override { return false; }

  // "Find": a new search when the criteria changed, then the next found cell.
  void find();
  // Sets the window up again for the project now open (a new project, another file).
  void reset(const Project& project);
  // The found cells in the order Find visits them.
  const std::vector<FoundCell>& found() const { return found_; }

 protected:
  bool commit() override { return true; }
  void update() override;

 private:
  void search();
  void showNextFound();
  void kindChanged();

  // The project open now: another file replaces the record, so the window follows it.
  const Project* project_;
  const SketchPad& pad_;
  FindState& state_;
  std::function<void(const FoundCell&)> goTo_;
  std::vector<FoundCell> found_;
  int shown_ = -1;  // the entry shown last
  bool changed_ = true;
  std::string name_;
  std::int32_t count_ = 0;
  Field* kindField_;
  Field* search_;
  Field* number_;
  Field* range_;
  Field* nameField_;
  Field* names_;
  Field* find_;
};

}  // namespace mz

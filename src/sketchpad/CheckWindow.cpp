/*
 * Holds the problems window's state: whether it is open, its own copy of the listed texts, and at
 * most one marked cell. showProblems opens the window and copies the texts. refreshProblems copies
 * them only while the window is open. rerun, choose and close each restore the marked cell's
 * colour before doing anything else.
 */
#include "sketchpad/CheckWindow.h"

#include "model/Project.h"
#include "sketchpad/SketchLayers.h"

namespace mz {

void ProblemsWindow::take(const ProblemList& problems) {
  rows_.clear();
  // The texts are copied, so the rows stay fixed until the next take.
  for (const Problem& p : problems.displayed()) rows_.push_back(p.text);
}

void ProblemsWindow::showProblems(const ProblemList& problems) {
  open_ = true;
  take(problems);
}

void ProblemsWindow::refreshProblems(const ProblemList& problems) {
  if (open_) take(problems);
}

CheckResult ProblemsWindow::rerun(CheckContext& context) {
  unmark(context);
  const CheckResult result = checkBuilding(context, CheckMode::Full);
  refreshProblems(context.problems);
  return result;
}

bool ProblemsWindow::choose(CheckContext& context, std::size_t row) {
  // Rows beyond the list are ignored before anything is unmarked.
  if (row >= rows_.size()) return false;
  unmark(context);
  if (!selectProblem(context, row)) return false;
  const Problem& problem = context.problems[row];
  // The level is read after selectProblem, which may have made the problem's level current.
  marked_ = MarkedCell{context.project.currentLevel, problem.row, problem.column};
  return true;
}

void ProblemsWindow::close(CheckContext& context) {
  open_ = false;
  unmark(context);
}

void ProblemsWindow::unmark(CheckContext& context) {
  // Showing another level has given the layer that level's colours already.
  if (marked_ && marked_->level == context.project.currentLevel &&
      context.pad.inside(marked_->row, marked_->column))
    context.pad.colours().at(marked_->row, marked_->column) =
        context.pad.drawingColours().background;
  marked_.reset();
}

}  // namespace mz

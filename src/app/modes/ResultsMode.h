#pragma once
// Results mode's state beside the main window: whether the project's results file may be shown,
// the open reader while the mode is on, the shown time step and what is drawn and written from
// it (the result bars of the shown level, the date and time in the status bar, the results of
// the item under the cursor).

#include <memory>
#include <string>

#include "results/Resultsw.h"
#include "sketchpad/Output.h"

namespace mz {

struct Session;
class ProjectLife;
struct Level;

inline constexpr const char* kNpathTooLarge = "NPATH too large";
inline constexpr const char* kResultsNotAvailable = "SketchPad results not available.";

class ResultsMode {
 public:
  ResultsMode(Session& session, ProjectLife& life);

  // Set when the project in memory has a results file that passes the check; the project life
  // cycle keeps it (it runs the check when a project opens).
  bool available() const;
  void setAvailable(bool available);
  // The check again (after a run ended): available follows it.
  void checkProject();

  // Opens the results at the first output time; false (normal mode stays) when they are not
  // available, fail the check or cannot be opened, which also clears `available`.
  bool enter();
  void leave();
  bool active() const { return reader_.isOpen(); }
  Resultsw& reader() { return reader_; }
  const Resultsw& reader() const { return reader_; }

  // A stepping command (Next, Previous, First, Last, Jump Ahead, Jump Back): true when the step
  // is to be shown again.
  bool step(int command);
  bool goTo(int day, int time) { return reader_.goTo(day, time); }
  // Loads the shown step and writes "%5s/%s " (date, time) to the status bar.
  void showStep();
  std::string dateTimeText() const;

  // The bars of the shown step for a level's result-bearing icons.
  std::shared_ptr<const ResultBars> bars(const Level& level) const;
  // The results of the item in a cell of the shown level for the status bar.
  std::string statusText(CellPos cell) const;
  // The project's exposure results file begins with its numbers of exposures and contaminants.
  bool exposureResultsFit() const;

 private:
  SimHeader expectedHeader() const;
  Session& session_;
  ProjectLife& life_;
  // Reading records moves the file's position only: the status texts read from const calls.
  mutable Resultsw reader_;
};

}  // namespace mz

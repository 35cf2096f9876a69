#pragma once
// What the plots' "Chart Control" sheets share: the list of items to plot with "Remove", the
// days to plot within the simulated ones (in the order simulated, over the year's end too), the
// chart title's comment, "Plot Data" handing the gathered plot to whoever shows it, "Print..."
// (the shown plot's Print Graph), "Format..." (disabled) and "Done". The sheet stays open beside
// its plot window until "Done".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "results/plots/Grph.h"
#include "sheets/Sheet.h"

namespace mz {

class Project;
class Resultsw;

inline constexpr std::size_t kMostCommentCharacters = 126;
inline constexpr const char* kCommentTooLong =
    "The comment for the chart title holds at most 126 characters.";
inline constexpr const char* kAlreadyChosen = "This item is already in the list to plot.";
inline constexpr const char* kNoRecordToPlot = "This item has no results to plot.";

class PlotSheet : public Sheet {
 public:
  // Receives each plot that "Plot Data" gathers.
  void setPlotSink(std::function<void(const PlotData&)> sink) { sink_ = std::move(sink); }
  // "Print..." opens the Print Graph of the shown plot; disabled while nobody takes it.
  void setPrintSink(std::function<void()> sink) { print_ = std::move(sink); }
  int fromDay() const { return fromDay_; }
  int toDay() const { return toDay_; }
  const std::string& comment() const { return comment_; }

  std::string_view helpButtonLabel() const override { return "Done"; }
  bool hasOkAndCancel() const override { return false; }
  bool pressHelpButton() override {
    accept();
    return true;
  }

 protected:
  // The reader is open on the project's results.
  PlotSheet(ErrorReporter& reporter, std::string caption, std::string helpContext,
            const Project& project, Resultsw& reader);

  // The list of items chosen ("items") and its "Remove".
  void addChosenList(Page& page, std::string label);
  // "Results available from", "Plot results from" and "to".
  void addDates(Page& page);
  // "Comment for chart title:", "Plot Data", "Print...", "Format...".
  void addCommentAndButtons(Page& page);

  virtual std::vector<std::string> chosenLabels() const = 0;
  virtual void removeChosen(std::size_t index) = 0;
  // The plot of the sheet's choices; nothing after a notice.
  virtual std::optional<PlotData> gather() = 0;
  // A number field of 1 to count() ("Enter a number from 1 to %d." otherwise) kept in `number`;
  // `changed` runs after each accepted number.
  void bindItemNumber(Field& field, std::int32_t& number, std::function<int()> count,
                      std::function<void()> changed = {});
  template <class Item>
  static std::vector<std::string> labelsOf(const std::vector<Item>& items) {
    std::vector<std::string> out;
    for (const Item& item : items) out.push_back(item.label);
    return out;
  }
  // After an item was added: it becomes the selected entry of the list.
  void chosenAdded();
  // A notice for an item already chosen; true when `already`.
  bool refuseAgain(bool already);
  // The contaminant ("contaminant", under `label`) and its concentration unit ("unit", "Units"):
  // each contaminant keeps the unit last chosen for it, starting with its own.
  void addContaminantChoice(Page& page, std::string label);
  int contaminant() const { return contaminant_; }
  int concentrationUnit() const;

  bool commit() override { return true; }
  void update() override;

  const Project& project_;
  Resultsw& reader_;

 private:
  std::int16_t fromDay_ = 1, toDay_ = 1;
  std::string comment_;
  int chosen_ = -1;  // selected entry of the list to plot
  int contaminant_ = 0;
  std::vector<int> unitOf_;  // by contaminant
  std::function<void(const PlotData&)> sink_;
  std::function<void()> print_;
};

}  // namespace mz

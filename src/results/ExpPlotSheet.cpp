/*
 * The exposure plot's "Chart Control" sheet. It has an occupant number checked against the
 * project's occupants, that occupant's read-only description, and an Add button that appends the
 * occupant to the list to plot. The contaminant choice, dates, comment and buttons come from
 * PlotSheet. The chosen occupants, with the contaminant, unit, days and comment, make the request
 * that gather hands to gatherExposurePlot.
 */
#include "results/ExpPlotSheet.h"

#include <algorithm>
#include <charconv>

#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"

namespace mz {

ExpPlotSheet::ExpPlotSheet(ErrorReporter& reporter, const Project& project, Resultsw& reader)
    : PlotSheet(reporter, kExposureControlCaption, "ExposurePlot", project, reader) {
  Page& page = addPage("Chart Control");
  Field& number = addField(page, "number", "Occupant", FieldKind::Integer);
  number.show = [this](Field& f) { f.text = std::to_string(number_); };
  // Only a whole decimal text in 1..count is taken: with 5 occupants "3" sets 3, while "3a" fails
  // because parsing stops short of the end. A refused entry reshows the previous number, and the
  // message's bound is at least 1, so an empty project asks for 1 to 1.
  number.onEdit = [this](Field& f, std::string_view text) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    const int count = project_.exposures.count();
    if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > count) {
      this->reporter().showMessage(2,
                                   {cformat("Enter a number from 1 to %d.", std::max(count, 1))});
      f.show(f);
      return false;
    }
    number_ = n;
    f.show(f);
    // The description follows the number, so it is shown again after each accepted change.
    if (Field* d = findField("description")) d->show(*d);
    return true;
  };
  Field& description = addField(page, "description", "Description:", FieldKind::ReadOnly);
  description.show = [this](Field& f) {
    const Exposure* e = project_.exposures.at(number_);
    f.text = e ? e->description : std::string();
  };
  Field& add = addButton(page, "add", "<-- Add");
  add.onPress = [this](Field&) { return addOccupant(number_); };
  addChosenList(page, "Occupants to Plot");
  addContaminantChoice(page, "Contaminant to Plot");
  addDates(page);
  addCommentAndButtons(page);
}

bool ExpPlotSheet::addOccupant(int number) {
  const std::optional<OccupantPlotItem> item = occupantPlotItem(project_, number);
  if (!item) {
    reporter().showMessage(2, {kNoRecordToPlot});
    return false;
  }
  // An occupant already in the list, judged by OccupantPlotItem's equality, is handed to
  // refuseAgain; the add fails when that returns true.
  if (refuseAgain(std::find(occupants_.begin(), occupants_.end(), *item) != occupants_.end()))
    return false;
  occupants_.push_back(*item);
  chosenAdded();
  return true;
}

ExposurePlotRequest ExpPlotSheet::request() const {
  ExposurePlotRequest q;
  q.occupants = occupants_;
  q.contaminant = contaminant();
  q.unit = concentrationUnit();
  q.fromDay = fromDay();
  q.toDay = toDay();
  q.comment = comment();
  return q;
}

std::vector<std::string> ExpPlotSheet::chosenLabels() const {
  std::vector<std::string> out;
  for (const OccupantPlotItem& o : occupants_) out.push_back(o.label);
  return out;
}

void ExpPlotSheet::removeChosen(std::size_t index) {
  // The index must lie within occupants_; it is not checked here.
  occupants_.erase(occupants_.begin() + std::ptrdiff_t(index));
}

std::optional<PlotData> ExpPlotSheet::gather() {
  return gatherExposurePlot(reporter(), project_, reader_, request());
}

void ExpPlotSheet::update() {
  PlotSheet::update();
  // With no occupants, the number field and Add are disabled, since no number could pass the
  // check.
  const bool any = project_.exposures.count() > 0;
  for (const char* id : {"number", "add"})
    if (Field* f = findField(id)) f->enabled = any;
}

}  // namespace mz

/*
 * Control sheet for the exposure plot. The occupant number is bound to an integer field, with a
 * read-only description of that occupant. addOccupant fills occupants_, and request builds an
 * ExposurePlotRequest from it and the shared fields each time gather runs. update disables
 * choosing and adding when the project has no exposures.
 */
#include "results/plotsheets/ExpPlotSheet.h"

#include <algorithm>

#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"

namespace mz {

ExpPlotSheet::ExpPlotSheet(ErrorReporter& reporter, const Project& project, Resultsw& reader)
    : PlotSheet(reporter, kExposureControlCaption, "ExposurePlot", project, reader) {
  Page& page = addPage("Chart Control");
  Field& number = addField(page, "number", "Occupant", FieldKind::Integer);
  // The number is bounded by the exposure count. Changing it redraws the description field.
  bindItemNumber(
      number, number_, [this] { return project_.exposures.count(); },
      [this] {
        if (Field* d = findField("description")) d->show(*d);
      });
  Field& description = addField(page, "description", "Description:", FieldKind::ReadOnly);
  description.show = [this](Field& f) {
    const Exposure* e = project_.exposures.at(number_);
    // A number with no occupant shows an empty description.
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
  // An occupant already chosen (same number) is passed to refuseAgain and not added again.
  if (refuseAgain(std::find(occupants_.begin(), occupants_.end(), *item) != occupants_.end()))
    return false;
  occupants_.push_back(*item);
  chosenAdded();
  return true;
}

ExposurePlotRequest ExpPlotSheet::request() const {
  ExposurePlotRequest q;
  // The request is rebuilt from the sheet on each call, so mostValues keeps its default.
  q.occupants = occupants_;
  q.contaminant = contaminant();
  q.unit = concentrationUnit();
  q.fromDay = fromDay();
  q.toDay = toDay();
  q.comment = comment();
  return q;
}

std::vector<std::string> ExpPlotSheet::chosenLabels() const {
  return labelsOf(occupants_);
}

void ExpPlotSheet::removeChosen(std::size_t index) {
  occupants_.erase(occupants_.begin() + std::ptrdiff_t(index));
}

std::optional<PlotData> ExpPlotSheet::gather() {
  return gatherExposurePlot(reporter(), project_, reader_, request());
}

void ExpPlotSheet::update() {
  PlotSheet::update();
  // With no exposures, both the number field and the add button are disabled.
  const bool any = project_.exposures.count() > 0;
  for (const char* id : {"number", "add"})
    if (Field* f = findField(id)) f->enabled = any;
}

}  // namespace mz

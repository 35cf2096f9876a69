/*
 * Control sheet for the contaminant plot. The constructor builds fields whose show and onChoose
 * callbacks read and write the sheet's members directly. addZone fills zones_. request turns the
 * members and the shared date and comment fields into a ContaminantPlotRequest, which gather hands
 * to gatherContaminantPlot. update enables the moisture, unit and add fields from the current
 * contaminant and choices.
 */
#include "results/plotsheets/CtmPlotSheet.h"

#include <algorithm>

#include "foundation/Heap.h"
#include "model/Project.h"

namespace mz {

CtmPlotSheet::CtmPlotSheet(ErrorReporter& reporter, const Project& project, Resultsw& reader)
    : PlotSheet(reporter, kContaminantControlCaption, "ContaminantPlot", project, reader),
      available_(zonesByLevel(project)) {
  Page& page = addPage("Chart Control");
  Field& zones = addField(page, "zones", "Zones Available", FieldKind::List);
  zones.columns = true;
  for (int n : available_) zones.choices.push_back(zoneItemLabel(project_, n));
  // With no zones available the list shows no selection (-1). Otherwise it shows picked_.
  zones.show = [this](Field& f) { f.selected = available_.empty() ? -1 : picked_; };
  zones.onChoose = [this](Field& f, int i) {
    // An index outside the list is refused and leaves picked_ unchanged.
    if (i < 0 || std::size_t(i) >= available_.size()) return false;
    f.selected = picked_ = i;
    return true;
  };
  Field& add = addButton(page, "add", "<-- Add");
  add.onPress = [this](Field&) {
    // The empty check comes first because picked_ indexes available_.
    return !available_.empty() && addZone(available_[std::size_t(picked_)]);
  };
  addChosenList(page, "Zones to Plot");
  // The field with id "items" is shown in columns, like the zones available.
  findField("items")->columns = true;

  addContaminantChoice(page, "Single Contaminant");
  Field& moisture = addField(page, "moisture", "Moisture Units", FieldKind::Choice);
  for (const char* m : kMoistureUnits) moisture.choices.emplace_back(m);
  moisture.show = [this](Field& f) { f.selected = int(moisture_); };
  moisture.onChoose = [this](Field& f, int i) {
    // Only the three moisture choices, 0 to 2, are accepted.
    if (i < 0 || i > 2) return false;
    moisture_ = Moisture(i);
    f.selected = i;
    return true;
  };

  addDates(page);
  addCommentAndButtons(page);
}

bool CtmPlotSheet::addZone(int number) {
  const std::optional<ZonePlotItem> zone = zonePlotItem(project_, reader_, number);
  if (!zone) {
    reporter().showMessage(2, {kNoRecordToPlot});
    return false;
  }
  // A zone equal to one already chosen is passed to refuseAgain and is not added twice.
  if (refuseAgain(std::find(zones_.begin(), zones_.end(), *zone) != zones_.end())) return false;
  zones_.push_back(*zone);
  chosenAdded();
  return true;
}

ContaminantPlotRequest CtmPlotSheet::request() const {
  ContaminantPlotRequest q;
  q.zones = zones_;
  q.contaminant = contaminant();
  q.unit = concentrationUnit();
  const Species* s = contaminantSpecies(project_, q.contaminant);
  // The chosen moisture unit applies only to water vapour. Every other species is plotted as a
  // mass fraction.
  q.moisture = s && isWaterVapour(*s) ? moisture_ : Moisture::MassFraction;
  q.fromDay = fromDay();
  q.toDay = toDay();
  q.comment = comment();
  return q;
}

std::vector<std::string> CtmPlotSheet::chosenLabels() const {
  return labelsOf(zones_);
}

void CtmPlotSheet::removeChosen(std::size_t index) {
  zones_.erase(zones_.begin() + std::ptrdiff_t(index));
}

std::optional<PlotData> CtmPlotSheet::gather() {
  return gatherContaminantPlot(reporter(), project_, reader_, request());
}

void CtmPlotSheet::update() {
  PlotSheet::update();
  const Species* s = contaminantSpecies(project_, contaminant());
  const bool water = s && isWaterVapour(*s);
  // The moisture choice is enabled only for water vapour.
  if (Field* f = findField("moisture")) f->enabled = water;
  // Relative humidity has no unit to choose.
  if (Field* f = findField("unit"))
    f->enabled = s && !(water && moisture_ == Moisture::RelativeHumidity);
  // The add button is enabled only when some zone is available.
  if (Field* f = findField("add")) f->enabled = !available_.empty();
}

}  // namespace mz

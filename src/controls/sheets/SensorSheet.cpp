/*
 * Edits a sensor node: the measure it takes of its sensed item, the species for a mass fraction, a
 * zone-average or 1D-cell location, offset, gain, time constant and the cell position. The
 * constructor lists in measures_ the measures the source allows. It binds each field to the
 * SensorData inside work_, which the field lambdas hold by reference for the sheet's life. update
 * then enables species, location and position only where they apply, each depending on the one
 * before. The position fields therefore need a mass fraction, a one-dimensional zone and the 1D
 * Cell flag.
 */
#include <algorithm>
#include <tuple>

#include "controls/ControlTypes.h"
#include "controls/sheets/ControlFamilySheets.h"
#include "foundation/Formats.h"
#include "model/Project.h"
#include "sheets/ValueFields.h"
#include "units/Units.h"

namespace mz {

namespace cs = control_sheet;

namespace {

constexpr std::int16_t kMassFraction = 0, kTemperature = 1, kFlowRate = 2, kPressureDrop = 3,
                       kGagePressure = 4, kOccupancy = 5;
// A mass-fraction zone sensor in a 1D cell rather than the zone's average.
constexpr std::uint16_t kOneDCell = 0x04;

// Any value other than the five named measures falls to the last label.
const char* measureLabel(std::int16_t measure) {
  switch (measure) {
    case kMassFraction:
      return "Mass fraction of contaminant [kg/kg]";
    case kTemperature:
      return "Temperature [K]";
    case kFlowRate:
      return "Flow rate [kg/s]";
    case kPressureDrop:
      return "Pressure drop [Pa]";
    case kGagePressure:
      return "Gage Pressure [Pa]";
    default:
      return "Zone Occupancy";
  }
}

const char* sourceLabel(std::int16_t source, bool ambient) {
  switch (source) {
    case SensorSource::Zone:
      return ambient ? "Ambient" : "Zone";
    case SensorSource::Path:
      return "Flow path";
    case SensorSource::Junction:
      return "Duct junction";
    case SensorSource::Duct:
      return "Duct segment";
    case SensorSource::Occupant:
      return "Occupant (exposure)";
    case SensorSource::Terminal:
      return "Duct terminal";
    default:
      return "Unknown";
  }
}

// What a sensor of the source can measure. A terminal senses as a junction or as a duct, as it
// was made.
std::vector<std::int16_t> measuresOf(const SensorData& s) {
  // measures_ is taken once in the constructor, so changing the measure later never changes a
  // terminal's list of choices.
  const bool flowKind = s.measure == kFlowRate || s.measure == kPressureDrop;
  switch (s.source) {
    case SensorSource::Zone:
      if ((s.item == Ref<Zone>::kAmbientId)) return {kMassFraction, kTemperature};
      return {kMassFraction, kTemperature, kGagePressure, kOccupancy};
    case SensorSource::Junction:
      return {kMassFraction, kTemperature, kGagePressure};
    case SensorSource::Terminal:
      if (flowKind) return {kFlowRate, kPressureDrop};
      return {kMassFraction, kTemperature, kGagePressure};
    case SensorSource::Path:
    case SensorSource::Duct:
      return {kFlowRate, kPressureDrop};
    case SensorSource::Occupant:
      return {kMassFraction};
    default:
      return {};
  }
}

}  // namespace

SensorSheet::SensorSheet(ErrorReporter& reporter, UnitConverter& units, ControlSheetContext context,
                         ControlNode& node)
    : ControlNodeSheet(reporter, units, std::move(context), node) {
  // A node just placed takes the plain sensor type in the copy, so OK stores it as Sensor.
  if (work_.type == ControlType::NewSensor) work_.type = ControlType::Sensor;
  auto& s = std::get<SensorData>(work_.data);
  measures_ = measuresOf(s);

  Field& source = addField(page(), cs::kSource, "Sensed item:", FieldKind::ReadOnly);
  source.show = [&s](Field& f) {
    f.text = sourceLabel(s.source, (s.item == Ref<Zone>::kAmbientId));
    if (s.itemNumber > 0) {
      f.text += ' ';
      f.text += formatInt(s.itemNumber);
    }
  };

  Field& measure = addField(page(), cs::kMeasure, "Measure:", FieldKind::Choice);
  for (std::size_t i = 0; i < measures_.size(); ++i) {
    measure.choices.emplace_back(measureLabel(measures_[i]));
    // Without species, mass fraction stays listed but is marked unavailable, and onChoose refuses
    // it.
    if (measures_[i] == kMassFraction && !hasSpecies())
      measure.unavailable.push_back(static_cast<int>(i));
  }
  measure.show = [this, &s](Field& f) {
    auto it = std::find(measures_.begin(), measures_.end(), s.measure);
    // Gives -1 when the stored measure is not one the source allows.
    f.selected = it == measures_.end() ? -1 : static_cast<int>(it - measures_.begin());
  };
  measure.onChoose = [this, &s](Field& f, int index) {
    if (index < 0 || index >= static_cast<int>(measures_.size())) return false;
    if (std::find(f.unavailable.begin(), f.unavailable.end(), index) != f.unavailable.end())
      return false;
    s.measure = measures_[static_cast<std::size_t>(index)];
    f.selected = index;
    return true;
  };

  Field& species = addField(page(), cs::kSpecies, "Species:", FieldKind::Choice);
  std::vector<Ref<Species>> refs;
  if (const Project* project = this->context().project)
    for (const Species& sp : project->species.all()) {
      species.choices.push_back(sp.name);
      refs.push_back(Ref<Species>{sp.id});
    }
  // With no species the field shows a single placeholder choice at index 0, and onChoose refuses
  // every index because refs is empty.
  if (refs.empty()) species.choices = {cs::kNoSpecies};
  // refs is copied into each lambda, so the species ids stay as they were when the sheet opened.
  species.show = [&s, refs](Field& f) {
    auto it = std::find(refs.begin(), refs.end(), s.species);
    f.selected = refs.empty() ? 0 : it == refs.end() ? -1 : static_cast<int>(it - refs.begin());
  };
  species.onChoose = [&s, refs](Field& f, int index) {
    if (index < 0 || index >= static_cast<int>(refs.size())) return false;
    s.species = refs[static_cast<std::size_t>(index)];
    f.selected = index;
    return true;
  };

  Field& location = addField(page(), cs::kLocation, "Location:", FieldKind::Radio);
  location.choices = {"Zone Average", "1D Cell"};
  location.show = [this](Field& f) { f.selected = (work_.flags & kOneDCell) != 0 ? 1 : 0; };
  location.onChoose = [this](Field& f, int index) {
    if (index < 0 || index > 1) return false;
    // Only bit 0x04 changes: flags 0x05 become 0x01 on Zone Average and stay 0x05 on 1D Cell.
    work_.flags =
        static_cast<std::uint16_t>(index == 1 ? work_.flags | kOneDCell : work_.flags & ~kOneDCell);
    f.selected = index;
    return true;
  };

  bindPlainReal(addField(page(), cs::kOffset, "Offset:", FieldKind::Real), this->units(), s.offset,
                unitSlot());
  // Gain is bounded below by 1e-16 with no upper bound; the time constant runs from 0 to
  // kSecondsPerDay, shown in seconds.
  bindPlainReal(addField(page(), cs::kGain, "Gain:", FieldKind::Real), this->units(), s.gain,
                unitSlot(), {1e-16, kNoBound});
  bindPlainReal(addField(page(), cs::kTimeConstant, "Time constant:", FieldKind::Real),
                this->units(), s.timeConstant, unitSlot(), {0.0, double(kSecondsPerDay)}, "s");
  // X, Y and relative elevation are lengths, each with its own unit slot.
  for (auto [id, label, value] : {std::tuple{cs::kX, "X:", &s.X}, std::tuple{cs::kY, "Y:", &s.Y},
                                  std::tuple{cs::kRelHt, "Relative elevation:", &s.relHt}})
    bindReal(addField(page(), id, label, FieldKind::Real), this->units(), *value, UnitType::Length,
             unitSlot());
}

bool SensorSheet::hasSpecies() const {
  const Project* project = context().project;
  return project && !project->species.empty();
}

void SensorSheet::update() {
  const auto& s = std::get<SensorData>(work_.data);
  const bool massFraction = s.measure == kMassFraction;
  findField(cs::kSpecies)->enabled = massFraction && hasSpecies();
  // The location applies to the mass fraction of a zone that has 1D cells.
  const Project* project = context().project;
  // Only a zone source is looked up; a sensor on any other item, or one with no project, gets no
  // location choice.
  const Zone* zone =
      project && s.source == SensorSource::Zone ? project->zones.find(Ref<Zone>{s.item}) : nullptr;
  const bool zoneMass = massFraction && zone && zone->isOneDimensional();
  findField(cs::kLocation)->enabled = zoneMass;
  const bool cell = zoneMass && (work_.flags & kOneDCell) != 0;
  // For example, a temperature sensor in a 1D zone has location and position disabled. Switching
  // it to mass fraction enables location, and choosing 1D Cell then enables X, Y and elevation.
  for (const char* id : {cs::kX, cs::kY, cs::kRelHt}) findField(id)->enabled = cell;
}

}  // namespace mz

/*
 * Edits a working copy of the session's duct colouring and writes it back to the caller's settings
 * only in commit, so leaving the sheet without OK changes nothing. The quantity radio, the
 * automatic check and the band count all change work_, and each change ends in showAll, whose
 * update sets which fields are enabled and rebuilds the legend swatches from work_'s own range.
 * Choosing a new quantity, switching automatic on, or opening with automatic on puts the range at
 * 0 to the largest value passed in at construction. checkPage refuses a manual range whose upper
 * end is not above its lower end.
 */
#include "app/modes/DuctColouringSheet.h"

#include "app/session/Configuration.h"
#include "foundation/Heap.h"
#include "sheets/ValueFields.h"

namespace mz {

namespace {

// The radio's index is cast straight to DuctQuantity and back, so these texts must stay in the
// order None, Flow, PressureDrop.
constexpr std::array<const char*, 3> kQuantities = {"Their own colors", "Mass flow rate",
                                                    "Pressure drop"};

}  // namespace

DuctColouringSheet::DuctColouringSheet(ErrorReporter& reporter, DuctColouring& colouring,
                                       DuctLargest largest)
    : Sheet(reporter, "Duct Coloring", "duct_coloring"),
      target_(colouring),
      work_(colouring),
      largest_(largest),
      units_(reporter) {
  Page& page = addPage("Duct Coloring");
  Field& quantity = addField(page, "quantity", "Color ducts by:", FieldKind::Radio);
  quantity.choices.assign(kQuantities.begin(), kQuantities.end());
  quantity.show = [this](Field& f) { f.selected = static_cast<int>(work_.quantity); };
  quantity.onChoose = [this](Field&, int index) {
    // Indices outside the three choices are refused, so the cast below always gives one of the
    // three enumerators.
    if (index < 0 || static_cast<std::size_t>(index) >= kQuantities.size()) return false;
    const auto chosen = static_cast<DuctQuantity>(index);
    // A new quantity has another unit family, so the range fields are rebound to that quantity's
    // unit slot. Its range restarts at 0 to its largest value, even when the range is manual.
    if (chosen != work_.quantity) {
      work_.quantity = chosen;
      work_.low = 0.0f;
      work_.high = largestOf(chosen);
      bindRange();
    }
    showAll();
    return true;
  };
  automatic_ =
      &addField(page, "automatic", "Range from 0 to the run's largest value", FieldKind::Check);
  automatic_->show = [this](Field& f) { f.checked = work_.automatic; };
  automatic_->onCheck = [this](Field&, bool on) {
    work_.automatic = on;
    // Switching automatic off keeps the current range as the start for editing; switching it on
    // discards any manual range.
    if (on) {
      work_.low = 0.0f;
      work_.high = largestOf(work_.quantity);
    }
    showAll();
    return true;
  };
  low_ = &addField(page, "low", "From:", FieldKind::Real);
  high_ = &addField(page, "high", "To:", FieldKind::Real);
  // Must come after both range fields are added, since bindRange dereferences low_ and high_.
  bindRange();
  bands_ = &addField(page, "bands", "Bands:", FieldKind::Integer);
  // The band count is held between kMinDuctBands and kMaxDuctBands; the latter is also the number
  // of swatches added below.
  bindInt(*bands_, reporter, work_.bands, kMinDuctBands, kMaxDuctBands);
  // One swatch for every possible band is added up front; update hides those the current legend
  // does not use.
  for (std::size_t i = 0; i < legend_.size(); ++i) {
    std::string id = "band";
    id += std::to_string(i);
    // A label from the start, so that the view gives every band one to show its range in.
    std::string label = "Band ";
    label += std::to_string(i + 1);
    legend_[i] = &addField(page, id, label, FieldKind::ColourSwatch);
  }
  // An automatic setting may arrive with an old range; it is replaced so that the fields and
  // legend open on this run's 0 to largest value.
  if (work_.automatic) {
    work_.low = 0.0f;
    work_.high = largestOf(work_.quantity);
  }
}

float DuctColouringSheet::largestOf(DuctQuantity quantity) const {
  // Every quantity but PressureDrop, None included, takes the flow value.
  return quantity == DuctQuantity::PressureDrop ? largest_.pressureDrop : largest_.flow;
}

void DuctColouringSheet::bindRange() {
  const UnitType type = unitTypeOf(work_.quantity);
  // A reference into work_, so a unit edited here is kept per quantity in the working copy and
  // reaches the target on commit; for None it is the flow slot.
  std::int16_t& unit =
      work_.quantity == DuctQuantity::PressureDrop ? work_.pressureUnit : work_.flowUnit;
  bindReal(*low_, units_, work_.low, type, unit, {0.0});
  bindReal(*high_, units_, work_.high, type, unit, {0.0});
}

bool DuctColouringSheet::checkPage(std::size_t) {
  // Passes with no quantity or in automatic mode, whatever low and high hold; a manual range of 0
  // to 0 fails because high must be strictly greater.
  if (work_.quantity == DuctQuantity::None || work_.automatic || work_.high > work_.low)
    return true;
  reporter().showMessage(1, {kDuctRangeOrder});
  return false;
}

bool DuctColouringSheet::commit() {
  // Copies the whole working copy, the units of both quantities included; this is the only place
  // the target is written.
  target_ = work_;
  return true;
}

void DuctColouringSheet::update() {
  const bool on = work_.quantity != DuctQuantity::None;
  automatic_->enabled = on;
  // Both ends show in the one unit of the range.
  low_->show(*low_);
  high_->show(*high_);
  low_->enabled = high_->enabled = on && !work_.automatic;
  bands_->enabled = on;
  // Built from work_.low and work_.high even in automatic mode, where they already hold 0 to the
  // largest value, so the swatches preview the bands that will be drawn.
  const DuctLegend legend = ductLegend(work_, {work_.low, work_.high});
  for (std::size_t i = 0; i < legend_.size(); ++i) {
    Field& f = *legend_[i];
    // Swatches past the legend's entries are hidden, as are all of them without a quantity; with
    // four entries, band4 and band5 are hidden.
    f.visible = on && i < legend.entries.size();
    if (!f.visible) continue;
    const Rgb rgb = colourOf(legend.entries[i].colour);
    f.colour = {rgb.red, rgb.green, rgb.blue};
    f.label = legend.entries[i].text;
  }
}

}  // namespace mz

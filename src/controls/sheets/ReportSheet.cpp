/*
 * Edits a report node's offset, gain, header and units, and keeps its defaults flag saying whether
 * these are the derived units or the user's own. On opening, the constructor loads the derived
 * units into a node not marked as user units; when nothing can be derived, it marks the node as
 * user units with "n/a". The Reset button reloads the derived units and redraws the four fields,
 * and refuses when there are none. update runs compareWithDerived, so an edit away from the
 * derived values turns the flag to user units. On OK, checkData refuses blanks and commas, fills
 * empty texts and sets the node's flags.
 */
#include "controls/ControlTypes.h"
#include "controls/sheets/ControlFamilySheets.h"
#include "foundation/Heap.h"
#include "sheets/ValueFields.h"
#include "units/Units.h"

namespace mz {

namespace cs = control_sheet;

namespace {

// The default flag: the user's own units or the derived ones (a new node holds 2 until its units
// are first derived).
constexpr std::int16_t kUserUnits = 0, kDerivedUnits = 1;
constexpr const char* kNoUnits = "n/a";
constexpr const char* kNoHeader = "?";

void takeDerived(ReportData& r, const SignalUnits& d) {
  r.offset = d.offset;
  r.gain = d.gain;
  r.header = fitLine(d.header, kReportHeaderLength);
  r.units = fitLine(d.units, kReportUnitsLength);
  r.defaults = kDerivedUnits;
}

// The first refusal of a header or units text, or none.
const char* refusal(const std::string& text, bool header) {
  if (text.find(' ') != std::string::npos)
    return header ? "Blanks not permitted in header" : "Blanks not permitted in units";
  if (text.find(',') != std::string::npos)
    return header ? "Commas not permitted in header" : "Commas not permitted in units";
  return nullptr;
}

}  // namespace

ReportSheet::ReportSheet(ErrorReporter& reporter, UnitConverter& units, ControlSheetContext context,
                         ControlNode& node)
    : ControlNodeSheet(reporter, units, std::move(context), node) {
  auto& r = std::get<ReportData>(work_.data);
  const std::optional<SignalUnits>& derived = this->context().derivedUnits;
  if (derived) {
    // Both 1 (derived) and the new-node 2 reload here, so a new node starts with the derived
    // values.
    if (r.defaults != kUserUnits) takeDerived(r, *derived);
  } else if (r.defaults != kUserUnits) {
    r.units = kNoUnits;
    r.defaults = kUserUnits;
  }
  bindPlainReal(addField(page(), cs::kOffset, "Offset:", FieldKind::Real), this->units(), r.offset,
                unitSlot());
  bindPlainReal(addField(page(), cs::kGain, "Gain:", FieldKind::Real), this->units(), r.gain,
                unitSlot(), {0.0001, kNoBound});
  bindLine(addField(page(), cs::kHeader, "Header:", FieldKind::Text), r.header,
           kReportHeaderLength);
  bindLine(addField(page(), cs::kUnits, "Units:", FieldKind::Text), r.units, kReportUnitsLength);
  Field& reset = addButton(page(), cs::kReset, "Reset to default units");
  reset.onPress = [this, &r](Field&) {
    const std::optional<SignalUnits>& d = this->context().derivedUnits;
    if (!d) return false;
    takeDerived(r, *d);
    for (const char* id : {cs::kOffset, cs::kGain, cs::kHeader, cs::kUnits})
      if (Field* f = findField(id)) f->show(*f);
    return true;
  };
}

void ReportSheet::compareWithDerived() {
  auto& r = std::get<ReportData>(work_.data);
  const std::optional<SignalUnits>& d = context().derivedUnits;
  // The header is not compared, so editing only the header keeps the derived flag.
  if (!d || r.defaults != kDerivedUnits) return;
  if (r.offset != d->offset || r.gain != d->gain ||
      r.units != fitLine(d->units, kReportUnitsLength))
    r.defaults = kUserUnits;
}

void ReportSheet::update() {
  compareWithDerived();
  Field* reset = findField(cs::kReset);
  reset->enabled = context().derivedUnits.has_value();
  reset->tooltip = reset->enabled ? "" : "No units can be derived from what feeds this node.";
}

bool ReportSheet::checkData() {
  auto& r = std::get<ReportData>(work_.data);
  // The header is checked before the units, so only the header's refusal shows when both hold
  // blanks.
  for (auto [text, header] : {std::pair{&r.header, true}, std::pair{&r.units, false}})
    if (const char* why = refusal(*text, header)) {
      reporter().report(2, {why});
      return false;
    }
  const std::optional<SignalUnits>& d = context().derivedUnits;
  if (r.header.empty()) r.header = d ? fitLine(d->header, kReportHeaderLength) : kNoHeader;
  if (r.units.empty()) r.units = d ? fitLine(d->units, kReportUnitsLength) : kNoUnits;
  // Flags are 1 only when the scaling changes the signal: gain 2 with offset 0 gives 1, while gain
  // 1 with offset 0 gives 0.
  work_.flags = r.gain != 1.0f || r.offset != 0.0f ? 1 : 0;
  return true;
}

}  // namespace mz

/*
 * Builds the Print Graph page: a format radio group, a scale radio group, a clipboard check and
 * Save As. Each closure writes one member, and the window showing the plot reads them back through
 * format(), scaling() and toClipboard(). update disables the scalings while the clipboard is
 * checked, and disables Save As while no save sink is set.
 */
#include "results/plotsheets/PrintGraph.h"

namespace mz {

PrintGraphSheet::PrintGraphSheet(ErrorReporter& reporter, chart::PrintScaling scaling)
    : Sheet(reporter, kPrintGraphCaption, "PrintGraph"), scaling_(scaling) {
  Page& page = addPage(kPrintGraphCaption);
  Field& format = addField(page, "format", "Graphics Format", FieldKind::Radio);
  for (const char* f : kGraphFormats) format.choices.emplace_back(f);
  format.show = [this](Field& f) { f.selected = int(format_); };
  format.onChoose = [this](Field& f, int i) {
    // Only the three indices of kGraphFormats are accepted.
    if (i < 0 || i > 2) return false;
    format_ = GraphFormat(i);
    f.selected = i;
    return true;
  };
  Field& scale = addField(page, "scaling", "Scale", FieldKind::Radio);
  for (const char* s : kPrintScalings) scale.choices.emplace_back(s);
  // Radio indices run one below the chart::PrintScaling values: "No scaling" at index 0 is scaling
  // 1, and index 4 is scaling 5. onChoose adds the 1 back.
  scale.show = [this](Field& f) { f.selected = int(scaling_) - 1; };
  scale.onChoose = [this](Field& f, int i) {
    if (i < 0 || i > 4) return false;
    scaling_ = chart::PrintScaling(i + 1);
    f.selected = i;
    return true;
  };
  Field& clipboard = addField(page, "clipboard", "Copy to Clipboard", FieldKind::Check);
  clipboard.show = [this](Field& f) { f.checked = clipboard_; };
  clipboard.onCheck = [this](Field& f, bool on) { return f.checked = clipboard_ = on, true; };
  Field& save = addButton(page, "save", "Save As...");
  // This fails when no sink is set or when the sink reports that nothing was saved; the format
  // passed is the one chosen at the moment of the press.
  save.onPress = [this](Field&) { return save_ && save_(format_); };
}

void PrintGraphSheet::update() {
  // The clipboard takes the chart at its size on screen: the scalings are for printing.
  if (Field* f = findField("scaling")) f->enabled = !clipboard_;
  if (Field* f = findField("save")) f->enabled = bool(save_);
}

}  // namespace mz

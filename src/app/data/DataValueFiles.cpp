/*
 * Runs the dialog for one kind of values file, holding a working path and header data apart from
 * the project settings until commit. The constructor seeds both from the settings. Each field's
 * show or edit lambda reads or changes them through choose and clear, which redraw every field
 * with showAll. choose reads a file's header before taking its path, so a refused header leaves
 * the previous file in place. commit compares the working copy with the settings and marks the
 * project modified only when they differ.
 */
#include "app/data/DataValueFiles.h"

#include "app/session/FileKinds.h"
#include "app/session/ValueHeaders.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "simulation/RunChecks.h"

namespace mz {

namespace vs = value_file_sheet;

std::string_view valueFileCaption(DataFileKind kind) {
  return kind == DataFileKind::DiscreteValues ? "Discrete Values File" : "Continuous Values File";
}

ValueFileSheet::ValueFileSheet(ErrorReporter& reporter, Project& project, DataFileKind kind)
    : Sheet(
          reporter, std::string(valueFileCaption(kind)),
          kind == DataFileKind::DiscreteValues ? "data_discrete_values" : "data_continuous_values"),
      project_(project),
      kind_(kind) {
  const ValueChoice stored = valueChoice(project.settings.files, kind);
  path_ = stored.path;
  data_ = stored.data;
  Page& page = addPage(std::string(valueFileCaption(kind)));

  Field& file = addField(page, "path", "File:", FieldKind::Text);
  // A path that fileChosen refuses is shown as an empty text.
  file.show = [this](Field& f) { f.text = fileChosen(path_) ? path_ : std::string(); };
  file.onEdit = [this](Field& f, std::string_view text) {
    // Emptying the text clears the file and any other text is tried as a path; the field is
    // redrawn either way, so a refused path gives way to the one still held.
    const bool done = text.empty() ? clear() : choose(std::string(text));
    f.show(f);
    return done;
  };
  addButton(page, "browse", "Browse...").onPress = [this](Field&) {
    const OpenResult chosen =
        chooseFileToOpen(Sheet::reporter(), dataFileShortName(kind_), project_.settings.path);
    return chosen.choice == OpenChoice::Chosen && choose(chosen.path);
  };
  addButton(page, "clear", "Clear").onPress = [this](Field&) { return clear(); };

  addField(page, "description", "Description:", FieldKind::ReadOnly).show = [this](Field& f) {
    f.text = data_.description;
  };
  addField(page, "days", "Days:", FieldKind::ReadOnly).show = [this](Field& f) {
    f.text.clear();
    if (!fileChosen(path_)) return;
    f.text = formatMonthDay(data_.firstDay);
    f.text += " to ";
    f.text += formatMonthDay(data_.lastDay);
  };
  Field& names = addField(page, "names", "Names:", FieldKind::List);
  names.show = [this](Field& f) { f.choices = data_.names; };
  // Selecting a name only records its index; neither the path nor the data changes.
  names.onChoose = [](Field& f, int index) {
    f.selected = index;
    return true;
  };
}

bool ValueFileSheet::choose(const std::string& path) {
  // The same path as the one held needs no reading and shows no replacement notice.
  if (path == path_) return true;
  const auto resolved = dataFilePath(project_.settings, path);
  // A path that dataFilePath cannot resolve clears the current file rather than keeping it.
  if (!resolved) return clear();
  const auto header = readDataFileHeader(reporter(), *resolved, kind_, 2);
  // A file whose header is refused is not taken; the previous one stays.
  if (!header) return false;
  // The notice appears only when a file was already chosen and is about to be replaced.
  if (fileChosen(path_)) reporter().showMessage(1, {vs::kReplacing});
  path_ = path;
  data_ = keptOfHeader(*header);
  showAll();
  return true;
}

bool ValueFileSheet::clear() {
  // Already empty: no notice and nothing to redraw.
  if (!fileChosen(path_)) return true;
  reporter().showMessage(1, {vs::kClearing});
  path_ = kNoFile;
  data_ = ValueFileData{};
  showAll();
  return true;
}

bool ValueFileSheet::commit() {
  ValueChoice stored = valueChoice(project_.settings.files, kind_);
  // An unchanged choice leaves the project's modified mark as it was.
  if (stored.path == path_ && stored.data == data_) return true;
  stored.path = path_;
  stored.data = data_;
  project_.marks.modified = true;
  return true;
}

}  // namespace mz

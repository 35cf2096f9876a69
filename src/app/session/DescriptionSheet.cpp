#include "app/session/DescriptionSheet.h"

#include "foundation/Formats.h"
#include "model/Project.h"
#include "sheets/ValueFields.h"

namespace mz {

DescriptionSheet::DescriptionSheet(ErrorReporter& reporter, Project& project)
    : Sheet(reporter, "Project Description", "project_description"),
      project_(project),
      work_(project.settings.description) {
  Page& page = addPage("Description");
  Field& description = addField(page, "description", "Description:", FieldKind::Text);
  bindLine(description, work_, kDescriptionLength);
  // The file's reader takes a line beginning with "!" for a comment, so the writer puts a blank
  // before it: the field holds the text that way at once, and a save reads back what it shows.
  description.onEdit = [this, edit = description.onEdit](Field& f, std::string_view text) {
    const bool stored = edit(f, text);
    if (work_.starts_with('!')) {
      std::string line = " ";
      line += work_;
      work_ = fitLine(line, kDescriptionLength);
      f.text = work_;
    }
    return stored;
  };
  count_ = &addField(page, "count", "", FieldKind::ReadOnly);
  count_->show = [this](Field& f) {
    f.text = cformat("%zu of %zu characters", work_.size(), kDescriptionLength);
  };
}

bool DescriptionSheet::commit() {
  if (work_ == project_.settings.description) return true;
  project_.settings.description = work_;
  project_.marks.modified = true;
  return true;
}

void DescriptionSheet::update() {
  count_->show(*count_);
}

}  // namespace mz

/*
 * Runs the Create WPC File dialog over a CreateWpcRequest and a description held in the sheet,
 * seeded from the project settings and the caller's translator path. The browse buttons, text
 * fields and check boxes write straight into the request fields, through references that their
 * lambdas capture along with `this`. generatePld writes a path location file from the dialog's
 * values by swapping them into the project settings for one call and then restoring them. commit
 * sets the description, calls createWpcFile and, on failure, puts the old description back.
 */
#include "app/data/WpcCreateSheet.h"

#include "app/session/FileKinds.h"
#include "model/Project.h"
#include "sheets/ValueFields.h"
#include "simulation/RunChecks.h"

namespace mz {

namespace {

// The WPC file's description line.
constexpr std::size_t kWpcDescriptionLength = 72;

std::string chosenOrEmpty(const std::string& path) {
  return fileChosen(path) ? path : std::string();
}

}  // namespace

WpcCreateSheet::WpcCreateSheet(ErrorReporter& reporter, Project& project, EnginePort& port,
                               std::string& translator)
    : Sheet(reporter, "Create WPC File", "weather_create_wpc"),
      project_(project),
      port_(port),
      translator_(translator) {
  const ProjectSettings& s = project.settings;
  request_.wpc = chosenOrEmpty(s.files.wpc);
  request_.ewc = chosenOrEmpty(s.files.ewc);
  request_.translator = chosenOrEmpty(translator);
  // Pressures are requested when the project has no WPC in use or its wp flag is set; with inUse
  // false the box starts checked whatever wp holds.
  request_.pressures = !s.wpc.inUse() || s.wpc.wp != 0;
  // Contaminants follow the mf flag alone.
  request_.contaminants = s.wpc.mf != 0;
  description_ = s.wpc.description;
  Page& page = addPage("Create WPC File");

  // A path typed or chosen; the chooser starts in the project's folder.
  auto fileField = [&](const char* id, const char* label, std::string& stored, bool save,
                       std::string_view kind) {
    // `stored` is a member of request_ captured by reference, so a typed or chosen path lands
    // straight in the request; `save` picks the save chooser, used only for the WPC file being
    // made.
    bindName(addField(page, id, label, FieldKind::Text), stored);
    addButton(page, std::string(id) + "Browse", "Browse...").onPress = [this, &stored, save,
                                                                        kind](Field&) {
      std::optional<std::string> chosen;
      if (save) {
        chosen = chooseFileToSave(Sheet::reporter(), kind, project_.settings.path);
      } else {
        const OpenResult opened = chooseFileToOpen(Sheet::reporter(), kind, project_.settings.path);
        if (opened.choice == OpenChoice::Chosen) chosen = opened.path;
      }
      // A cancelled chooser leaves the path already in the field unchanged.
      if (!chosen) return false;
      stored = *chosen;
      return true;
    };
  };
  fileField("wpc", "WPC file:", request_.wpc, true, "WPC");
  fileField("ewc", "EWC file:", request_.ewc, false, "EWC");
  fileField("translator", "EWC to WPC program:", request_.translator, false, "EXE");
  // The length given to bindLine is the width of the WPC file's description line.
  bindLine(addField(page, "description", "WPC description:", FieldKind::Text), description_,
           kWpcDescriptionLength);

  auto check = [&](const char* id, const char* label, bool& stored) {
    Field& f = addField(page, id, label, FieldKind::Check);
    // The box reads and writes the bool through a reference, so each toggle changes request_ at
    // once.
    f.show = [&stored](Field& field) { field.checked = stored; };
    f.onCheck = [&stored](Field&, bool on) {
      stored = on;
      return true;
    };
  };
  check("pressures", "Wind Pressures", request_.pressures);
  check("contaminants", "Contaminant Concentrations", request_.contaminants);
  addButton(page, "pld", "Generate PLD File").onPress = [this](Field&) { return generatePld(); };
}

bool WpcCreateSheet::generatePld() {
  // The file describes what this dialog would ask of the translator; the project keeps its
  // own selection until OK.
  ProjectSettings& s = project_.settings;
  // Copies are taken so that the settings can be put back after the call, whatever it returns.
  const DataFiles files = s.files;
  const WpcSettings wpc = s.wpc;
  // An empty path in the dialog is written as kNoFile, the settings' value for no file chosen.
  s.files.wpc = request_.wpc.empty() ? std::string(kNoFile) : request_.wpc;
  s.files.ewc = request_.ewc.empty() ? std::string(kNoFile) : request_.ewc;
  s.wpc.description = description_;
  s.wpc.wp = request_.pressures ? 1 : 0;
  s.wpc.mf = request_.contaminants ? 1 : 0;
  // Only whether generatePldFile returns a value is kept.
  const bool written = generatePldFile(reporter(), project_, false).has_value();
  // Restoring both copies means that pressing the button leaves the project's files and WPC
  // settings as they were.
  s.files = files;
  s.wpc = wpc;
  return written;
}

bool WpcCreateSheet::commit() {
  WpcSettings& wpc = project_.settings.wpc;
  // The new description is set on the project before the call and is undone if the call fails.
  const std::string oldDescription = wpc.description;
  wpc.description = description_;
  // Cleared on each attempt, so a retry after a failure does not add to the openings of an earlier
  // one.
  unmatched_.clear();
  if (!createWpcFile(reporter(), project_, port_, request_, &unmatched_)) {
    // On failure the caller's translator path is also left untouched.
    wpc.description = oldDescription;
    return false;
  }
  // Only a successful creation hands the translator path back to the string the caller passed.
  translator_ = request_.translator;
  return true;
}

}  // namespace mz

// The Tools and Data groups of the dispatcher: the settings sheet and the data dialogs.

#include "app/commands/WndProc.h"
#include "app/data/DataAirflow.h"
#include "app/data/DataDialogs.h"
#include "app/data/DataDucts.h"
#include "app/data/DataFilters.h"
#include "app/data/DataSchedules.h"
#include "app/data/DataSources.h"
#include "app/data/DataSpecies.h"
#include "app/data/DataValueFiles.h"
#include "app/session/Session.h"
#include "sheets/ElementListSheet.h"

namespace mz {

namespace {

// The list's "Library..." button: the manager of the registry on the list's kind, when bound.
void lendLibrary(ElementListSheet& sheet, SheetHost& host, std::string_view word) {
  // Without a host's data dialogs or a library entry in them, the sheet gets no library callback.
  const DataDialogs* dialogs = host.dataDialogs();
  if (!dialogs || !dialogs->library) return;
  // The callback keeps the dialogs pointer and the kind word, and opens the library on whatever
  // host the sheet passes when the button is pressed.
  sheet.setLibrary([dialogs, word](SheetHost& h) { return dialogs->library(h, word); });
}

// The kind word of a schedule list's command.
std::string_view scheduleWord(int id) {
  // The week schedule commands fall through to the default and share the word "schedule" with any
  // other id.
  switch (id) {
    case cmd::kDaySchedules:
    case cmd::kDayTemperatureSchedules:
      return "day";
    case cmd::kOccupancySchedules:
      return "occupancy";
    case cmd::kWindProfiles:
      return "wind";
    default:
      return "schedule";
  }
}

}  // namespace

// Returns nothing for ids outside this group, so the caller can ask the other groups about them.
std::optional<CommandState> MainCommands::dataCommandState(int id) const {
  switch (id) {
    case cmd::kAirflowElements:
    case cmd::kDuctElements:
    case cmd::kSpecies:
    case cmd::kContaminants:
    case cmd::kKineticReactions:
    case cmd::kFilters:
    case cmd::kSourceSinks:
    case cmd::kWeekSchedules:
    case cmd::kWeekTemperatureSchedules:
    case cmd::kDaySchedules:
    case cmd::kDayTemperatureSchedules:
    case cmd::kOccupancySchedules:
    case cmd::kWindProfiles:
    case cmd::kEditWeather:
    case cmd::kContinuousValuesFile:
    // Every data command shares one rule: enabled only in normal mode and only when a host can run
    // the sheet.
    case cmd::kDiscreteValuesFile:
      // Data change only in normal mode: results and wind pressures show the data as run.
      return CommandState{normal() && sheetHost_ != nullptr, false};
    default:
      return std::nullopt;
  }
}

bool MainCommands::runDataCommand(int id) {
  // Returns true for every id of this group, even when nothing opened, so the dispatcher counts it
  // as handled. Only ids from other groups get false.
  switch (id) {
    case cmd::kAirflowElements: {
      // The menu state already rules out these cases; the check guards calls that bypass it, such
      // as a script's "command" line.
      if (!sheetHost_ || !normal()) return true;
      // The data model works on the session and the project life, and the sheet edits the project
      // through it while the sheet runs.
      AirflowElementsData data(session_, life_);
      ElementListSheet sheet(session_.reporter, "Airflow Elements", "data_airflow_elements", data);
      sheet.setHost(sheetHost_);
      lendLibrary(sheet, *sheetHost_, "airflow");
      // run returns only when the sheet has closed; a script host feeds it the following lines.
      sheetHost_->run(sheet);
      // Repaint after the sheet closes, since edits to the list can change how the drawing shows.
      window_.repaint();
      return true;
    }
    case cmd::kDuctElements: {
      if (!sheetHost_ || !normal()) return true;
      DuctElementsData data(session_, life_);
      ElementListSheet sheet(session_.reporter, "Duct Elements", "data_duct_elements", data);
      sheet.setHost(sheetHost_);
      lendLibrary(sheet, *sheetHost_, "duct");
      sheetHost_->run(sheet);
      window_.repaint();
      return true;
    }
    case cmd::kSpecies: {
      if (!sheetHost_ || !normal()) return true;
      SpeciesData data(session_, life_);
      ElementListSheet sheet(session_.reporter, "Species", "data_species", data);
      sheet.setHost(sheetHost_);
      lendLibrary(sheet, *sheetHost_, "species");
      sheetHost_->run(sheet);
      window_.repaint();
      return true;
    }
    case cmd::kKineticReactions: {
      if (!sheetHost_ || !normal()) return true;
      ReactionsData data(session_, life_);
      ElementListSheet sheet(session_.reporter, "Kinetic Reactions", "data_kinetic_reactions",
                             data);
      sheet.setHost(sheetHost_);
      lendLibrary(sheet, *sheetHost_, "reaction");
      sheetHost_->run(sheet);
      window_.repaint();
      return true;
    }
    case cmd::kSourceSinks: {
      if (!sheetHost_ || !normal()) return true;
      SourceElementsData data(session_, life_);
      ElementListSheet sheet(session_.reporter, "Source/Sink Elements", "data_source_sinks", data);
      sheet.setHost(sheetHost_);
      lendLibrary(sheet, *sheetHost_, "source");
      sheetHost_->run(sheet);
      window_.repaint();
      return true;
    }
    case cmd::kFilters: {
      if (!sheetHost_ || !normal()) return true;
      FilterElementsData data(session_, life_);
      ElementListSheet sheet(session_.reporter, "Filter Elements", "data_filters", data);
      sheet.setHost(sheetHost_);
      lendLibrary(sheet, *sheetHost_, "filter");
      sheetHost_->run(sheet);
      window_.repaint();
      return true;
    }
    case cmd::kWeekSchedules:
    case cmd::kWeekTemperatureSchedules:
    case cmd::kDaySchedules:
    case cmd::kDayTemperatureSchedules:
    case cmd::kOccupancySchedules:
    case cmd::kWindProfiles: {
      if (!sheetHost_ || !normal()) return true;
      // One list builder serves all six schedule kinds; the command id chooses the caption, help
      // context and model.
      ScheduleList list = scheduleList(session_, life_, id);
      ElementListSheet sheet(session_.reporter, list.caption, list.helpContext, *list.model);
      sheet.setHost(sheetHost_);
      lendLibrary(sheet, *sheetHost_, scheduleWord(id));
      sheetHost_->run(sheet);
      window_.repaint();
      return true;
    }
    case cmd::kContaminants: {
      if (!sheetHost_ || !normal()) return true;
      ContaminantsSheet sheet(session_.reporter, life_.project());
      sheet.setHost(sheetHost_);
      sheetHost_->run(sheet);
      window_.repaint();
      return true;
    }
    case cmd::kEditWeather: {
      if (!sheetHost_ || !normal()) return true;
      // Weather has no sheet here. It opens only through the host's data dialogs, and does nothing
      // when the host has none.
      if (const DataDialogs* dialogs = sheetHost_->dataDialogs(); dialogs && dialogs->editWeather)
        dialogs->editWeather(*sheetHost_);
      return true;
    }
    case cmd::kContinuousValuesFile:
    case cmd::kDiscreteValuesFile: {
      if (!sheetHost_ || !normal()) return true;
      // The command id chooses whether the sheet edits the discrete or the continuous values file.
      ValueFileSheet sheet(session_.reporter, life_.project(),
                           id == cmd::kDiscreteValuesFile ? DataFileKind::DiscreteValues
                                                          : DataFileKind::ContinuousValues);
      sheet.setHost(sheetHost_);
      sheetHost_->run(sheet);
      return true;
    }
    default:
      // Not a data command; the dispatcher tries its other groups.
      return false;
  }
}

}  // namespace mz

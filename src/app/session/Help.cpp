/*
 * Maps help contexts to topic numbers, and topic numbers to manual pages. A sheet names a context,
 * and helpTopicOfContext finds its topic, first by exact name and then by a family prefix.
 * findHelpTopic gives that topic's page file, and helpPagePath joins it to a manual folder that
 * findManualFolder located. A path comes back only when the file is really there, so a missing
 * manual or page gives nothing instead of a path that would not open.
 */
#include "app/session/Help.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace mz {

namespace {

// Topic numbers must be unique, since findHelpTopic returns the first match. The contents topic
// must stay in this table, because findManualFolder dereferences its lookup without a check.
constexpr std::array kTopics = {
    HelpTopic{kHelpContentsTopic, "index.md", "MulzonW user manual"},
    HelpTopic{kGettingStartedTopic, "getting-started.md", "Getting started: a two-storey house"},
    HelpTopic{1101, "zone-properties.md", "Zone Properties"},
    HelpTopic{1102, "airflow-path-properties.md", "Airflow Path Properties"},
    HelpTopic{1103, "simple-ahs.md", "Simple Air Handling System Properties"},
    HelpTopic{1104, "duct-properties.md", "Duct Segment, Junction and Terminal Properties"},
    HelpTopic{1105, "source-sink-properties.md", "Source/sink Properties"},
    HelpTopic{1106, "occupant-properties.md", "Occupant Properties"},
    HelpTopic{1107, "level-data.md", "Level Data"},
    HelpTopic{1108, "deletion.md", "Deleting many icons"},
    HelpTopic{1109, "annotation.md", "Annotations"},
    HelpTopic{1120, "control-nodes.md", "Control Nodes"},
    HelpTopic{1011, "find-and-replace.md", "Find and Find & Replace"},
    HelpTopic{1201, "airflow-elements.md", "Airflow Elements"},
    HelpTopic{1202, "duct-elements.md", "Duct Elements"},
    HelpTopic{1203, "species.md", "Species and Contaminants"},
    HelpTopic{1204, "kinetic-reactions.md", "Kinetic Reactions"},
    HelpTopic{1205, "source-sink-elements.md", "Source/Sink Elements"},
    HelpTopic{1206, "filter-elements.md", "Filter Elements"},
    HelpTopic{1207, "schedules.md", "Day and Week Schedules"},
    HelpTopic{1208, "wind-profiles.md", "Wind Pressure Profiles"},
    HelpTopic{1209, "occupancy-schedules.md", "Occupancy Schedules"},
    HelpTopic{1210, "value-files.md", "Continuous and Discrete Values Files"},
    HelpTopic{1211, "library-manager.md", "Data and Library Manager"},
    HelpTopic{1301, "weather.md", "Weather and Wind Parameters"},
    HelpTopic{1302, "create-wpc.md", "Create WPC File"},
    HelpTopic{1401, "simulation-parameters.md", "Simulation Parameters"},
    HelpTopic{1402, "results-display.md", "Results mode and the Results Display"},
    HelpTopic{1403, "export-data.md", "Export Data"},
    HelpTopic{1404, "plots.md", "Plotting results"},
    HelpTopic{1405, "duct-coloring.md", "Duct Coloring"},
    HelpTopic{1406, "shaft-report.md", "Shaft Report"},
    HelpTopic{1501, "options.md", "Project Configuration Properties (Options)"},
    HelpTopic{1502, "project-description.md", "Project Description"},
};

// Pairs a context name, or a context prefix, with the topic number it opens; both lookup tables
// below use it.
struct ContextTopic {
  std::string_view context;
  int topic;
};

// Contexts named in full.
constexpr std::array kContexts = {
    ContextTopic{"zone_properties", 1101},
    ContextTopic{"zone colour", 1101},
    ContextTopic{"path_properties", 1102},
    ContextTopic{"ahs_properties", 1103},
    ContextTopic{"point_properties", 1103},
    ContextTopic{"duct_segment", 1104},
    ContextTopic{"junction_properties", 1104},
    ContextTopic{"source_sink_properties", 1105},
    ContextTopic{"occupant_properties", 1106},
    ContextTopic{"occupant_week", 1106},
    ContextTopic{"LevelData", 1107},
    ContextTopic{"MultipleDeletion", 1108},
    ContextTopic{"DeleteByCoordinates", 1108},
    ContextTopic{"annotation", 1109},
    ContextTopic{"control-types", 1120},
    ContextTopic{"control-node", 1120},
    ContextTopic{"phantom-control", 1120},
    ContextTopic{"FindReplace", 1011},
    ContextTopic{"data_airflow_elements", 1201},
    ContextTopic{"data_duct_elements", 1202},
    ContextTopic{"dfe_models", 1202},
    ContextTopic{"dct_properties", 1202},
    ContextTopic{"data_species", 1203},
    ContextTopic{"species", 1203},
    ContextTopic{"contaminants", 1203},
    ContextTopic{"data_kinetic_reactions", 1204},
    ContextTopic{"kinetic_reaction", 1204},
    ContextTopic{"data_source_sinks", 1205},
    ContextTopic{"data_filters", 1206},
    ContextTopic{"data_week_schedules", 1207},
    ContextTopic{"data_day_schedules", 1207},
    ContextTopic{"week_schedule", 1207},
    ContextTopic{"day_schedule", 1207},
    ContextTopic{"schedule_chart", 1207},
    ContextTopic{"data_wind_profiles", 1208},
    ContextTopic{"wind_profile", 1208},
    ContextTopic{"data_occupancy_schedules", 1209},
    ContextTopic{"occupancy_schedule", 1209},
    ContextTopic{"data_continuous_values", 1210},
    ContextTopic{"data_discrete_values", 1210},
    ContextTopic{"library_manager", 1211},
    ContextTopic{"weather_wind_parameters", 1301},
    ContextTopic{"weather_create_wpc", 1302},
    ContextTopic{"RunControl", 1401},
    ContextTopic{"ResultsDisplay", 1402},
    ContextTopic{"GoToDateTime", 1402},
    ContextTopic{"ExportData", 1403},
    ContextTopic{"AirflowPlot", 1404},
    ContextTopic{"ContaminantPlot", 1404},
    ContextTopic{"ExposurePlot", 1404},
    ContextTopic{"PrintGraph", 1404},
    ContextTopic{"duct_coloring", 1405},
    ContextTopic{"shaft_report", 1406},
    ContextTopic{"options", 1501},
    ContextTopic{"options colour", 1501},
    ContextTopic{"project_description", 1502},
};

// Families whose sheets add their model to the context: the airflow element models and their
// fan, spline and super sheets ("afe_"), the source/sink models ("cse_") and the filters.
constexpr std::array kPrefixes = {
    ContextTopic{"afe_", 1201},
    ContextTopic{"cse_", 1205},
    ContextTopic{"filter_", 1206},
};

// Any filesystem error, such as a missing folder or denied access, counts as not a file instead of
// throwing.
bool isFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

// Gives the whole topic table in its listed order, which is not sorted by number (1011 follows
// 1120).
std::span<const HelpTopic> helpTopics() {
  return kTopics;
}

const HelpTopic* findHelpTopic(int number) {
  const auto it = std::ranges::find(kTopics, number, &HelpTopic::number);
  return it == kTopics.end() ? nullptr : &*it;
}

std::optional<int> helpTopicOfContext(std::string_view context) {
  // Exact names win over prefixes: a context equal to a table entry returns that entry's topic
  // before any prefix is tried.
  if (const auto it = std::ranges::find(kContexts, context, &ContextTopic::context);
      it != kContexts.end())
    return it->topic;
  // The context must be longer than the prefix, so "afe_" alone matches nothing, while "afe_fan"
  // gives 1201.
  for (const ContextTopic& family : kPrefixes)
    if (context.size() > family.context.size() && context.starts_with(family.context))
      return family.topic;
  return std::nullopt;
}

std::vector<std::filesystem::path> manualCandidates(const std::filesystem::path& programDirectory) {
  // Candidates sit under share/doc beside the program folder's parent; a program in /usr/bin gives
  // /usr/share/doc/mulzonw/manual, then /usr/share/doc/MulzonW/manual.
  const std::filesystem::path doc = programDirectory.parent_path() / "share" / "doc";
  // The package's name, and the project's name that a default install folder carries.
  std::vector<std::filesystem::path> folders = {doc / "mulzonw" / "manual",
                                                doc / "MulzonW" / "manual"};
#ifdef MULZON_MANUAL_DIR
  // A folder fixed when the code is built, if one is defined, is tried last.
  folders.emplace_back(MULZON_MANUAL_DIR);
#endif
  return folders;
}

std::optional<std::filesystem::path> findManualFolder(
    const std::filesystem::path& programDirectory) {
  // A folder counts as the manual only when the contents page is a regular file in it; candidates
  // are tried in order, and the first hit wins.
  const HelpTopic& contents = *findHelpTopic(kHelpContentsTopic);
  for (const std::filesystem::path& folder : manualCandidates(programDirectory))
    if (isFile(folder / contents.page)) return folder;
  return std::nullopt;
}

std::optional<std::filesystem::path> helpPagePath(const std::filesystem::path& manual, int topic) {
  const HelpTopic* t = findHelpTopic(topic);
  // An unknown topic number and a page absent from the manual folder both give nothing.
  if (!t) return std::nullopt;
  std::filesystem::path page = manual / t->page;
  if (!isFile(page)) return std::nullopt;
  return page;
}

}  // namespace mz

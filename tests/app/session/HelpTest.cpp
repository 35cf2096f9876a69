// The manual against its topic table: every topic's page is in the repository's manual folder,
// opens with its title and names its topic number; every page there is a topic; every dialog's
// help context leads to a page; and the folder is found beside an installed program before the
// source tree.

#include "app/session/Help.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

const fs::path kManual = fs::path(MULZON_SOURCE_DIR) / "manual";

TEST(HelpManual, EveryTopicsPageIsThereWithItsTitleAndNumber) {
  std::set<int> numbers;
  for (const HelpTopic& topic : helpTopics()) {
    SCOPED_TRACE(std::string(topic.page));
    EXPECT_TRUE(numbers.insert(topic.number).second) << "topic number twice: " << topic.number;
    const std::optional<fs::path> page = helpPagePath(kManual, topic.number);
    ASSERT_TRUE(page);
    const std::string text = test::readFile(*page);
    EXPECT_TRUE(text.starts_with("# " + std::string(topic.title) + "\n"));
    EXPECT_NE(text.find("Help topic " + std::to_string(topic.number)), std::string::npos);
  }
}

TEST(HelpManual, EveryPageIsATopicAndEveryLinkLeadsToAPage) {
  std::set<std::string> pages;
  for (const HelpTopic& topic : helpTopics()) pages.emplace(topic.page);
  const std::regex link(R"(\]\(([^)#:]+\.md)(#[^)]*)?\))");
  for (const fs::directory_entry& entry : fs::directory_iterator(kManual)) {
    if (entry.path().extension() != ".md") continue;
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(pages.contains(name)) << name << " has no topic";
    const std::string text = test::readFile(entry.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), link);
         it != std::sregex_iterator(); ++it)
      EXPECT_TRUE(fs::is_regular_file(kManual / (*it)[1].str()))
          << name << " links to " << (*it)[1].str();
  }
  // The contents page leads to every other page.
  const std::string contents = test::readFile(kManual / "index.md");
  for (const std::string& page : pages) {
    if (page != "index.md") {
      EXPECT_NE(contents.find("(" + page + ")"), std::string::npos) << page;
    }
  }
}

// The help contexts the program's dialogs carry, by menu; an element sheet's context holds its
// model's keyword after the family's prefix.
TEST(HelpManual, EveryDialogsContextLeadsToAPage) {
  const char* contexts[] = {
      // SketchPad icons and levels
      "zone_properties", "zone colour", "path_properties", "ahs_properties", "point_properties",
      "duct_segment", "junction_properties", "source_sink_properties", "occupant_properties",
      "occupant_week", "LevelData", "MultipleDeletion", "DeleteByCoordinates", "FindReplace",
      "annotation",
      // Data
      "data_airflow_elements", "afe_models", "afe_plr_orfc", "afe_dor_door", "afe_fan_fan",
      "afe_fan_data", "afe_csf", "afe_sup_afe", "data_duct_elements", "dfe_models",
      "dct_properties", "data_species", "species", "contaminants", "data_kinetic_reactions",
      "kinetic_reaction", "data_source_sinks", "cse_models", "cse_ccf", "data_filters",
      "filter_models", "filter_element", "filter_super", "filter_properties", "filter_data",
      "data_week_schedules", "data_day_schedules", "week_schedule", "day_schedule",
      "schedule_chart", "data_wind_profiles", "wind_profile", "data_occupancy_schedules",
      "occupancy_schedule", "data_continuous_values", "data_discrete_values", "library_manager",
      // Weather, Simulation, View
      "weather_wind_parameters", "weather_create_wpc", "RunControl", "ResultsDisplay",
      "GoToDateTime", "ExportData", "AirflowPlot", "ContaminantPlot", "ExposurePlot", "PrintGraph",
      "duct_coloring", "shaft_report", "options", "options colour", "project_description"};
  for (const char* context : contexts) {
    const std::optional<int> topic = helpTopicOfContext(context);
    ASSERT_TRUE(topic) << context;
    EXPECT_TRUE(helpPagePath(kManual, *topic)) << context;
  }
}

TEST(HelpManual, UnknownContextsAndTopicsHaveNoPage) {
  for (const char* context : {"", "afe_", "cse", "no_such_dialog", "Zone_Properties"})
    EXPECT_FALSE(helpTopicOfContext(context)) << context;
  EXPECT_FALSE(helpPagePath(kManual, 999));
  EXPECT_EQ(findHelpTopic(999), nullptr);
}

TEST(HelpManual, FolderBesideAnInstalledProgramComesFirst) {
  test::TempDir root;
  const fs::path bin = root / "bin";
  fs::create_directories(bin);
  // Without an installed manual a build finds the source tree's.
  EXPECT_EQ(findManualFolder(bin), kManual);

  const fs::path installed = root / "share" / "doc" / "mulzonw" / "manual";
  fs::create_directories(installed);
  // A folder without its contents page is passed over.
  EXPECT_EQ(findManualFolder(bin), kManual);
  test::writeFile(installed / "index.md", "# MulzonW user manual\n");
  EXPECT_EQ(findManualFolder(bin), installed);
  // A page missing from a found folder has no path; the contents page has.
  EXPECT_FALSE(helpPagePath(installed, kGettingStartedTopic));
  EXPECT_EQ(helpPagePath(installed, kHelpContentsTopic), installed / "index.md");
}

}  // namespace
}  // namespace mz

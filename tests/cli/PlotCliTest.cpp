// mulzon plot on the office with results from the test writer: its CSV is the plot window's data
// byte for byte, and bad arguments stop it with a message and status 2 before anything is read.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "prjfile/PrjFile.h"
#include "results/Resultsw.h"
#include "results/plots/GrphCtm.h"
#include "results/plots/GrphExp.h"
#include "results/plots/GrphFlow.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

// Only status and standard error are kept: the plot goes to the -o file, which the tests read
// themselves.
struct Outcome {
  int status = -1;
  std::string err;
};

// The same office as the export tests, but with path values that change with path, day and time.
struct Office {
  test::TempDir dir;
  Office() {
    test::writeFile(dir / "office.prj",
                    test::readFile(fs::path(MULZON_SOURCE_DIR) / "tests" / "data" / "prj" / "office-airflow.prj"));
    SimHeader h;
    h.nzones = 3;
    h.npaths = 5;
    h.nctm = 0;
    h.NZ = h.NC = 4;
    h.NP = 5;
    h.day1 = 2;
    test::writeFile(
        dir / "office.sim",
        test::simFixtureFile(h, test::simFixtureTables(3, 0, 5), [&](int day, std::int32_t t) {
          test::SimFixtureStep s;
          for (int n = 1; n <= 5; ++n)
            s.paths.push_back(
                {float(n) + float(t) / 7200.0f, 0.01f * float(n * day), -1e-6f * float(t)});
          return s;
        }));
  }
  // The office given contaminants and an occupant by the test writer's tool, and its results.
  void withContaminants() const {
    // Runs the fixture tool on the project in place; the contaminant and exposure tests depend on
    // the species and occupant it adds.
    const std::string command = std::string("'" SIM_FIXTURE "' '")
                                    .append((dir / "office.prj").native())
                                    .append("' --contaminants");
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  Outcome plotWith(const std::string& args) const {
    const std::string folder = dir.path().native();
    std::string command = "cd '";
    command.append(folder).append("' && APPDATA='").append(folder);
    // Same shell pattern as the export tests: run in the project's folder with APPDATA set there
    // and both streams sent to files.
    command.append("' '" MULZON_CLI "' plot office.prj ").append(args);
    command.append(" >out.txt 2>err.txt");
    Outcome r;
    const int status = std::system(command.c_str());
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = test::readFile(dir / "err.txt");
    return r;
  }
};

TEST(PlotCli, WritesTheWindowsDataAsCsv) {
  Office office;
  const Outcome r = office.plotWith(
      "--airflow p1 3 --from Jan01 --to 2 --unit kg/h --two-way --dp --comment note -o f.csv");
  ASSERT_EQ(r.status, 0) << r.err;

  test::Diagnostics d;
  std::unique_ptr<Project> project;
  ProjectFileInfo info;
  ASSERT_EQ(readProject(d.reporter, project, info, office.dir / "office.prj"), 0);
  Resultsw reader(d.reporter);
  ASSERT_EQ(reader.open(office.dir / "office.sim", {}, simHeaderOf(*project)), 0);
  // Each field mirrors one argument of the command above; the byte comparison fails if the command
  // maps any argument differently. Jan01 and the bare 2 name days 1 and 2.
  FlowPlotRequest q;
  q.items = {*flowPlotItem(*project, reader, FlowItemKind::Path, 1),
             *flowPlotItem(*project, reader, FlowItemKind::Path, 3)};
  q.fromDay = 1;
  q.toDay = 2;
  q.flowUnit = 8;
  q.twoWay = q.pressures = true;
  q.comment = "note";
  // The reporter and reader are built as the command builds them, so plotCsv of this data must
  // match the command's file exactly.
  const auto data = gatherFlowPlot(d.reporter, *project, reader, q);
  ASSERT_TRUE(data);
  const std::string csv = test::readFile(office.dir / "f.csv");
  EXPECT_EQ(csv, plotCsv(*data));
  EXPECT_NE(csv.find("\"x [s]\",\"p   1: "), std::string::npos) << csv.substr(0, 300);
  // The x column counts seconds from the start of day 1: 1·86400 ends day 1 and 2·86400 = 172800
  // ends day 2.
  EXPECT_NE(csv.find("\n86400,"), std::string::npos) << "the first day's midnight";
  EXPECT_NE(csv.find("\n172800,"), std::string::npos) << "the second day's end";
}

TEST(PlotCli, ContaminantAndExposureCsvAreTheWindowsData) {
  Office office;
  office.withContaminants();
  test::Diagnostics d;
  std::unique_ptr<Project> project;
  ProjectFileInfo info;
  ASSERT_EQ(readProject(d.reporter, project, info, office.dir / "office.prj"), 0);
  Resultsw reader(d.reporter);
  ASSERT_EQ(reader.open(office.dir / "office.sim", {}, simHeaderOf(*project)), 0);
  // Contaminant index 1 must be water, which --species H2O selects and c.contaminant = 1 repeats;
  // --moisture rh holds only for H2O.
  const Species& water = *contaminantSpecies(*project, 1);
  ASSERT_EQ(water.name, "H2O");

  // With no --from the range starts at day 1, which is why c.fromDay is 1 while --to Jan02 gives
  // toDay 2.
  Outcome r = office.plotWith("--contaminant 2 3 --species H2O --moisture rh --to Jan02 -o f.csv");
  ASSERT_EQ(r.status, 0) << r.err;
  ContaminantPlotRequest c;
  c.zones = {*zonePlotItem(*project, reader, 2), *zonePlotItem(*project, reader, 3)};
  c.contaminant = 1;
  c.moisture = Moisture::RelativeHumidity;
  c.fromDay = 1;
  c.toDay = 2;
  const auto rh = gatherContaminantPlot(d.reporter, *project, reader, c);
  ASSERT_TRUE(rh);
  EXPECT_EQ(test::readFile(office.dir / "f.csv"), plotCsv(*rh));

  // Without --from or --to this exposure plot covers day 1 alone, which e.fromDay = e.toDay = 1
  // repeats.
  r = office.plotWith("--exposure 1 --unit ppm -o f.csv");
  ASSERT_EQ(r.status, 0) << r.err;
  ExposurePlotRequest e;
  e.occupants = {*occupantPlotItem(*project, 1)};
  e.unit = 1;
  e.fromDay = e.toDay = 1;
  const auto exposure = gatherExposurePlot(d.reporter, *project, reader, e);
  ASSERT_TRUE(exposure);
  EXPECT_EQ(exposure->yUnit, "ppm");
  EXPECT_EQ(test::readFile(office.dir / "f.csv"), plotCsv(*exposure));

  // Each mix of options that do not belong together must stop with status 2 and write nothing.
  // g.csv is a new name, so the existence check is not fooled by the f.csv left by earlier runs.
  struct Case {
    const char* args;
    const char* error;
  } cases[] = {
      {"--airflow 1 --contaminant 2 -o g.csv", "one of"},
      {"--contaminant 2 --dp -o g.csv", "belong to --airflow"},
      {"--contaminant 2 --species CO2 --moisture rh -o g.csv", "H2O only"},
      {"--contaminant 2 --moisture wet -o g.csv", "fraction, ratio or rh"},
      {"--exposure 1 --moisture ratio -o g.csv", "belongs to --contaminant"},
      {"--contaminant 2 --species NO2 -o g.csv", "no contaminant NO2"},
      {"--contaminant 2 --unit furlongs -o g.csv", "unknown concentration unit"},
      {"--contaminant 9 -o g.csv", "no results to plot"},
      {"--exposure 2 -o g.csv", "no occupant 2"},
      {"--exposure x -o g.csv", "a number"},
  };
  for (const Case& k : cases) {
    r = office.plotWith(k.args);
    EXPECT_EQ(r.status, 2) << k.args << "\n" << r.err;
    EXPECT_NE(r.err.find(k.error), std::string::npos) << k.args << "\n" << r.err;
    EXPECT_FALSE(fs::exists(office.dir / "g.csv")) << k.args;
  }
}

// Argument errors give status 2 before any results are read; a day range that is reversed or
// outside the two days of results is found against the results and gives 1.
TEST(PlotCli, BadArgumentsGiveAMessageAndStatusTwo) {
  Office office;
  struct Case {
    const char* args;
    int status;
    const char* error;
  } cases[] = {
      {"-o f.csv", 2, "give --airflow ITEM..., --contaminant ZONE... or --exposure"},
      {"--airflow x3 -o f.csv", 2, "an item is"},
      {"--airflow p1 --unit furlongs -o f.csv", 2, "unknown flow unit"},
      {"--airflow p1 --from Feb30 -o f.csv", 2, "a day is"},
      {"--airflow p1 -o f.txt", 2, ".csv"},
      {"--airflow p9 -o f.csv", 2, "no results to plot"},
      {"--airflow p1 --from 2 --to 1 -o f.csv", 1, kDaysReversed},
      {"--airflow p1 --from 3 -o f.csv", 1, kDaysOutside},
  };
  // Every case fails and no earlier run writes f.csv, so its presence after any case means a
  // refusal still wrote output.
  for (const Case& c : cases) {
    const Outcome r = office.plotWith(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_FALSE(fs::exists(office.dir / "f.csv")) << c.args;
  }
}

// Where the build draws charts, the plot goes to PNG, SVG and PDF files that are what they say,
// the PNG at the plot window's size; elsewhere they are refused as bad usage.
TEST(PlotCli, ImagesAndDocumentsWhereTheBuildDrawsCharts) {
  Office office;
  for (const char* name : {"f.png", "f.svg", "f.pdf"}) {
    const Outcome r = office.plotWith(std::string("--airflow p1 p2 --dp -o ").append(name));
    const fs::path file = office.dir / name;
#ifdef MULZON_CHART_FILES
    // Each format must succeed and produce a file that starts the way its format requires.
    ASSERT_EQ(r.status, 0) << name << "\n" << r.err;
    const std::string bytes = test::readFile(file);
    if (file.extension() == ".png") {
      // The size test guarantees the bytes up to offset 23 exist before the width and height are
      // read.
      ASSERT_GT(bytes.size(), 24u);
      // A PNG signature is byte 0x89 followed by "PNG", so bytes 1 to 3 spell it.
      EXPECT_EQ(bytes.substr(1, 3), "PNG");
      // Reads four bytes as a big-endian unsigned integer, the byte order PNG uses for header
      // fields.
      auto be32 = [&](std::size_t at) {
        return (unsigned(std::uint8_t(bytes[at])) << 24) |
               (unsigned(std::uint8_t(bytes[at + 1])) << 16) |
               (unsigned(std::uint8_t(bytes[at + 2])) << 8) | unsigned(std::uint8_t(bytes[at + 3]));
      };
      // The 8-byte signature, 4-byte length and "IHDR" tag come first, so the width sits at offset
      // 16 and the height at 20; 800 by 500 is the plot window's size.
      EXPECT_EQ(be32(16), 800u);
      EXPECT_EQ(be32(20), 500u);
    } else if (file.extension() == ".svg") {
      EXPECT_NE(bytes.find("<svg"), std::string::npos);
      EXPECT_NE(bytes.find("</svg>"), std::string::npos);
    } else {
      // A PDF opens with "%PDF-" and ends with an "%%EOF" marker.
      EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
      EXPECT_NE(bytes.find("%%EOF"), std::string::npos);
    }
#else
    // Without chart support every image or document name is usage error 2, with a message naming
    // CSV and no file written.
    EXPECT_EQ(r.status, 2) << name;
    EXPECT_NE(r.err.find("CSV only"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(file));
#endif
  }
}

}  // namespace
}  // namespace mz

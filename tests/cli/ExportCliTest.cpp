// mulzon export on the office with results from the test writer: the summary of --info, each
// kind written, and the refusals: a time outside the results, an end before the start, absent
// records, and a failed balance check that still writes its file.

#include <gtest/gtest.h>

#include <cstdlib>

#include "results/Resultsw.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

namespace mz {
namespace {

namespace fs = std::filesystem;

// The exit code and captured streams of one run; status stays -1 when the process did not end by
// exiting.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// A temporary folder holding the office project and a results file made by the test writer beside
// it.
struct Office {
  test::TempDir dir;
  // The same flow goes to every path at every step, and pathflag goes into the header as given, so
  // 0 writes results without path records.
  Office(float flow, int pathflag = 1) {
    test::writeFile(dir / "office.prj",
                    test::readFile(fs::path(MULZON_SOURCE_DIR) / "tests" / "data" / "prj" / "office-airflow.prj"));
    SimHeader h;
    h.nzones = 3;
    h.npaths = 5;
    h.nctm = 0;
    h.NZ = h.NC = 4;
    h.NP = 5;
    h.day1 = 2;
    h.pathflag = pathflag;
    test::writeFile(
        dir / "office.sim",
        test::simFixtureFile(h, test::simFixtureTables(3, 0, 5), [&](int, std::int32_t) {
          test::SimFixtureStep s;
          // Each of the five paths gets {1.0, flow, 0.0}; with flow 0 the path export's rows read
          // dP 1 and both flows 0, as the expected text shows.
          s.paths.assign(5, {1.0f, flow, 0.0f});
          return s;
        }));
  }
  // mulzon with the arguments after "export office.prj", in the project's folder.
  Outcome exportWith(const std::string& args) const {
    // The command runs in the project's folder with APPDATA pointed there, so the relative names
    // office.prj and f.txt resolve in it and no outside settings are read.
    const std::string folder = dir.path().native();
    std::string command = "cd '";
    command.append(folder).append("' && APPDATA='").append(folder);
    command.append("' '" MULZON_CLI "' export office.prj ").append(args);
    // Both streams go to files in the folder and are read back after the shell returns.
    command.append(" >out.txt 2>err.txt");
    Outcome r;
    const int status = std::system(command.c_str());
    // WEXITSTATUS is only meaningful after a normal exit, so a run killed by a signal reports -1.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = test::readFile(dir / "out.txt");
    r.err = test::readFile(dir / "err.txt");
    return r;
  }
};

TEST(ExportCli, InfoTellsTheSpanStepCountsAndFlags) {
  Office office(0.0f);
  const Outcome r = office.exportWith("--info");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "span: Jan01 00:00:00 to Jan02 24:00:00\n"
            "dt: 3600\n"
            "zones: 3  paths: 5  contaminants: 0  junctions: 0  ducts: 0\n"
            "pathflag: 1  nodeflag: 1  concflag: 1\n");
}

TEST(ExportCli, WritesEachKindAndRefusesWhatTheResultsCannotGive) {
  Office office(0.0f);
  struct Case {
    const char* args;
    int status;
    const char* fileStart;  // nullptr: no file
    const char* error;
  };
  // Each case gives its arguments, expected status, the start of the file it must write (nullptr
  // when none may exist) and a piece of the error text. An empty error matches any output, since
  // find("") returns 0. Asking for 12:30 falls between hourly steps and the file names 12:00.
  const Case cases[] = {
      {"--what zone-flows --at Jan01 12:30:00 -o f.txt", 0,
       "Project File: office\ntime: Jan01 12:00:00\nflows: [kg/s]\n", ""},
      {"--what average-flows --from 1/1 00:00:00 --to 1/2 06:00:00 -o f.txt", 0,
       "Project File: office\nAverage flow From Jan01 00:00:00 to Jan02 06:00:00\n", ""},
      {"--what path --path 2 --from Jan02 23:00:00 -o f.txt", 0,
       "Project File\toffice\tPath #\t2\n\ttime\ttime\tdP\tFlow0\tFlow1\n"
       "date\tof day\t[s]\tPa\tkg/s\tkg/s\nJan02\t23:00:00\t82800\t1\t0\t0\n"
       "Jan02\t24:00:00\t86400\t1\t0\t0\n",
       ""},
      {"--what conc-table --to Jan01 01:00:00 -o f.txt", 0,
       "Project File:\toffice\nlevel\tzone\tctm\tunits\t0\t3600\n", ""},
      {"--what zone-conc --level Ground --zone Lobby --to Jan01 00:00:00 -o f.txt", 0,
       "Project File:\toffice\nlevel:\tGround\tzone:\tLobby\n", ""},
      {"--what conc-report --at Jan02 06:00:00 -o f.txt", 0, "project:  office", ""},
      {"--what conc-report-period --from Jan02 23:00:00 -o f.txt", 0, "project:  office", ""},
      {"--what airflow-report --at Jan02 06:00:00 -o f.txt", 0, "project:  office", ""},
      {"--what zone-flows --at Jan03 12:00:00 -o f.txt", 1, nullptr, "outside the results"},
      {"--what path --path 1 --from Jan02 00:00:00 --to Jan01 00:00:00 -o f.txt", 1, nullptr,
       "ends before it starts"},
      {"--what path --path 9 -o f.txt", 1, nullptr, "give --path"},
      {"--what zone-flows --at Feb30 12:00:00 -o f.txt", 1, nullptr, "not of the form"},
      {"--what zone-conc --level Ground --zone Attic -o f.txt", 1, nullptr, "no zone"},
  };
  for (const Case& c : cases) {
    // Removes the previous case's file so that a refusal is judged by the file it writes, not by
    // one left over.
    fs::remove(office.dir / "f.txt");
    const Outcome r = office.exportWith(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    // A refusal must name its reason on standard error; success cases pass whatever that stream
    // holds.
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.args << "\n" << r.err;
    if (c.fileStart)
      EXPECT_TRUE(test::readFile(office.dir / "f.txt").starts_with(c.fileStart))
          << c.args << "\n"
          << test::readFile(office.dir / "f.txt");
    else
      EXPECT_FALSE(fs::exists(office.dir / "f.txt")) << c.args;
  }
}

TEST(ExportCli, AFailedBalanceWritesTheFileAndExitsOne) {
  Office office(0.01f);  // every path carries the same flow: the zones cannot balance
  const Outcome r = office.exportWith("--what zone-flows --at Jan01 00:00:00 -o f.txt");
  // A failed balance still exits 1, but unlike the refusals above it writes the file first.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Export file flow balance check failed"), std::string::npos) << r.err;
  EXPECT_TRUE(test::readFile(office.dir / "f.txt").starts_with("Project File: office\n"));
}

TEST(ExportCli, KindsWhoseRecordsTheFileLacksAreRefused) {
  // Results written with pathflag 0 hold no path records, so the path export must be refused and
  // write nothing.
  Office office(0.0f, 0);
  const Outcome r = office.exportWith("--what path --path 1 -o f.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no path records"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(office.dir / "f.txt"));
}

}  // namespace
}  // namespace mz

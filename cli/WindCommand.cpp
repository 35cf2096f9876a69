// mulzon wind, pld and wpc: a wind profile's coefficient at an angle, the wind pressures of the
// openings as the wind pressure display logs them, the path location file, and the WPC file read
// and checked against the openings (or made by the translator).

#include <iostream>
#include <optional>
#include <string>

#include "Command.h"
#include "PosixEngine.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "foundation/Formats.h"
#include "simulation/RunChecks.h"
#include "simulation/WpcCreate.h"
#include "timeinputs/PldFile.h"
#include "timeinputs/WeatherFile.h"
#include "timeinputs/WindPressures.h"
#include "timeinputs/WpcFile.h"

namespace mz::cli {

namespace {

// The shared error exit of the three commands: it prints "mulzon COMMAND: why" to standard error
// and returns Failure.
ExitStatus fail(std::string_view command, std::string_view why) {
  std::cerr << "mulzon " << command << ": " << why << '\n';
  return ExitStatus::Failure;
}

// A file the project names, relative to the project's folder.
// A file the project names, in the project's folder; one not chosen is looked for by its name,
// and the reader says it is missing.
std::filesystem::path projectFile(const Project& project, const std::string& name) {
  return dataFilePath(project.settings, name).value_or(name);
}

// Works in two modes, one coefficient of one profile or the pressures of all openings. run picks
// the mode from the options.
class WindCommand final : public Command {
 public:
  std::string_view name() const override { return "wind"; }
  std::string_view summary() const override {
    return "print a wind profile's pressure coefficient at an angle (--angle, with --fit 1 to 3 "
           "in place of its own fit), or with --pressures the wind pressure of every opening for "
           "the wind of --source 0 (the wind pressure display's weather), 1 (the weather file's "
           "first record) or 2 (the WPC file's first record)";
  }

  void define(CLI::App& sub) override {
    sub.add_option("PROJECT", project_, "the project file")->required();
    sub.add_option("PROFILE", profile_, "the wind pressure profile");
    sub.add_option("--angle", angle_, "the angle between the wind and the facing, degrees");
    sub.add_option("--fit", fit_, "the fit: 1 linear, 2 cubic spline, 3 trigonometric")
        ->check(CLI::Range(1, 3));
    sub.add_flag("--pressures", pressures_, "the wind pressures of the openings");
    sub.add_option("--source", source_, "the wind: 0 steady, 1 weather file, 2 WPC file")
        ->check(CLI::Range(0, 2));
  }

  ExitStatus run(Session& session) override {
    // The first test rejects both --pressures with a PROFILE and neither of them. The second
    // rejects a PROFILE without --angle. For example, "wind p.prj P1" gives false == true, which
    // is false, then !false && !angle, which is true, so the result is BadUsage. This happens
    // before the project is opened.
    if (pressures_ == profile_.has_value() || (!pressures_ && !angle_)) {
      std::cerr << "mulzon wind: give a PROFILE with --angle, or --pressures\n";
      return ExitStatus::BadUsage;
    }
    ProjectLife life(session);
    if (!life.openProjectFile(project_)) return ExitStatus::Failure;
    Project& project = life.project();
    if (pressures_) return printPressures(session, project);
    const WindProfile* found = project.windProfiles.findElement(*profile_);
    if (!found) return fail(name(), "no wind pressure profile of that name");
    // The bounds 0 and 360 are themselves allowed. The check comes after the lookup, so an unknown
    // profile is reported ahead of a bad angle.
    if (*angle_ < 0.0 || *angle_ > 360.0)
      return fail(name(),
                  cformat(*angle_ < 0.0 ? "input value too small: %g" : "input value too large: %g",
                          *angle_));
    // A copy, so --fit refits only this run's profile and the project's profile keeps its own fit.
    WindProfile profile = *found;
    if (fit_) {
      // The number maps directly onto WindFit by value; CLI::Range has already held it to 1
      // through 3. fitWind refits from the profile's points, and its coefficients replace the
      // copy's fit.
      profile.type = static_cast<WindFit>(*fit_);
      const WindFitResult r = fitWind(session.reporter, profile.type, profile.pointAzimuths(),
                                      profile.pointCoefficients());
      if (!r.ok()) return fail(name(), r.failure);
      profile.fit = r.coefficients;
    }
    std::cout << cformat("%g", windCoefficient(profile, *angle_)) << '\n';
    return ExitStatus::Success;
  }

 private:
  ExitStatus printPressures(Session& session, const Project& project) {
    std::string lines;
    if (source_ == 2) {
      std::optional<WpcFile> wpc =
          readWpcFile(session.reporter, projectFile(project, project.settings.files.wpc), 3);
      if (!wpc) return ExitStatus::Failure;
      if (!wpc->pressures || wpc->records.empty())
        return fail(name(), "the WPC file holds no wind pressures");
      // The values of the file's first record. The pressure of location i sits at index 2 + i.
      const auto values = wpc->records.values(0);
      // Each opening takes the first WPC location at the same point. Openings with no matching
      // location get no line here; wpc lists them instead.
      for (const OpeningLocation& o : openingLocations(project))
        for (std::size_t i = 0; i < wpc->locations.size(); ++i)
          if (const WpcLocation& l = wpc->locations[i]; sameLocation(o, l.X, l.Y, l.Z)) {
            lines.append(cformat("  %s %d, wP %g\n", std::string(openingWord(o.kind)).c_str(),
                                 o.number, values[2 + i]));
            break;
          }
    } else {
      WindWeather w;
      if (source_ == 1) {
        std::optional<WeatherFile> weather =
            readWeatherFile(session.reporter, projectFile(project, project.settings.files.weather));
        if (!weather) return ExitStatus::Failure;
        const auto v = weather->records.values(0);
        // The first four values of the weather file's first record fill WindWeather by position.
        // The steady branch fills it in the same order: Ta, Pb, Ws, Wd.
        w = {v[0], v[1], v[2], v[3]};
      } else {
        // Source 0 uses the steady weather stored in the project's run control for the wind test.
        const SteadyWeather& s = project.settings.runControl.windTest;
        w = {s.Ta, s.Pb, s.Ws, s.Wd};
      }
      lines = windPressureLines(w, windPressures(project, w));
    }
    // The same text goes both to the log and to standard output.
    session.reporter.logText(lines);
    std::cout << lines;
    return ExitStatus::Success;
  }

  std::string project_;
  std::optional<std::string> profile_;
  std::optional<double> angle_;
  std::optional<int> fit_;
  bool pressures_ = false;
  int source_ = 0;
};

class PldCommand final : public Command {
 public:
  std::string_view name() const override { return "pld"; }
  std::string_view summary() const override {
    return "write the path location file (PROJECT.pld beside the project) for the WPC "
           "translator and print its path";
  }
  void define(CLI::App& sub) override {
    sub.add_option("PROJECT", project_, "the project file")->required();
  }
  ExitStatus run(Session& session) override {
    ProjectLife life(session);
    if (!life.openProjectFile(project_)) return ExitStatus::Failure;
    // Returns the written file's path, or nothing when writing failed; the failure is then already
    // reported.
    const auto written = generatePldFile(session.reporter, life.project(), false);
    if (!written) return ExitStatus::Failure;
    std::cout << written->string() << '\n';
    return ExitStatus::Success;
  }

 private:
  std::string project_;
};

// Without --create it reads the project's WPC file and lists the openings it misses. With --create
// it makes a new file through the translator instead.
class WpcCommand final : public Command {
 public:
  std::string_view name() const override { return "wpc"; }
  std::string_view summary() const override {
    return "read the project's WPC file and check its locations against the openings; with "
           "--create WPC --ewc EWC --translator PROGRAM, make a WPC file through the translator "
           "instead and check it (the project file is not changed)";
  }
  void define(CLI::App& sub) override {
    sub.add_option("PROJECT", project_, "the project file")->required();
    sub.add_option("--create", request_.wpc, "the WPC file to make");
    sub.add_option("--ewc", request_.ewc, "the EWC file the translator reads");
    sub.add_option("--translator", request_.translator, "the EWC to WPC translator program");
    sub.add_flag("--contaminants", request_.contaminants, "include contaminants");
    // CLI11's "!" prefix makes this a negating flag: giving it sets request_.pressures to false,
    // and otherwise the field keeps its default.
    sub.add_flag("!--no-pressures", request_.pressures, "leave the wind pressures out");
  }
  ExitStatus run(Session& session) override {
    ProjectLife life(session);
    if (!life.openProjectFile(project_)) return ExitStatus::Failure;
    Project& project = life.project();
    if (!request_.wpc.empty()) {
      PosixEngine port([] { return false; });
      std::vector<OpeningLocation> unmatched;
      // The project file is left as it is: the dialog's OK keeps the new file with the project.
      if (!createWpcFile(session.reporter, project, port, request_, &unmatched))
        return ExitStatus::Failure;
      // A file that was made but misses some openings still exits with Failure.
      return unmatched.empty() ? ExitStatus::Success : ExitStatus::Failure;
    }
    const std::optional<WpcFile> wpc =
        readWpcFile(session.reporter, projectFile(project, project.settings.files.wpc), 3);
    if (!wpc) return ExitStatus::Failure;
    std::cout << cformat("WPCfile MulzonW %s\n%s\n", wpc->version.c_str(),
                         wpc->description.c_str());
    std::cout << cformat("locations %d, species %d, pressures %d, days %s to %s, records %d\n",
                         wpc->locationCount, wpc->speciesCount, int(wpc->pressures),
                         formatSlashDate(wpc->firstDay).c_str(),
                         formatSlashDate(wpc->lastDay).c_str(), int(wpc->records.size()));
    std::cout << cformat("largest pressure %g\n", wpc->maxPressure);
    // Every opening without a location in the file is printed with its coordinates. Any such
    // opening makes the exit status Failure.
    const auto missing = unmatchedOpenings(session.reporter, openingLocations(project), *wpc);
    for (const OpeningLocation& o : missing)
      std::cout << cformat("%s %d at (%g %g %g) not in WPC file\n",
                           std::string(openingWord(o.kind)).c_str(), o.number, o.X, o.Y, o.Z);
    return missing.empty() ? ExitStatus::Success : ExitStatus::Failure;
  }

 private:
  std::string project_;
  CreateWpcRequest request_;
};

}  // namespace

std::unique_ptr<Command> makeWindCommand() {
  return std::make_unique<WindCommand>();
}
std::unique_ptr<Command> makePldCommand() {
  return std::make_unique<PldCommand>();
}
std::unique_ptr<Command> makeWpcCommand() {
  return std::make_unique<WpcCommand>();
}

}  // namespace mz::cli

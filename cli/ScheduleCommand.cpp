// mulzon schedule: the value of a project's week or day schedule at a time of day, in SI.

#include <iostream>
#include <optional>
#include <string>

#include "Command.h"
#include "DateTimeArgs.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "foundation/Formats.h"
#include "timeinputs/Schedules.h"

namespace mz::cli {

namespace {

// Created by makeScheduleCommand. run parses the time first and only then opens the project, so a
// malformed --at is reported before any file is read.
class ScheduleCommand final : public Command {
 public:
  std::string_view name() const override { return "schedule"; }
  std::string_view summary() const override {
    return "print the value of a week schedule on a day type (--day-type 1 to 12, Sunday 1 by "
           "default), or of a day schedule, at a time of day (--at hh:mm:ss)";
  }

  void define(CLI::App& sub) override {
    sub.add_option("PROJECT", project_, "the project file")->required();
    sub.add_option("NAME", schedule_, "the week or day schedule")->required();
    // CLI::Range rejects day types outside 1 to kDayTypes while the arguments are parsed, so
    // weekValue never sees one.
    sub.add_option("--day-type", dayType_, "the day type of a week schedule")
        ->check(CLI::Range(1, int(kDayTypes)));
    sub.add_option("--at", at_, "the time of day (hh:mm:ss)")->required();
  }

  ExitStatus run(Session& session) override {
    const std::optional<std::int32_t> t = parseTime(at_);
    // A failed parse reports kBadDateTime, the message shared through DateTimeArgs.h.
    if (!t) return fail(kBadDateTime);
    ProjectLife life(session);
    if (!life.openProjectFile(project_)) return ExitStatus::Failure;
    const Project& project = life.project();
    std::optional<double> value;
    // Week schedules are searched first, so when a week and a day schedule share a name, the week
    // schedule wins; dayType_ matters only on this branch.
    if (const WeekSchedule* week = findIn(project.weekSchedules)) {
      value = weekValue(project.daySchedules, *week, dayType_, *t);
      if (!value) return fail("the week schedule has no day schedule for that day type");
    } else if (const DaySchedule* day = findIn(project.daySchedules)) {
      value = dayValue(*day, *t);
      if (!value) return fail("the day schedule has no points");
    } else {
      return fail("no week or day schedule of that name");
    }
    // The value is printed as printf's %g, with six significant digits: 0.5 prints as "0.5" and
    // 1234567 as "1.23457e+06".
    std::cout << formatTime(*t) << ' ' << cformat("%g", *value) << '\n';
    return ExitStatus::Success;
  }

 private:
  // The name must match schedule_ exactly, and the first such element in the list is returned.
  template <class T>
  const T* findIn(const ElementList<T>& list) const {
    for (const T& e : list.all())
      if (e.name == schedule_) return &e;
    return nullptr;
  }
  static ExitStatus fail(std::string_view why) {
    std::cerr << "mulzon schedule: " << why << '\n';
    return ExitStatus::Failure;
  }

  std::string project_, schedule_, at_;
  // Without --day-type, day type 1 is used; a day schedule ignores it.
  int dayType_ = 1;
};

}  // namespace

std::unique_ptr<Command> makeScheduleCommand() {
  return std::make_unique<ScheduleCommand>();
}

}  // namespace mz::cli

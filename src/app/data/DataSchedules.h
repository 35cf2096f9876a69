#pragma once
// The project's day, week and occupancy schedules as the Data menu and the component sheets make
// and change them: the schedule's dialog on a new one or a copy, which OK inserts or replaces in
// the project's list, and deletion, refused while anything uses the schedule. Day and week
// schedules are listed one unit family at a time. Wind pressure profiles are kept the same way.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/data/DataTarget.h"
#include "model/DataElements.h"
#include "sheets/ElementListSheet.h"
#include "units/Units.h"

namespace mz {

struct Session;
class ProjectLife;

class DaySchedulesData final : public ElementListModel {
 public:
  DaySchedulesData(Session& session, DataTarget target, int family);

  std::vector<ElementRow> rows() const override;
  std::optional<std::size_t> create(SheetHost& host) override;
  std::optional<std::size_t> edit(SheetHost& host, std::size_t row) override;
  std::optional<std::string> deleteRefusal(std::size_t row) const override;
  void remove(std::size_t row) override;

 private:
  // The list positions of the family's schedules, in list order.
  std::vector<std::size_t> members() const;
  std::optional<std::size_t> rowOf(const DaySchedule* schedule) const;

  Session& session_;
  DataTarget target_;
  int family_;
  UnitConverter units_;
};

class WeekSchedulesData final : public ElementListModel {
 public:
  WeekSchedulesData(Session& session, DataTarget target, int family);

  // The dialog on a new week schedule of the family, which OK inserts; none when cancelled.
  const WeekSchedule* createSchedule(SheetHost& host);
  // The dialog on a copy; OK replaces the schedule. Whether it ended with OK.
  bool editSchedule(SheetHost& host, WeekSchedule& schedule);
  // Why the schedule may not be deleted, or nothing.
  std::optional<std::string> usedBy(const WeekSchedule& schedule) const;

  std::vector<ElementRow> rows() const override;
  std::optional<std::size_t> create(SheetHost& host) override;
  std::optional<std::size_t> edit(SheetHost& host, std::size_t row) override;
  std::optional<std::string> deleteRefusal(std::size_t row) const override;
  void remove(std::size_t row) override;

 private:
  std::vector<std::size_t> members() const;
  std::optional<std::size_t> rowOf(const WeekSchedule* schedule) const;

  Session& session_;
  DataTarget target_;
  int family_;
  UnitConverter units_;
};

class OccupancySchedulesData final : public ElementListModel {
 public:
  OccupancySchedulesData(Session& session, DataTarget target);

  std::vector<ElementRow> rows() const override;
  std::optional<std::size_t> create(SheetHost& host) override;
  std::optional<std::size_t> edit(SheetHost& host, std::size_t row) override;
  std::optional<std::string> deleteRefusal(std::size_t row) const override;
  void remove(std::size_t row) override;

 private:
  std::optional<std::size_t> rowOf(const OccupancySchedule* schedule) const;

  Session& session_;
  DataTarget target_;
  UnitConverter units_;
};

// The project's wind pressure profiles; deletion is refused while a path or terminal uses one.
class WindProfilesData final : public ElementListModel {
 public:
  WindProfilesData(Session& session, DataTarget target);

  // The dialog on a new profile, which OK inserts; none when cancelled.
  const WindProfile* createProfile(SheetHost& host);
  // The dialog on a copy; OK replaces the profile. Whether it ended with OK.
  bool editProfile(SheetHost& host, WindProfile& profile);

  std::vector<ElementRow> rows() const override;
  std::optional<std::size_t> create(SheetHost& host) override;
  std::optional<std::size_t> edit(SheetHost& host, std::size_t row) override;
  std::optional<std::string> deleteRefusal(std::size_t row) const override;
  void remove(std::size_t row) override;

 private:
  Session& session_;
  DataTarget target_;
};

struct DataDialogs;

// Binds the week schedule entries of the data dialogs (New and Edit beside the schedule choices
// of the zone, path, junction, source and occupant sheets).
void bindScheduleDialogs(DataDialogs& dialogs, Session& session, ProjectLife& life);
// Binds the wind profile entries (New Profile and Edit Profile of the path and terminal sheets).
void bindWindProfileDialogs(DataDialogs& dialogs, Session& session, ProjectLife& life);

// The list of Data > Week Schedules, Day Schedules (each by unit family), Occupancy Schedules or
// Wind Pressure Profiles, by its command.
struct ScheduleList {
  std::string caption;
  std::string helpContext;
  std::unique_ptr<ElementListModel> model;
};
ScheduleList scheduleList(Session& session, ProjectLife& life, int command);

}  // namespace mz

#pragma once
// The "Go To Date/Time" sheet: the simulated period's first and last output times shown, and a
// date within the period's days with a time held to the output times of that date.

#include <cstdint>

#include "results/SimLayout.h"
#include "sheets/Sheet.h"

namespace mz {

class GoToDateTimeSheet final : public Sheet {
 public:
  // Starts at the first simulated day and time.
  GoToDateTimeSheet(ErrorReporter& reporter, const SimHeader& period);

  int day() const { return day_; }
  std::int32_t time() const { return time_; }

 protected:
  bool commit() override { return true; }
  // A date change clamps the time into that date's part of the period.
  void update() override;

 private:
  SimHeader h_;
  std::int16_t day_;
  std::int32_t time_;
  Field* clock_[3] = {};
};

}  // namespace mz

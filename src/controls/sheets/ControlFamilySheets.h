#pragma once
// The families of control node sheets; makeControlSheet picks one by the node's type.

#include <array>

#include "controls/sheets/ControlNodeSheet.h"
#include "model/ControlNodes.h"
#include "model/Settings.h"

namespace mz {

namespace control_sheet {
inline constexpr const char* kValue = "value";
inline constexpr const char* kOffset = "offset";
inline constexpr const char* kGain = "gain";
inline constexpr const char* kSlack = "slack";
inline constexpr const char* kSpan = "span";
inline constexpr const char* kKp = "Kp";
inline constexpr const char* kKi = "Ki";
inline constexpr const char* kSchedule = "schedule";
inline constexpr const char* kIncreasing = "increasing";
inline constexpr const char* kDecreasing = "decreasing";
inline constexpr const char* kValueName = "valueName";
inline constexpr const char* kOrder = "order";
inline constexpr const char* kHeader = "header";
inline constexpr const char* kUnits = "units";
inline constexpr const char* kReset = "reset";
inline constexpr const char* kSource = "source";
inline constexpr const char* kMeasure = "measure";
inline constexpr const char* kSpecies = "species";
inline constexpr const char* kTimeConstant = "timeConstant";
inline constexpr const char* kLocation = "location";
inline constexpr const char* kX = "X";
inline constexpr const char* kY = "Y";
inline constexpr const char* kRelHt = "relHt";

inline constexpr const char* kNoSchedule =
    "This control must have a schedule associated with it.\nYou can either select a schedule or "
    "CANCEL.";
inline constexpr const char* kNoDelaySchedules =
    "This control must have both schedules associated with it.\nYou can either select both "
    "schedules or CANCEL.";
inline constexpr const char* kNotTrapezoidal = "Schedule must be trapezoidal,\n";
inline constexpr const char* kRising =
    " start at 0, and end at 1.\nFix day schedule using the Data Menu.";
inline constexpr const char* kFalling =
    " start at 1, and end at 0.\nFix day schedule using the Data Menu.";
inline constexpr const char* kBothTimeConstants = "Both time constants must be > 0";
inline constexpr const char* kNoCvf = "A Continuous Values File (CVF) is required.\n";
inline constexpr const char* kNoCvfHint = " Define the CFV from the DATA menu.";
inline constexpr const char* kNoDvf = "A Discrete Values File (DVF) is required.\n";
inline constexpr const char* kNoDvfHint = " Define the DFV from the DATA menu.";
inline constexpr const char* kNoSpecies = "No Species defined";
}  // namespace control_sheet

// The families whose data are numbers only (constants, band switches, P and P/I controllers,
// modifiers, hysteresis, running averages), the multiple-input nodes (their count shown) and
// the types without data.
class NumbersNodeSheet final : public ControlNodeSheet {
 public:
  NumbersNodeSheet(ErrorReporter& reporter, UnitConverter& units, ControlSheetContext context,
                   ControlNode& node);
};

// "sch": a week schedule.
class ScheduleNodeSheet final : public ControlNodeSheet {
 public:
  ScheduleNodeSheet(ErrorReporter& reporter, UnitConverter& units, ControlSheetContext context,
                    ControlNode& node);

 private:
  bool checkData() override;
};

// "cvf", "dvf": a value name of the project's continuous or discrete values file.
class ValueFileNodeSheet final : public ControlNodeSheet {
 public:
  ValueFileNodeSheet(ErrorReporter& reporter, UnitConverter& units, ControlSheetContext context,
                     ControlNode& node);

 private:
  bool checkData() override;
  const ValueFileData* file() const;
};

// "dls": day schedules shaping an increasing and a decreasing signal.
class ScheduledDelaySheet final : public ControlNodeSheet {
 public:
  ScheduledDelaySheet(ErrorReporter& reporter, UnitConverter& units, ControlSheetContext context,
                      ControlNode& node);

 private:
  bool checkData() override;
};

// "dlx": two time constants typed as hours, minutes and seconds.
class ExponentialDelaySheet final : public ControlNodeSheet {
 public:
  ExponentialDelaySheet(ErrorReporter& reporter, UnitConverter& units, ControlSheetContext context,
                        ControlNode& node);

 private:
  bool checkData() override;
};

// "ply": the order and its coefficients a0, a1, ...
class PolynomialSheet final : public ControlNodeSheet {
 public:
  PolynomialSheet(ErrorReporter& reporter, UnitConverter& units, ControlSheetContext context,
                  ControlNode& node);

 private:
  bool checkData() override;
  void update() override;

  // The coefficients live here so that the fields keep their values while the order changes.
  std::array<float, kPolynomialCoefficients> coefficients_{};
  int order_ = 1;
};

// "sns": what the sensor measures at its item, and the signal's offset, gain and time constant.
class SensorSheet final : public ControlNodeSheet {
 public:
  SensorSheet(ErrorReporter& reporter, UnitConverter& units, ControlSheetContext context,
              ControlNode& node);

 private:
  void update() override;
  bool hasSpecies() const;

  std::vector<std::int16_t> measures_;  // the measure code of each choice
};

// "log": the units a reported value is shown in, derived from what feeds the node unless the
// user changes them.
class ReportSheet final : public ControlNodeSheet {
 public:
  ReportSheet(ErrorReporter& reporter, UnitConverter& units, ControlSheetContext context,
              ControlNode& node);

 private:
  bool checkData() override;
  void update() override;
  // Clears the default flag when a value differs from the derived one.
  void compareWithDerived();
};

}  // namespace mz

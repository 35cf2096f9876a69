#pragma once
// What the airflow element sheet tests share: the constants of the closed forms, a context over
// a scripted ui, and the user's actions on a sheet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "elements/sheets/AfeTypeSheets.h"
#include "physics/FlowPhysics.h"
#include "support/TestSupport.h"
#include "units/Units.h"

namespace mz::test {

constexpr double kRho = 1.2041;
constexpr double kMu = 1.81625e-5;
constexpr double kRootRho = 1.097315;
constexpr double kSqrt2 = 1.414213562;
constexpr double kPi = 3.1415927;
constexpr double kFt = 0.3048;
constexpr double kFt2 = 0.09290304;
constexpr double kInH2O = 248.84;
constexpr double kScfm = 2118.88 / kRho;  // scfm per kg/s

// The laminar coefficient whose laminar flow meets the power law where the Reynolds number in
// the opening reaches Re.
inline double laminarOf(double C, double n, double A, double D, double Re, FlowForm form) {
  const double Ft = Re * kMu * A / D;
  const double scale = form == FlowForm::Volume ? C * kRho
                       : form == FlowForm::Mass ? C
                                                : C * kRootRho;
  const double dPt = std::max(std::pow(Ft / scale, 1.0 / n), 1e-10);
  return Ft * kMu / (dPt * kRho);
}

// Colebrook's friction factor by plain fixed-point iteration.
inline double colebrook(double r, double Re) {
  double x = 5.0;
  for (int i = 0; i < 200; ++i) x = -2.0 * std::log10(r / 3.7 + 2.51 * x / Re);
  return 1.0 / (x * x);
}

inline void expectNear(double actual, double expected, const char* what) {
  EXPECT_NEAR(actual, expected, 2e-5 * std::abs(expected) + 1e-12) << what;
}

// ---- fixture ----

struct Harness {
  Diagnostics d;
  UnitConverter units{d.reporter};
  ChangeMarks marks;
  ElementList<AirflowElement> list{"AfeLst", marks};
  AirflowSheetContext context{d.reporter, units, list, {}, {}, {}};
};

inline NewElementDefaults siDefaults() {
  return {};
}

inline NewElementDefaults ipDefaults() {
  NewElementDefaults d;
  d.ip = true;
  d.massFlowUnit = 1;  // scfm
  d.levelHeight = 4.0f;
  return d;
}

inline double number(const Field& f) {
  return std::stod(f.text);
}

inline const Field& fieldOf(const Sheet& sheet, std::string_view id) {
  const Field* f = sheet.field(id);
  if (!f) {
    std::string text = "no field ";
    text.append(id);
    throw std::runtime_error(text);
  }
  return *f;
}

// A field as a new element shows it: a number with its unit, a radio's choice or an integer.
struct Shown {
  std::string id;
  double value;
  std::string unit;
};

inline void expectShown(const Sheet& sheet, const std::vector<Shown>& shown, const char* system) {
  for (const Shown& s : shown) {
    SCOPED_TRACE(testing::Message() << system << " " << s.id);
    const Field& f = fieldOf(sheet, s.id);
    if (f.kind == FieldKind::Radio) {
      EXPECT_EQ(f.selected, static_cast<int>(s.value));
    } else {
      expectNear(number(f), s.value, s.id.c_str());
      EXPECT_EQ(f.unitLabel, s.unit);
    }
  }
}

// What the user does in a sheet.
struct Act {
  enum Kind { Edit, Unit, Choose } kind;
  std::string id;
  std::string text;
  int index = 0;
};
inline Act edit(std::string id, std::string text) {
  return {Act::Edit, std::move(id), std::move(text)};
}
inline Act choose(std::string id, int index) {
  return {Act::Choose, std::move(id), {}, index};
}

inline bool perform(Sheet& sheet, const Act& a) {
  switch (a.kind) {
    case Act::Edit:
      return sheet.edit(a.id, a.text);
    case Act::Unit:
      return sheet.changeUnit(a.id, a.index);
    case Act::Choose:
      return sheet.choose(a.id, a.index);
  }
  return false;
}

template <class T>
const T& as(const AirflowElement& e) {
  return std::get<T>(e.typeData);
}

}  // namespace mz::test

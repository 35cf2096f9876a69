#pragma once
// What the fan and spline sheet tests share: a reporter with its scripted ui, units, an element
// list, the sheet context, a host for nested sheets, a known fan curve and element makers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "elements/sheets/AfeSheet.h"
#include "support/TestSupport.h"
#include "units/Units.h"

namespace mz::test {

constexpr int kKgPerHour = 8;  // Mass Flow Rate: kg/h, 3600 per kg/s
constexpr int kInH2O = 1;      // Pressure Difference: in. H20, 248.84 Pa each

// A falling fan curve without turning points (c2^2 - 3 c1 c3 = 10000 - 30000 < 0).
constexpr double kC0 = 500.0, kC1 = -200.0, kC2 = -100.0, kC3 = -50.0;
inline double knownFan(double f) {
  return kC0 + f * (kC1 + f * (kC2 + f * kC3));
}
// Where knownFan is 0, by bisection in double precision.
constexpr double kKnownFreeDelivery = 1.2442784991971385;

struct ScriptedHost : SheetHost {
  std::function<bool(Sheet&)> script;
  std::vector<std::string> captions;
  bool run(Sheet& sheet) override {
    captions.push_back(sheet.caption());
    if (script) return script(sheet);
    sheet.cancel();
    return false;
  }
};

struct SheetFixture : ::testing::Test {
  test::Diagnostics d;
  UnitConverter units{d.reporter};
  ChangeMarks changes;
  ElementList<AirflowElement> elements{"flow elements", changes};
  AirflowSheetContext context{d.reporter, units, elements, {}, {}, {}};
  ScriptedHost host;

  // The notices shown, with their captions.
  std::vector<std::pair<std::string, std::string>> notices() const {
    std::vector<std::pair<std::string, std::string>> out;
    const std::vector<std::string> texts = d.messages();
    const std::vector<UiEvent> events = d.ui.eventsOf(UiEvent::Kind::Message);
    for (std::size_t i = 0; i < texts.size(); ++i) out.emplace_back(events[i].caption, texts[i]);
    return out;
  }
};

// New elements of the types, named.
inline AirflowElement fanElement() {
  AirflowElement e = newAirflowElement(22, {});
  e.name = "fan";
  return e;
}

inline AirflowElement splineElement(std::int16_t type, std::vector<float> x, std::vector<float> y) {
  AirflowElement e = newAirflowElement(type, {});
  e.name = "spline";
  auto& data = std::get<SplineData>(e.typeData);
  data.x = std::move(x);
  data.y = std::move(y);
  return e;
}

}  // namespace mz::test

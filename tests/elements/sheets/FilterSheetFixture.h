#pragma once
// A project with three contaminants for the filter sheets: the particles "dust" and the gases
// "CO2" and "O3"; a host that plays one step per sheet it runs and cancels sheets without one.

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "elements/sheets/FilterSheet.h"
#include "elements/sheets/SpeciesSheet.h"
#include "model/Project.h"
#include "support/TestSupport.h"
#include "units/Units.h"

namespace mz::test {

struct FilterStepHost final : SheetHost {
  std::deque<std::function<bool(Sheet&)>> steps;
  int runs = 0;
  bool run(Sheet& sheet) override {
    ++runs;
    sheet.showAll();
    if (steps.empty()) {
      sheet.cancel();
      return false;
    }
    auto step = std::move(steps.front());
    steps.pop_front();
    return step(sheet);
  }
};

struct FilterFixture : ::testing::Test {
  Diagnostics d;
  UnitConverter units{d.reporter};
  Project project;
  FilterSheetContext context{d.reporter, units, project, {}, {}};
  FilterStepHost host;

  void SetUp() override {
    addSpecies("dust", 0.0f, 1e-6f, 1000.0f);
    addSpecies("CO2", 44.0f, 0.0f, 0.0f);
    addSpecies("O3", 48.0f, 0.0f, 0.0f);
    ASSERT_TRUE(project.setContaminants(d.reporter));
  }
  void addSpecies(const char* name, float molwt, float mdiam, float edens) {
    Species s = newSpecies();
    s.name = name;
    s.molwt = molwt;
    s.mdiam = mdiam;
    s.edens = edens;
    project.species.addElement(s);
  }
  Ref<Species> species(const char* name) {
    return ElementList<Species>::ref(project.species.findElement(name));
  }
  Ref<FilterElement> addElement(const char* name, FilterType type, FilterData data) {
    FilterElement e = newFilterElement(type);
    e.name = name;
    e.typeData = std::move(data);
    return ElementList<FilterElement>::ref(&project.filterElements.addElement(e));
  }
  // The texts of the notices shown since the last call.
  std::vector<std::string> notices() {
    std::vector<std::string> texts = d.messages();
    std::vector<std::string> fresh(texts.begin() + static_cast<std::ptrdiff_t>(seen_), texts.end());
    seen_ = texts.size();
    return fresh;
  }

 private:
  std::size_t seen_ = 0;
};

}  // namespace mz::test

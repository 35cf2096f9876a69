// The filter buttons of every sheet that owns a filter (a path, a duct segment, a simple AHS and
// its supply point): an edit of the owner's filter works on a staged copy, which only the owner's
// OK writes into the project, moving the use from the old filter element to the new one; Cancel
// leaves the filter and every use count as they were.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ItemSheetFixture.h"
#include "app/components/AhsSheet.h"
#include "app/components/DuctSegmentSheet.h"
#include "app/components/FilterButtons.h"
#include "app/components/PathSheet.h"
#include "app/data/DataDialogs.h"
#include "units/Units.h"

namespace mz {
namespace {

struct FilterStaging : test::ItemSheetFixture {
  Ref<FilterElement> f1, f2;
  Ref<Filter> stored;

  void SetUp() override {
    test::ItemSheetFixture::SetUp();
    for (const char* name : {"f1", "f2"}) {
      FilterElement fe;
      fe.name = name;
      project().filterElements.addElement(fe);
    }
    f1 = ElementList<FilterElement>::ref(project().filterElements.findElement("f1"));
    f2 = ElementList<FilterElement>::ref(project().filterElements.findElement("f2"));
    Filter filter;
    filter.element = f1;
    filter.subElements = {{0.25f, f1, {}}};
    stored = project().filters.ref(project().addFilter(filter));
    project().filterElements.find(f1)->useCount = 1;
    DuctElement duct;
    duct.name = "d1";
    project().ductElements.addElement(duct);
  }

  const Filter& filter() { return *project().filters.find(stored); }
  int uses(Ref<FilterElement> e) { return project().filterElements.find(e)->useCount; }
};

// One owner of a filter: its sheet on a record holding `filter`, and its filter fields' ids.
struct Owner {
  const char* name;
  const char* button;
  const char* filterName;
  std::size_t page;
  std::function<std::unique_ptr<Sheet>(Ref<Filter> filter)> open;
};

TEST_F(FilterStaging, AnEditOfTheOwnersFilterTakesEffectOnTheOwnersOkAndGoesWithItsCancel) {
  UnitConverter units(session.reporter);
  AirflowPath path, point;
  DuctSegment segment;
  AhsRecords records;
  records.head.name = "ahs1";
  const Owner owners[] = {
      {"path", "newFilter", "filterName", 1,
       [&](Ref<Filter> f) -> std::unique_ptr<Sheet> {
         path = project().newPath({kDirDown, -1, 1});
         path.element = ElementList<AirflowElement>::ref(&element("orf"));
         path.filter = f;
         return std::make_unique<PathSheet>(PathSheetContext{project(), units}, path);
       }},
      {"duct segment", "newFilter", "filterName", 2,
       [&](Ref<Filter> f) -> std::unique_ptr<Sheet> {
         segment = DuctSegment{};
         segment.element = ElementList<DuctElement>::ref(project().ductElements.findElement("d1"));
         segment.len = 1.0f;
         segment.filter = f;
         return std::make_unique<DuctSegmentSheet>(session.reporter, project(), segment, 1);
       }},
      {"AHS", "recirculationNewFilter", "recirculationFilter", 3,
       [&](Ref<Filter> f) -> std::unique_ptr<Sheet> {
         records.recirculation.filter = f;
         return std::make_unique<AhsSheet>(AhsSheetContext{project(), units}, records);
       }},
      {"supply point", "newFilter", "filterName", 1,
       [&](Ref<Filter> f) -> std::unique_ptr<Sheet> {
         point = AirflowPath{};
         point.filter = f;
         PointSheetContext context{project(), units, true, {}};
         return std::make_unique<PointSheet>(context, point);
       }},
  };
  // "Filter Properties" as the user changes it: the other element at a loading of 0.5.
  DataDialogs dialogs;
  dialogs.editFilter = [this](SheetHost&, Filter& f) {
    f.element = f2;
    f.subElements = {{0.5f, f2, {}}};
    return true;
  };
  host.setDataDialogs(std::make_shared<const DataDialogs>(dialogs));
  SimpleAhs system;
  system.name = "ahs1";
  project().ahs.addElement(system);
  for (const Owner& owner : owners) {
    for (const bool confirm : {false, true}) {
      SCOPED_TRACE(std::string(owner.name) + (confirm ? " OK" : " Cancel"));
      // Each case starts from the stored filter on f1.
      project().filters.find(stored)->element = f1;
      project().filters.find(stored)->subElements = {{0.25f, f1, {}}};
      project().filterElements.find(f1)->useCount = 1;
      project().filterElements.find(f2)->useCount = 0;
      {
        std::unique_ptr<Sheet> sheet = owner.open(stored);
        sheet->setHost(&host);
        sheet->showAll();
        if (owner.name == std::string("supply point")) {
          ASSERT_TRUE(test::chooseText(*sheet, "ahs", "ahs1"));
        }
        ASSERT_TRUE(sheet->goToPage(owner.page));
        EXPECT_EQ(sheet->field(owner.button)->text, "Edit Filter");
        ASSERT_TRUE(sheet->press(owner.button));
        // The sheet shows the edit; the project still holds the filter as it was.
        EXPECT_EQ(sheet->field(owner.filterName)->text, "f2");
        EXPECT_EQ(filter().element, f1);
        EXPECT_EQ(uses(f1), 1);
        if (confirm) {
          EXPECT_TRUE(sheet->ok());
        } else {
          sheet->cancel();
        }
      }
      const Filter& after = filter();
      EXPECT_EQ(after.element, confirm ? f2 : f1);
      ASSERT_EQ(after.subElements.size(), 1u);
      EXPECT_FLOAT_EQ(after.subElements[0].relativeLoading, confirm ? 0.5f : 0.25f);
      EXPECT_EQ(uses(f1), confirm ? 0 : 1);
      EXPECT_EQ(uses(f2), confirm ? 1 : 0);
    }
  }
}

TEST_F(FilterStaging, AFilterEditedAndThenDeletedIsFreedByTheOwnersOkAndKeptByItsCancel) {
  DataDialogs dialogs = *host.dataDialogs();
  dialogs.editFilter = [this](SheetHost&, Filter& f) {
    f.element = f2;
    f.subElements = {{0.5f, f2, {}}};
    return true;
  };
  host.setDataDialogs(std::make_shared<const DataDialogs>(dialogs));
  const int number = newPath("orf");
  project().paths.at(number)->filter = stored;
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "OK" : "Cancel");
    open({3, 5}, [this, confirm](Sheet& s) {
      EXPECT_TRUE(s.goToPage(1));
      EXPECT_TRUE(s.press(path_sheet::kNewFilter));
      ui.answer(Answer::Yes);
      EXPECT_TRUE(s.press(path_sheet::kDeleteFilter));
      EXPECT_EQ(s.field(path_sheet::kFilterName)->text, "<none>");
      if (confirm) return s.ok();
      s.cancel();
      return false;
    });
    if (confirm) {
      EXPECT_EQ(project().filters.find(stored), nullptr);
      EXPECT_FALSE(project().paths.at(number)->filter);
      EXPECT_EQ(uses(f1), 0);
    } else {
      // The edited copy went with the sheet.
      EXPECT_EQ(project().paths.at(number)->filter, stored);
      EXPECT_EQ(filter().element, f1);
      EXPECT_EQ(uses(f1), 1);
    }
    EXPECT_EQ(uses(f2), 0);
  }
}

}  // namespace
}  // namespace mz

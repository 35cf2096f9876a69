// Copies between a project and a library: what an element names comes along, and no name is
// ever held twice.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "library/LibraryCopy.h"
#include "library/LibraryFile.h"
#include "support/TestSupport.h"

namespace mz::test {
namespace {

using testing::ElementsAre;

// Copies schedules, airflow elements, species, source elements and super elements between a
// Project and a Library store through copyElement. The tests check that whatever an element refers
// to comes along with it, that an element whose name is already held with other data is replaced
// only when the user answers Yes, and that references end up pointing to records on the receiving
// side. ScheduleFixture builds a schedule library with one week naming two day schedules.
// Diagnostics provides the reporter and a scripted UI: answers are queued before a copy, and its
// events are checked afterwards. A last test covers storeReferrer, which names the element that
// refers to a given one.
template <class T>
T& add(ElementList<T>& list, T record, std::string name) {
  // The record comes by value, so the name is set on a copy, and the reference returned is the
  // list's own element, whose id callers wrap in a Ref.
  record.name = std::move(name);
  return list.addElement(record);
}

DaySchedule day(float value) {
  DaySchedule d;
  // Three points, at midnight, noon and 86400 seconds, hold one value for the whole day.
  d.times = {0, 43200, 86400};
  d.values = {value, value, value};
  return d;
}

// A schedule library: week "office" of days "work" (weekdays) and "off".
struct ScheduleFixture {
  Library library{LibraryKind::Schedule};
  Project project;
  ScheduleFixture() {
    Project& lib = library.store();
    // The refs are taken from records in the library store, so before a copy the week points into
    // the library and not into the project.
    Ref<DaySchedule> work{add(lib.daySchedules, day(1.0f), "work").id};
    Ref<DaySchedule> off{add(lib.daySchedules, day(0.0f), "off").id};
    WeekSchedule w;
    w.days.fill(work);
    // Days 0 and 6 are "off", and the other five stay "work".
    w.days[0] = off;
    w.days[6] = off;
    add(lib.weekSchedules, w, "office");
  }
  std::vector<std::string> dayNames(const WeekSchedule& w) {
    std::vector<std::string> names;
    // Each of the week's seven refs is resolved against the project's day schedules, so a ref
    // still pointing at a library record would not give the right name.
    for (Ref<DaySchedule> d : w.days) names.emplace_back(elementName(project.daySchedules, d));
    return names;
  }
};

TEST(LibraryCopy, AWeekScheduleBringsItsDaySchedulesAndACopyAgainChangesNothing) {
  ScheduleFixture f;
  Diagnostics d;
  ASSERT_TRUE(copyElement(d.reporter, ManagedKind::WeekSchedules, f.library.store(), f.project,
                          "office", CopyDirection::ToProject));
  ASSERT_EQ(f.project.weekSchedules.size(), 1u);
  EXPECT_EQ(f.project.daySchedules.size(), 2u);
  const WeekSchedule& w = f.project.weekSchedules[0];
  EXPECT_EQ(f.dayNames(w)[0], "off");
  EXPECT_EQ(f.dayNames(w)[1], "work");
  // Every day named is one of the project's own records.
  for (Ref<DaySchedule> ref : w.days) EXPECT_NE(f.project.daySchedules.find(ref), nullptr);
  EXPECT_EQ(f.project.daySchedules.findElement("work")->useCount, 10);
  // A copy into the project marks it as modified.
  EXPECT_TRUE(f.project.marks.modified);

  // Copying the same week again returns false, adds no records and asks no question, since each
  // name is already held.
  EXPECT_FALSE(copyElement(d.reporter, ManagedKind::WeekSchedules, f.library.store(), f.project,
                           "office", CopyDirection::ToProject));
  EXPECT_EQ(f.project.weekSchedules.size(), 1u);
  EXPECT_EQ(f.project.daySchedules.size(), 2u);
  EXPECT_TRUE(d.ui.events().empty());
  // The project's lists write as a library again without a dangling link.
  Library back(LibraryKind::Schedule);
  // The week is copied back into an empty library, and both libraries must write identical text,
  // so the project's refs map onto the new library's records.
  ASSERT_TRUE(copyElement(d.reporter, ManagedKind::WeekSchedules, f.project, back.store(), "office",
                          CopyDirection::ToLibrary));
  std::string a, b;
  ASSERT_TRUE(writeLibraryText(d.reporter, f.library, a));
  ASSERT_TRUE(writeLibraryText(d.reporter, back, b));
  EXPECT_EQ(a, b);
}

TEST(LibraryCopy, ADaySchedulOfOtherPointsIsReplacedOnlyOnYes) {
  // Each answer gets a fresh fixture, so the two runs do not affect each other.
  for (Answer answer : {Answer::No, Answer::Yes}) {
    ScheduleFixture f;
    // The project already has its own "work" day with value 7, which differs from the library's 1,
    // so the copy has to ask.
    DaySchedule& own = add(f.project.daySchedules, day(7.0f), "work");
    const RecordId id = own.id;
    Diagnostics d;
    d.ui.answer(answer);
    ASSERT_TRUE(copyElement(d.reporter, ManagedKind::WeekSchedules, f.library.store(), f.project,
                            "office", CopyDirection::ToProject));
    ASSERT_EQ(d.ui.events().size(), 1u);
    EXPECT_EQ(d.ui.events()[0].text, "Replace day schedule: \"work\" ?");
    // One record named "work", the project's own, which the week names.
    ASSERT_EQ(f.project.daySchedules.size(), 2u);
    const DaySchedule* work = f.project.daySchedules.findElement("work");
    // With either answer the project's record keeps its id, and only Yes overwrites its values
    // with the library's.
    EXPECT_EQ(work->id, id);
    EXPECT_FLOAT_EQ(work->values[0], answer == Answer::Yes ? 1.0f : 7.0f);
    // The copied week's weekday names that same id, so no second "work" record is made.
    EXPECT_EQ(f.project.weekSchedules[0].days[1], Ref<DaySchedule>{id});
  }
}

TEST(LibraryCopy, AnElementOfOtherDataIsReplacedOnlyOnYesAndKeepsItsIdentity) {
  ScheduleFixture f;
  Diagnostics d;
  ASSERT_TRUE(copyElement(d.reporter, ManagedKind::DaySchedules, f.library.store(), f.project,
                          "work", CopyDirection::ToProject));
  // Changing one value makes the project's copy differ from the library's, so the next copy asks.
  f.project.daySchedules[0].values[1] = 3.0f;
  const RecordId id = f.project.daySchedules[0].id;
  d.ui.answer(Answer::No);
  // Answering No makes the copy return false and keeps the changed 3.0.
  EXPECT_FALSE(copyElement(d.reporter, ManagedKind::DaySchedules, f.library.store(), f.project,
                           "work", CopyDirection::ToProject));
  d.ui.answer(Answer::Yes);
  // Answering Yes restores the library's 1.0 in the same record, with the same id.
  EXPECT_TRUE(copyElement(d.reporter, ManagedKind::DaySchedules, f.library.store(), f.project,
                          "work", CopyDirection::ToProject));
  ASSERT_EQ(f.project.daySchedules.size(), 1u);
  EXPECT_EQ(f.project.daySchedules[0].id, id);
  EXPECT_FLOAT_EQ(f.project.daySchedules[0].values[1], 1.0f);
  const auto questions = d.ui.eventsOf(UiEvent::Kind::YesNo);
  // Each of the two copy attempts after the change asked one question.
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[0].text, "Replace existing element: work?");
}

TEST(LibraryCopy, ASuperElementBringsItsSubElements) {
  Diagnostics d;
  Library library;
  ASSERT_TRUE(readLibrary(
      d.reporter, library,
      std::filesystem::path(std::getenv("MULZON_TEST_DATA")) / "library" / "airflow.lb3",
      LibraryKind::Airflow));
  const AirflowElement* super = nullptr;
  for (const AirflowElement& e : library.store().airflowElements.all())
    if (e.superData()) super = &e;
  ASSERT_NE(super, nullptr);
  Project project;
  ASSERT_TRUE(copyElement(d.reporter, ManagedKind::AirflowElements, library.store(), project,
                          super->name, CopyDirection::ToProject));
  const AirflowElement* copied = project.airflowElements.findElement(super->name);
  ASSERT_NE(copied, nullptr);
  const auto& subs = copied->superData()->subElements;
  ASSERT_EQ(subs.size(), super->superData()->subElements.size());
  // The project receives the super element plus each of its sub-elements.
  EXPECT_EQ(project.airflowElements.size(), 1 + subs.size());
  // Each sub-element ref resolves in the project to the same name, in the same order, as it does
  // in the library.
  for (std::size_t k = 0; k < subs.size(); ++k)
    EXPECT_EQ(
        elementName(project.airflowElements, subs[k].element),
        elementName(library.store().airflowElements, super->superData()->subElements[k].element));
}

TEST(LibraryCopy, SpeciesComeAlongAndKeepTheProjectsSimulationFlag) {
  Diagnostics d;
  Library library(LibraryKind::Contaminant);
  Project& lib = library.store();
  Species co2;
  co2.molwt = 44.0f;
  Ref<Species> species{add(lib.species, co2, "CO2").id};
  SourceElement source;
  source.species = species;
  source.typeData = defaultSourceData(0);
  add(lib.sourceElements, source, "people");

  Project project;
  Species own = co2;
  own.molwt = 40.0f;
  // The project's own CO2 has a different molecular weight and has its simulation flag s set.
  own.s = 1;
  add(project.species, own, "CO2");
  d.ui.answer(Answer::Yes);
  ASSERT_TRUE(copyElement(d.reporter, ManagedKind::SourceElements, lib, project, "people",
                          CopyDirection::ToProject));
  EXPECT_THAT(d.ui.eventsOf(UiEvent::Kind::YesNo),
              ElementsAre(testing::Field(&UiEvent::text, "Replace species: \"CO2\" ?")));
  ASSERT_EQ(project.species.size(), 1u);
  EXPECT_FLOAT_EQ(project.species[0].molwt, 44.0f);
  // Yes takes the library's weight of 44 but keeps the project's simulation flag of 1.
  EXPECT_EQ(project.species[0].s, 1);
  // The copied source element points at the project's species record, not at the library's.
  EXPECT_EQ(project.sourceElements[0].species, Ref<Species>{project.species[0].id});

  // Into a library, a species loses its simulation flag.
  Library other(LibraryKind::Contaminant);
  ASSERT_TRUE(copyElement(d.reporter, ManagedKind::Species, project, other.store(), "CO2",
                          CopyDirection::ToLibrary));
  EXPECT_EQ(other.store().species[0].s, 0);
}

TEST(LibraryCopy, ASuperElementNamingAWeekScheduleStaysOutOfAControlsLibrary) {
  Diagnostics d;
  Project project;
  WeekSchedule week;
  Ref<WeekSchedule> w{add(project.weekSchedules, week, "w").id};
  ControlSuperElement super;
  ControlNode node;
  node.number = 1;
  node.type = ControlType::Schedule;
  // The node refers to week schedule "w", and copying the element into a controls library is
  // expected to be refused with a message that the library cannot hold it.
  node.data = ScheduleSignal{w};
  super.nodes.push_back(node);
  add(project.superElements, super, "timer");
  Library library(LibraryKind::Controls);
  EXPECT_FALSE(copyElement(d.reporter, ManagedKind::SuperElements, project, library.store(),
                           "timer", CopyDirection::ToLibrary));
  // After the refusal, nothing of the element is left in the library.
  EXPECT_TRUE(library.store().superElements.empty());
  ASSERT_EQ(d.ui.events().size(), 1u);
  EXPECT_THAT(d.ui.events()[0].text, testing::HasSubstr("cannot hold"));
}

TEST(LibraryCopy, AnElementNamedByAnotherIsNotDeletedFromTheStore) {
  ScheduleFixture f;
  // "work" is named by week schedule "office", so storeReferrer names it as a kind and a name,
  // while "office" is named by nothing and gives nullopt.
  EXPECT_EQ(storeReferrer(ManagedKind::DaySchedules, f.library.store(), "work"),
            std::optional<std::string>("week schedule office"));
  EXPECT_EQ(storeReferrer(ManagedKind::WeekSchedules, f.library.store(), "office"), std::nullopt);
}

}  // namespace
}  // namespace mz::test

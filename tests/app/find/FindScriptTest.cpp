// A `mulzon edit` script through both windows: the Find window finds a zone by name, Find &
// Replace gives every path that uses one element another, and the project is saved.

#include <gtest/gtest.h>

#include <filesystem>

#include "ScriptedProject.h"
#include "model/Project.h"

namespace mz::test {
namespace {

using ScriptedFind = ScriptedProject;

std::vector<int> pathsUsing(const Project& project, std::string_view element) {
  std::vector<int> out;
  for (int n = 1; n <= project.paths.count(); ++n)
    if (const AirflowPath* path = project.paths.at(n))
      if (const AirflowElement* e = project.airflowElements.find(path->element);
          e && e->name == element)
        out.push_back(n);
  return out;
}

TEST_F(ScriptedFind, FindsByNameReplacesAnElementOnEveryPathThatUsesAnotherAndSaves) {
  const char* data = std::getenv("MULZON_TEST_DATA");
  ASSERT_NE(data, nullptr);
  const auto copy = dir / "house.prj";
  std::filesystem::copy_file(std::filesystem::path(data) / ".." / ".." / "examples" / "house.prj",
                             copy);
  ASSERT_TRUE(life.openProjectFile(copy.string()));
  const std::vector<int> doors = pathsUsing(life.project(), "door");
  const std::vector<int> cracks = pathsUsing(life.project(), "facade_crack");
  ASSERT_EQ(doors, (std::vector<int>{5, 7, 10, 11, 19, 20, 22, 23}));

  ASSERT_TRUE(play(R"(command 204
choose kind Zone
set name Kitchen
press find
press done
command 205
choose kind "Airflow Path"
check useText on
choose textProperty Element
set textValue door
press findAll
check replaceText on
choose replaceTextProperty Element
choose replaceValues facade_crack
press replaceAll
press done
command 102
)")) << failure;
  // The kitchen is zone 9 on the ground floor.
  EXPECT_EQ(life.project().current()->number, 1);
  EXPECT_TRUE(life.openProjectFile(copy.string()));
  EXPECT_TRUE(pathsUsing(life.project(), "door").empty());
  std::vector<int> expected = cracks;
  expected.insert(expected.end(), doors.begin(), doors.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(pathsUsing(life.project(), "facade_crack"), expected);
}

}  // namespace
}  // namespace mz::test

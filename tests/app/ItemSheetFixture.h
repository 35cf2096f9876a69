#pragma once
// A drawn room for the item sheets' tests: one box of walls with its zone "Room", ambient around
// it, four airflow elements and a wind profile, and a host that plays the user's part in each
// sheet that opens.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/commands/Commands.h"
#include "app/commands/WndProc.h"
#include "app/components/ItemSheets.h"
#include "app/components/PathSheet.h"
#include "app/session/Session.h"
#include "elements/sheets/AfeSheet.h"
#include "sketchpad/SketchSymbols.h"
#include "support/TestSupport.h"

namespace mz::test {

// Plays the user's part in each sheet that opens, one step per sheet; a sheet without a step
// is cancelled.
struct StepHost final : SheetHost {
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

struct ItemSheetFixture : ::testing::Test {
  test::TempDir dir;
  ScriptedUi ui;
  Session session{ui};
  ProjectLife life{session};
  WindowPort window;
  MainCommands commands{session, life, window};
  StepHost host;

  // One room (3,3)-(9,11) with its zone "Room", ambient around it, and three elements.
  void SetUp() override {
    session.startDirectory = dir.path();
    commands.setViewport(66 * 8, 58 * 8);
    commands.setSheetHost(&host);
    pad().setCursor(3, 3);
    commands.dispatchCommand(cmd::kDrawBoxes);
    commands.key(SketchKey::Enter, false, false);
    for (int i = 0; i < 3; ++i) commands.key(SketchKey::Down, false, false);
    for (int i = 0; i < 4; ++i) commands.key(SketchKey::Right, false, false);
    commands.key(SketchKey::Enter, false, false);
    commands.dispatchCommand(cmd::kDrawBoxes);
    // The double click in the new room gets its zone through "Zone Properties".
    host.steps.push_back([](Sheet& s) { return s.edit("name", "Room") && s.ok(); });
    commands.doubleClick({6, 6});
    pad().setCursor(20, 20);
    commands.dispatchCommand(cmd::kIconAmbient);
    for (auto [type, name] : {std::pair<std::int16_t, const char*>{0, "orf"},
                              {kDoorType, "door"},
                              {2, "crack2"},
                              {kFanCmfType, "fan"}}) {
      AirflowElement e = newAirflowElement(type, {});
      e.name = name;
      project().airflowElements.addElement(e);
    }
    // A profile as a file holds it: points at 0 and 360 with one coefficient.
    WindProfile profile;
    profile.name = "wp";
    profile.npts = 2;
    profile.azimuths.fill(360.0F);
    profile.azimuths[0] = 0.0F;
    profile.coefficients[0] = profile.coefficients[1] = 0.6F;
    project().windProfiles.addElement(profile);
    ASSERT_EQ(project().zones.count(), 1);
  }
  Project& project() { return life.project(); }
  SketchPad& pad() { return life.pad(); }
  const AirflowElement& element(std::string_view name) {
    return *project().airflowElements.findElement(name);
  }
  // A path icon on the top wall at (3, 5): ambient above, the room below.
  void placePathIcon(CellPos at = {3, 5}) {
    pad().setCursor(at.row, at.column);
    commands.dispatchCommand(cmd::kIconFlowPath);
    ASSERT_EQ(pad().current().sketch.at(at.row, at.column), icon::kPath);
  }
  void open(CellPos at, std::function<bool(Sheet&)> step) {
    host.steps.push_back(std::move(step));
    commands.doubleClick(at);
  }
  // The notices shown, without the reporter's framing blanks and line end.
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const UiEvent& e : ui.eventsOf(UiEvent::Kind::Message)) {
      std::string text = e.text;
      while (!text.empty() && (text.front() == ' ')) text.erase(text.begin());
      while (!text.empty() && (text.back() == '\n')) text.pop_back();
      texts.push_back(text);
    }
    return texts;
  }
  // A new path with element `name` on the top wall: its number.
  int newPath(std::string_view name) {
    placePathIcon();
    open({3, 5}, [name](Sheet& s) {
      const Field& f = *s.field(path_sheet::kElement);
      for (std::size_t i = 0; i < f.choices.size(); ++i)
        if (f.choices[i] == name) s.choose(path_sheet::kElement, static_cast<int>(i));
      return s.ok();
    });
    return pad().current().paths.at(3, 5);
  }
};

inline int indexOf(const Field& f, std::string_view entry) {
  for (std::size_t i = 0; i < f.choices.size(); ++i)
    if (f.choices[i] == entry) return static_cast<int>(i);
  return -1;
}

inline bool chooseText(Sheet& s, std::string_view id, std::string_view entry) {
  return s.choose(id, indexOf(*s.field(id), entry));
}

}  // namespace mz::test

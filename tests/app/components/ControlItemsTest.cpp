// Control nodes on the drawing: a double click on an undefined node asks for its type, opens
// the type's sheet and numbers the node; on a defined node it edits the node; a sensor end
// senses the item it touches; a phantom stands for a node chosen by name.

#include <gtest/gtest.h>

#include "ItemSheetFixture.h"
#include "controls/sheets/ControlChooser.h"
#include "controls/sheets/ControlFamilySheets.h"
#include "controls/sheets/PhantomSheet.h"
#include "model/Project.h"

namespace mz {
namespace {

namespace cs = control_sheet;
constexpr std::uint8_t kNode = 185, kPhantom = 186, kSensorRightOfItem = 184;

class ControlItems : public test::ItemSheetFixture {
 protected:
  void drawNode(CellPos at, std::uint8_t code = kNode) {
    pad().current().links.at(at.row, at.column) = code;
  }
  std::int32_t numberAt(CellPos at) { return pad().current().ctrls.at(at.row, at.column); }
  static bool chooseType(Sheet& s, std::string_view label) {
    return test::chooseText(s, control_chooser::kTypes, label) && s.ok();
  }
};

TEST_F(ControlItems, AnUndefinedNodeTakesItsTypeAndTheNextNumber) {
  drawNode({5, 5});
  drawNode({7, 5});
  // Cancel in the type's sheet: the cell stays undefined.
  open({5, 5}, [](Sheet& s) { return chooseType(s, "Constant..."); });
  EXPECT_EQ(numberAt({5, 5}), 0);
  EXPECT_EQ(project().controls.count(), 0);

  host.steps.push_back([](Sheet& s) { return chooseType(s, "Constant..."); });
  host.steps.push_back([](Sheet& s) {
    return s.edit(cs::kName, "setpoint") && s.edit(cs::kValue, "21.5") && s.ok();
  });
  commands.doubleClick({5, 5});
  ASSERT_EQ(numberAt({5, 5}), 1);
  const ControlNode& constant = *project().controls.at(1);
  EXPECT_EQ(constant.type, ControlType::Constant);
  EXPECT_EQ(constant.name, "setpoint");
  EXPECT_EQ(constant.description, "Constant value");
  EXPECT_FLOAT_EQ(std::get<ValueSignal>(constant.data).value, 21.5f);

  // The second node may not take the first one's name; Cancel leaves the cell undefined.
  host.steps.push_back([](Sheet& s) { return chooseType(s, "Modifier..."); });
  host.steps.push_back([](Sheet& s) {
    const bool refused = !(s.edit(cs::kName, "setpoint") && s.ok());
    s.cancel();
    return !refused;
  });
  commands.doubleClick({7, 5});
  EXPECT_EQ(numberAt({7, 5}), 0);
  EXPECT_EQ(messages().back(), cs::kNotUnique);

  // A defined node opens its own sheet; OK stores the change in its place.
  open({5, 5}, [](Sheet& s) {
    return s.field(cs::kNumber)->text == "1" && s.edit(cs::kValue, "19") && s.ok();
  });
  EXPECT_FLOAT_EQ(std::get<ValueSignal>(project().controls.at(1)->data).value, 19.0f);
  EXPECT_EQ(project().controls.count(), 1);
}

TEST_F(ControlItems, ASensorEndSensesTheZoneItTouches) {
  ASSERT_EQ(pad().current().sketch.at(6, 6), icon::kZone);
  drawNode({6, 7}, kSensorRightOfItem);
  open({6, 7}, [](Sheet& s) {
    return s.field(cs::kSource)->text == "Zone 1" && s.edit(cs::kTimeConstant, "60") && s.ok();
  });
  ASSERT_EQ(numberAt({6, 7}), 1);
  const ControlNode& sensor = *project().controls.at(1);
  const auto& data = std::get<SensorData>(sensor.data);
  EXPECT_EQ(sensor.type, ControlType::Sensor);
  EXPECT_EQ(data.source, SensorSource::Zone);
  EXPECT_EQ(data.item, project().zones.ref(1).id);
  EXPECT_EQ(data.measure, 1);  // no species: temperature
  EXPECT_EQ(sensor.description, "zone sensor");

  // A sensor end beside nothing a sensor reads is refused.
  drawNode({5, 8}, kSensorRightOfItem);
  host.steps.push_back([](Sheet& s) { return s.ok(); });
  commands.doubleClick({5, 8});
  EXPECT_EQ(numberAt({5, 8}), 0);
  EXPECT_EQ(messages().back(), "Invalid control position");
}

TEST_F(ControlItems, APhantomStandsForAChosenNode) {
  drawNode({5, 5});
  host.steps.push_back([](Sheet& s) { return chooseType(s, "Constant..."); });
  host.steps.push_back([](Sheet& s) { return s.edit(cs::kName, "c") && s.ok(); });
  commands.doubleClick({5, 5});
  ASSERT_EQ(numberAt({5, 5}), 1);

  drawNode({8, 8});
  host.steps.push_back([](Sheet& s) { return chooseType(s, control_chooser::kPhantom); });
  host.steps.push_back([](Sheet& s) {
    // Nothing chosen yet: refused.
    if (s.ok()) return false;
    return s.choose(phantom_sheet::kNode, 0) && s.ok();
  });
  commands.doubleClick({8, 8});
  EXPECT_EQ(pad().current().links.at(8, 8), kPhantom);
  EXPECT_EQ(numberAt({8, 8}), 1);
  EXPECT_EQ(project().controls.at(1)->phantoms, 1);
  EXPECT_EQ(project().controls.count(), 1);  // a phantom is no node
}

}  // namespace
}  // namespace mz

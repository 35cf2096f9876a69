#pragma once
// "Phantom Control": which node of the network a phantom icon stands for, so that a link can
// start from a node drawn elsewhere (on another level, or far away on this one).

#include <cstdint>
#include <vector>

#include "foundation/Tables.h"
#include "model/ControlNodes.h"
#include "sheets/Sheet.h"

namespace mz {

namespace phantom_sheet {
inline constexpr const char* kNode = "node";
inline constexpr const char* kNoNode = "Choose the control node that the phantom stands for.";
}  // namespace phantom_sheet

class PhantomSheet final : public Sheet {
 public:
  // `chosen`: the node number the phantom refers to, 0 for none yet; OK leaves the choice in it.
  PhantomSheet(ErrorReporter& reporter, const ComponentTable<ControlNode>& network,
               std::int32_t& chosen);

 private:
  bool checkPage(std::size_t page) override;
  bool commit() override;

  std::int32_t& target_;
  std::int32_t work_;
  std::vector<std::int32_t> numbers_;
};

}  // namespace mz

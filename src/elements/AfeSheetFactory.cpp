// The sheet of each airflow element type.

#include "elements/AfeSheet.h"
#include "elements/AfeSuperSheet.h"

namespace mz {

namespace {

// Name and description over the type's stored data.
class PlainElementSheet final : public AirflowElementSheet {
 public:
  PlainElementSheet(AirflowSheetContext& context, AirflowElement& element)
      : AirflowElementSheet(context, element, std::string(airflowModelName(element.type)), "afe") {}
};

}  // namespace

std::unique_ptr<Sheet> makeAirflowElementSheet(AirflowSheetContext& context,
                                               AirflowElement& element) {
  if (element.type == kSuperAirflowType) return makeSuperElementSheet(context, element);
  return std::make_unique<PlainElementSheet>(context, element);
}

}  // namespace mz

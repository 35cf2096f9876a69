// The sheet of each airflow element type.

#include "elements/sheets/AeQfrDlg.h"
#include "elements/sheets/AfeSheet.h"
#include "elements/sheets/AfeSuperSheet.h"
#include "elements/sheets/AfeTypeSheets.h"

namespace mz {

// Picks the sheet maker by type code: the fan type gets the fan sheet, codes 23 to 26 the cubic
// spline sheet, the super type the super element sheet, and every other code goes to
// makeOneWaySheet.
std::unique_ptr<Sheet> makeAirflowElementSheet(AirflowSheetContext& context,
                                               AirflowElement& element) {
  switch (element.type) {
    case kFanType:
      return makeFanElementSheet(context, element);
    case 23:
    case 24:
    case 25:
    case 26:
      return makeSplineElementSheet(context, element);
    case kSuperAirflowType:
      return makeSuperElementSheet(context, element);
    default:
      return makeOneWaySheet(context, element);
  }
}

}  // namespace mz

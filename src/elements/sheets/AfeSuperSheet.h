#pragma once
// "Super Airflow Element": an ordered list of sub-elements, each an airflow element of type 0
// to 26 at a relative elevation, schedulable (at most one) or filtered.

#include <memory>

#include "elements/sheets/AfeSheet.h"

namespace mz {

// Field ids of the sheet.
namespace super_element {
inline constexpr std::string_view kAvailable = "available";  // list of elements of types 0..26
inline constexpr std::string_view kAvailableType = "availableType";  // read-only
inline constexpr std::string_view kEditElement = "editElement";
inline constexpr std::string_view kNewElement = "newElement";
inline constexpr std::string_view kRelHt = "relHt";  // "Relative Elevation:", Length family
inline constexpr std::string_view kSchedulable = "schedulable";
inline constexpr std::string_view kFiltered = "filtered";
inline constexpr std::string_view kAdd = "add";
inline constexpr std::string_view kReplace = "replace";
inline constexpr std::string_view kDelete = "delete";
inline constexpr std::string_view kSubElements = "subElements";  // list of the sub-elements
}  // namespace super_element

std::unique_ptr<AirflowElementSheet> makeSuperElementSheet(AirflowSheetContext& context,
                                                           AirflowElement& element);

}  // namespace mz

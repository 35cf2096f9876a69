#pragma once
// The kinds of the Find & Replace window: the records each kind lists, their text and numeric
// properties, the values a text property offers, and the tests of a criterion on one record.
// Numeric values are in SI units throughout.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/find/FindCells.h"
#include "units/UnitTables.h"

namespace mz {

class Project;

enum class ReplaceKind : std::uint8_t {
  Ahs,
  AhsReturn,
  AhsSupply,
  Path,
  ControlNode,
  Junction,
  DuctSegment,
  Occupant,
  SourceSink,
  Terminal,
  Zone,
  Annotation,
};
inline constexpr int kReplaceKinds = 12;
std::string_view replaceKindName(ReplaceKind kind);
// The kind's name for messages about a record gone ("zone", "airflow path", ...).
std::string_view replaceKindNoun(ReplaceKind kind);

struct TextProperty {
  std::string_view name;
  bool findOnly = false;
};
struct NumericProperty {
  std::string_view name;
  UnitType unit = UnitType::Dimensionless;
  std::optional<double> lower;
  std::optional<double> upper;
  bool findOnly = false;
};
// The properties of a kind in alphabetical order; `forReplace` leaves out the find-only ones.
std::vector<TextProperty> textProperties(ReplaceKind kind, bool forReplace);
std::vector<NumericProperty> numericProperties(ReplaceKind kind, bool forReplace);
const NumericProperty* numericProperty(ReplaceKind kind, std::string_view name);

// The entries of a text property's value list; empty for "Color", which takes a colour.
std::vector<std::string> textValues(const Project& project, ReplaceKind kind,
                                    std::string_view property, bool forReplace);
inline constexpr std::string_view kNoneValue = "<none>";

// Every record of the kind, in increasing number.
std::vector<int> kindRecords(const Project& project, ReplaceKind kind);
bool recordExists(const Project& project, ReplaceKind kind, int number);
// How a record of the kind is found on the drawing.
FindKind locateKind(ReplaceKind kind);
LocateAs locateAs(ReplaceKind kind);

struct TextCriterion {
  std::string property;
  std::string value;
  int colour = -1;  // the picked colour of "Color"
};
enum class Range : std::uint8_t { AtLeast, AtMost, Between };
struct NumericCriterion {
  std::string property;
  Range range = Range::AtLeast;
  double lower = 0.0;
  double upper = 0.0;
};
bool meetsText(const Project& project, ReplaceKind kind, int number, const TextCriterion& c);
bool meetsNumber(const Project& project, ReplaceKind kind, int number, const NumericCriterion& c);
// The SI value of a numeric property; nothing where the record has none.
std::optional<double> numericValue(const Project& project, ReplaceKind kind, int number,
                                   std::string_view property);

}  // namespace mz

#pragma once
// "Duct Coloring" (View > Duct Coloring..., results mode): what the duct segments are coloured
// by, the range and the number of bands, with the legend of the bands as it will be drawn.
// Choosing another quantity starts its range at 0 to the run's largest value of it.
//
// Fields: "quantity" (radio: own colours, mass flow, pressure drop), "automatic" (check),
// "low", "high" (reals in the quantity's unit), "bands" (2 to 6), "band0".."band5" (the legend:
// a swatch per band, its range as the label).

#include <array>

#include "app/modes/DuctColouring.h"
#include "sheets/Sheet.h"
#include "units/Units.h"

namespace mz {

inline constexpr const char* kDuctRangeOrder =
    "The upper end of the range must lie above its lower end.";

// The run's largest magnitudes among the duct segments, SI.
struct DuctLargest {
  float flow = 0.0f;
  float pressureDrop = 0.0f;
};

class DuctColouringSheet final : public Sheet {
 public:
  // OK writes the choice into `colouring`.
  DuctColouringSheet(ErrorReporter& reporter, DuctColouring& colouring, DuctLargest largest);

 protected:
  bool checkPage(std::size_t page) override;
  bool commit() override;
  void update() override;

 private:
  float largestOf(DuctQuantity quantity) const;
  // The range fields over the chosen quantity's family and unit.
  void bindRange();

  DuctColouring& target_;
  DuctColouring work_;
  DuctLargest largest_;
  UnitConverter units_;
  Field* automatic_ = nullptr;
  Field* low_ = nullptr;
  Field* high_ = nullptr;
  Field* bands_ = nullptr;
  std::array<Field*, kMaxDuctBands> legend_{};
};

}  // namespace mz

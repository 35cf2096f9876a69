#pragma once
// The five numbers of a box-whisker plot and the mean, of the values one quantity took over a
// day. Quartiles interpolate linearly between the sorted values (the k-th of n values lies at
// the fraction (k - 1) / (n - 1)), so they need no more than the values themselves.

#include <vector>

namespace mz {

struct BoxWhisker {
  double min = 0, q1 = 0, median = 0, q3 = 0, max = 0, mean = 0;
};

// The statistics of `values` (which it sorts); all zero for no values.
BoxWhisker boxWhiskerOf(std::vector<double>& values);

}  // namespace mz

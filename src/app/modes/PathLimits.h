#pragma once
// The limit test of a path's results: a path may ask to be marked when its pressure drop (flag
// 0x80) or its flows (flag 0x100) leave the range it gives.

#include "model/Paths.h"
#include "results/Resultsw.h"

namespace mz {

inline bool outsideLimits(const AirflowPath& path, const SimPathRecord& r) {
  auto outside = [&](float v) { return v > path.Xmax || v < path.Xmin; };
  if (path.flags & 0x100) return outside(r.flow0) || (r.flow1 != 0.0f && outside(r.flow1));
  if (path.flags & 0x80) return outside(r.dP);
  return false;
}

}  // namespace mz

#pragma once
// The exposure-limit section of contaminant libraries. Internal to the library file.

#include "library/Library.h"
#include "prjfile/PrjSections.h"

namespace mz {

bool readExposureLimits(ReadState& st, ElementList<ExposureLimit>& limits);
void writeExposureLimits(PrjOutput& out, const Project& store,
                         const ElementList<ExposureLimit>& limits);

}  // namespace mz

#pragma once
// Section conversions of the project steps that library files of the same versions share: a
// contaminant library holds the species and filter elements in the project's layouts, so it is
// converted by the very same code.

#include "prjfile/ConvText.h"

namespace mz {

// The contaminant list and the species, 2.0 to 2.1 (particle data and two unit indices).
void convertSpecies20to21(OldText& in, NewText& out);
// The contaminant list and the species, 2.1 to 2.2 (diffusivity and two unit indices).
void convertSpecies21to22(OldText& in, NewText& out);
// Filter elements, 2.1 to 2.2: each becomes a constant-efficiency element.
void convertFilterElements21to22(OldText& in, NewText& out);

}  // namespace mz

#pragma once
// The text that `mulzon library` prints: the library's kind and description, then each of its
// sections with the name and description of every element.

#include <string>

#include "library/Library.h"

namespace mz {

std::string libraryListing(const Library& library);

}  // namespace mz

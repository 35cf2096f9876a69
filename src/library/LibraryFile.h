#pragma once
// The library file: its kind word and version, the description, the kind's sections in the
// project file's formats, and "* end library.".

#include <filesystem>
#include <string>
#include <string_view>

#include "foundation/AtomicFile.h"
#include "foundation/Heap.h"
#include "library/Library.h"

namespace mz {

// Reads a library file of `kind` into `library`. On success `library` holds the file's
// elements; on failure it is an empty library of `kind`, after the reports. A file of another
// kind, one of a version that cannot be read and one whose sections fail are refused by name.
// A contaminant library of 2.0 or 2.1 is converted in memory, never on disk; once read, the
// converted text is saved as `backup` when one is given and `converted` (when given) is set.
bool readLibrary(ErrorReporter& reporter, Library& library, const std::filesystem::path& path,
                 LibraryKind kind, const std::filesystem::path& backup = {},
                 bool* converted = nullptr);
// The same on a file's text (`name` stands for the path in the messages).
bool readLibraryText(ErrorReporter& reporter, Library& library, std::string text,
                     std::string_view name, LibraryKind kind);

// The whole text of the library's file. False, after the reports, when an error was counted:
// the text is then not to be saved.
bool writeLibraryText(ErrorReporter& reporter, Library& library, std::string& text);
// Writes the file through a fresh file that replaces it only when complete, so a failed write
// leaves the file on disk as it was.
bool writeLibrary(ErrorReporter& reporter, Library& library, const std::filesystem::path& path,
                  DiskWriter& disk);
bool writeLibrary(ErrorReporter& reporter, Library& library, const std::filesystem::path& path);

}  // namespace mz

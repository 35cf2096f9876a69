// mulzon library: lists a library file (.lb0 to .lb5), its kind taken from the extension.

#include <iostream>
#include <string>

#include "Command.h"
#include "app/session/Session.h"
#include "library/LibraryFile.h"
#include "library/LibraryListing.h"

namespace mz::cli {

namespace {

// Created by makeLibraryCommand; define binds the LIBFILE argument to file_ before run reads it.
class LibraryCommand final : public Command {
 public:
  std::string_view name() const override { return "library"; }
  std::string_view summary() const override {
    return "list a library file (.lb0 to .lb5): its kind and description, then each section's "
           "elements with their descriptions";
  }

  void define(CLI::App& sub) override {
    sub.add_option("LIBFILE", file_, "the library file")->required();
  }

  ExitStatus run(Session& session) override {
    // The name is joined to the session's start directory, so a relative name is resolved from
    // there; an absolute file_ replaces the start directory entirely under std::filesystem's
    // operator/.
    const std::filesystem::path path = std::filesystem::absolute(session.startDirectory / file_);
    // extension() keeps the leading dot, so "walls.lb3" gives ".lb3"; this same text appears in
    // the error message when no library kind matches it.
    const std::string extension = path.extension().string();
    const std::optional<LibraryKind> kind = libraryKindOfExtension(extension);
    if (!kind) {
      session.reporter.report(Severity::Error, {"Invalid library file extension: ", extension});
      return ExitStatus::Failure;
    }
    // The kind found from the extension both builds the Library and tells readLibrary how to read
    // it; a failed read returns Failure and prints no listing.
    Library library(*kind);
    if (!readLibrary(session.reporter, library, path, *kind)) return ExitStatus::Failure;
    std::cout << libraryListing(library);
    return ExitStatus::Success;
  }

 private:
  std::string file_;
};

}  // namespace

std::unique_ptr<Command> makeLibraryCommand() {
  return std::make_unique<LibraryCommand>();
}

}  // namespace mz::cli

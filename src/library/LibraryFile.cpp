// The library file: version test, header, the kind's sections through the project file's
// section readers and writers, and the end line.

#include "library/LibraryFile.h"

#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <sstream>

#include "library/LibraryConvert.h"
#include "library/LibraryLimits.h"
#include "prjfile/ElementNumbers.h"
#include "prjfile/PrjFile.h"
#include "prjfile/PrjSections.h"

namespace mz {

namespace {

std::vector<std::string> firstLineWords(std::string_view text) {
  std::string_view line = text.substr(0, std::min(text.find('\n'), std::size_t{255}));
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == ' ' || c == ',' || c == '\t' || c == '\r') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::string currentVersion() {
  return std::string(kPrjVersions[kCurrentPrjVersion]);
}

// The version of a library of `kind` that can be read or converted ("2.0" and "2.1" contaminant
// libraries are converted, the others read as they are), after the reports when there is none.
// A file not headed by the kind word and "MulzonW" would be a library of the first version,
// whose layout is not known here: it is refused by name rather than read as something it is not.
std::optional<std::string> testVersion(ErrorReporter& r, std::string_view text,
                                       std::string_view name, LibraryKind kind) {
  const std::string_view word = libraryKindInfo(kind).word;
  const std::vector<std::string> words = firstLineWords(text);
  if (words.size() < 2 || words[0] != word || words[1] != "MulzonW") {
    std::string message(" is not a ");
    message.append(word).append(" file; a MulzonW 1.0 library cannot be converted");
    r.report(Severity::Error, {name, message});
    return std::nullopt;
  }
  std::string version = words.size() > 2 ? words[2].substr(0, 3) : std::string();
  std::size_t k = kCurrentPrjVersion + 1;
  while (k > 0 && kPrjVersions[k - 1] != version) --k;
  if (k <= 1) {
    r.report(Severity::Error,
             {name, cformat(" Not a MulzonW %s library", currentVersion().c_str())});
    return std::nullopt;
  }
  return version;
}

// Brings a 2.0 or 2.1 contaminant library to a layout the readers take, one version at a time
// and testing the result again; `converted` tells whether the text was changed.
bool makeReadable(ErrorReporter& r, std::string& text, std::string_view name, LibraryKind kind,
                  bool& converted) {
  converted = false;
  std::vector<int> origins;
  for (;;) {
    const std::optional<std::string> version = testVersion(r, text, name, kind);
    if (!version) return false;
    if (kind != LibraryKind::Contaminant || (*version != "2.0" && *version != "2.1")) return true;
    std::optional<std::string> next =
        convertContaminantLibraryStep(r, text, *version, name, origins);
    if (!next) return false;
    text = std::move(*next);
    converted = true;
  }
}

using SectionReader = std::function<bool(ReadState&)>;

std::vector<SectionReader> sectionReaders(Library& library) {
  switch (library.kind()) {
    case LibraryKind::Contaminant:
      return {readSpecies,
              [&library](ReadState& st) { return readExposureLimits(st, library.limits()); },
              readFilterElements, readReactions, readSourceElements};
    case LibraryKind::Schedule:
      return {readDaySchedules, readWeekSchedules};
    case LibraryKind::WindProfile:
      return {readWindProfiles};
    case LibraryKind::Airflow:
      return {readAirflowElements};
    case LibraryKind::Duct:
      return {readDuctElements};
    case LibraryKind::Controls:
      // The sensors of the super elements' sub-nodes are checked as the project's are.
      return {readSpecies, readDaySchedules, readSuperElements, resolveControls};
  }
  return {};
}

bool readBody(ErrorReporter& r, Library& library, PrjInput& in) {
  std::string token;
  in.in.readToken(token, ReadMode::RestOfLine);
  r.resetCount();
  library.description = in.line(kDescriptionLength);
  if (in.failed()) return false;
  ReadState st{in, library.store()};
  for (const SectionReader& section : sectionReaders(library))
    if (!section(st) || in.failed()) return false;
  return !in.failed();
}

void numberLists(Library& library) {
  numberElementLists(library.store());
  library.limits().numberElements();
}

}  // namespace

namespace {

bool readReadable(ErrorReporter& reporter, Library& library, std::string text,
                  std::string_view name, LibraryKind kind) {
  TokenReader tokens(reporter);
  const std::size_t size = text.size();
  tokens.openText(std::move(text));
  PrjInput in(tokens, reporter, size);
  in.rows = 3;
  in.cols = 3;
  bool ok = false;
  // Counts are checked before use: running out of memory is the machine's limit, not the
  // file's, and fails the read like any other fault.
  try {
    ok = readBody(reporter, library, in);
  } catch (const std::bad_alloc&) {
    reporter.report(Severity::Error, {"Not enough memory to read library file: ", name});
  }
  tokens.close();
  if (!ok || reporter.errorCount() != 0) {
    library.clear(kind);
    reporter.report(Severity::Error, {"Failed to read library file: ", name});
    return false;
  }
  library.store().marks = {};
  return true;
}

}  // namespace

bool readLibraryText(ErrorReporter& reporter, Library& library, std::string text,
                     std::string_view name, LibraryKind kind) {
  reporter.logText(
      cformat("\nTesting library file: %.*s\n", static_cast<int>(name.size()), name.data()));
  library.clear(kind);
  bool converted = false;
  if (!makeReadable(reporter, text, name, kind, converted)) return false;
  return readReadable(reporter, library, std::move(text), name, kind);
}

bool readLibrary(ErrorReporter& reporter, Library& library, const std::filesystem::path& path,
                 LibraryKind kind, const std::filesystem::path& backup, bool* converted) {
  if (converted) *converted = false;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    library.clear(kind);
    reporter.report(Severity::Error, {"Could not open file: ", path.string()});
    return false;
  }
  std::ostringstream buffer;
  buffer << file.rdbuf();
  std::string text = std::move(buffer).str();
  const std::string name = path.string();
  reporter.logText(cformat("\nTesting library file: %s\n", name.c_str()));
  library.clear(kind);
  // An older library is converted in memory: the file itself is never written.
  bool changed = false;
  if (!makeReadable(reporter, text, name, kind, changed)) return false;
  if (!readReadable(reporter, library, changed ? text : std::move(text), name, kind)) return false;
  if (converted) *converted = changed;
  // The library is read: the converted text goes to the backup through a fresh file, and a backup
  // that cannot be made is only a warning. A backup path naming the file read is not written, so
  // that the original survives whatever the caller passed.
  if (changed && !backup.empty()) {
    std::error_code same;
    if (std::filesystem::equivalent(path, backup, same)) {
      reporter.report(Severity::Warning,
                      {"Library backup not written over the file read: ", backup.string()});
    } else {
      SystemDisk disk;
      replaceFile(reporter, Severity::Warning, disk, backup, text);
    }
  }
  return true;
}

bool writeLibraryText(ErrorReporter& reporter, Library& library, std::string& text) {
  reporter.resetCount();
  text.clear();
  PrjOutput out(reporter, text);
  numberLists(library);
  Project& p = library.store();
  // Species are kept without simulation data: none is one of a library's contaminants.
  p.contaminants.clear();
  p.contaminantDefaults.clear();
  for (Species& s : p.species.all()) s.s = 0;
  out.format("%s MulzonW %s%c\n", std::string(libraryKindInfo(library.kind()).word).c_str(),
             currentVersion().c_str(), kPrjRevision);
  out.wholeLine(library.description, kDescriptionLength);
  switch (library.kind()) {
    case LibraryKind::Contaminant:
      writeSpecies(out, p);
      writeExposureLimits(out, p, library.limits());
      writeFilterElements(out, p);
      writeReactions(out, p);
      writeSourceElements(out, p);
      break;
    case LibraryKind::Schedule:
      writeDaySchedules(out, p);
      writeWeekSchedules(out, p);
      break;
    case LibraryKind::WindProfile:
      writeWindProfiles(out, p);
      break;
    case LibraryKind::Airflow:
      writeAirflowElements(out, p);
      break;
    case LibraryKind::Duct:
      writeDuctElements(out, p);
      break;
    case LibraryKind::Controls:
      writeSpecies(out, p);
      writeDaySchedules(out, p);
      writeSuperElements(out, p);
      break;
  }
  out.put("* end library.\n");
  return reporter.errorCount() == 0;
}

bool writeLibrary(ErrorReporter& reporter, Library& library, const std::filesystem::path& path,
                  DiskWriter& disk) {
  std::string text;
  if (!writeLibraryText(reporter, library, text)) {
    reporter.report(Severity::Error,
                    {"Did not save library file because of errors: ", path.string()});
    return false;
  }
  if (!replaceFile(reporter, Severity::Error, disk, path, text)) return false;
  library.store().marks.modified = false;
  return true;
}

bool writeLibrary(ErrorReporter& reporter, Library& library, const std::filesystem::path& path) {
  SystemDisk disk;
  return writeLibrary(reporter, library, path, disk);
}

}  // namespace mz

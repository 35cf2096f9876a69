// The whole-file reader: the version test, the header, the run control and the sections in
// file order.

#include <cmath>
#include <fstream>
#include <limits>
#include <new>
#include <sstream>

#include "foundation/AtomicFile.h"
#include "model/Prjpack.h"
#include "prjfile/PrjConvert.h"
#include "prjfile/PrjFile.h"
#include "prjfile/PrjSections.h"
#include "sketchpad/SketchLayers.h"

namespace mz {

namespace {

// Buffer size passed to the token reader for each of the first four data-file names; the read is
// cut at this many bytes, so the usable name is shorter, as the note says.
constexpr std::size_t kPathSize = 260;     // the first four file names: up to 258 characters
constexpr std::size_t kWpcPathSize = 256;  // WPC and EWC: up to 254

// Splits on spaces, commas, tabs and carriage returns, dropping empty words; for example "A, b\r"
// gives ["A", "b"], and a run of separators gives no empty entries.
std::vector<std::string> splitWords(std::string_view line) {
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

// Returns line n (counted from 0), cut to at most 255 characters. When the text has fewer than n +
// 1 lines the result is empty, which makes the caller's word checks fail rather than read past the
// end.
std::string_view nthLine(std::string_view text, int n) {
  for (; n > 0; --n) {
    std::size_t nl = text.find('\n');
    if (nl == std::string_view::npos) return {};
    text.remove_prefix(nl + 1);
  }
  return text.substr(0, std::min(text.find('\n'), std::size_t{255}));
}

// The version test: the file's index in the version table, or nothing (after the report) when
// the file is of no version that can be read or converted.
std::optional<std::size_t> testVersion(ErrorReporter& r, std::string_view text,
                                       std::string_view name) {
  // Only used to name the current version in the error reports below.
  const std::string current(kPrjVersions[kCurrentPrjVersion]);
  std::vector<std::string> words = splitWords(nthLine(text, 0));
  // A first line that does not start with the magic word is either the older format, recognised by
  // a 5 leading the second line, or not a project file at all; both are refused with a report.
  if (words.empty() || words[0] != "MulzonW") {
    std::vector<std::string> second = splitWords(nthLine(text, 1));
    if (!second.empty() && parseInteger(second[0]) == 5) {
      r.report(Severity::Error,
               {name, " is a MulzonW 1.0 file; converting 1.0 files is not available: ",
                cformat("Cannot convert to MulzonW %s", current.c_str())});
      return std::nullopt;
    }
    r.report(Severity::Error, {name, cformat("Cannot convert to MulzonW %s", current.c_str())});
    return std::nullopt;
  }
  // The version is the first three characters of the second word; a fourth character, if any, is
  // the revision that readBody checks later.
  std::string word = words.size() > 1 ? words[1] : std::string();
  std::string_view version = std::string_view(word).substr(0, 3);
  // Searches the table from the current version downward; k is one past the matching index, so k
  // == 0 means no match. The match at index 0 is recognised but refused, with a report naming the
  // file's version.
  std::size_t k = kCurrentPrjVersion + 1;
  while (k > 0 && kPrjVersions[k - 1] != version) --k;
  if (k == 0 || k == 1) {
    r.report(Severity::Error, {name, " is a MulzonW ", word, " file"});
    return std::nullopt;
  }
  return k - 1;
}

// The text made current: an older version is converted. False after the reports when it
// cannot be.
bool makeCurrent(ErrorReporter& r, std::string& text, std::string_view name, bool& converted) {
  r.logText(cformat("\nTesting project file: %.*s\n", static_cast<int>(name.size()), name.data()));
  const std::optional<std::size_t> version = testVersion(r, text, name);
  if (!version) return false;
  // `converted` is set before conversion is tried so the caller knows whether the text was
  // rewritten; on a false return the caller discards everything anyway.
  converted = *version != kCurrentPrjVersion;
  if (!converted) return true;
  // The conversion gets the version index found above and yields the whole text rewritten in the
  // current format; an empty result means it has already reported why.
  std::optional<std::string> newer = convertProjectText(r, text, *version, name);
  if (!newer) return false;
  text = std::move(*newer);
  return true;
}

void readWeather(PrjInput& in, SteadyWeather& w) {
  // Each weather record starts on a fresh line; the fields after it follow on the same line.
  w.Ta = in.f(ReadMode::FirstOfNextLine);
  w.Pb = in.f();
  w.Ws = in.f();
  w.Wd = in.f();
  w.rh = in.f();
  w.day = in.s();
  for (auto& u : w.units) u = in.s();
}

// A failed read is reported but the partial line is still returned, so reading goes on; the
// reporter's error count later fails the whole read.
std::string readPath(PrjInput& in, std::size_t size) {
  std::string line;
  if (!in.in.readToken(line, ReadMode::NextLine, size))
    in.reporter.report(Severity::Error, {"PRJ read error; see LOG file"});
  return stripComment(line);
}

// The project's description: a line of at most 70 bytes, which is all that the description
// dialog and the writer ever give it. A longer line (a file edited elsewhere) is no reason to
// refuse the whole project: it is cut at a whole character, with a warning that shows it all.
std::string readDescription(PrjInput& in) {
  std::string line;
  // The line is first read up to the reader's direct buffer size, so a too-long description can be
  // warned about in full before it is cut.
  if (!in.in.readToken(line, ReadMode::NextLine, TokenReader::kDirectBufferSize))
    in.reporter.report(Severity::Error, {"PRJ read error; see LOG file"});
  if (line.size() <= kDescriptionLength) return line;
  in.reporter.report(
      Severity::Warning,
      {cformat("Project description cut to %zu characters: ", kDescriptionLength), line});
  std::size_t cut = kDescriptionLength;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0U) == 0x80U) --cut;
  line.resize(cut);
  return line;
}

void readSolver(PrjInput& in, SolverSet& set) {
  // The eight solver fields start on a fresh line.
  set.slae = in.s(ReadMode::FirstOfNextLine);
  set.rs = in.s();
  set.maxi = in.s();
  set.relcnvg = in.f();
  set.abscnvg = in.f();
  set.relax = in.f();
  set.gamma = in.f();
  set.ucc = in.s();
}

// Reads the sections 3 to 24 in file order, stopping at the first counted error.
bool readSections(ReadState& st) {
  using Reader = bool (*)(ReadState&);
  // The order of this table is the order of the sections in the file; readers later in it rely on
  // the indexes that earlier ones filled in.
  static constexpr Reader kSections[] = {readSpecies,        readLevels,
                                         readDaySchedules,   readWeekSchedules,
                                         readWindProfiles,   readReactions,
                                         readFilterElements, readFilters,
                                         readSourceElements, readAirflowElements,
                                         readDuctElements,   readSuperElements,
                                         readControlNodes,   readAhs,
                                         readZones,          readPaths,
                                         readJunctions,      readDucts,
                                         readSourceSinks,    readOccupancySchedules,
                                         readExposures,      readAnnotations};
  for (Reader section : kSections) {
    // A section may return true yet leave the input failed, so both are tested.
    if (!section(st) || st.in.failed()) return false;
    // Junctions are read before ducts and can only hold duct numbers; once the ducts exist, each
    // noted junction gets its duct reference. readDucts has already refused numbers above the duct
    // count.
    if (section == readDucts) {
      for (auto& [ref, number] : st.junctionDucts) {
        Junction* j = st.project.junctions.find(ref);
        if (j) j->duct = st.project.ducts.ref(number);
      }
    }
  }
  return true;
}

// Reads the header and the sections; `refused` tells a file refused by its header from one whose
// sections failed.
bool readBody(ErrorReporter& r, Project& project, ProjectFileInfo& info, PrjInput& in,
              std::string_view name, bool& refused) {
  // Stays true until the version token is accepted, so header failures are told apart from section
  // failures.
  refused = true;
  const std::string current(kPrjVersions[kCurrentPrjVersion]);
  std::string token;
  // The text has already passed testVersion and any conversion, so this is a second check of the
  // now-current header.
  if (!in.in.readToken(token, ReadMode::NextToken) || token != "MulzonW") {
    r.report(Severity::Error, {name, cformat("Not a MulzonW %s file", current.c_str())});
    return false;
  }
  in.in.readToken(token, ReadMode::NextToken);
  if (std::string_view(token).substr(0, 3) != current) {
    r.report(Severity::Error, {name, "\n is a MulzonW ", token, " file"});
    return false;
  }
  // The revision is the fourth character of the version token; a blank means none. A later
  // revision than this program's is only a warning.
  char revision = token.size() > 3 ? token[3] : ' ';
  if (static_cast<unsigned char>(revision) > static_cast<unsigned char>(kPrjRevision))
    r.report(Severity::Warning, {cformat("PRJ file may require revision (%c) of MulzonW %s",
                                         revision, current.c_str())});
  refused = false;
  // The error count is cleared here, so readCurrentText's check of errorCount() judges only what
  // is reported from this point on.
  r.resetCount();
  info.echoInput = in.s() != 0;
  in.in.setEcho(info.echoInput);
  project.settings.description = readDescription(in);

  ReadState st{in, project};
  if (!readRunControl(st) || in.failed()) return false;
  // Narrowing to 16 bits is safe at this point because readRunControl has refused sizes that
  // SketchPad::sizeFits rejects.
  info.rows = static_cast<std::int16_t>(in.rows);
  info.cols = static_cast<std::int16_t>(in.cols);
  if (!readSections(st)) return false;
  if (!resolveControls(st)) return false;
  // Consumes the rest of the last line; a failure there still fails the read.
  in.in.readToken(token, ReadMode::RestOfLine);
  return !in.failed();
}

}  // namespace

bool readRunControl(ReadState& st) {
  PrjInput& in = st.in;
  ProjectSettings& s = st.project.settings;
  ProjectDefaults& d = s.defaults;
  RunControl& rc = s.runControl;
  // The SketchPad size comes first so the level items read later can be checked against it.
  in.rows = in.s(ReadMode::FirstOfNextLine);
  in.cols = in.s();
  // Written unsigned, so read unsigned.
  d.ud = static_cast<std::int16_t>(in.us());
  d.uf = static_cast<std::int16_t>(in.us());
  d.T = in.f();
  d.uT = in.s();
  d.N = in.f();
  d.wH = in.f();
  d.uwH = in.s();
  d.Ao = in.f();
  d.a = in.f();
  if (in.failed()) return false;
  // Fewer than three rows or columns is refused before the size-fit check.
  if (in.rows < 3 || in.cols < 3) {
    in.error("Invalid SketchPad size, rows ", in.rows);
    return false;
  }
  if (!SketchPad::sizeFits(in.rows, in.cols)) {
    in.reporter.report(
        Severity::Error,
        {cformat("SketchPad size out of range: %d rows, %d columns (at most %d a side "
                 "and %ld cells)",
                 in.rows, in.cols, SketchPad::kMaxExtent, SketchPad::kMaxCells)});
    return false;
  }
  // The wind modifier is Ao·(wH/10)^a, squared; for example Ao = 0.6, wH = 10 and a = 0.28 give
  // 0.6·1 = 0.6, stored as 0.36.
  double modifier = d.Ao * std::pow(d.wH / 10.0, static_cast<double>(d.a));
  d.windModifier = static_cast<float>(modifier * modifier);

  readWeather(in, rc.steady);
  readWeather(in, rc.windTest);
  DataFiles& f = s.files;
  f.weather = readPath(in, kPathSize);
  f.contaminant = readPath(in, kPathSize);
  f.continuousValues = readPath(in, kPathSize);
  f.discreteValues = readPath(in, kPathSize);
  // The WPC and EWC names use the smaller buffer of the two.
  f.wpc = readPath(in, kWpcPathSize);
  f.ewc = readPath(in, kWpcPathSize);
  WpcSettings& w = s.wpc;
  // The WPC description is limited to the same length as the project description.
  w.description = in.line(kDescriptionLength);
  w.Xref = in.f(ReadMode::FirstOfNextLine);
  w.Yref = in.f();
  w.Zref = in.f();
  w.angle = in.f();
  w.unit = in.s();
  w.epsP = in.f(ReadMode::FirstOfNextLine);
  w.epsS = in.f();
  w.tShift = in.in.readTime();
  w.dStart = static_cast<std::int16_t>(in.in.readMonthDay());
  w.dEnd = static_cast<std::int16_t>(in.in.readMonthDay());
  w.wp = in.s();
  w.mf = in.s();

  Site& site = s.site;
  site.setLatitude(in.f(ReadMode::FirstOfNextLine));
  site.longitude = in.f();
  site.timeZone = in.f();
  site.altitude = in.f();
  site.groundTemperature = in.f();
  site.units[0] = in.s();
  site.units[1] = in.s();

  rc.sim_af = in.s(ReadMode::FirstOfNextLine);
  rc.afcalc = in.s();
  rc.afmaxi = in.s();
  rc.afrcnvg = in.f();
  rc.afacnvg = in.f();
  rc.afrelax = in.f();
  rc.uac = in.s();
  rc.Pbldg = in.f();
  rc.uPb = in.s();

  rc.slae = in.s(ReadMode::FirstOfNextLine);
  rc.rs = in.s();
  rc.aflmaxi = in.s();
  rc.aflcnvg = in.f();
  rc.aflinit = in.s();
  rc.Tadj = in.s();

  rc.sim_mf = in.s(ReadMode::FirstOfNextLine);
  rc.cyclic.maxi = in.s();
  rc.cyclic.relcnvg = in.f();
  rc.cyclic.abscnvg = in.f();
  rc.cyclic.relax = in.f();
  rc.cyclic.ucc = in.s();
  readSolver(in, rc.nonTrace);
  readSolver(in, rc.trace);
  // The trace solver's ucc is replaced by the non-trace value, so what was read for it is not
  // kept.
  rc.trace.ucc = rc.nonTrace.ucc;

  rc.sim_sts = in.s(ReadMode::FirstOfNextLine);
  rc.sim_1dz = in.s();
  rc.sim_1dd = in.s();
  rc.celldx = in.f();
  rc.sim_vjt = in.s();
  rc.udx = in.s();

  rc.tsdens = in.s(ReadMode::FirstOfNextLine);
  rc.tsrelax = in.f();
  // A time-step iteration limit below 2 is raised to 2, so 0 or 1 from the file reads as 2.
  rc.tsmaxi = std::max<std::int16_t>(in.s(), 2);

  // Dates come back as day numbers and are stored in 16 bits.
  rc.date_st = static_cast<std::int16_t>(in.in.readDate(ReadMode::FirstOfNextLine));
  rc.time_st = in.in.readTime();
  rc.date_0 = static_cast<std::int16_t>(in.in.readDate());
  rc.time_0 = in.in.readTime();
  rc.date_1 = static_cast<std::int16_t>(in.in.readDate());
  rc.time_1 = in.in.readTime();
  rc.t_step = in.in.readTime();
  rc.t_list = in.in.readTime();
  rc.t_scrn = in.in.readTime();

  rc.restart = in.s(ReadMode::FirstOfNextLine);
  rc.rstdate = static_cast<std::int16_t>(in.in.readDate());
  rc.rsttime = in.in.readTime();

  rc.list = in.s(ReadMode::FirstOfNextLine);
  rc.doDlg = in.s();
  // Read as 32-bit numbers and kept in 16 bits: what does not fit is refused, never cut.
  auto flag = [&](const std::string& field) -> std::int16_t {
    // Returns 0 on a failed read or an out-of-range value; the caller checks in.failed() once
    // after every flag, so one bad flag fails the section. For example, 40000 is refused and not
    // wrapped to a negative value.
    const std::int32_t v = in.i();
    if (in.failed()) return 0;
    if (v < std::numeric_limits<std::int16_t>::min() ||
        v > std::numeric_limits<std::int16_t>::max()) {
      in.error(cformat("Invalid %s (-32768 to 32767): ", field.c_str()), v);
      return 0;
    }
    return static_cast<std::int16_t>(v);
  };
  rc.pfsave = flag("pfsave");
  rc.zfsave = flag("zfsave");
  rc.zcsave = flag("zcsave");
  for (std::size_t k = 0; k < rc.outputFlags.size(); ++k)
    rc.outputFlags[k] = flag(cformat("output flag %zu", k + 1));
  if (in.failed()) return false;

  // A count that cannot be read has already been reported; a count of zero is refused because at
  // least one value is needed.
  std::optional<int> n = in.count();
  if (!n) return false;
  if (*n == 0) {
    in.error("Invalid rvals count: ", 0);
    return false;
  }
  rc.rvals.assign(static_cast<std::size_t>(*n), 0.0f);
  // The first value starts a new line and the rest follow as tokens; the loop stops at the first
  // failed read.
  for (std::size_t k = 0; k < rc.rvals.size() && !in.failed(); ++k)
    rc.rvals[k] = in.f(k == 0 ? ReadMode::FirstOfNextLine : ReadMode::NextToken);

  rc.valZ = in.s(ReadMode::FirstOfNextLine);
  rc.valD = in.s();
  rc.valC = in.s();
  rc.ctype = in.s(ReadMode::FirstOfNextLine);
  rc.conv = in.f();
  rc.var = in.s();
  // The value is read to keep the token position and then dropped.
  in.s();  // zref: always 0
  rc.imax = in.s();
  rc.dtcmo = in.s();
  if (in.failed()) return false;
  // After the last field the section must close as PrjInput::end requires.
  return in.end();
}

namespace {

// Reads a text of the current version.
int readCurrentText(ErrorReporter& reporter, std::unique_ptr<Project>& project,
                    ProjectFileInfo& info, std::string text, std::string_view name,
                    bool converted) {
  reporter.logText(
      cformat("\nReading project file: %.*s\n", static_cast<int>(name.size()), name.data()));
  // The project is built in `fresh` and handed out only on success; on failure the caller's
  // project is replaced by an empty one and `info` is left untouched.
  auto fresh = std::make_unique<Project>();
  ProjectFileInfo read = info;
  read.converted = converted;
  TokenReader tokens(reporter);
  // The size is taken before the text is moved into the reader, since `text` is empty afterwards.
  const std::size_t size = text.size();
  tokens.openText(std::move(text));
  PrjInput in(tokens, reporter, size);
  bool refused = false;
  bool ok = false;
  // Counts and sizes are checked before use, so running out of memory here is the machine's
  // limit, not the file's: it fails the read like any other fault.
  try {
    ok = readBody(reporter, *fresh, read, in, name, refused);
  } catch (const std::bad_alloc&) {
    // A partly built project is dropped; `ok` stays false, so the failure path below runs.
    fresh = std::make_unique<Project>();
    reporter.report(Severity::Error, {"Not enough memory to read project file: \n", name});
  }
  tokens.close();
  if (!ok || reporter.errorCount() != 0) {
    // A file refused by its header has already been reported, so the general failure message is
    // given only when the sections failed.
    if (!refused) reporter.report(Severity::Error, {"Failed to read project file: \n", name});
    project = std::make_unique<Project>();
    return 1;
  }
  // checkIcons returns true when it found errors in the icon list.
  if (checkIcons(reporter, *fresh)) {
    reporter.report(Severity::Error,
                    {"There are errors in the icon list in the project file: \n", name});
    project = std::make_unique<Project>();
    return 1;
  }
  setPathIcons(*fresh);
  warnUndrawnRecords(reporter, *fresh);
  // The file holds a super element's implicit paths as ordinary paths directly after it.
  fresh->relinkImplicitPaths();
  // The project opens on its lowest level, and the reading itself does not count as an unsaved
  // change or a pending renumbering.
  fresh->currentLevel = Levels::ref(fresh->levels.lowest());
  fresh->marks.modified = false;
  fresh->marks.renumberDue = false;
  project = std::move(fresh);
  info = read;
  return 0;
}

}  // namespace

// Returns 0 on success and 1 on failure; on failure `project` holds an empty Project.
int readProjectText(ErrorReporter& reporter, std::unique_ptr<Project>& project,
                    ProjectFileInfo& info, std::string text, std::string_view name) {
  bool converted = false;
  if (!makeCurrent(reporter, text, name, converted)) {
    project = std::make_unique<Project>();
    return 1;
  }
  return readCurrentText(reporter, project, info, std::move(text), name, converted);
}

int readProject(ErrorReporter& reporter, std::unique_ptr<Project>& project, ProjectFileInfo& info,
                const std::filesystem::path& path, const std::filesystem::path& backup) {
  // Read in binary so the bytes reach the version test and the reader exactly as stored.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    reporter.report(Severity::Error, {"Could not open file: ", path.string()});
    project = std::make_unique<Project>();
    return 1;
  }
  std::ostringstream buffer;
  buffer << file.rdbuf();
  std::string text = std::move(buffer).str();
  // A file of an older version is converted in memory: the file itself is never written, and the
  // backup holds the converted text.
  bool converted = false;
  if (!makeCurrent(reporter, text, path.string(), converted)) {
    project = std::make_unique<Project>();
    return 1;
  }
  // The text is moved into the reader only when no backup is wanted; otherwise it is copied so it
  // can still be written to the backup below.
  if (readCurrentText(reporter, project, info, backup.empty() ? std::move(text) : text,
                      path.string(), converted) != 0)
    return 1;
  // Path and name are set only after a successful read, from the file's folder and its name
  // without the extension.
  project->settings.path = path.parent_path().string();
  project->settings.name = path.stem().string();
  // The project is read: a backup that cannot be made is only a warning.
  if (!backup.empty()) {
    SystemDisk disk;
    replaceFile(reporter, Severity::Warning, disk, backup, text);
  }
  return 0;
}

}  // namespace mz

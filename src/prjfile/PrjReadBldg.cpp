// Readers of the building sections: levels with their items, simple AHS, zones, paths,
// junctions, ducts, source/sinks, exposures and annotations.

#include <utility>

#include "model/ElementTypes.h"
#include "prjfile/PrjSections.h"

namespace mz {

namespace {

constexpr ReadMode kNewLine = ReadMode::FirstOfNextLine;

// A reference number checked against its list; `lo` is 0 where none is allowed, -1 where the
// ambient zone may be named, 1 where a record is required.
struct RefCheck {
  // `owner` is the number of the record being read, used in the error message when a reference is
  // refused.
  PrjInput& in;
  long owner;
  bool operator()(long number, long lo, long count, std::string_view message) {
    return in.checkRef(number, lo, count, message, owner);
  }
};

template <class T>
Ref<T> useElement(ElementList<T>& list, const ReadIndex<T>& index, long number) {
  // Maps a file number to a reference through the section's index and increases the use count of
  // the element it names; when the list holds no element for that reference, nothing is counted.
  Ref<T> ref = index.at(number);
  if (T* e = list.find(ref)) e->useCount++;
  return ref;
}

Ref<Level> levelRef(Project& p, long number) {
  // Level numbers are 1-based positions in the level list; number 1 gives levels[0], and 0 or
  // anything past the end gives an empty reference.
  return number >= 1 && static_cast<std::size_t>(number) <= p.levels.size()
             ? Levels::ref(&p.levels[std::size_t(number - 1)])
             : Ref<Level>{};
}

// The CFD flag and, when 1, the CFD ID.
void readCfd(PrjInput& in, std::string& id) {
  // The CFD ID is present in the file only when the flag reads 1.
  if (in.s() == 1) id = in.name(kZoneNameSize);
}

// Initial concentrations of zones or junctions: a count of records x contaminants, then one row
// per record.
template <class T>
bool readConcentrations(PrjInput& in, ComponentTable<T>& table, int nctm,
                        std::string_view countMismatch, std::string_view rowMismatch) {
  if (in.failed()) return false;
  std::optional<int> count = in.count();
  if (!count) return false;
  // The count must equal records × contaminants; for example 4 zones and 2 contaminants need 8.
  // With no contaminants no rows follow.
  if (*count != table.count() * nctm) {
    in.error(countMismatch, *count);
    return false;
  }
  for (int n = 1; n <= table.count() && nctm > 0; ++n) {
    // Each row starts with its record number, which must match n.
    if (!in.number(n, rowMismatch)) return false;
    T* record = table.at(n);
    record->CC0.assign(static_cast<std::size_t>(nctm), 0.0f);
    for (float& c : record->CC0) c = in.f();
    if (in.failed()) return false;
  }
  return in.end();
}

}  // namespace

bool readLevels(ReadState& st) {
  PrjInput& in = st.in;
  Project& p = st.project;
  std::optional<int> count = in.count();
  if (!count) return false;
  for (int n = 1; n <= *count; ++n) {
    // A level's number is its position in the file; the item count follows the two heights.
    if (!in.number(n, "Level number mis-match: ")) return false;
    Level level;
    level.number = n;
    level.refHt = in.f();
    level.delHt = in.f();
    std::optional<int> ni = in.countNext();
    if (!ni) return false;
    level.units[0] = in.s();
    level.units[1] = in.s();
    level.name = in.name();
    if (in.failed()) return false;
    level.items.reserve(static_cast<std::size_t>(*ni));
    for (int k = 0; k < *ni; ++k) {
      LevelItem item;
      item.code = in.b(kNewLine);
      item.column = in.s();
      item.row = in.s();
      item.number = in.i();
      if (in.failed()) return false;
      // Rows and columns are 0-based and must lie within the SketchPad size read by
      // readRunControl, which comes earlier in the file.
      if (item.row < 0 || item.row >= in.rows || item.column < 0 || item.column >= in.cols) {
        in.reporter.report(Severity::Error,
                           {cformat("Item outside the SketchPad: level %d icon (%d %d %d %d)", n,
                                    item.code, item.column, item.row, item.number)});
        return false;
      }
      level.items.push_back(item);
    }
    p.levels.append(level);
  }
  return in.end();
}

bool readAhs(ReadState& st) {
  PrjInput& in = st.in;
  Project& p = st.project;
  std::optional<int> count = in.count();
  if (!count) return false;
  for (int n = 1; n <= *count; ++n) {
    if (!in.number(n, "System number mis-match: ")) return false;
    SimpleAhs a;
    a.number = n;
    PendingNumbers<SimpleAhs> links;
    // The two zone and three path numbers cannot be checked yet because zones and paths come later
    // in the file; they are kept and resolved at the end of readPaths.
    for (int k = 0; k < 5; ++k) links.numbers.push_back(in.i());
    a.name = in.name();
    a.description = in.line(kDescriptionLength);
    if (in.failed()) return false;
    // The system may be placed anywhere in the sorted list, so the reference is taken from the
    // element as added, and the index maps file number n to it.
    SimpleAhs& added = p.ahs.appendSorted(a);
    links.owner = ElementList<SimpleAhs>::ref(&added);
    st.ahs.add(links.owner);
    st.ahsLinks.push_back(std::move(links));
  }
  return in.end();
}

bool readZones(ReadState& st) {
  PrjInput& in = st.in;
  Project& p = st.project;
  std::optional<int> count = in.count();
  if (!count) return false;
  p.zones.reserve(*count + 1);
  for (int n = 1; n <= *count; ++n) {
    if (!in.number(n, "Zone number mis-match: ")) return false;
    RefCheck check{in, n};
    Zone z;
    // Only the Used bit of the flags is kept from the file.
    z.flags = in.us() & ZoneFlag::Used;
    // Reference numbers are kept as read and checked only after the whole record is read, so a bad
    // reference fails the record after its fields have been consumed.
    std::int32_t schedule = in.i(), control = in.i(), reaction = in.i(), level = in.i();
    z.relHt = in.f();
    z.Vol = in.f();
    z.T0 = in.f();
    z.P0 = in.f();
    z.name = in.name(kZoneNameSize);
    z.colour = in.s();
    for (auto& u : z.units) u = in.s();
    z.axis = in.s();
    readCfd(in, z.cfdId);
    // One-dimensional data follows only when the axis is nonzero, introduced by the marker word
    // "1D:".
    if (z.axis != 0) {
      std::string word = in.name();
      if (word != "1D:" && !in.failed()) in.error("Missing 1D data, zone ", n);
      ZoneAxis& a = z.oneD;
      for (float* v : {&a.x1, &a.y1, &a.h1, &a.x2, &a.y2, &a.h2, &a.cellSize, &a.dispersion})
        *v = in.f();
      z.oneDUnits[0] = in.s();
      z.oneDUnits[1] = in.s();
    }
    if (in.failed()) return false;
    if (!check(schedule, 0, st.weeks.size(), "Invalid schedule number, zone ") ||
        !check(control, 0, p.controls.count(), "Invalid control node number, zone ") ||
        !check(reaction, 0, st.reactions.size(), "Invalid reaction number, zone ") ||
        !check(level, 1, static_cast<long>(p.levels.size()), "Invalid level number, zone "))
      return false;
    z.schedule = useElement(p.weekSchedules, st.weeks, schedule);
    z.control = p.controls.ref(control);
    z.reaction = st.reactions.at(reaction);
    z.level = levelRef(p, level);
    p.zones.put(z, n);
  }
  if (!in.end()) return false;
  // Initial concentrations follow as a separate block after the zone section ends.
  return readConcentrations(in, p.zones, p.nctm(),
                            "Zones*contaminant count mis-match: ", "Zone number mis-match: ");
}

bool readPaths(ReadState& st) {
  PrjInput& in = st.in;
  Project& p = st.project;
  std::optional<int> count = in.count();
  if (!count) return false;
  p.paths.reserve(*count + 1);
  for (int n = 1; n <= *count; ++n) {
    if (!in.number(n, "Path number mis-match: ")) return false;
    RefCheck check{in, n};
    AirflowPath a;
    a.flags = in.us() & PathFlag::Used;
    std::int32_t from = in.i(), to = in.i(), element = in.i(), filter = in.i(), wind = in.i(),
                 ahs = in.i(), schedule = in.i(), control = in.i(), level = in.i();
    for (float* v :
         {&a.X, &a.Y, &a.relHt, &a.mult, &a.wPset, &a.wPmod, &a.wazm, &a.Fahs, &a.Xmax, &a.Xmin})
      *v = in.f();
    // Kept in 8 bits: what does not fit is refused, never cut.
    for (auto [field, name] : {std::pair{&a.icn, "icn"}, std::pair{&a.dir, "dir"}}) {
      // Read as 16 bits so that a value above 255 can be refused instead of wrapped; for example
      // 300 is reported, not stored as 44.
      const std::uint16_t v = in.us();
      if (!in.failed() && v > 255) in.error(cformat("Invalid %s %u (0 to 255), path ", name, v), n);
      *field = static_cast<std::uint8_t>(v);
    }
    for (auto& u : a.units) u = in.s();
    if (in.s() == 1) {
      a.cfdId = in.name(kZoneNameSize);
      for (auto& v : a.cfdValues) v = in.s();
    }
    if (in.failed()) return false;
    const long zones = p.zones.count();
    // A flow element is required only when none of the flag bits 0x78 are set; otherwise the
    // element number is neither checked nor used.
    bool needsElement = (a.flags & 0x78) == 0;
    bool ahsPoint = (a.flags & PathFlag::AhsPoint) != 0;
    // From and to may be -1 as well as 0, unlike most references.
    if (!check(from, -1, zones, "Invalid zone number, path ") ||
        !check(to, -1, zones, "Invalid zone number, path ") ||
        (needsElement &&
         !check(element, 1, st.airflow.size(), "Invalid flow element number, path ")) ||
        !check(filter, 0, p.filters.count(), "Invalid filter number, path ") ||
        !check(wind, 0, st.winds.size(), "Invalid wind profile number, path ") ||
        !check(ahs, ahsPoint ? 1 : 0, ahsPoint ? st.ahs.size() : 0, "Invalid AHS number, path ") ||
        !check(schedule, 0, st.weeks.size(), "Invalid week-schedule number, path ") ||
        !check(control, 0, p.controls.count(), "Invalid control node number, path ") ||
        !check(level, 1, static_cast<long>(p.levels.size()), "Invalid level number, path "))
      return false;
    a.from = p.zoneRef(from);
    a.to = p.zoneRef(to);
    if (needsElement) a.element = st.airflow.at(element);
    a.filter = p.filters.ref(filter);
    a.windProfile = st.winds.at(wind);
    a.ahs = st.ahs.at(ahs);
    a.schedule = useElement(p.weekSchedules, st.weeks, schedule);
    a.control = p.controls.ref(control);
    a.level = levelRef(p, level);
    p.paths.put(a, n);
  }
  // The systems' zones and paths, now that both exist.
  for (const auto& links : st.ahsLinks) {
    SimpleAhs* a = p.ahs.find(links.owner);
    RefCheck check{in, a->number};
    const auto& k = links.numbers;
    // Each system needs real zones and paths: the lower bound 1 refuses 0.
    if (!check(k[0], 1, p.zones.count(), "Invalid zone number, AHS ") ||
        !check(k[1], 1, p.zones.count(), "Invalid zone number, AHS ") ||
        !check(k[2], 1, p.paths.count(), "Invalid path number, AHS ") ||
        !check(k[3], 1, p.paths.count(), "Invalid path number, AHS ") ||
        !check(k[4], 1, p.paths.count(), "Invalid path number, AHS "))
      return false;
    a->returnZone = p.zones.ref(k[0]);
    a->supplyZone = p.zones.ref(k[1]);
    a->recirculationPath = p.paths.ref(k[2]);
    a->outdoorAirPath = p.paths.ref(k[3]);
    a->exhaustPath = p.paths.ref(k[4]);
  }
  return in.end();
}

bool readJunctions(ReadState& st) {
  PrjInput& in = st.in;
  Project& p = st.project;
  std::optional<int> count = in.count();
  if (!count) return false;
  p.junctions.reserve(*count + 1);
  for (int n = 1; n <= *count; ++n) {
    if (!in.number(n, "Junction number mis-match: ")) return false;
    RefCheck check{in, n};
    Junction j;
    // The junction's own flags are kept whole, unlike zones and paths.
    j.flags = in.us();
    j.t = static_cast<std::int16_t>(in.us());
    std::int32_t zone = in.i(), duct = in.i(), reaction = in.i(), schedule = in.i(),
                 control = in.i(), level = in.i();
    for (float* v : {&j.X, &j.Y, &j.relHt, &j.T0, &j.P0}) *v = in.f();
    j.icon = in.b();
    j.colour = in.s();
    for (auto& u : j.units) u = in.s();
    // Filter and wind stay 0 for a junction that is not a terminal, so their checks below pass and
    // the references are filled from 0.
    std::int32_t filter = 0, wind = 0;
    if (j.isTerminal()) {
      TerminalData& t = j.terminal;
      std::string word = in.name();
      // Terminal data is introduced by the marker word "T:"; without it the error is reported but
      // the fields are still read.
      if (word != "T:" && !in.failed()) in.error("Missing terminal data, junction ", n);
      filter = in.i();
      wind = in.i();
      t.wPset = in.f();
      t.wPmod = in.f();
      t.wazm = in.f();
      t.balance = in.s();
      for (float* v : {&t.ductArea, &t.freeFaceArea, &t.designFlow, &t.lossCoefficient,
                       &t.balanceCoefficient, &t.maxBalanceCoefficient})
        *v = in.f();
      t.areaUnit = in.s();
      t.flowUnit = in.s();
      t.reverseDir = in.b();
      t.dir = in.b();
    }
    if (in.failed()) return false;
    if (!check(zone, -1, p.zones.count(), "Invalid zone number, junction ") ||
        !check(reaction, 0, st.reactions.size(), "Invalid reaction number, junction ") ||
        !check(schedule, 0, st.weeks.size(), "Invalid schedule number, junction ") ||
        !check(control, 0, p.controls.count(), "Invalid control node number, junction ") ||
        !check(level, 1, static_cast<long>(p.levels.size()), "Invalid level number, junction ") ||
        !check(filter, 0, p.filters.count(), "Invalid filter number, junction ") ||
        !check(wind, 0, st.winds.size(), "Invalid wind profile number, junction ") ||
        (duct < 0 && !check(duct, 0, 0, "Invalid duct number, junction ")))
      return false;
    j.zone = p.zoneRef(zone);
    j.reaction = st.reactions.at(reaction);
    j.schedule = useElement(p.weekSchedules, st.weeks, schedule);
    j.control = p.controls.ref(control);
    j.level = levelRef(p, level);
    j.terminal.filter = p.filters.ref(filter);
    j.terminal.windProfile = st.winds.at(wind);
    Junction& added = p.junctions.put(j, n);
    // A nonzero duct number is noted with the junction's reference and checked against the duct
    // count at the end of readDucts.
    if (duct != 0) st.junctionDucts.emplace_back(Ref<Junction>{added.id}, duct);
  }
  if (!in.end()) return false;
  return readConcentrations(in, p.junctions, p.nctm(), "Junctions*contaminant count mis-match: ",
                            "Junction number mis-match: ");
}

bool readDucts(ReadState& st) {
  PrjInput& in = st.in;
  Project& p = st.project;
  std::optional<int> count = in.count();
  if (!count) return false;
  p.ducts.reserve(*count + 1);
  for (int n = 1; n <= *count; ++n) {
    if (!in.number(n, "Duct number mis-match: ")) return false;
    RefCheck check{in, n};
    DuctSegment d;
    d.flags = in.us();
    std::int32_t from = in.i(), to = in.i(), element = in.i(), filter = in.i(), schedule = in.i(),
                 control = in.i();
    // Kept in 8 bits: what does not fit is refused, never cut.
    const std::uint16_t dir = in.us();
    if (!in.failed() && dir > 255) in.error(cformat("Invalid dir %u (0 to 255), duct ", dir), n);
    d.dir = static_cast<std::uint8_t>(dir);
    d.len = in.f();
    d.Ain = in.f();
    d.Aout = in.f();
    d.sllc = in.f();
    d.colour = in.s();
    d.units[0] = in.s();
    d.units[1] = in.s();
    if (in.failed()) return false;
    const long junctions = p.junctions.count();
    // Duct ends may name no junction (0) but not the ambient zone.
    if (!check(from, 0, junctions, "Invalid junction number, duct ") ||
        !check(to, 0, junctions, "Invalid junction number, duct ") ||
        !check(element, 1, st.ductElements.size(), "Invalid duct element number, duct ") ||
        !check(filter, 0, p.filters.count(), "Invalid filter number, duct ") ||
        !check(schedule, 0, st.weeks.size(), "Invalid week-schedule number, duct ") ||
        !check(control, 0, p.controls.count(), "Invalid control node number, duct "))
      return false;
    d.from = p.junctions.ref(from);
    d.to = p.junctions.ref(to);
    d.element = st.ductElements.at(element);
    d.filter = p.filters.ref(filter);
    d.schedule = useElement(p.weekSchedules, st.weeks, schedule);
    d.control = p.controls.ref(control);
    const DuctElement* e = p.ductElements.find(d.element);
    // A duct of the first duct type with neither a positive length nor a positive loss coefficient
    // is only warned about; it is still added.
    if (e && e->type == kFirstDuctType && d.len <= 0.0f && d.sllc <= 0.0f)
      in.reporter.report(
          Severity::Warning,
          {"Duct ", formatInt(n), " with DWC element has neither length nor loss coefficient"});
    p.ducts.put(d, n);
  }
  // The duct numbers held by junctions are checked now that the duct count is known; the junction
  // is named by its number in the message.
  for (const auto& [ref, number] : st.junctionDucts)
    if (number > p.ducts.count()) {
      in.error("Invalid duct number, junction ", p.junctions.numberOf(ref));
      return false;
    }
  return in.end();
}

bool readSourceSinks(ReadState& st) {
  PrjInput& in = st.in;
  Project& p = st.project;
  std::optional<int> count = in.count();
  if (!count) return false;
  p.sourceSinks.reserve(*count + 1);
  for (int n = 1; n <= *count; ++n) {
    if (!in.number(n, "S/S number mis-match")) return false;
    RefCheck check{in, n};
    SourceSink s;
    std::int32_t zone = in.i(), element = in.i(), schedule = in.i(), control = in.i();
    for (float* v : {&s.mult, &s.CC0, &s.Xmin, &s.Ymin, &s.Hmin, &s.Xmax, &s.Ymax, &s.Hmax})
      *v = in.f();
    s.units = in.s();
    readCfd(in, s.cfdId);
    if (in.failed()) return false;
    // Unlike paths and junctions, a source may not name the ambient zone (-1).
    if (!check(zone, 0, p.zones.count(), "Invalid zone number, source ") ||
        !check(element, 1, st.sources.size(), "Invalid element number, source ") ||
        !check(schedule, 0, st.weeks.size(), "Invalid week-schedule number, source ") ||
        !check(control, 0, p.controls.count(), "Invalid control node number, source "))
      return false;
    s.zone = p.zones.ref(zone);
    s.element = st.sources.at(element);
    s.schedule = useElement(p.weekSchedules, st.weeks, schedule);
    s.control = p.controls.ref(control);
    p.sourceSinks.put(s, n);
  }
  return in.end();
}

bool readExposures(ReadState& st) {
  PrjInput& in = st.in;
  Project& p = st.project;
  std::optional<int> count = in.count();
  if (!count) return false;
  p.exposures.reserve(*count + 1);
  for (int n = 1; n <= *count; ++n) {
    if (!in.number(n, "Exposure number mis-match: ")) return false;
    RefCheck check{in, n};
    Exposure x;
    x.generate = in.s();
    // The count of generation records below, read from this line.
    std::optional<int> g = in.countNext();
    if (!g) return false;
    x.multiplier = in.f();
    x.peakInhalation = in.f();
    std::int32_t inhalation = in.i();
    x.bodyWeight = in.f();
    x.units[0] = in.s();
    x.units[1] = in.s();
    x.description = in.line(kExposureDescriptionLength);
    if (in.failed()) return false;
    if (!check(inhalation, 0, st.weeks.size(), "Invalid week-schedule number, exposure "))
      return false;
    x.inhalationSchedule = useElement(p.weekSchedules, st.weeks, inhalation);
    // One occupancy-schedule number per day type; the first starts a new line and the rest follow
    // on it.
    for (std::size_t k = 0; k < kDayTypes; ++k) {
      std::int32_t occ = in.i(k == 0 ? kNewLine : ReadMode::NextToken);
      if (in.failed()) return false;
      if (!check(occ, 0, st.occupancy.size(), "Invalid occupancy-schedule number, exposure "))
        return false;
      x.occupancy[k] = st.occupancy.at(occ);
    }
    for (int k = 0; k < *g; ++k) {
      std::string name;
      // Each generation line starts with a species name, found by name in the species list; an
      // unknown name fails the section.
      if (!in.in.readToken(name, kNewLine, kNameSize)) in.error("PRJ read error: ", n);
      Generation gen;
      std::int32_t schedule = in.i();
      gen.rate = in.f();
      gen.unit = in.s();
      if (in.failed()) return false;
      Species* species = p.species.findElementOrSay(in.reporter, name);
      if (!species) {
        in.reporter.report(Severity::Error, {"Species not found: ", name});
        return false;
      }
      if (!check(schedule, 0, st.weeks.size(), "Invalid week-schedule number, exposure "))
        return false;
      gen.species = ElementList<Species>::ref(species);
      gen.schedule = useElement(p.weekSchedules, st.weeks, schedule);
      x.generations.push_back(gen);
    }
    // Exposure and dose start at zero, one value per contaminant.
    x.exposure.assign(static_cast<std::size_t>(p.nctm()), 0.0f);
    x.dose.assign(static_cast<std::size_t>(p.nctm()), 0.0f);
    p.exposures.put(x, n);
  }
  return in.end();
}

bool readAnnotations(ReadState& st) {
  PrjInput& in = st.in;
  Project& p = st.project;
  std::optional<int> count = in.count();
  if (!count) return false;
  p.annotations.reserve(*count + 1);
  for (int n = 1; n <= *count; ++n) {
    if (!in.number(n, "Note number mis-match: ")) return false;
    Annotation a;
    // The note text is the rest of the line, read up to the description length plus two bytes.
    in.in.readToken(a.text, ReadMode::RestOfLine, kDescriptionLength + 2);
    if (in.failed()) return false;
    p.annotations.put(a, n);
  }
  return in.end();
}

void setPathIcons(Project& p) {
  for (std::size_t l = 0; l < p.levels.size(); ++l) {
    for (LevelItem& item : p.levels[l].items) {
      // Only items with codes 23 to 31 are changed, and only those whose number names an existing
      // path.
      if (item.code < 23 || item.code > 31) continue;
      AirflowPath* path = p.paths.at(item.number);
      if (!path) continue;
      const AirflowElement* element = p.airflowElements.find(path->element);
      // For a code up to 27, an element icon within 23 to 31 replaces both the item's code and the
      // path's icon.
      if (item.code <= 27 && element && element->icon >= 23 && element->icon <= 31) {
        item.code = element->icon;
        path->icn = element->icon;
      }
      // A path icon of 23 to 25 then sets the item's code, even over one just taken from the
      // element.
      if (path->icn >= 23 && path->icn <= 25) item.code = path->icn;
      // For a code above 27, a direction of 1 to 6 selects the code from the table; other
      // directions leave it unchanged.
      if (item.code > 27 && path->dir >= 1 && path->dir <= 6) {
        static constexpr std::uint8_t kByDir[] = {0, 30, 28, 30, 31, 29, 31};
        item.code = kByDir[path->dir];
      }
    }
  }
}

}  // namespace mz

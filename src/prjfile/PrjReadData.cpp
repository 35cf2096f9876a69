// Readers of the data sections: species, schedules, wind profiles, reactions, filters, element
// lists and control networks.

#include <algorithm>

#include "elements/models/SpeciesUnits.h"
#include "model/ElementTypes.h"
#include "prjfile/PrjSections.h"
#include "units/Units.h"

namespace mz {

namespace {

// Reads the data sections of a project file into the Project: species, schedules, wind profiles,
// reactions, filters, source and flow elements, control super elements, control nodes and
// occupancy. Each reader checks every record's running number n from 1, builds the record and
// links it through appendElement into the name-ordered list and the ReadState index that maps file
// numbers to references. It returns false at the first failed read or bad value, and otherwise
// finishes with in.end(). Later readers look up earlier sections through these indexes (week
// schedules through st.days, filters through st.filterElements, reactions through the species
// list), so the sections must be read in order. Super filter, source and airflow elements have
// their sub-element numbers resolved only after their whole section is read, when every number in
// it exists.
constexpr ReadMode kNewLine = ReadMode::FirstOfNextLine;

// Links a read record into its name-ordered list and its section's number index.
template <class T>
T& appendElement(ElementList<T>& list, ReadIndex<T>& index, const T& record) {
  // The index holds a reference to the copy stored in the list, not to the caller's local record.
  // Records are added in rising file number, which is what lets later lookups by number through
  // the index find them.
  T& added = list.appendSorted(record);
  index.add(ElementList<T>::ref(&added));
  return added;
}

// A super element's sub-elements, once their section is read: each number names an element of
// the section, and none is a super element (itself included), so that expanding a super element
// always ends. An empty super element is refused too: it stands for nothing.
template <class T>
bool resolveSubElements(PrjInput& in, const ReadIndex<T>& index, ElementList<T>& list,
                        const T& owner, const std::vector<std::int32_t>& numbers,
                        std::string_view badNumber, long badNumberTail, bool (*isSuper)(const T&),
                        std::vector<Ref<T>>& resolved) {
  // Nothing has been added to resolved yet, so a refused owner leaves it untouched.
  if (numbers.empty()) {
    in.reporter.report(Severity::Error, {"Super element without sub-elements: ", owner.name});
    return false;
  }
  for (std::int32_t number : numbers) {
    // Accepted numbers run from 1 to the section size. A negative badNumberTail ends the message
    // with the bad number itself; otherwise it ends with the given tail. Filters pass -1 and get,
    // e.g., "Invalid filter element number: 9"; sources and airflow elements pass the owner's
    // number.
    if (!in.checkRef(number, 1, index.size(), badNumber,
                     badNumberTail < 0 ? number : badNumberTail))
      return false;
    const Ref<T> ref = index.at(number);
    const T* sub = list.find(ref);
    // A number that finds no element is refused with the same message, naming an empty
    // sub-element.
    if (!sub || isSuper(*sub)) {
      in.reporter.report(Severity::Error, {"Super element ", owner.name,
                                           " holds a super element: ", sub ? sub->name : ""});
      return false;
    }
    resolved.push_back(ref);
  }
  return true;
}

}  // namespace

bool readSpecies(ReadState& st) {
  PrjInput& in = st.in;
  Project& p = st.project;
  // The contaminant numbers come before the species records, so they can only be checked once the
  // species count is known.
  std::optional<int> nctm = in.count();
  if (!nctm) return false;
  std::vector<std::int32_t> numbers;
  // A failed read stops the loop; the count check just after it then returns false.
  for (int k = 0; k < *nctm && !in.failed(); ++k) numbers.push_back(in.i());
  std::optional<int> count = in.count();
  if (!count) return false;
  for (int n = 1; n <= *count; ++n) {
    if (!in.number(n, "Species number mis-match: ")) return false;
    Species s;
    s.number = n;
    s.s = in.s();
    s.t = in.s();
    s.molwt = in.f();
    s.mdiam = in.f();
    s.edens = in.f();
    s.decay = in.f();
    s.Dm = in.f();
    s.CCdef = in.f();
    s.Cp = in.f();
    for (auto& u : s.units) u = in.s();
    s.name = in.name();
    s.description = in.line(kDescriptionLength);
    if (in.failed()) return false;
    // The contaminant list decides which species are simulated.
    s.s = std::find(numbers.begin(), numbers.end(), n) != numbers.end() ? 1 : 0;
    refreshDisplayUnits(s);
    appendElement(p.species, st.species, s);
  }
  // Cleared first, so a second read of the section rebuilds both lists instead of adding to them.
  p.contaminants.clear();
  p.contaminantDefaults.clear();
  // Each number must lie in 1..count and must not appear earlier in the list. For {2, 5, 2} the
  // third entry finds 2 among the first two and is refused.
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    std::int32_t n = numbers[k];
    if (n < 1 || n > *count ||
        std::find(numbers.begin(), numbers.begin() + static_cast<long>(k), n) !=
            numbers.begin() + static_cast<long>(k)) {
      in.error("Invalid contaminant number: ", n);
      return false;
    }
    Ref<Species> ref = st.species.at(n);
    p.contaminants.push_back(ref);
    // contaminantDefaults runs parallel to contaminants, one CCdef per simulated species, in list
    // order.
    p.contaminantDefaults.push_back(p.species.find(ref)->CCdef);
  }
  // Done only after every species is in the list.
  p.waterVapour = p.findWaterVapour();
  return in.end();
}

bool readDaySchedules(ReadState& st) {
  PrjInput& in = st.in;
  std::optional<int> count = in.count();
  if (!count) return false;
  for (int n = 1; n <= *count; ++n) {
    if (!in.number(n, "Day-schedule number mis-match: ")) return false;
    DaySchedule d;
    d.number = n;
    // The point count is read on the schedule's own line; each point then follows on a line of its
    // own, a time and a value.
    std::optional<int> npts = in.countNext();
    if (!npts) return false;
    d.shap = in.s();
    d.utyp = in.s();
    d.ucnv = in.s();
    d.name = in.name();
    d.description = in.line(kDescriptionLength);
    for (int k = 0; k < *npts && !in.failed(); ++k) {
      d.times.push_back(in.in.readTime(kNewLine));
      d.values.push_back(in.f());
      in.pointLineEnd();
    }
    if (in.failed()) return false;
    // The check runs after every point is read, since it needs the whole list of times.
    if (!coversDay(d.times)) {
      in.error("Day-schedule times must rise from 00:00:00 to 24:00:00, schedule ", n);
      return false;
    }
    appendElement(st.project.daySchedules, st.days, d);
  }
  return in.end();
}

bool readWeekSchedules(ReadState& st) {
  PrjInput& in = st.in;
  std::optional<int> count = in.count();
  if (!count) return false;
  for (int n = 1; n <= *count; ++n) {
    if (!in.number(n, "Week-schedule number mis-match: ")) return false;
    WeekSchedule w;
    w.number = n;
    w.utyp = WeekSchedule::heldUnitType(in.s());
    w.ucnv = in.s();
    w.name = in.name();
    w.description = in.line(kDescriptionLength);
    // The first day's schedule number starts a new line; the remaining kDayTypes - 1 follow on
    // that line.
    for (std::size_t k = 0; k < kDayTypes && !in.failed(); ++k) {
      std::int32_t day = in.i(k == 0 ? kNewLine : ReadMode::NextToken);
      if (in.failed()) break;
      // Day schedules are numbered from 1, so 0 and anything above the day-schedule count are
      // refused.
      if (day < 1 || day > st.days.size()) {
        in.error("Bad day-schedule: ", day);
        return false;
      }
      w.days[k] = st.days.at(day);
      // Counted per use, so a week that names the same day schedule on every day type adds
      // kDayTypes to its count.
      st.project.daySchedules.find(w.days[k])->useCount++;
    }
    if (in.failed()) return false;
    appendElement(st.project.weekSchedules, st.weeks, w);
  }
  return in.end();
}

bool readWindProfiles(ReadState& st) {
  PrjInput& in = st.in;
  std::optional<int> count = in.count();
  if (!count) return false;
  for (int n = 1; n <= *count; ++n) {
    if (!in.number(n, "Wind number mis-match: ")) return false;
    WindProfile w;
    w.number = n;
    std::optional<int> npts = in.countNext(kWindPoints);
    if (!npts) return false;
    std::int16_t type = in.s();
    w.name = in.name();
    w.description = in.line(kDescriptionLength);
    std::vector<float> az, cp;
    for (int k = 0; k < *npts && !in.failed(); ++k) {
      az.push_back(in.f(kNewLine));
      cp.push_back(in.f());
      in.pointLineEnd();
    }
    if (in.failed()) return false;
    // The fit type and points are set only after every point has been read.
    w.type = heldWindFit(type);
    if (!setWindPoints(in.reporter, w, az, cp)) return false;
    // Points out of order would have their last coefficient overwritten and fit nothing sound.
    if (!windAzimuthsInOrder(az)) {
      in.reporter.report(Severity::Error,
                         {"Wind profile azimuths must rise strictly from 0 to 360: ", w.name});
      return false;
    }
    // Fitting runs only on points that passed both checks above.
    fitWindProfile(in.reporter, w);
    appendElement(st.project.windProfiles, st.winds, w);
  }
  return in.end();
}

bool readReactions(ReadState& st) {
  PrjInput& in = st.in;
  Project& p = st.project;
  std::optional<int> count = in.count();
  if (!count) return false;
  for (int n = 1; n <= *count; ++n) {
    if (!in.number(n, "Reaction number mis-match: ")) return false;
    KineticReaction r;
    r.number = n;
    std::optional<int> pairs = in.countNext();
    if (!pairs) return false;
    r.name = in.name();
    r.description = in.line(kDescriptionLength);
    for (int k = 0; k < *pairs && !in.failed(); ++k) {
      std::string reactant, product;
      // A failed token read is reported and the record's rate read is skipped by the failure check
      // just below.
      if (!in.in.readToken(reactant, kNewLine, kNameSize)) in.error("PRJ read error: ", n);
      product = in.name();
      ReactionPair pair;
      pair.rate = in.f();
      if (in.failed()) return false;
      // Species are looked up by name, and findElementOrSay reports a name it cannot find.
      pair.reactant = ElementList<Species>::ref(p.species.findElementOrSay(in.reporter, reactant));
      pair.product = ElementList<Species>::ref(p.species.findElementOrSay(in.reporter, product));
      r.pairs.push_back(pair);
    }
    if (in.failed()) return false;
    appendElement(p.reactions, st.reactions, r);
  }
  return in.end();
}

bool readFilterElements(ReadState& st) {
  PrjInput& in = st.in;
  Project& p = st.project;
  std::optional<int> count = in.count();
  if (!count) return false;
  for (int n = 1; n <= *count; ++n) {
    if (!in.number(n, "Filter element number mis-match: ")) return false;
    FilterElement e;
    e.number = n;
    std::string keyword = in.name();
    // The index of the keyword in kFilterElementKeywords doubles as the FilterType value; an index
    // past the end means the keyword was not found.
    std::size_t type = lookupKeyword(in.reporter, keyword, kFilterElementKeywords);
    e.area = in.f();
    e.depth = in.f();
    e.density = in.f();
    e.units[0] = in.s();
    e.units[1] = in.s();
    e.name = in.name();
    e.description = in.line(kDescriptionLength);
    if (type >= kFilterElementKeywords.size()) {
      in.error("Invalid filter element type ", static_cast<long>(type));
      return false;
    }
    e.type = static_cast<FilterType>(type);
    if (in.failed()) return false;
    FilterElement& added = appendElement(p.filterElements, st.filterElements, e);
    // The type's own data is read right after the record, into the stored copy so the element's
    // place in the list is known.
    readFilterData(st, added);
    if (in.failed()) return false;
  }
  auto isSuperFilter = [](const FilterElement& e) { return e.type == FilterType::Spf; };
  // Resolved after the loop, so a super filter may name elements listed after it in the section.
  for (auto& pending : st.superFilters) {
    FilterElement* e = p.filterElements.find(pending.owner);
    auto& subs = std::get<SuperFilterData>(e->typeData).subElements;
    if (!resolveSubElements<FilterElement>(in, st.filterElements, p.filterElements, *e,
                                           pending.numbers, "Invalid filter element number: ", -1,
                                           isSuperFilter, subs))
      return false;
  }
  return in.end();
}

bool readFilters(ReadState& st) {
  PrjInput& in = st.in;
  Project& p = st.project;
  std::optional<int> count = in.count();
  if (!count) return false;
  // put stores each filter under its file number n from 1 to count, so room is reserved for count
  // + 1 slots.
  p.filters.reserve(*count + 1);
  for (int n = 1; n <= *count; ++n) {
    if (!in.number(n, "Filter number mis-match: ")) return false;
    Filter f;
    std::int32_t element = in.i();
    if (in.failed()) return false;
    if (element < 1 || element > st.filterElements.size()) {
      in.error("Invalid filter element number: ", element);
      return false;
    }
    f.element = st.filterElements.at(element);
    FilterElement* fe = p.filterElements.find(f.element);
    // Each filter is a use of its element, as the sheets that make and free filters count it.
    ++fe->useCount;
    const auto* super = std::get_if<SuperFilterData>(&fe->typeData);
    // For a super filter element the count relates to its number of sub-elements; for any other
    // element, to 1.
    std::optional<int> subs = in.countNext(super ? super->subElements.size() : 1);
    if (!subs) return false;
    for (int k = 0; k < *subs && !in.failed(); ++k) {
      FilterSubElement sub;
      // Each sub-element entry starts a new line with its relative loading, followed by its count
      // of species loadings.
      sub.relativeLoading = in.f(kNewLine);
      // A single entry is the filter element itself, else the k-th sub-element of the super one.
      sub.element =
          *subs == 1 || !super ? f.element : super->subElements[static_cast<std::size_t>(k)];
      std::optional<int> m = in.countNext();
      if (!m) return false;
      for (int j = 0; j < *m && !in.failed(); ++j) {
        std::string name;
        // Each species loading is on a new line: a species name, then its loading.
        if (!in.in.readToken(name, kNewLine, kNameSize)) in.error("PRJ read error: ", n);
        SpeciesLoading loading;
        loading.loading = in.f();
        if (in.failed()) return false;
        loading.species = ElementList<Species>::ref(p.species.findElementOrSay(in.reporter, name));
        sub.loadings.push_back(loading);
      }
      f.subElements.push_back(std::move(sub));
    }
    if (in.failed()) return false;
    p.filters.put(f, n);
  }
  return in.end();
}

bool readSourceElements(ReadState& st) {
  PrjInput& in = st.in;
  Project& p = st.project;
  std::optional<int> count = in.count();
  if (!count) return false;
  for (int n = 1; n <= *count; ++n) {
    if (!in.number(n, "S/S element number mis-match: ")) return false;
    SourceElement e;
    e.number = n;
    // The species name comes before the type keyword, so it is held until the type is known.
    std::string species = in.name();
    std::string keyword = in.name();
    e.name = in.name();
    e.description = in.line(kDescriptionLength);
    if (in.failed()) return false;
    std::size_t type = lookupKeyword(in.reporter, keyword, kSourceElementKeywords);
    if (type >= kSourceElementKeywords.size()) {
      in.error("Invalid S/S element type ", static_cast<long>(type));
      return false;
    }
    e.type = static_cast<std::int16_t>(type);
    // A super source has no species of its own, so its species name is never looked up.
    if (e.type != kSuperSourceType)
      e.species = ElementList<Species>::ref(p.species.findElementOrSay(in.reporter, species));
    SourceElement& added = appendElement(p.sourceElements, st.sources, e);
    readSourceData(st, added);
    if (in.failed()) return false;
  }
  auto isSuperSource = [](const SourceElement& e) { return e.type == kSuperSourceType; };
  for (auto& pending : st.superSources) {
    SourceElement* e = p.sourceElements.find(pending.owner);
    auto& subs = std::get<SuperSource>(e->typeData).subElements;
    // Passing the owner's number makes a bad sub-element message name the super source it came
    // from.
    if (!resolveSubElements<SourceElement>(in, st.sources, p.sourceElements, *e, pending.numbers,
                                           "Invalid S/S element number, element ", e->number,
                                           isSuperSource, subs))
      return false;
  }
  return in.end();
}

namespace {

// One reader for airflow and duct elements; `duct` chooses the list and the type range.
template <class T, class ReadData>
bool readFlowElements(ReadState& st, ElementList<T>& list, ReadIndex<T>& index, bool duct,
                      ReadData readData) {
  PrjInput& in = st.in;
  std::optional<int> count = in.count();
  if (!count) return false;
  for (int n = 1; n <= *count; ++n) {
    if (!in.number(n, "Element number mis-match: ")) return false;
    T e;
    e.number = n;
    // icon is read before the type keyword and kept whatever the type.
    e.icon = in.b();
    std::string keyword = in.name();
    e.name = in.name();
    e.description = in.line(kDescriptionLength);
    if (in.failed()) return false;
    std::size_t type = lookupKeyword(in.reporter, keyword, kFlowElementKeywords);
    // Each list holds its own kind: airflow types 0 to 27, duct types 28 to 40.
    bool fits = type < kFlowElementKeywords.size() &&
                (duct ? type >= std::size_t(kFirstDuctType) : type < std::size_t(kFirstDuctType));
    // E.g. a duct keyword (type 30) in the airflow section is refused, as is an airflow keyword in
    // the duct section.
    if (!fits) {
      in.error("Invalid element type ", static_cast<long>(type));
      return false;
    }
    e.type = static_cast<std::int16_t>(type);
    T& added = appendElement(list, index, e);
    readData(st, added);
    if (in.failed()) return false;
  }
  // No in.end() here: the airflow caller must first resolve its super elements.
  return true;
}

}  // namespace

bool readAirflowElements(ReadState& st) {
  Project& p = st.project;
  if (!readFlowElements(st, p.airflowElements, st.airflow, false, readAirflowData)) return false;
  // Sub-elements are of types 0 to 26: the super type is the only other one in this list.
  auto isSuperAirflow = [](const AirflowElement& e) { return e.type == kSuperAirflowType; };
  for (auto& pending : st.superAirflow) {
    AirflowElement* e = p.airflowElements.find(pending.owner);
    auto& subs = std::get<SuperAirflowData>(e->typeData).subElements;
    // Resolved into a separate vector first, so the sub-element entries already filled by
    // readAirflowData keep their other data.
    std::vector<Ref<AirflowElement>> resolved;
    if (!resolveSubElements<AirflowElement>(st.in, st.airflow, p.airflowElements, *e,
                                            pending.numbers, "Invalid sub-element number, element ",
                                            e->number, isSuperAirflow, resolved))
      return false;
    // Each entry takes the reference at its own position.
    for (std::size_t k = 0; k < subs.size(); ++k) subs[k].element = resolved[k];
  }
  return st.in.end();
}

bool readDuctElements(ReadState& st) {
  Project& p = st.project;
  if (!readFlowElements(st, p.ductElements, st.ductElements, true, readDuctData)) return false;
  return st.in.end();
}

bool readSuperElements(ReadState& st) {
  PrjInput& in = st.in;
  Project& p = st.project;
  std::optional<int> count = in.count();
  if (!count) return false;
  for (int n = 1; n <= *count; ++n) {
    if (!in.number(n, "Element number mis-match: ")) return false;
    ControlSuperElement e;
    e.number = n;
    // Input and output are node numbers within this super element; 0 means none.
    e.flags = in.us();
    std::int32_t input = in.i();
    std::int32_t output = in.i();
    std::optional<int> nn = in.countNext();
    if (!nn) return false;
    std::optional<int> ni = in.countNext();
    if (!ni) return false;
    e.name = in.name();
    e.description = in.line(kSuperDescriptionLength);
    if (in.failed()) return false;
    // Both node numbers are checked against the node count from the header line, since the nodes
    // are read only afterwards.
    if (!in.checkRef(input, 0, *nn, "Invalid control node number, node ", input) ||
        !in.checkRef(output, 0, *nn, "Invalid control node number, node ", output))
      return false;
    ControlSuperElement& added = appendElement(p.superElements, st.supers, e);
    // The node list that follows has its own count, which must agree with the header's node count.
    std::optional<int> subCount = in.count();
    if (!subCount) return false;
    if (*subCount != *nn) {
      in.error("Sub-node count mis-match: ", *subCount);
      return false;
    }
    // The nodes must exist before input and output can be turned into references to them.
    if (!readNodes(st, *nn, &added)) return false;
    // Node numbers count from 1 into added.nodes: input 3 takes nodes[2]'s id, input 0 an empty
    // reference.
    added.input =
        input ? Ref<ControlNode>{added.nodes[std::size_t(input - 1)].id} : Ref<ControlNode>{};
    added.output =
        output ? Ref<ControlNode>{added.nodes[std::size_t(output - 1)].id} : Ref<ControlNode>{};
    // Each level item is on a new line: code, column, row and number.
    for (int k = 0; k < *ni && !in.failed(); ++k) {
      LevelItem item;
      item.code = in.b(kNewLine);
      item.column = in.s();
      item.row = in.s();
      item.number = in.i();
      added.items.push_back(item);
    }
    if (in.failed()) return false;
  }
  return in.end();
}

bool readControlNodes(ReadState& st) {
  std::optional<int> count = st.in.count();
  if (!count) return false;
  // Room for count + 1 entries, as for filters.
  st.project.controls.reserve(*count + 1);
  // A null owner makes these the project's top-level control nodes, unlike those read into a super
  // element.
  if (!readNodes(st, *count, nullptr)) return false;
  return st.in.end();
}

bool readOccupancySchedules(ReadState& st) {
  PrjInput& in = st.in;
  Project& p = st.project;
  std::optional<int> count = in.count();
  if (!count) return false;
  for (int n = 1; n <= *count; ++n) {
    if (!in.number(n, "Occpancy-schedule number mis-match: ")) return false;
    OccupancySchedule o;
    o.number = n;
    std::optional<int> npts = in.countNext();
    if (!npts) return false;
    o.units = in.s();
    o.name = in.name();
    o.description = in.line(kDescriptionLength);
    for (int k = 0; k < *npts && !in.failed(); ++k) {
      OccupancyPoint pt;
      pt.time = in.in.readTime(kNewLine);
      std::int32_t zone = in.i();
      pt.X = in.f();
      pt.Y = in.f();
      pt.relHt = in.f();
      // Here a bad end of a point line stops the read at once instead of waiting for the loop's
      // failure check.
      if (!in.pointLineEnd()) return false;
      // Zone numbers from -1 to the zone count pass, 0 and -1 included; zoneRef turns the number
      // into the point's zone.
      if (zone < -1 || zone > p.zones.count()) {
        in.error("Invalid zone number, Occ ", n);
        return false;
      }
      pt.zone = p.zoneRef(zone);
      o.points.push_back(pt);
    }
    if (in.failed()) return false;
    // The occupant's place is read between points over the whole day, as a day schedule's value.
    std::vector<std::int32_t> times;
    for (const OccupancyPoint& pt : o.points) times.push_back(pt.time);
    if (!coversDay(times)) {
      in.error("Occupancy-schedule times must rise from 00:00:00 to 24:00:00, schedule ", n);
      return false;
    }
    // Runs only on a schedule whose times have passed the check.
    fillEndOfDayZones(o.points);
    appendElement(p.occupancySchedules, st.occupancy, o);
  }
  return in.end();
}

}  // namespace mz

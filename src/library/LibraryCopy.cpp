/*
 * Copies named data elements between two sets of lists, together with the elements they link to,
 * and tests elements for equality by their written file form. copyElement dispatches the kind to
 * copyOne, which refuses what a library cannot hold, compares, asks, and hands the element to a
 * Transfer. Transfer::carry recurses through forEachRef so linked elements are copied before the
 * link is rewritten. It keeps a set of names already handled so that each is asked about only
 * once. recordText compares elements by carrying one into an empty project and writing its
 * section; this is why recordText and Transfer are declared in that order.
 */
#include "library/LibraryCopy.h"

#include <set>
#include <type_traits>
#include <utility>
#include <variant>

#include "library/KindLists.h"
#include "prjfile/ElementNumbers.h"
#include "prjfile/PrjSections.h"
#include "ui/SilentUi.h"

namespace mz {

namespace {

template <class T>
void writeSection(PrjOutput& out, Project& p) {
  if constexpr (std::is_same_v<T, Species>) writeSpecies(out, p);
  if constexpr (std::is_same_v<T, DaySchedule>) writeDaySchedules(out, p);
  if constexpr (std::is_same_v<T, WeekSchedule>) writeWeekSchedules(out, p);
  if constexpr (std::is_same_v<T, WindProfile>) writeWindProfiles(out, p);
  if constexpr (std::is_same_v<T, KineticReaction>) writeReactions(out, p);
  if constexpr (std::is_same_v<T, FilterElement>) writeFilterElements(out, p);
  if constexpr (std::is_same_v<T, SourceElement>) writeSourceElements(out, p);
  if constexpr (std::is_same_v<T, AirflowElement>) writeAirflowElements(out, p);
  if constexpr (std::is_same_v<T, DuctElement>) writeDuctElements(out, p);
  if constexpr (std::is_same_v<T, ControlSuperElement>) writeSuperElements(out, p);
  if constexpr (std::is_same_v<T, OccupancySchedule>) writeOccupancySchedules(out, p);
}

// Keys the handled set, so that a species and a source of the same name are kept apart. Occupancy
// schedules, and any type not listed, get 10.
template <class T>
constexpr int kindIndex() {
  if constexpr (std::is_same_v<T, Species>) return 0;
  if constexpr (std::is_same_v<T, DaySchedule>) return 1;
  if constexpr (std::is_same_v<T, WeekSchedule>) return 2;
  if constexpr (std::is_same_v<T, WindProfile>) return 3;
  if constexpr (std::is_same_v<T, KineticReaction>) return 4;
  if constexpr (std::is_same_v<T, FilterElement>) return 5;
  if constexpr (std::is_same_v<T, SourceElement>) return 6;
  if constexpr (std::is_same_v<T, AirflowElement>) return 7;
  if constexpr (std::is_same_v<T, DuctElement>) return 8;
  if constexpr (std::is_same_v<T, ControlSuperElement>) return 9;
  return 10;
}

// Calls `f` on every link of the element to another data element.
template <class T, class F>
void forEachRef(T& e, F&& f) {
  // Only these record types hold links. For the others this does nothing, which makes their copies
  // plain.
  if constexpr (std::is_same_v<T, WeekSchedule>) {
    for (Ref<DaySchedule>& day : e.days) f(day);
  } else if constexpr (std::is_same_v<T, KineticReaction>) {
    for (ReactionPair& pair : e.pairs) {
      f(pair.reactant);
      f(pair.product);
    }
  } else if constexpr (std::is_same_v<T, FilterElement>) {
    // Only the filter types that hold species or sub-elements have links. The other alternatives
    // of the variant are left alone.
    std::visit(
        [&f](auto& d) {
          using D = std::decay_t<decltype(d)>;
          if constexpr (std::is_same_v<D, ConstantEfficiencyData> ||
                        std::is_same_v<D, GaseousFilterData>) {
            for (auto& s : d.species) f(s.species);
          } else if constexpr (std::is_same_v<D, SuperFilterData>) {
            for (Ref<FilterElement>& sub : d.subElements) f(sub);
          }
        },
        e.typeData);
  } else if constexpr (std::is_same_v<T, SourceElement>) {
    f(e.species);
    if (auto* super = std::get_if<SuperSource>(&e.typeData))
      for (Ref<SourceElement>& sub : super->subElements) f(sub);
  } else if constexpr (std::is_same_v<T, AirflowElement>) {
    if (auto* super = std::get_if<SuperAirflowData>(&e.typeData))
      for (SuperSubElement& sub : super->subElements) f(sub.element);
  } else if constexpr (std::is_same_v<T, ControlSuperElement>) {
    // Each control node holds at most one kind of data, so the chain stops at the first
    // alternative that matches.
    for (ControlNode& node : e.nodes) {
      if (auto* sensor = std::get_if<SensorData>(&node.data)) {
        f(sensor->species);
      } else if (auto* schedule = std::get_if<ScheduleSignal>(&node.data)) {
        f(schedule->schedule);
      } else if (auto* delay = std::get_if<ScheduledDelayData>(&node.data)) {
        f(delay->increasing);
        f(delay->decreasing);
      } else if (auto* instance = std::get_if<SuperInstanceData>(&node.data)) {
        f(instance->definition);
      }
    }
  }
}

// The question before an element named by the copied one is replaced.
template <class T>
std::string replaceQuestion(std::string_view name) {
  // Species and day schedules name themselves in their question. Every other kind uses the generic
  // wording.
  std::string text;
  if constexpr (std::is_same_v<T, Species>) {
    text.append("Replace species: \"").append(name).append("\" ?");
  } else if constexpr (std::is_same_v<T, DaySchedule>) {
    text.append("Replace day schedule: \"").append(name).append("\" ?");
  } else {
    text.append("Replace existing element: ").append(name).append("?");
  }
  return text;
}

// Declared ahead because carry compares with recordText, and recordText in turn builds a Transfer.
template <class T>
std::string recordText(Project& p, std::string_view name);

// One copy from one project's lists into another's, with what the copied elements name.
class Transfer {
 public:
  // `scratch`: the destination is a fresh store made for comparing, filled without questions.
  Transfer(ErrorReporter& r, Project& from, Project& to, CopyDirection direction, bool scratch)
      : r_(r), from_(from), to_(to), direction_(direction), scratch_(scratch) {}

  // The destination's element for the source's `ref`: copied when missing, asked about when it
  // differs (unless `decided`), kept when equal or when the answer was No.
  template <class T>
  Ref<T> carry(Ref<T> ref, bool decided = false) {
    const T* source = listOf<T>(from_).find(ref);
    // A link to nothing in the source stays empty in the destination.
    if (!source) return {};
    ElementList<T>& list = listOf<T>(to_);
    T* existing = list.findElement(source->name);
    const auto key = std::make_pair(kindIndex<T>(), source->name);
    // A scratch store and a name already handled in this transfer reuse the destination's element
    // unasked. For example, two week schedules naming one day schedule ask about it only once.
    if (existing && (scratch_ || handled_.count(key))) return ElementList<T>::ref(existing);
    handled_.insert(key);
    // `decided` means the caller has already compared and asked, so the element is replaced
    // without a second question.
    if (existing && !decided) {
      if (recordText<T>(from_, source->name) == recordText<T>(to_, existing->name))
        return ElementList<T>::ref(existing);
      if (!r_.askYesNo(replaceQuestion<T>(source->name))) return ElementList<T>::ref(existing);
    }
    T copy = *source;
    // Linked elements are carried first, so the copy's links point into the destination's lists.
    remap(copy);
    // Uses are counted afresh in the destination, either by countUses or by keeping the replaced
    // element's count.
    copy.useCount = 0;
    if constexpr (std::is_same_v<T, Species>) {
      // A library keeps no simulation data; a replaced project species stays simulated or not.
      copy.s = existing && direction_ == CopyDirection::ToProject ? existing->s : 0;
    }
    if (!existing) {
      T& added = list.addElement(copy);
      countUses<T>(added, nullptr);
      return ElementList<T>::ref(&added);
    }
    // A replaced element keeps its uses, because project records still point at it.
    copy.useCount = existing->useCount;
    // The old record is kept so that countUses can release the day schedules it named.
    const T before = *existing;
    T& stored = list.replaceElement(r_, *existing, copy);
    countUses(stored, &before);
    return ElementList<T>::ref(&stored);
  }

 private:
  template <class T>
  void remap(T& e) {
    forEachRef(e, [&](auto& ref) { ref = carry(ref); });
  }

  // A week schedule counts a use of each day schedule it names, as the file reader counts them.
  template <class T>
  void countUses(const T& stored, const T* before) {
    if constexpr (std::is_same_v<T, WeekSchedule>) {
      ElementList<DaySchedule>& days = to_.daySchedules;
      if (before)
        for (Ref<DaySchedule> day : before->days)
          if (DaySchedule* d = days.find(day); d && d->useCount > 0) --d->useCount;
      for (Ref<DaySchedule> day : stored.days) days.use(day);
    }
  }

  ErrorReporter& r_;
  Project& from_;
  Project& to_;
  CopyDirection direction_;
  bool scratch_;
  std::set<std::pair<int, std::string>> handled_;
};

// The file form of the element alone with what it names, as its section is written.
template <class T>
std::string recordText(Project& p, std::string_view name) {
  // A missing element gives an empty text, so two missing elements compare as equal.
  T* element = listOf<T>(p).findElement(name);
  if (!element) return {};
  SilentUi silent;
  ErrorReporter quiet(silent);
  Project scratch;
  // The scratch store holds only this element and what it names, so the link numbers written
  // depend on that set alone and not on positions in either project.
  Transfer(quiet, p, scratch, CopyDirection::ToLibrary, true)
      .carry(ElementList<T>::ref(element), true);
  numberElementLists(scratch);
  std::string text;
  PrjOutput out(quiet, text);
  writeSection<T>(out, scratch);
  return text;
}

// What a library cannot hold of a control super element: the week schedules and building items
// its sub-nodes name (a controls library has neither). The notice, or nothing.
std::optional<std::string> libraryRefusal(Project& from, const ControlSuperElement& e,
                                          std::set<std::string>& seen) {
  // Each super element is inspected once, so a definition that several instances share, or one
  // that refers back to itself, does not repeat the walk.
  if (!seen.insert(e.name).second) return std::nullopt;
  for (const ControlNode& node : e.nodes) {
    std::string text("Super element ");
    text.append(e.name);
    if (const auto* s = std::get_if<ScheduleSignal>(&node.data); s && s->schedule) {
      text.append(" uses a week schedule (node ").append(std::to_string(node.number));
      return text.append("), which a controls library cannot hold.");
    }
    if (const auto* s = std::get_if<SensorData>(&node.data);
        s && s->item != 0 && s->item != Ref<Zone>::kAmbientId) {
      text.append(" senses an item of the building (node ").append(std::to_string(node.number));
      return text.append("), which a controls library cannot hold.");
    }
    // Nested instances are checked through their definitions, so a refused node at any depth
    // refuses the top element.
    if (const auto* i = std::get_if<SuperInstanceData>(&node.data))
      if (const ControlSuperElement* def = from.superElements.find(i->definition))
        if (auto refusal = libraryRefusal(from, *def, seen)) return refusal;
  }
  return std::nullopt;
}

template <class T>
bool copyOne(ErrorReporter& r, Project& from, Project& to, std::string_view name,
             CopyDirection direction) {
  T* source = listOf<T>(from).findElement(name);
  if (!source) return false;
  if constexpr (std::is_same_v<T, ControlSuperElement>) {
    std::set<std::string> seen;
    if (direction == CopyDirection::ToLibrary)
      if (auto refusal = libraryRefusal(from, *source, seen)) {
        r.showMessage(1, {*refusal});
        return false;
      }
  }
  T* existing = listOf<T>(to).findElement(name);
  if (existing) {
    // An equal element leaves the destination unchanged, so the function reports no change.
    if (recordText<T>(from, name) == recordText<T>(to, name)) return false;
    std::string question("Replace existing element: ");
    question.append(name).append("?");
    if (!r.askYesNo(question)) return false;
  }
  // The question has already been answered here, so carry is told it is decided.
  Transfer(r, from, to, direction, false).carry(ElementList<T>::ref(source), true);
  return true;
}

// The first element of the store's lists that links to `target`, as "kind name", or nothing.
template <class T>
std::optional<std::string> referrerOf(Project& store, Ref<T> target) {
  std::optional<std::string> found;
  auto scan = [&](auto& list, std::string_view what) {
    for (auto& e : list.all()) {
      if (found) return;
      // forEachRef takes a mutable element, so it scans a copy and leaves the store untouched.
      auto copy = e;
      forEachRef(copy, [&](auto& ref) {
        if constexpr (std::is_same_v<std::decay_t<decltype(ref)>, Ref<T>>)
          if (ref == target && !found) found = std::string(what).append(" ").append(e.name);
      });
    }
  };
  // The scan order decides which referrer is reported first. Species, day schedules, wind profiles
  // and ducts are not scanned, since they hold no links.
  scan(store.weekSchedules, "week schedule");
  scan(store.reactions, "kinetic reaction");
  scan(store.filterElements, "filter element");
  scan(store.sourceElements, "source/sink element");
  scan(store.airflowElements, "airflow element");
  scan(store.superElements, "control super element");
  return found;
}

}  // namespace

std::optional<ManagedKind> managedKindOfWord(std::string_view word) {
  for (std::size_t k = 0; k < kManagedKinds.size(); ++k)
    if (kManagedKinds[k].word == word) return static_cast<ManagedKind>(k + 1);
  return std::nullopt;
}

bool copyElement(ErrorReporter& reporter, ManagedKind kind, Project& from, Project& to,
                 std::string_view name, CopyDirection direction) {
  // Occupancy schedules name the project's zones: no library holds them.
  if (kind == ManagedKind::OccupancySchedules) return false;
  // Every other kind is dispatched to copyOne with its record type.
  return byKind(kind, [&](auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    return copyOne<T>(reporter, from, to, name, direction);
  });
}

bool sameElement(ErrorReporter& /*reporter*/, ManagedKind kind, Project& a, std::string_view aName,
                 Project& b, std::string_view bName) {
  return byKind(kind, [&](auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    return recordText<T>(a, aName) == recordText<T>(b, bName);
  });
}

}  // namespace mz

namespace mz {

std::optional<std::string> storeReferrer(ManagedKind kind, Project& store, std::string_view name) {
  // A name not in the store has no referrer.
  return byKind(kind, [&](auto* tag) -> std::optional<std::string> {
    using T = std::remove_pointer_t<decltype(tag)>;
    const T* element = listOf<T>(store).findElement(name);
    if (!element) return std::nullopt;
    return referrerOf(store, ElementList<T>::ref(element));
  });
}

}  // namespace mz

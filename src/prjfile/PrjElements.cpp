// The type-data lines of airflow, duct, source/sink and filter elements, with the values that
// reading recomputes.

#include <cmath>
#include <initializer_list>

#include "model/ElementTypes.h"
#include "prjfile/PrjSections.h"

namespace mz {

namespace {

// The first value of a record line is read with this mode, so it starts a new line; the values
// after it use the default next-token mode.
constexpr ReadMode kNewLine = ReadMode::FirstOfNextLine;

// Model data whose values come as a plain list from fields(). readModel and writeModel send these
// through readFields and writeFields, and every other model type through its own reader or writer.
template <class S>
concept HasFields = requires(S s) {
  s.fields();
};

// Reads the head fields on their own line, then one line holding c[0..3], the point count, Ao and
// uAo in that order, then one line per point. The count is read before Ao, but its points only
// after uAo, matching writeFan's " %g %g %g %g %d %g %d" line. With a bad count the fan keeps no
// points. A point line with values left over stops the loop, and the points after it stay
// FanPoint{}.
void readFan(PrjInput& in, FanData& fan) {
  readFields(in, fan.headFields());
  fan.c[0] = in.f(kNewLine);
  fan.c[1] = in.f();
  fan.c[2] = in.f();
  fan.c[3] = in.f();
  std::optional<int> npts = in.countNext(kFanPoints);
  fan.Ao = in.f();
  fan.uAo = in.s();
  if (!npts) return;
  fan.points.assign(static_cast<std::size_t>(*npts), FanPoint{});
  for (FanPoint& pt : fan.points) {
    pt.F = in.f(kNewLine);
    pt.uF = in.s();
    pt.dP = in.f();
    pt.udP = in.s();
    pt.dPr = in.f();
    pt.udPr = in.s();
    if (!in.pointLineEnd()) return;
  }
}

// More points than kFanPoints are reported as an error but still all written, so the count on the
// line always matches the point lines that follow it.
void writeFan(PrjOutput& out, const FanData& fan) {
  FanData copy = fan;
  writeFields(out, copy.headFields());
  if (fan.points.size() > kFanPoints)
    out.error("More than 10 fan points: ", long(fan.points.size()));
  out.format(" %g %g %g %g %d %g %d\n", double(fan.c[0]), double(fan.c[1]), double(fan.c[2]),
             double(fan.c[3]), static_cast<int>(fan.points.size()), double(fan.Ao), fan.uAo);
  for (const FanPoint& pt : fan.points)
    out.format("  %g %d %g %d %g %d\n", double(pt.F), pt.uF, double(pt.dP), pt.udP, double(pt.dPr),
               pt.udPr);
}

// The count line holds the point count, ux and uy, and each point takes its own line with x and y.
// A count above kSplinePoints is refused before ux, uy or any point is read. The loop stops at the
// first counted error, so x and y keep the points read up to it.
void readSpline(PrjInput& in, SplineData& s) {
  std::optional<int> npts = in.count();
  if (!npts) return;
  if (static_cast<std::size_t>(*npts) > kSplinePoints) {
    in.error("More than 256 spline points: ", *npts);
    return;
  }
  s.ux = in.s();
  s.uy = in.s();
  for (int k = 0; k < *npts && !in.failed(); ++k) {
    s.x.push_back(in.f(kNewLine));
    s.y.push_back(in.f());
    in.pointLineEnd();
  }
}

// Only min(x, y) points are written, so mismatched lists still give a count that matches the
// lines; the mismatch itself is reported. E.g. 5 x and 4 y values write a count of 4 and an error.
void writeSpline(PrjOutput& out, const SplineData& s) {
  if (s.x.size() > kSplinePoints || s.x.size() != s.y.size())
    out.error("Invalid spline point count: ", long(s.x.size()));
  std::size_t n = std::min(s.x.size(), s.y.size());
  out.format(" %d %d %d\n", static_cast<int>(n), s.ux, s.uy);
  for (std::size_t k = 0; k < n; ++k) out.format("  %g %g\n", double(s.x[k]), double(s.y[k]));
}

// Reads or writes the data of one model: the one-line models through their field lists.
template <class S>
void readModel(ReadState& st, S& data) {
  // A model type without fields() that is neither FanData nor SplineData reads nothing here and
  // writes nothing in writeModel.
  if constexpr (HasFields<S>)
    readFields(st.in, data.fields());
  else if constexpr (std::is_same_v<S, FanData>)
    readFan(st.in, data);
  else if constexpr (std::is_same_v<S, SplineData>)
    readSpline(st.in, data);
}

template <class S>
void writeModel(PrjOutput& out, const S& data) {
  if constexpr (HasFields<S>) {
    S copy = data;
    writeFields(out, copy.fields());
  } else if constexpr (std::is_same_v<S, FanData>) {
    writeFan(out, data);
  } else if constexpr (std::is_same_v<S, SplineData>) {
    writeSpline(out, data);
  }
}

// The values reading derives from an element's data. Data they cannot be derived from (an
// orifice without area) would be kept as not-a-number and saved as text no reader takes back,
// so the file is refused here, naming the element.
void checkDerived(PrjInput& in, long element, bool derivable, std::initializer_list<float> values) {
  // derivable stays true only if every derived value is also finite. E.g. A = 0 fails at once even
  // when D happens to be finite, and A > 0 with a NaN laminar coefficient fails on that value.
  for (float v : values) derivable = derivable && std::isfinite(v);
  if (!derivable) in.error("Element data from which nothing can be derived, element ", element);
}

template <class Variant>
bool holdsTypeOf(const Variant& held, const Variant& expected) {
  // True only for the same alternative as the type's default data. Index 0 never counts as a
  // match, so the writers refuse any type whose default data is the first alternative.
  return held.index() == expected.index() && expected.index() != 0;
}

}  // namespace

// typeData is first reset to the default for e.type, so the variant alternative, and with it the
// layout read, follows the element type. A super element reads its count, the schedulable
// sub-element number and relHtUnit, then one line per sub-element with number, relHt and filtered.
// These are kept as file numbers in st.superAirflow together with a reference to this element, and
// sub.element is not set here. When the schedulable number is non-zero, every sub-element with
// that number is marked schedulable.
void readAirflowData(ReadState& st, AirflowElement& e) {
  PrjInput& in = st.in;
  e.typeData = defaultAirflowData(e.type);
  if (auto* super = std::get_if<SuperAirflowData>(&e.typeData)) {
    std::optional<int> n = in.count();
    if (!n) return;
    std::int32_t schedulable = in.i();
    super->relHtUnit = in.s();
    PendingNumbers<AirflowElement> pending{ElementList<AirflowElement>::ref(&e), {}};
    for (int k = 0; k < *n && !in.failed(); ++k) {
      SuperSubElement sub;
      std::int32_t number = in.i(kNewLine);
      sub.relHt = in.f();
      sub.filtered = in.s() != 0;
      sub.schedulable = schedulable != 0 && number == schedulable;
      pending.numbers.push_back(number);
      super->subElements.push_back(sub);
    }
    st.superAirflow.push_back(std::move(pending));
    return;
  }
  std::visit([&](auto& data) { readModel(st, data); }, e.typeData);
  // An orifice's diameter and laminar coefficient are not stored in the file. They are computed
  // from its area, C, n and Re after the model line is read, and checkDerived refuses an area of
  // zero or less.
  if (auto* o = std::get_if<OrificeData>(&e.typeData)) {
    o->D = static_cast<float>(orificeDiameter(o->A));
    o->laminar = static_cast<float>(
        laminarCoefficient(o->C, o->n, o->A, o->D, o->Re, FlowForm::DensityRoot));
    checkDerived(in, e.number, o->A > 0.0f, {o->D, o->laminar});
  }
}

// Writes the layout readAirflowData reads. For a super element the schedulable number is that of
// the last schedulable sub-element still found in the project, or 0 if there is none. A
// sub-element no longer found is reported and written as number 0, so the lines written always
// equal subElements' size.
void writeAirflowData(PrjOutput& out, Project& p, const AirflowElement& e) {
  if (!holdsTypeOf(e.typeData, defaultAirflowData(e.type))) {
    out.error("Invalid element type ", e.type);
    return;
  }
  if (const auto* super = std::get_if<SuperAirflowData>(&e.typeData)) {
    std::int32_t schedulable = 0;
    for (const SuperSubElement& sub : super->subElements)
      if (sub.schedulable)
        schedulable =
            p.airflowElements.find(sub.element) ? p.airflowElements.find(sub.element)->number : 0;
    out.format("  %d %d %d\n", static_cast<int>(super->subElements.size()), schedulable,
               super->relHtUnit);
    for (const SuperSubElement& sub : super->subElements) {
      const AirflowElement* used = p.airflowElements.find(sub.element);
      if (!used) out.error("Invalid sub-element, element ", e.number);
      out.format("  %d %g %d\n", used ? used->number : 0, double(sub.relHt), sub.filtered ? 1 : 0);
    }
    return;
  }
  std::visit([&](const auto& data) { writeModel(out, data); }, e.typeData);
}

// Reads the model data, then a line of shape values and a line of shape units. After that, the
// Darcy-Colebrook and orifice models take derived values from the shape or from their own area.
void readDuctData(ReadState& st, DuctElement& e) {
  PrjInput& in = st.in;
  e.typeData = defaultDuctData(e.type);
  std::visit([&](auto& data) { readModel(st, data); }, e.typeData.model);
  readFields(in, e.typeData.shape.valueFields());
  readFields(in, e.typeData.shape.unitFields());
  const DuctShape& shape = e.typeData.shape;
  if (auto* dwc = std::get_if<DarcyColebrookData>(&e.typeData.model)) {
    dwc->D = shape.D;
    dwc->A = shape.A;
    // A zero diameter gives a relative roughness of 0 instead of a division; e.g. eps 0.0001 with
    // D 0.1 gives 0.001. checkDerived still refuses a ratio that is not finite.
    dwc->relativeRoughness = shape.D != 0.0f ? dwc->eps / shape.D : 0.0f;
    checkDerived(in, e.number, true, {dwc->relativeRoughness});
  } else if (auto* o = std::get_if<DuctOrificeData>(&e.typeData.model)) {
    // The duct orifice derives D from A with this fixed factor, and passes a fixed value where the
    // airflow orifice passes its own Re.
    o->D = static_cast<float>(std::sqrt(1.2732395 * o->A));
    o->laminar =
        static_cast<float>(laminarCoefficient(o->C, o->n, o->A, o->D, 30.0, FlowForm::DensityRoot));
    checkDerived(in, e.number, o->A > 0.0f, {o->D, o->laminar});
  }
}

// Refuses a model alternative that does not match the duct type's default. Otherwise it writes the
// model line and then the two shape lines, in the order readDuctData reads them.
void writeDuctData(PrjOutput& out, const DuctElement& e) {
  if (!holdsTypeOf(e.typeData.model, defaultDuctData(e.type).model)) {
    out.error("Invalid element type ", e.type);
    return;
  }
  std::visit([&](const auto& data) { writeModel(out, data); }, e.typeData.model);
  DuctShape shape = e.typeData.shape;
  writeFields(out, shape.valueFields());
  writeFields(out, shape.unitFields());
}

// A super source is a count followed by that many sub-source numbers, kept as numbers in
// st.superSources. Opaque data is a fixed run of values, the first starting a new line, stored
// without interpretation. Other kinds with fields() read one field line, and kinds without
// fields() read nothing.
void readSourceData(ReadState& st, SourceElement& e) {
  PrjInput& in = st.in;
  e.typeData = defaultSourceData(e.type);
  if (std::holds_alternative<SuperSource>(e.typeData)) {
    std::optional<int> n = in.count();
    if (!n) return;
    PendingNumbers<SourceElement> pending{ElementList<SourceElement>::ref(&e), {}};
    for (int k = 0; k < *n && !in.failed(); ++k) pending.numbers.push_back(in.i());
    st.superSources.push_back(std::move(pending));
    return;
  }
  if (auto* opaque = std::get_if<OpaqueSource>(&e.typeData)) {
    bool first = true;
    for (float& v : opaque->values) {
      v = in.f(first ? kNewLine : ReadMode::NextToken);
      first = false;
    }
    return;
  }
  std::visit(
      [&](auto& data) {
        if constexpr (HasFields<std::decay_t<decltype(data)>>) readFields(in, data.fields());
      },
      e.typeData);
}

// Writes the layouts readSourceData reads. A missing sub-source is reported and written as 0, so
// the count written stays the length of subElements.
void writeSourceData(PrjOutput& out, Project& p, const SourceElement& e) {
  if (!holdsTypeOf(e.typeData, defaultSourceData(e.type))) {
    out.error("Invalid element type ", e.type);
    return;
  }
  if (const auto* super = std::get_if<SuperSource>(&e.typeData)) {
    out.format("%d\n", static_cast<int>(super->subElements.size()));
    for (Ref<SourceElement> sub : super->subElements) {
      const SourceElement* used = p.sourceElements.find(sub);
      if (!used) out.error("Invalid sub-element, element ", e.number);
      out.format(" %d", used ? used->number : 0);
    }
    out.put("\n");
    return;
  }
  // "sxd" and "dxd" are written as they were read, so that a project read is saved whole.
  if (const auto* opaque = std::get_if<OpaqueSource>(&e.typeData)) {
    for (float v : opaque->values) out.format(" %g", double(v));
    out.put("\n");
    return;
  }
  std::visit(
      [&](const auto& data) {
        using S = std::decay_t<decltype(data)>;
        if constexpr (HasFields<S>) {
          S copy = data;
          writeFields(out, copy.fields());
        }
      },
      e.typeData);
}

// e.typeData is not reset first and is assigned only after a block is read whole. An early return
// on a bad count or a failed read therefore leaves it as it was before the call, as does a type
// outside the four cases.
void readFilterData(ReadState& st, FilterElement& e) {
  PrjInput& in = st.in;
  Project& p = st.project;
  auto species = [&](std::string_view name) {
    return ElementList<Species>::ref(p.species.findElementOrSay(in.reporter, name));
  };
  // A point is appended only after its line is checked for leftover values, so a bad point line
  // adds nothing and ends the list.
  auto points = [&](std::vector<EfficiencyPoint>& pts, int n) {
    for (int k = 0; k < n && !in.failed(); ++k) {
      EfficiencyPoint pt;
      pt.x = in.f(kNewLine);
      pt.efficiency = in.f();
      if (!in.pointLineEnd()) return;
      pts.push_back(pt);
    }
  };
  auto token = [&] {
    std::string name;
    // A failed name read is reported with the element number.
    if (!in.in.readToken(name, kNewLine, kNameSize)) in.error("PRJ read error: ", e.number);
    return name;
  };
  switch (e.type) {
    case FilterType::Cef: {
      ConstantEfficiencyData data;
      std::optional<int> n = in.count();
      if (!n) return;
      for (int k = 0; k < *n && !in.failed(); ++k) {
        std::string name = token();
        SpeciesEfficiency entry;
        entry.efficiency = in.f();
        // The species is looked up only after its efficiency has been read, so a failed line adds
        // no entry.
        if (in.failed()) return;
        entry.species = species(name);
        data.species.push_back(entry);
      }
      e.typeData = std::move(data);
      break;
    }
    case FilterType::Pf0: {
      ParticleFilterData data;
      std::optional<int> n = in.count();
      if (!n) return;
      // Particle filter points are bounded before any are read; each gaseous species instead
      // bounds its point count through countNext.
      if (static_cast<std::size_t>(*n) > kFilterPoints) {
        in.error("More than 256 filter points: ", *n);
        return;
      }
      data.sizeUnit = in.s();
      points(data.points, *n);
      e.typeData = std::move(data);
      break;
    }
    case FilterType::Gf0: {
      GaseousFilterData data;
      std::optional<int> n = in.count();
      if (!n) return;
      for (int k = 0; k < *n && !in.failed(); ++k) {
        std::string name = token();
        GaseousSpecies entry;
        entry.breakthrough = in.f();
        // The point count follows breakthrough on the species line and is bounded by
        // kFilterPoints; each point then takes its own line.
        std::optional<int> npts = in.countNext(kFilterPoints);
        if (!npts) return;
        entry.species = species(name);
        points(entry.points, *npts);
        data.species.push_back(std::move(entry));
      }
      e.typeData = std::move(data);
      break;
    }
    case FilterType::Spf: {
      std::optional<int> n = in.count();
      if (!n) return;
      PendingNumbers<FilterElement> pending{ElementList<FilterElement>::ref(&e), {}};
      for (int k = 0; k < *n && !in.failed(); ++k) pending.numbers.push_back(in.i());
      st.superFilters.push_back(std::move(pending));
      // The super filter data is left empty; here its sub-elements exist only as file numbers in
      // st.superFilters.
      e.typeData = SuperFilterData{};
      break;
    }
  }
}

void writeFilterData(PrjOutput& out, Project& p, const FilterElement& e) {
  auto speciesName = [&](Ref<Species> ref) -> const Species* { return p.species.find(ref); };
  auto points = [&](const std::vector<EfficiencyPoint>& pts) {
    for (const EfficiencyPoint& pt : pts)
      out.format("  %g %g\n", double(pt.x), double(pt.efficiency));
  };
  auto leftOut = [&] {
    out.reporter().report(Severity::Warning, {"Filter data without species left out: ", e.name});
  };
  // Each branch needs both the matching variant alternative and the matching e.type; any other
  // pairing is an error and writes nothing. Species whose reference no longer resolves are dropped
  // with one warning for the element, and the count written is that of the species kept. E.g.
  // three constant-efficiency species with one deleted write a count of 2.
  const FilterData& d = e.typeData;
  if (const auto* cef = std::get_if<ConstantEfficiencyData>(&d); cef && e.type == FilterType::Cef) {
    std::vector<const SpeciesEfficiency*> kept;
    for (const SpeciesEfficiency& s : cef->species)
      if (speciesName(s.species)) kept.push_back(&s);
    if (kept.size() != cef->species.size()) leftOut();
    out.format("%3d\n", static_cast<int>(kept.size()));
    for (const SpeciesEfficiency* s : kept)
      out.format("  %s %g\n", out.checkedName(speciesName(s->species)->name).data(),
                 double(s->efficiency));
  } else if (const auto* pf = std::get_if<ParticleFilterData>(&d);
             pf && e.type == FilterType::Pf0) {
    if (pf->points.size() > kFilterPoints)
      out.error("More than 256 filter points: ", long(pf->points.size()));
    out.format(" %d %d\n", static_cast<int>(pf->points.size()), pf->sizeUnit);
    points(pf->points);
  } else if (const auto* gf = std::get_if<GaseousFilterData>(&d); gf && e.type == FilterType::Gf0) {
    std::vector<const GaseousSpecies*> kept;
    for (const GaseousSpecies& s : gf->species)
      if (speciesName(s.species)) kept.push_back(&s);
    if (kept.size() != gf->species.size()) leftOut();
    out.format(" %d\n", static_cast<int>(kept.size()));
    for (const GaseousSpecies* s : kept) {
      // Too many points are reported, but all of them are still written, keeping the count in step
      // with the lines.
      if (s->points.size() > kFilterPoints)
        out.error("More than 256 filter points: ", long(s->points.size()));
      out.format("  %s %g %d\n", out.checkedName(speciesName(s->species)->name).data(),
                 double(s->breakthrough), static_cast<int>(s->points.size()));
      points(s->points);
    }
  } else if (const auto* spf = std::get_if<SuperFilterData>(&d); spf && e.type == FilterType::Spf) {
    out.format("%d\n", static_cast<int>(spf->subElements.size()));
    for (Ref<FilterElement> sub : spf->subElements) {
      const FilterElement* used = p.filterElements.find(sub);
      if (!used) out.error("Invalid sub-element, element ", e.number);
      out.format(" %d", used ? used->number : 0);
    }
    out.put("\n");
  } else {
    out.error("Invalid element type ", static_cast<int>(e.type));
  }
}

}  // namespace mz

/*
 * Builds one text line per filter element of a project, giving its common fields and then the
 * fields of whichever type variant its data holds. printFilterElements walks
 * project.filterElements, skipping names that do not match, and gets each line from filterLine.
 * With derive it also adds filterMass and the result of dataRefusal. dataRefusal runs the type's
 * own point checks first and then fits and checks each curve through curveRefusal, with a reporter
 * that prints nothing. The return value is true only when no element's derived check refused.
 */
#include "FilterLines.h"

#include <cmath>
#include <string>

#include "elements/sheets/FilterCharts.h"
#include "elements/sheets/FilterSheet.h"
#include "elements/sheets/PointFields.h"
#include "elements/sheets/SplineEditor.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/ElementTypes.h"
#include "model/Project.h"
#include "ui/SilentUi.h"
#include "units/Units.h"

namespace mz::cli {

namespace {

std::string speciesName(const Project& project, Ref<Species> ref) {
  // An unresolved reference prints "?" so the line can still be built.
  const Species* s = project.species.find(ref);
  return s ? s->name : std::string("?");
}

void appendPoints(std::string& out, const std::vector<EfficiencyPoint>& points) {
  // Each point goes on its own indented continuation line under the element's line.
  for (const EfficiencyPoint& p : points)
    out += cformat("\n  x=%g efficiency=%g", double(p.x), double(p.efficiency));
}

// The refusal of a fitted curve, or nothing.
std::optional<std::string> curveRefusal(SplineTable table, SplineCheck mode) {
  // The silent reporter keeps fitting and checking from printing anything; any finding comes back
  // only as returned text.
  SilentUi silent;
  ErrorReporter quiet(silent);
  // A table that cannot be fitted is refused before checkSpline runs.
  if (!fitCubicSpline(quiet, table)) return std::string("the points cannot be fitted");
  const SplineFindings findings = checkSpline(quiet, "", table, mode);
  if (findings.any()) return unacceptableFitText(findings.flagged, findings.messages);
  return std::nullopt;
}

// What the element's data sheets would say on OK: nothing when accepted.
std::optional<std::string> dataRefusal(UnitConverter& units, const Project& project,
                                       const FilterElement& e) {
  // The variants are tried in turn; typeData holding none of the four yields "Filter element must
  // have data defined."
  if (const auto* cef = std::get_if<ConstantEfficiencyData>(&e.typeData)) {
    if (cef->species.empty()) return std::string("No filtered species.");
  } else if (const auto* pf0 = std::get_if<ParticleFilterData>(&e.typeData)) {
    // Point checks come before the fit, and the first refusal found is returned.
    if (auto refusal = particlePointsRefusal(*pf0)) return refusal;
    return curveRefusal(particleFitTable(units, *pf0), SplineCheck::Efficiency);
  } else if (const auto* gf0 = std::get_if<GaseousFilterData>(&e.typeData)) {
    if (auto refusal = gaseousPointsRefusal(project, *gf0)) return refusal;
    // Each gaseous species' loading curve must pass the falling-efficiency check; the first
    // species refused stops the loop.
    for (const GaseousSpecies& g : gf0->species)
      if (auto refusal = curveRefusal(loadingFitTable(g.points), SplineCheck::FallingEfficiency))
        return refusal;
  } else if (const auto* spf = std::get_if<SuperFilterData>(&e.typeData)) {
    if (spf->subElements.size() < 2)
      return std::string("A super filter element requires at least 2 sub elements.");
  } else {
    return std::string("Filter element must have data defined.");
  }
  return std::nullopt;
}

std::string filterLine(const Project& project, const FilterElement& e) {
  std::string out = e.name;
  out += ' ';
  // The element's type is cast to int16 to look up its keyword in kFilterElementKeywords.
  out += typeKeyword(kFilterElementKeywords, static_cast<std::int16_t>(e.type));
  out += cformat(" area=%g depth=%g density=%g uLength=%d uDensity=%d", double(e.area),
                 double(e.depth), double(e.density), int(e.units[0]), int(e.units[1]));
  if (const auto* cef = std::get_if<ConstantEfficiencyData>(&e.typeData)) {
    out += cformat(" species=%d", static_cast<int>(cef->species.size()));
    for (const SpeciesEfficiency& s : cef->species)
      out += cformat("\n  species=%s efficiency=%g", speciesName(project, s.species).c_str(),
                     double(s.efficiency));
  } else if (const auto* pf0 = std::get_if<ParticleFilterData>(&e.typeData)) {
    out +=
        cformat(" points=%d sizeUnit=%d", static_cast<int>(pf0->points.size()), int(pf0->sizeUnit));
    appendPoints(out, pf0->points);
  } else if (const auto* gf0 = std::get_if<GaseousFilterData>(&e.typeData)) {
    out += cformat(" species=%d", static_cast<int>(gf0->species.size()));
    for (const GaseousSpecies& g : gf0->species) {
      out += cformat("\n  species=%s breakthrough=%g points=%d",
                     speciesName(project, g.species).c_str(), double(g.breakthrough),
                     static_cast<int>(g.points.size()));
      appendPoints(out, g.points);
    }
  } else if (const auto* spf = std::get_if<SuperFilterData>(&e.typeData)) {
    out += cformat(" subElements=%d", static_cast<int>(spf->subElements.size()));
    // Sub-elements whose reference does not resolve are printed as "?".
    for (Ref<FilterElement> sub : spf->subElements) {
      const FilterElement* used = project.filterElements.find(sub);
      out += "\n  element=";
      out += used ? used->name : std::string("?");
    }
  }
  return out;
}

}  // namespace

bool printFilterElements(std::ostream& out, UnitConverter& units, const Project& project,
                         std::string_view name, bool derive, bool& found) {
  bool accepted = true;
  for (const FilterElement& e : project.filterElements.all()) {
    if (!name.empty() && e.name != name) continue;
    found = true;
    std::string line = filterLine(project, e);
    if (derive) {
      line += cformat("\n  mass=%g ", filterMass(e));
      const std::optional<std::string> refusal = dataRefusal(units, project, e);
      line += refusal ? *refusal : std::string("accepted");
      // One refused element makes the whole result false, but printing continues through the rest.
      accepted = accepted && !refusal;
    }
    out << line << '\n';
  }
  return accepted;
}

}  // namespace mz::cli

/*
 * Computes each outdoor opening's wind pressure for one weather state, and lists the outdoor
 * openings at absolute locations. windPressures computes the dynamic pressure once. It walks the
 * path and junction tables by number, builds an OpeningWind for each candidate and passes it to
 * openingWindPressure. windPressureLines formats that list for the log. openingLocations walks the
 * same tables, adding each level's elevation to the relative heights.
 */
#include "timeinputs/WindPressures.h"

#include <cmath>
#include <variant>

#include "foundation/Formats.h"
#include "model/Project.h"
#include "timeinputs/WeatherFile.h"

namespace mz {

double dynamicPressure(const WindWeather& w) {
  // Example: 101325 Pa, 293.15 K and 4 m/s give rho of about 1.204 and about 9.63 Pa.
  const double rho = w.Pb / (kAirGasConstant * w.Ta);
  return 0.5 * rho * w.Ws * w.Ws;
}

std::optional<double> openingWindPressure(const OpeningWind& o, double direction, double pdyn) {
  if (!o.wind) return std::nullopt;
  if (!o.profile) return o.wPset;
  // The profile is read at the angle from the opening's facing. Example: wind from 270 on an
  // opening at azimuth 180 looks up wrapDegrees(90).
  return o.wPmod * pdyn * windCoefficient(*o.profile, wrapDegrees(direction - o.wazm));
}

std::string_view openingWord(OpeningKind kind) {
  return kind == OpeningKind::Path ? "path" : "term";
}

namespace {

bool exteriorTerminal(const Junction& j) {
  return j.t == JunctionKind::AmbientTerminal;
}

bool opensToAmbient(const Project& p, const AirflowPath& path) {
  return p.zoneNumber(path.from) == -1 || p.zoneNumber(path.to) == -1;
}

}  // namespace

std::vector<OpeningPressure> windPressures(const Project& p, const WindWeather& weather) {
  const double pdyn = dynamicPressure(weather);
  std::vector<OpeningPressure> out;
  // Numbers run from 1 to capacity(), and at() gives null for unused numbers, which are skipped.
  // Each entry therefore keeps its table number.
  for (int n = 1; n <= p.paths.capacity(); ++n) {
    const AirflowPath* path = p.paths.at(n);
    if (!path) continue;
    const OpeningWind o{(path->flags & PathFlag::WindPressure) != 0,
                        p.windProfiles.find(path->windProfile), path->wPset, path->wPmod,
                        path->wazm};
    // Paths without the wind flag give no value and are left out.
    if (auto wP = openingWindPressure(o, weather.Wd, pdyn))
      out.push_back({OpeningKind::Path, n, *wP});
  }
  for (int n = 1; n <= p.junctions.capacity(); ++n) {
    const Junction* j = p.junctions.at(n);
    if (!j || !exteriorTerminal(*j)) continue;
    const TerminalData& t = j->terminal;
    // The wind flag is always set for terminals, so openingWindPressure returns a value and the
    // dereference below holds.
    const OpeningWind o{true, p.windProfiles.find(t.windProfile), t.wPset, t.wPmod, t.wazm};
    out.push_back({OpeningKind::Terminal, n, *openingWindPressure(o, weather.Wd, pdyn)});
  }
  return out;
}

std::string windPressureLines(const WindWeather& weather,
                              const std::vector<OpeningPressure>& pressures) {
  std::string text =
      cformat("Computing wind pressures for %g [m/s], %g deg:\n", weather.Ws, weather.Wd);
  for (const OpeningPressure& o : pressures)
    text.append(
        cformat("  %s %d, wP %g\n", std::string(openingWord(o.kind)).c_str(), o.number, o.wP));
  return text;
}

std::vector<OpeningLocation> openingLocations(const Project& p) {
  std::vector<OpeningLocation> out;
  auto elevation = [&p](Ref<Level> ref) {
    const Level* level = p.levels.find(ref);
    // A missing level counts as elevation 0.
    return level ? double(level->refHt) : 0.0;
  };
  for (int n = 1; n <= p.paths.capacity(); ++n) {
    const AirflowPath* path = p.paths.at(n);
    if (!path || !opensToAmbient(p, *path)) continue;
    double Z = elevation(path->level) + path->relHt;
    // A two-way opening takes its wind at the middle of its height.
    if (const AirflowElement* e = p.airflowElements.find(path->element)) {
      if (const auto* d = std::get_if<DoorData>(&e->typeData)) Z += 0.5 * d->h;
      // Other element types keep Z at the path's own height.
      if (const auto* d = std::get_if<TwoOpeningData>(&e->typeData)) Z += 0.5 * d->h;
    }
    out.push_back({OpeningKind::Path, n, path->X, path->Y, Z});
  }
  for (int n = 1; n <= p.junctions.capacity(); ++n) {
    const Junction* j = p.junctions.at(n);
    if (j && exteriorTerminal(*j))
      out.push_back({OpeningKind::Terminal, n, j->X, j->Y, elevation(j->level) + j->relHt});
  }
  return out;
}

bool sameLocation(const OpeningLocation& a, double X, double Y, double Z) {
  // Each axis is compared separately. Points 1 mm apart on all three axes still match, while
  // exactly 1.5 mm apart on one axis does not.
  return std::fabs(a.X - X) < kSameLocation && std::fabs(a.Y - Y) < kSameLocation &&
         std::fabs(a.Z - Z) < kSameLocation;
}

}  // namespace mz

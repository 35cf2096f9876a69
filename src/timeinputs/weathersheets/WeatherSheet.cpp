/*
 * The sheet edits a copy of the project settings across four pages: steady weather, wind defaults,
 * site location, and the weather of the wind pressure display. Edits to the steady temperature,
 * pressure or humidity are undone when the air would have no humidity ratio, and an altitude edit
 * sets the steady pressure from the standard atmosphere. update() recomputes the shown-only
 * humidity ratio, mass fraction and wind speed modifier from the copy. commit() checks the air and
 * derives the modifier. It then asks whether to carry water and wind changes into the species,
 * paths and ambient terminals, and only after that writes the copy's parts back.
 */
#include "timeinputs/weathersheets/WeatherSheet.h"

#include <cmath>

#include "foundation/Heap.h"
#include "model/Project.h"
#include "sheets/ValueFields.h"
#include "timeinputs/Atmosphere.h"

namespace mz {

namespace ws = weather_sheet;

namespace {

// 213.15 to 333.15 K is -60 C to 60 C, the range both temperature fields use.
constexpr FieldBounds kTemperatureRange{213.15, 333.15};
constexpr FieldBounds kPressureRange{kMinBarometricPressure, kMaxBarometricPressure};
constexpr FieldBounds kAtLeastZero{0.0, kNoBound};
constexpr FieldBounds kDirectionRange{0.0, 360.0};
constexpr double kMinAltitude = -1525.0, kMaxAltitude = 11000.0;

// Sets the text of a shown-only field and leaves it enabled.
void showReadOnly(Field& field, std::string text) {
  field.text = std::move(text);
  field.enabled = true;
}

}  // namespace

// The sum is taken in double before wrapping. For example, azimuth 10 with old north 0 and new
// north 30 gives -20, which fmod leaves at -20 and the correction raises to 340.
float rotatedAzimuth(float azimuth, float oldNorth, float newNorth) {
  double a = std::fmod(double(azimuth) + double(oldNorth) - double(newNorth), 360.0);
  if (a < 0.0) a += 360.0;
  // A float just below 360 rounds up to it; 360 faces where 0 does.
  const auto rotated = static_cast<float>(a);
  return rotated >= 360.0f ? 0.0f : rotated;
}

// The pages are added in order, so page 0 in checkPage is the Weather page.
WeatherSheet::WeatherSheet(ErrorReporter& reporter, Project& project)
    : Sheet(reporter, std::string(ws::kCaption), "weather_wind_parameters"),
      project_(project),
      units_(reporter),
      work_(project.settings) {
  SteadyWeather& w = work_.runControl.steady;
  // Projects written before the day type was kept hold 0: the sheet offers the default.
  if (w.day < 1 || w.day > 12) w.day = 1;
  // This is the humidity ratio of the air as loaded, or 0 when it has none. carryOverWater
  // compares the committed ratio with it so it asks only after a change.
  storedRatio_ = humidityRatio(w.Ta, w.rh, w.Pb).value_or(0.0);
  buildWeatherPage();
  buildWindPage();
  buildLocationPage();
  buildDisplayPage();
}

// The prefix keeps the steady fields ("Ta") apart from the display page's ("displayTa"). units[0]
// to units[2] hold the chosen units of temperature, pressure and speed, while the wind direction
// is a plain number of degrees.
void WeatherSheet::addWeatherFields(Page& page, std::string_view prefix, SteadyWeather& weather) {
  const std::string p(prefix);
  bindReal(addField(page, p + "Ta", "Ambient Temperature:", FieldKind::Real), units_, weather.Ta,
           UnitType::Temperature, weather.units[0], kTemperatureRange);
  bindReal(addField(page, p + "Pb", "Absolute Pressure:", FieldKind::Real), units_, weather.Pb,
           UnitType::Pressure, weather.units[1], kPressureRange);
  bindReal(addField(page, p + "Ws", "Wind Speed:", FieldKind::Real), units_, weather.Ws,
           UnitType::Speed, weather.units[2], kAtLeastZero);
  bindPlainReal(addField(page, p + "Wd", "Wind Direction:", FieldKind::Real), units_, weather.Wd,
                noUnit_, kDirectionRange, "deg");
}

// This wraps the handler the field already has, so it must run after the field is bound. `stored`
// is captured by reference and must outlive the field; the members of work_ passed here do.
void WeatherSheet::guardHumidity(Field& field, float& stored) {
  // The old value is saved before the bound edit writes the new one. If the steady air then has no
  // humidity ratio, the old value is restored, the field reshown and the edit refused.
  field.onEdit = [this, edit = field.onEdit, &stored](Field& f, std::string_view text) {
    const float before = stored;
    if (!edit(f, text)) return false;
    const SteadyWeather& w = work_.runControl.steady;
    if (humidityRatio(w.Ta, w.rh, w.Pb)) return true;
    stored = before;
    f.show(f);
    reporter().showMessage(1, {ws::kNoHumidityRatio});
    return false;
  };
}

void WeatherSheet::buildWeatherPage() {
  SteadyWeather& w = work_.runControl.steady;
  Page& page = addPage(std::string(ws::kWeatherPage));
  addWeatherFields(page, "", w);
  bindPlainReal(addField(page, "rh", "Relative Humidity:", FieldKind::Real), units_, w.rh, noUnit_,
                {0.0, 1.0});
  // Only the steady fields are guarded. The display page's fields of the same names have the
  // "display" prefix and are not.
  guardHumidity(*findField("Ta"), w.Ta);
  guardHumidity(*findField("Pb"), w.Pb);
  guardHumidity(*findField("rh"), w.rh);
  addField(page, "W", "Humidity Ratio:", FieldKind::ReadOnly);
  addField(page, "massFraction", "Mass Fraction:", FieldKind::ReadOnly);
  // The day type runs 1 to 12, the same range the constructor restores for an out-of-range value.
  bindShort(addField(page, "day", "Day Type:", FieldKind::Integer), reporter(), w.day, 1, 12);
}

void WeatherSheet::buildWindPage() {
  ProjectDefaults& d = work_.defaults;
  Page& page = addPage(std::string(ws::kWindPage));
  bindPlainReal(addField(page, "north", "Relative North:", FieldKind::Real), units_, d.N, noUnit_,
                {-180.0, 180.0}, "deg");
  bindReal(addField(page, "wH", "Roof or Wall Height:", FieldKind::Real), units_, d.wH,
           UnitType::Length, d.uwH, kAtLeastZero);
  bindPlainReal(addField(page, "Ao", "Local Terrain Constant:", FieldKind::Real), units_, d.Ao,
                noUnit_, {0.2, 1.0});
  bindPlainReal(addField(page, "a", "Velocity Profile Exponent:", FieldKind::Real), units_, d.a,
                noUnit_, {0.1, 0.5});
  addField(page, "modifier", "Wind Speed Modifier:", FieldKind::ReadOnly);
}

void WeatherSheet::buildLocationPage() {
  Site& s = work_.site;
  Page& page = addPage(std::string(ws::kLocationPage));
  bindPlainReal(addField(page, "latitude", "Latitude:", FieldKind::Real), units_, s.latitude,
                noUnit_, {-90.0, 90.0}, "deg");
  bindPlainReal(addField(page, "longitude", "Longitude:", FieldKind::Real), units_, s.longitude,
                noUnit_, {-180.0, 180.0}, "deg");
  Field& zone = addField(page, "timeZone", "Time Zone:", FieldKind::Real);
  bindPlainReal(zone, units_, s.timeZone, noUnit_, {-12.0, 12.0}, "hr");
  // A time zone far from the longitude only warns; the edit is kept. With longitude -75, zone -5
  // gives 15 × -5 = -75, a difference of 0 and no warning. Zone -4 gives -60, 15 away, which
  // warns.
  zone.onEdit = [this, edit = zone.onEdit](Field& f, std::string_view text) {
    if (!edit(f, text)) return false;
    const Site& site = work_.site;
    if (std::fabs(15.0 * site.timeZone - site.longitude) > 7.5)
      reporter().showMessage(1, {ws::kTimeZoneWarning});
    return true;
  };
  // An altitude sets the steady barometric pressure of the standard atmosphere there; one that
  // gives a pressure outside its limits is refused. The lowest pressure it can give (22,632 Pa
  // at 11,000 m) lies above any vapour pressure of the temperature's range (19,944 Pa at 60 C),
  // so the air keeps its humidity ratio.
  Field& altitude = addField(page, "altitude", "Altitude:", FieldKind::Real);
  bindReal(altitude, units_, s.altitude, UnitType::Length, s.units[0],
           {kMinAltitude, kMaxAltitude});
  // The old altitude is saved first so that a refused pressure can restore it. On success the
  // steady pressure is overwritten, and the Weather page shows it at its next show.
  altitude.onEdit = [this, edit = altitude.onEdit](Field& f, std::string_view text) {
    float& z = work_.site.altitude;
    const float before = z;
    if (!edit(f, text)) return false;
    const auto pressure = altitudePressure(z);
    if (!pressure) {
      z = before;
      f.show(f);
      reporter().showMessage(1, {ws::kAltitudeRefused});
      return false;
    }
    // This replaces Pb without the humidity check; the comment above explains why the air keeps a
    // ratio.
    work_.runControl.steady.Pb = static_cast<float>(*pressure);
    return true;
  };
  bindReal(addField(page, "Tground", "Ground Temperature:", FieldKind::Real), units_,
           s.groundTemperature, UnitType::Temperature, s.units[1], kTemperatureRange);
}

void WeatherSheet::buildDisplayPage() {
  Page& page = addPage(std::string(ws::kDisplayPage));
  addWeatherFields(page, "display", work_.runControl.windTest);
}

// The ratio falls back to 0 only for the arithmetic; the fields show " N/A" when there is no
// ratio.
void WeatherSheet::update() {
  const SteadyWeather& w = work_.runControl.steady;
  const auto ratio = humidityRatio(w.Ta, w.rh, w.Pb);
  // The value and its unit in one text: a shown-only field has no unit selector beside it.
  auto shown = [&ratio](double value, std::string_view unit) {
    if (!ratio) return std::string(" N/A");
    std::string text = showReal(value, 6);
    text += ' ';
    text += unit;
    return text;
  };
  const double W = ratio.value_or(0.0);
  showReadOnly(*findField("W"), shown(W * 1000.0, "g (w)/kg (dry air)"));
  // The mass fraction is W / (1 + W). A ratio of 0.010 shows as 10 g/kg dry air and about 0.0099
  // kg/kg air.
  showReadOnly(*findField("massFraction"), shown(W / (1.0 + W), "kg (w)/kg (air)"));
  const ProjectDefaults& d = work_.defaults;
  showReadOnly(*findField("modifier"), showReal(windSpeedModifier(d.wH, d.Ao, d.a), 4));
}

// Only the Weather page is checked, so that page cannot be left while the air has no humidity
// ratio.
bool WeatherSheet::checkPage(std::size_t page) {
  // A project may have been read with such air; it cannot be stored.
  const SteadyWeather& w = work_.runControl.steady;
  if (page == 0 && !humidityRatio(w.Ta, w.rh, w.Pb)) {
    reporter().showMessage(1, {ws::kNoHumidityRatio});
    return false;
  }
  return true;
}

// There is nothing to do when the project names no water vapour contaminant in range.
void WeatherSheet::carryOverWater(double ratio) {
  const int index = project_.waterVapour;
  if (index < 0 || std::size_t(index) >= project_.contaminants.size()) return;
  // The two ratios are compared as floats, so a difference below float precision does not raise
  // the question.
  if (float(ratio) == float(storedRatio_)) return;
  if (!reporter().askYesNo(ws::kUpdateWaterQuestion)) return;
  // The new default is the mass fraction. It goes to the species' default concentration and, when
  // the index is in range, to the project's contaminant default.
  const auto fraction = static_cast<float>(ratio / (1.0 + ratio));
  if (Species* s = project_.species.find(project_.contaminants[std::size_t(index)]))
    s->CCdef = fraction;
  if (std::size_t(index) < project_.contaminantDefaults.size())
    project_.contaminantDefaults[std::size_t(index)] = fraction;
}

// `before` reads the project's stored settings. These are still the old values because commit()
// calls this before writing the copy back. Paths and junctions are looked up at 1 to capacity, and
// empty slots are skipped.
void WeatherSheet::carryOverWind() {
  const ProjectDefaults& before = project_.settings.defaults;
  const ProjectDefaults& after = work_.defaults;
  auto exterior = [](const Junction& j) { return j.t == JunctionKind::AmbientTerminal; };
  if (after.N != before.N && reporter().askYesNo(ws::kRotateQuestion)) {
    // Only paths with a non-negative azimuth are rotated; ambient terminals are always rotated.
    for (int n = 1; n <= project_.paths.capacity(); ++n)
      if (AirflowPath* p = project_.paths.at(n); p && p->wazm >= 0.0f)
        p->wazm = rotatedAzimuth(p->wazm, before.N, after.N);
    for (int n = 1; n <= project_.junctions.capacity(); ++n)
      if (Junction* j = project_.junctions.at(n); j && exterior(*j))
        j->terminal.wazm = rotatedAzimuth(j->terminal.wazm, before.N, after.N);
  }
  const bool windChanged = after.wH != before.wH || after.Ao != before.Ao || after.a != before.a;
  // The revised modifier is after.windModifier, which commit() computed just before this call.
  // Among the paths, only those with the wind pressure flag and a wind profile take it.
  if (windChanged && reporter().askYesNo(ws::kReviseQuestion)) {
    for (int n = 1; n <= project_.paths.capacity(); ++n)
      if (AirflowPath* p = project_.paths.at(n);
          p && (p->flags & PathFlag::WindPressure) && p->windProfile)
        p->wPmod = after.windModifier;
    for (int n = 1; n <= project_.junctions.capacity(); ++n)
      if (Junction* j = project_.junctions.at(n); j && exterior(*j))
        j->terminal.wPmod = after.windModifier;
  }
}

// Refused with a message when the steady air has no humidity ratio; in that case nothing is
// written to the project.
bool WeatherSheet::commit() {
  SteadyWeather& w = work_.runControl.steady;
  const auto ratio = humidityRatio(w.Ta, w.rh, w.Pb);
  if (!ratio) {
    reporter().showMessage(1, {ws::kNoHumidityRatio});
    return false;
  }
  ProjectDefaults& d = work_.defaults;
  d.windModifier = static_cast<float>(windSpeedModifier(d.wH, d.Ao, d.a));
  Site& s = work_.site;
  s.setLatitude(s.latitude);

  // Both carry-over steps run before the settings are assigned, since carryOverWind compares
  // against the stored defaults.
  carryOverWater(*ratio);
  carryOverWind();
  ProjectSettings& settings = project_.settings;
  settings.runControl.steady = w;
  settings.runControl.windTest = work_.runControl.windTest;
  settings.defaults = d;
  settings.site = s;
  project_.marks.modified = true;
  return true;
}

}  // namespace mz

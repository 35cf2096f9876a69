// mulzon elements: the airflow or duct elements of a project with their stored values, after the
// dialogs' derivations when asked; mulzon flow: one airflow element's flow at given pressure
// differences, as the engine evaluates it.

#include <array>
#include <iostream>
#include <optional>
#include <string>
#include <tuple>

#include "Command.h"
#include "FilterLines.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "elements/models/AfeDlg.h"
#include "elements/models/DctElmt.h"
#include "elements/models/SpeciesUnits.h"
#include "elements/models/flow/ElementFlow.h"
#include "elements/sheets/SourceSheet.h"
#include "foundation/Formats.h"
#include "model/ElementTypes.h"
#include "model/Project.h"
#include "units/Units.h"

namespace mz::cli {

namespace {

// One of two overloads picked by field type. A float prints with %g, for example 0.65 as "0.65".
void appendValue(std::string& out, const char* name, float value) {
  out += ' ';
  out += name;
  out += '=';
  out += cformat("%g", double(value));
}

// An int16 field, such as a unit code or a count, prints as a plain integer.
void appendValue(std::string& out, const char* name, std::int16_t value) {
  out += ' ';
  out += name;
  out += '=';
  out += cformat("%d", int(value));
}

// The values of a model's file line, each with its name.
template <class T>
void appendFields(std::string& out, T data, std::initializer_list<const char*> names) {
  auto name = names.begin();
  // The comma fold evaluates left to right, which keeps each name on its own field.
  std::apply([&](auto&... f) { ((appendValue(out, *name++, f)), ...); }, data.fields());
}

void appendModel(std::string& out, const OrificeData& d) {
  appendFields(out, d, {"laminar", "C", "n", "A", "D", "Cd", "Re", "uA", "uD"});
}
void appendModel(std::string& out, const LeakageData& d) {
  appendFields(out, d,
               {"laminar", "C", "n", "Cd", "dPr", "perItem", "perLength", "perArea", "uItem",
                "uLength", "uArea", "udPr"});
}
void appendModel(std::string& out, const ConnectionData& d) {
  appendFields(out, d, {"laminar", "C", "n", "A", "Cf", "uA"});
}
void appendModel(std::string& out, const PowerLawData& d) {
  appendFields(out, d, {"laminar", "C", "n"});
}
void appendModel(std::string& out, const TestPointData& d) {
  appendFields(out, d, {"laminar", "C", "n", "dP", "F", "udP", "uF"});
}
void appendModel(std::string& out, const TwoTestPointData& d) {
  appendFields(out, d,
               {"laminar", "C", "n", "dP1", "F1", "dP2", "F2", "udP1", "uF1", "udP2", "uF2"});
}
void appendModel(std::string& out, const CrackData& d) {
  appendFields(out, d, {"laminar", "C", "n", "L", "W", "uL", "uW"});
}
void appendModel(std::string& out, const StairwellData& d) {
  appendFields(out, d, {"laminar", "C", "n", "H", "A", "people", "treads", "uA", "uH"});
  // Ae is not a stored field. It is computed by stairwellArea from the data and narrowed to float
  // for printing.
  appendValue(out, "Ae", static_cast<float>(stairwellArea(d)));
}
void appendModel(std::string& out, const ShaftData& d) {
  appendFields(out, d, {"laminar", "C", "n", "H", "A", "P", "e", "uA", "uH", "uP", "ue"});
}
void appendModel(std::string& out, const BackdraftData& d) {
  appendFields(out, d, {"laminar", "Cpos", "npos", "Cneg", "nneg"});
}
void appendModel(std::string& out, const QuadraticData& d) {
  appendFields(out, d, {"a", "b"});
}
void appendModel(std::string& out, const QuadraticCrackData& d) {
  appendFields(out, d, {"a", "b", "L", "W", "d", "bends", "uL", "uW", "ud"});
}
void appendModel(std::string& out, const QuadraticTestData& d) {
  appendFields(out, d, {"a", "b", "dP1", "F1", "dP2", "F2", "udP1", "uF1", "udP2", "uF2"});
}
void appendModel(std::string& out, const DoorData& d) {
  appendFields(out, d, {"laminar", "C", "n", "dTmin", "h", "w", "Cd", "udT", "uh", "uw"});
}
void appendModel(std::string& out, const TwoOpeningData& d) {
  appendFields(out, d, {"laminar", "C", "n", "dh", "h", "w", "Cd", "uh", "uw"});
}
void appendModel(std::string& out, const ConstantFlowData& d) {
  appendFields(out, d, {"flow", "unit"});
}
void appendModel(std::string& out, const FanData& d) {
  // headFields is called on a copy, which leaves d as it is.
  FanData copy = d;
  auto names = {"laminar", "C", "n", "rhoref", "freeFlow", "shutoff", "cutoff"};
  auto name = names.begin();
  std::apply([&](auto&... f) { ((appendValue(out, *name++, f)), ...); }, copy.headFields());
  // The four curve coefficients print as c0 to c3.
  for (std::size_t i = 0; i < 4; ++i) appendValue(out, ("c" + std::to_string(i)).c_str(), d.c[i]);
  appendValue(out, "Ao", d.Ao);
  appendValue(out, "uAo", d.uAo);
  // The point count prints first. Then each point goes on an indented line of its own.
  appendValue(out, "points", static_cast<std::int16_t>(d.points.size()));
  for (const FanPoint& p : d.points) {
    out += "\n ";
    appendValue(out, "F", p.F);
    appendValue(out, "dP", p.dP);
    appendValue(out, "dPr", p.dPr);
    appendValue(out, "uF", p.uF);
    appendValue(out, "udP", p.udP);
    appendValue(out, "udPr", p.udPr);
  }
}
void appendModel(std::string& out, const SplineData& d) {
  // points gives the size of x. The loop stops at the shorter of x and y, so an unpaired x value
  // is counted but not listed.
  appendValue(out, "points", static_cast<std::int16_t>(d.x.size()));
  appendValue(out, "ux", d.ux);
  appendValue(out, "uy", d.uy);
  for (std::size_t i = 0; i < d.x.size() && i < d.y.size(); ++i) {
    out += "\n ";
    appendValue(out, "x", d.x[i]);
    appendValue(out, "y", d.y[i]);
  }
}
void appendModel(std::string& out, const DarcyColebrookData& d) {
  appendValue(out, "D", d.D);
  appendValue(out, "A", d.A);
  appendValue(out, "relativeRoughness", d.relativeRoughness);
  // D, A and relativeRoughness print before the values from fields().
  appendFields(out, d, {"eps", "further", "ueps"});
}
void appendModel(std::string& out, const DuctOrificeData& d) {
  appendFields(out, d, {"laminar", "C", "n", "A", "D", "Cd", "uA", "uD"});
}
// An element with no model data adds nothing after its type keyword.
void appendModel(std::string&, const std::monostate&) {}

std::string airflowLine(const Project& project, const AirflowElement& e) {
  std::string out = e.name;
  out += ' ';
  out += typeKeyword(kFlowElementKeywords, e.type);
  // A super element lists each sub-element with its relative height and flags, then returns
  // without visiting typeData. A sub-element whose reference does not resolve prints as "?".
  if (const SuperAirflowData* super = e.superData()) {
    appendValue(out, "subElements", static_cast<std::int16_t>(super->subElements.size()));
    appendValue(out, "relHtUnit", super->relHtUnit);
    for (const SuperSubElement& sub : super->subElements) {
      const AirflowElement* used = project.airflowElements.find(sub.element);
      out += "\n  element=";
      out += used ? used->name : std::string("?");
      appendValue(out, "relHt", sub.relHt);
      appendValue(out, "filtered", static_cast<std::int16_t>(sub.filtered));
      appendValue(out, "schedulable", static_cast<std::int16_t>(sub.schedulable));
    }
    return out;
  }
  // SuperAirflowData has no appendModel overload, so the if constexpr keeps the lambda from
  // instantiating a call for that alternative.
  std::visit(
      [&](const auto& d) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(d)>, SuperAirflowData>)
          appendModel(out, d);
      },
      e.typeData);
  return out;
}

std::string ductLine(const DuctElement& e) {
  std::string out = e.name;
  out += ' ';
  out += typeKeyword(kFlowElementKeywords, e.type);
  // The model's values print first, then the shape's value fields, then its unit fields, each list
  // named in tuple order.
  std::visit([&](const auto& d) { appendModel(out, d); }, e.typeData.model);
  DuctShape shape = e.typeData.shape;
  auto values = {"shapeD", "shapeP",   "shapeA",      "major",
                 "minor",  "reserved", "leakageRate", "leakagePressure"};
  auto value = values.begin();
  std::apply([&](auto&... f) { ((appendValue(out, *value++, f)), ...); }, shape.valueFields());
  auto units = {"shape", "uD", "uP", "uA", "uMajor", "uMinor", "uLeakageRate", "uLeakagePressure"};
  auto unit = units.begin();
  std::apply([&](auto&... f) { ((appendValue(out, *unit++, f)), ...); }, shape.unitFields());
  return out;
}

std::string speciesLine(const Species& s) {
  std::string out = s.name;
  out += " species";
  appendValue(out, "s", s.s);
  appendValue(out, "t", s.t);
  appendValue(out, "molwt", s.molwt);
  appendValue(out, "mdiam", s.mdiam);
  appendValue(out, "edens", s.edens);
  appendValue(out, "decay", s.decay);
  appendValue(out, "Dm", s.Dm);
  appendValue(out, "CCdef", s.CCdef);
  appendValue(out, "Cp", s.Cp);
  // Every stored unit prints as u0, u1 and so on, in order.
  for (std::size_t i = 0; i < s.units.size(); ++i)
    appendValue(out, cformat("u%zu", i).c_str(), s.units[i]);
  return out;
}

// What the Species dialog derives: the concentration family the properties allow, the default
// concentration's unit (its text label) and 1 kg/kg in that unit. A unit the properties cannot
// show is reported through `units` and gives false.
bool appendSpeciesDerived(std::string& out, UnitConverter& units, const Species& s) {
  // The current species must be set before convert, so that the conversion uses these properties.
  const SpeciesUnitProperties props = unitProperties(s);
  const UnitType family = concentrationFamily(props);
  units.setCurrentSpecies(props);
  // Converts 1 kg/kg into the unit stored first in units, which must therefore not be empty.
  const Conversion c = units.convert(1.0, UnitDirection::ToDisplay, family, s.units[0]);
  appendValue(out, "family", static_cast<std::int16_t>(unitTypeCode(family)));
  out += " unit=";
  out += unitTextLabel(family, s.units[0]);
  appendValue(out, "factor", c.value);
  // family, unit and factor are appended even on a refusal. Only the status decides the result.
  return c.status == ConversionStatus::Done;
}

// A source/sink element's species ("null" for none) and the values of its model's file line.
std::string sourceLine(const Project& project, const SourceElement& e) {
  std::string out = e.name;
  out += ' ';
  out += typeKeyword(kSourceElementKeywords, e.type);
  out += " species=";
  const Species* species = project.species.find(e.species);
  out += species ? species->name : std::string("null");
  using Names = std::initializer_list<const char*>;
  std::visit(
      [&](const auto& d) {
        using T = std::decay_t<decltype(d)>;
        // The list of names is picked by the type index. Indices 1, 4 and 5 have empty lists, so
        // they print nothing beyond the species. A type outside 0 to 6 also prints nothing.
        if constexpr (std::is_same_v<T, TwoValueSource>) {
          static constexpr std::array<Names, 7> kNames = {
              Names{"G", "D", "uG", "uD"},    {}, Names{"G", "Ccut", "uG", "uCcut"},
              Names{"Go", "k", "uGo", "uk"},  {}, {},
              Names{"Vd", "As", "uVd", "uAs"}};
          if (e.type >= 0 && e.type < 7) appendFields(out, d, kNames[std::size_t(e.type)]);
        } else if constexpr (std::is_same_v<T, PressureSource>) {
          appendFields(out, d, {"G", "n", "uG"});
        } else if constexpr (std::is_same_v<T, BoundaryLayerSource>) {
          appendFields(out, d, {"h", "d", "k", "mass", "uh", "ud", "umass"});
        } else if constexpr (std::is_same_v<T, OneValueSource>) {
          // The first field is named mass for a Brs element and Kd otherwise.
          appendFields(out, d, {e.type == SourceType::Brs ? "mass" : "Kd", "unit"});
        } else if constexpr (std::is_same_v<T, ResuspensionSink>) {
          appendFields(out, d, {"Vd", "r", "Ad", "Ar", "uVd", "ur", "uAd", "uAr"});
        } else if constexpr (std::is_same_v<T, EmissionModel>) {
          // The fourth name is uEp for a plm element and ua otherwise.
          appendFields(out, d, {"a", "b", "tp", e.type == SourceType::Plm ? "uEp" : "ua", "utp"});
        } else if constexpr (std::is_same_v<T, SuperSource>) {
          appendValue(out, "subElements", static_cast<std::int16_t>(d.subElements.size()));
          // Each sub-element is resolved by its reference, and one that cannot be found prints as
          // "?".
          for (Ref<SourceElement> sub : d.subElements) {
            const SourceElement* used = project.sourceElements.find(sub);
            out += "\n  element=";
            out += used ? used->name : std::string("?");
          }
        } else if constexpr (std::is_same_v<T, OpaqueSource>) {
          for (std::size_t i = 0; i < d.values.size(); ++i)
            appendValue(out, cformat("v%zu", i).c_str(), d.values[i]);
        }
      },
      e.typeData);
  return out;
}

// What the "plm" dialog derives: the coefficient a in mg/h and the initial emission factor Ep
// in its own unit for the element's species. Other models derive nothing. A unit the species
// cannot show is reported through `units` and gives false.
bool appendSourceDerived(std::string& out, UnitConverter& units, const Project& project,
                         const SourceElement& e) {
  // Any other element, or a plm element without an EmissionModel, derives nothing and counts as
  // accepted.
  const auto* m = std::get_if<EmissionModel>(&e.typeData);
  if (!m || e.type != SourceType::Plm) return true;
  const Species* species = project.species.find(e.species);
  // An element without a found species clears the current species, so the conversion works with no
  // species properties.
  units.setCurrentSpecies(species ? std::optional(unitProperties(*species)) : std::nullopt);
  constexpr int kMilligramsPerHour = 29;
  const Conversion a =
      units.convert(m->a, UnitDirection::ToDisplay, UnitType::SourceStrength, kMilligramsPerHour);
  appendValue(out, "a_mg/h", a.value);
  const std::optional<float> ep = powerLawEmission(m->a, m->b, m->tp);
  // When Ep is out of range, a_mg/h is already on the line. Only the marker is added, and the
  // element counts as refused.
  if (!ep) {
    out += " Ep=out-of-range";
    return false;
  }
  const Conversion shown =
      units.convert(*ep, UnitDirection::ToDisplay, UnitType::SourceStrength, m->u1);
  appendValue(out, "Ep", shown.value);
  out += " EpUnit=";
  out += unitLabel(UnitType::SourceStrength, m->u1);
  // Both conversions must finish as Done for the element to count as accepted.
  return a.status == ConversionStatus::Done && shown.status == ConversionStatus::Done;
}

class ElementsCommand final : public Command {
 public:
  std::string_view name() const override { return "elements"; }
  std::string_view summary() const override {
    return "print a project's airflow (or duct, species or source/sink) elements, or the named "
           "one: name, "
           "type keyword and every stored value as NAME=VALUE; with --derive each airflow "
           "element's coefficients are derived first as its dialog's OK does, and each species "
           "gets its concentration family, unit and factor (1 kg/kg in that unit), each \"plm\" "
           "source its coefficient a in mg/h and its emission factor Ep; a refusal "
           "is printed as \"ERROR: text\" (exit status 1 when any was refused)";
  }
  void define(CLI::App& sub) override {
    sub.add_option("PROJECT", project_, "the project file")->required();
    sub.add_option("NAME", element_, "only this element");
    sub.add_option("--kind", kind_, "airflow (the default), duct, species or source")
        ->check(CLI::IsMember({"airflow", "duct", "species", "filter", "source"}));
    sub.add_flag("--derive", derive_, "derive the airflow or duct elements' coefficients first");
  }

  // found starts true when no NAME is given, so a project with none of the kind prints nothing and
  // still succeeds. With a NAME, found turns true only on a match.
  ExitStatus run(Session& session) override {
    ProjectLife life(session);
    if (!life.openProjectFile(project_)) return ExitStatus::Failure;
    Project& project = life.project();
    bool found = element_.empty();
    bool refused = false;
    // The filter kind is handled by printFilterElements, which sets found through its reference
    // argument and gives false on a refusal.
    if (kind_ == "filter") {
      UnitConverter units(session.reporter);
      refused = !printFilterElements(std::cout, units, project, element_, derive_, found);
    } else if (kind_ == "species") {
      UnitConverter units(session.reporter);
      for (const Species& e : project.species.all()) {
        if (!element_.empty() && e.name != element_) continue;
        found = true;
        std::string line = speciesLine(e);
        if (derive_ && !appendSpeciesDerived(line, units, e)) refused = true;
        std::cout << line << '\n';
      }
    } else if (kind_ == "source") {
      UnitConverter units(session.reporter);
      for (const SourceElement& e : project.sourceElements.all()) {
        if (!element_.empty() && e.name != element_) continue;
        found = true;
        std::string line = sourceLine(project, e);
        if (derive_ && !appendSourceDerived(line, units, project, e)) refused = true;
        std::cout << line << '\n';
      }
    } else if (kind_ == "duct") {
      for (std::size_t i = 0; i < project.ductElements.size(); ++i) {
        DuctElement& e = project.ductElements[i];
        if (!element_.empty() && e.name != element_) continue;
        found = true;
        // Deriving changes the element in the opened project in memory, before its line is
        // printed. Nothing here saves the project.
        if (derive_ && !deriveDuctElementFromDimensions(session.reporter, e)) refused = true;
        std::cout << ductLine(e) << '\n';
      }
    } else {
      for (std::size_t i = 0; i < project.airflowElements.size(); ++i) {
        AirflowElement& e = project.airflowElements[i];
        if (!element_.empty() && e.name != element_) continue;
        found = true;
        // A refused derivation still prints the element's line, with whatever values it holds
        // afterwards.
        if (derive_ && !deriveAirflowElement(session.reporter, e)) refused = true;
        std::cout << airflowLine(project, e) << '\n';
      }
    }
    // Reached only when a NAME was given and no element of the kind had it.
    if (!found) {
      std::cerr << "mulzon: " << project_ << " has no " << kind_ << " element " << element_ << '\n';
      return ExitStatus::Failure;
    }
    return refused ? ExitStatus::Failure : ExitStatus::Success;
  }

 private:
  std::string project_;
  std::string element_;
  std::string kind_ = "airflow";
  bool derive_ = false;
};

class FlowCommand final : public Command {
 public:
  std::string_view name() const override { return "flow"; }
  std::string_view summary() const override {
    return "print an airflow element's mass flow and its derivative at each pressure "
           "difference, at the standard air density 1.2041 kg/m3: \"dP=<Pa> F=<kg/s> "
           "dFdP=<kg/(s Pa)>\"; with --derive the element's coefficients are derived first";
  }
  void define(CLI::App& sub) override {
    sub.add_option("PROJECT", project_, "the project file")->required();
    sub.add_option("ELEMENT", element_, "the airflow element's name")->required();
    sub.add_option("DP", pressures_, "pressure differences, Pa")->required();
    sub.add_flag("--derive", derive_, "derive the element's coefficients first");
  }

  ExitStatus run(Session& session) override {
    ProjectLife life(session);
    if (!life.openProjectFile(project_)) return ExitStatus::Failure;
    Project& project = life.project();
    AirflowElement* element = nullptr;
    // Takes the first airflow element with that name, since the loop stops once one is found.
    for (std::size_t i = 0; i < project.airflowElements.size() && !element; ++i)
      if (project.airflowElements[i].name == element_) element = &project.airflowElements[i];
    if (!element) {
      std::cerr << "mulzon: " << project_ << " has no airflow element " << element_ << '\n';
      return ExitStatus::Failure;
    }
    // The type is checked before any derivation, so a two-way or super element is refused without
    // being changed.
    if (!hasOneWayFlow(element->type)) {
      std::cerr << "mulzon: " << element_ << " ("
                << typeKeyword(kFlowElementKeywords, element->type)
                << ") has no one-way flow: a two-way or super element is evaluated on a path\n";
      return ExitStatus::Failure;
    }
    // A refused derivation ends the command before any flow is printed.
    if (derive_ && !deriveAirflowElement(session.reporter, *element)) return ExitStatus::Failure;
    const std::optional<ElementFlow> flow = ElementFlow::prepare(session.reporter, *element);
    if (!flow) {
      std::cerr << "mulzon: " << element_ << " ("
                << typeKeyword(kFlowElementKeywords, element->type)
                << ") has no usable flow data\n";
      return ExitStatus::Failure;
    }
    for (double dP : pressures_) {
      // Every pressure difference is evaluated at the same density, kAirDensity. dP prints as
      // given, followed by the flow and its derivative.
      const FlowValue v = (*flow)(dP, kAirDensity);
      std::cout << cformat("dP=%g F=%g dFdP=%g\n", dP, v.F, v.dFdP);
    }
    return ExitStatus::Success;
  }

 private:
  std::string project_;
  std::string element_;
  std::vector<double> pressures_;
  bool derive_ = false;
};

}  // namespace

std::unique_ptr<Command> makeElementsCommand() {
  return std::make_unique<ElementsCommand>();
}

std::unique_ptr<Command> makeFlowCommand() {
  return std::make_unique<FlowCommand>();
}

}  // namespace mz::cli

/*
 * Turns a duct segment's element into a network link's flow law, either a Darcy-Colebrook duct or
 * the airflow model of the same name, and gives a terminal junction its loss-coefficient law and
 * wind pressure. Each setter reports its fault to the log naming `where` or the terminal, and
 * returns false, leaving the link's kind unset.
 */
#include "engine/NetworkDucts.h"

#include <algorithm>
#include <cmath>

#include "engine/Hydrostatics.h"
#include "model/Project.h"

namespace mz {

namespace {

bool finitePositive(double v) {
  return std::isfinite(v) && v > 0.0;
}

std::string inQuotes(std::string_view name) {
  return concat({"\"", name, "\""});
}

}  // namespace

bool setDuctModel(EngineLog& log, ErrorReporter& reporter, Link& link, const DuctElement& element,
                  const DuctSegment& seg, const std::string& where) {
  const DuctShape& shape = element.typeData.shape;
  if (const auto* d = std::get_if<DarcyColebrookData>(&element.typeData.model)) {
    DarcyColebrook duct;
    duct.L = seg.len;
    duct.sumK = seg.sllc;
    duct.D = shape.D;
    duct.A = shape.A;
    // The length and loss sum may be zero, but the diameter and area must be positive and finite;
    // a NaN in any of them fails here.
    if (!finitePositive(duct.D) || !finitePositive(duct.A) || !std::isfinite(duct.L) ||
        duct.L < 0.0 || !std::isfinite(duct.sumK) || duct.sumK < 0.0) {
      log.error(concat({where, ": element ", inQuotes(element.name),
                        " has no positive size, or the segment no length"}));
      return false;
    }
    // A segment with neither length nor loss would give no resistance at all, so the tiny loss
    // keeps its flow finite.
    if (duct.L == 0.0 && duct.sumK == 0.0) {
      log.note(concat({where, " has no length and no loss: it is taken with a loss of 0.001"}));
      duct.sumK = 1e-3;
    }
    // Relative roughness: a negative roughness counts as a smooth wall.
    duct.r = std::max(0.0, double(d->eps)) / duct.D;
    duct.laminar = darcyLaminarCoefficient(duct);
    link.kind = LinkKind::Duct;
    link.duct = duct;
    return true;
  }
  // The other duct models are the airflow models of the same name.
  static constexpr std::int16_t kAirflowTypeOf[] = {-1, 0,  6,  5,  22, 20, 21,
                                                    12, 13, 23, 24, 25, 26};
  // Only indices 1 to 12 go through the table; any other element type gives airflow type -1.
  const int index = element.type - kFirstDuctType;
  AirflowElement same;
  same.name = element.name;
  same.type = index > 0 && index <= 12 ? kAirflowTypeOf[index] : -1;
  std::visit(
      [&](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        // The duct orifice's data is copied field by field into the airflow orifice's own type;
        // every other model except Darcy-Colebrook passes as it is.
        if constexpr (std::is_same_v<T, DuctOrificeData>) {
          OrificeData o;
          o.laminar = m.laminar;
          o.C = m.C;
          o.n = m.n;
          o.A = m.A;
          o.D = m.D;
          o.Cd = m.Cd;
          same.typeData = o;
        } else if constexpr (!std::is_same_v<T, std::monostate> &&
                             !std::is_same_v<T, DarcyColebrookData>) {
          same.typeData = m;
        }
      },
      element.typeData.model);
  std::optional<ElementFlow> flow = ElementFlow::prepare(reporter, same);
  if (!flow) {
    log.error(concat({where, ": element ", inQuotes(element.name),
                      " gives no usable flow (a coefficient that is not positive, a fan curve "
                      "that does not fall, or points that do not rise)"}));
    return false;
  }
  link.kind = LinkKind::OneWay;
  // A constant flow rate model marks the link as not depending on the pressure difference.
  link.constant = std::holds_alternative<ConstantFlowRate>(flow->model());
  link.element = std::move(flow);
  return true;
}

ElementFlow terminalLaw(double K, double Ad) {
  // From dP = K rho v^2 / 2 the flow is Ad sqrt(2 rho dP / K), so C = Ad sqrt(2 / K) with exponent
  // 0.5 on the root of density; K = 2 and Ad = 0.1 m2 give C = 0.1.
  const double C = Ad * std::sqrt(2.0 / K);
  const double laminar = laminarCoefficient(C, 0.5, Ad, std::sqrt(Ad), 30.0, FlowForm::DensityRoot);
  return ElementFlow(PowerLawCoefficients{C, 0.5, laminar, FlowForm::DensityRoot});
}

bool setTerminalLink(EngineLog& log, const Project& project, Network& net, const Junction& j,
                     Link& link) {
  const std::string where = concat({"terminal ", std::to_string(j.number)});
  if (link.to < 0) {
    log.error(concat({where, " opens into no zone"}));
    return false;
  }
  const TerminalData& t = j.terminal;
  double K = double(t.lossCoefficient) + t.balanceCoefficient;
  // The negated test also catches a NaN sum.
  if (!(K >= 1e-3)) {
    log.note(concat({where, " has the loss coefficient ", formatG(K), "; it is taken as 0.001"}));
    K = 1e-3;
  }
  // A terminal without a positive duct area takes the default area.
  const double Ad = t.ductArea > 0.0f ? double(t.ductArea) : double(kDefaultTerminalDuctArea);
  link.kind = LinkKind::OneWay;
  link.element = terminalLaw(K, Ad);
  if (link.to == net.ambient) {
    double Pw = t.wPset;
    if (const WindProfile* profile = project.windProfiles.find(t.windProfile)) {
      link.windProfile = net.windCurveOf(*profile);
      link.windModifier = t.wPmod;
      link.windAzimuth = t.wazm;
      if (link.windProfile < 0) {
        log.error(concat({where, ": wind pressure profile ", inQuotes(profile->name),
                          " gives no pressure coefficient"}));
        return false;
      }
      Pw = windPressure(net.windCurves[std::size_t(link.windProfile)], t.wPmod, t.wazm,
                        net.nodes[std::size_t(net.ambient)].rho, net.windSpeed, net.windDirection);
    }
    // The terminal's ambient side is `to`, so its wind pressure enters negated; without a found
    // profile it is the set constant pressure.
    link.wind = -Pw;
  }
  return true;
}

}  // namespace mz

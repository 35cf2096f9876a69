/*
 * Turns chosen paths, ducts and junctions into plot items, each carrying a results record number
 * and a label, and gathers their flows and pressure differences into the plot table. flowPlotItem
 * looks up the record and calls flowItemLabel. gatherFlowPlot checks the request, creates the
 * columns item by item, and then fills each row through walkPlot. The loop that creates the
 * columns and the loop that fills a row must visit the options in the same order, or values land
 * under the wrong label.
 */
#include "results/plots/GrphFlow.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "results/Resultsw.h"
#include "units/Units.h"

namespace mz {

std::string flowItemLabel(const Project& project, FlowItemKind kind, int number, bool leak) {
  switch (kind) {
    case FlowItemKind::Path: {
      // The number is padded to four characters, e.g. 3 gives "p   3: ".
      std::string label = cformat("p%4d: ", number);
      const AirflowPath* p = project.paths.at(number);
      // A number with no path gets only the prefix.
      if (!p) return label;
      // The air handling flags are tested in this order and the first match wins. A path flagged
      // both as recirculation and as outdoor air is labelled "(Rec)".
      if (p->flags & PathFlag::AhsRecirculation) return label.append("(Rec)");
      if (p->flags & PathFlag::AhsOutdoorAir) return label.append("(OA)");
      if (p->flags & PathFlag::AhsExhaust) return label.append("(Exh)");
      if (p->flags & PathFlag::AhsPoint) return label.append("AHS");
      return label.append(elementName(project.airflowElements, p->element));
    }
    case FlowItemKind::Duct: {
      std::string label = cformat("d%4d: ", number);
      const DuctSegment* d = project.ducts.at(number);
      return d ? label.append(elementName(project.ductElements, d->element)) : label;
    }
    case FlowItemKind::Junction:
      return cformat("j%4d: ", number).append(leak ? "Leak" : "Terminal");
  }
  // Reached only for a kind value outside the three named ones.
  return {};
}

std::optional<FlowPlotItem> flowPlotItem(const Project& project, const Resultsw& reader,
                                         FlowItemKind kind, int number) {
  const SimRecordNumbers& r = reader.records();
  FlowPlotItem item{kind, number, 0, {}};
  bool leak = false;
  switch (kind) {
    case FlowItemKind::Path:
      item.record = SimRecordNumbers::at(r.pathRecord, number);
      break;
    case FlowItemKind::Duct:
      item.record = SimRecordNumbers::at(r.ductRecord, number);
      break;
    case FlowItemKind::Junction:
      // The terminal record is tried first. The leak record is used only when the terminal record
      // is exactly 0, and the leak flag picks the "Leak" label.
      item.record = SimRecordNumbers::at(r.terminalPath, number);
      if (item.record == 0) {
        item.record = SimRecordNumbers::at(r.leakPath, number);
        leak = true;
      }
      break;
  }
  // A record number of 0 or below means the item has nothing to plot.
  if (item.record <= 0) return std::nullopt;
  item.label = flowItemLabel(project, kind, number, leak);
  return item;
}

std::optional<PlotData> gatherFlowPlot(ErrorReporter& reporter, const Project& project,
                                       Resultsw& reader, const FlowPlotRequest& q) {
  auto refuse = [&](const char* text) -> std::optional<PlotData> {
    reporter.showMessage(2, {text});
    return std::nullopt;
  };
  if (!reader.hasPaths()) return refuse(kNoPathRecords);
  if (q.items.empty()) return refuse(kNothingChosen);
  if (!q.flows && !q.pressures) return refuse(kNoFlowOrPressure);
  const std::optional<PlotDays> days = plotDays(reporter, reader, q.fromDay, q.toDay);
  if (!days) return std::nullopt;
  // Columns per item: two-way flows plus pressures give 2+1 = 3, so 4 items are checked as 12
  // columns.
  const std::size_t perItem = (q.flows ? (q.twoWay ? 2 : 1) : 0) + (q.pressures ? 1 : 0);
  if (!plotFits(reporter, *days, perItem * q.items.size(), q.mostValues)) return std::nullopt;

  PlotData data;
  try {
    data.header = plotHeader(project, q.fromDay, q.toDay, q.comment);
    data.xTitle = "Time of Day [hour]";
    data.yUnit = unitLabel(UnitType::MassFlowRate, q.flowUnit);
    data.y2Unit = unitLabel(UnitType::PressureDifference, q.pressureUnit);
    data.yTitle = "Flow Rate [";
    data.yTitle.append(data.yUnit).append("]");
    data.y2Title = "Pressure Difference [";
    data.y2Title.append(data.y2Unit).append("]");
    data.x.reserve(days->points);
    for (const FlowPlotItem& item : q.items) {
      // Each column gets room for every point in advance. second puts the column on the pressure
      // axis.
      auto add = [&](std::string label, bool second) {
        data.columns.push_back({std::move(label), second, {}});
        data.columns.back().y.reserve(days->points);
      };
      if (q.flows && q.twoWay) {
        add(item.label + " (Flow0)", false);
        add(item.label + " (Flow1)", false);
      } else if (q.flows) {
        add(item.label, false);
      }
      // Pressure columns go on the second axis. " (dP)" is appended to the label without a leading
      // space.
      if (q.pressures) add(item.label + "(dP)", true);
    }
  } catch (const std::bad_alloc&) {
    return refuse(kNotEnoughMemory);
  }

  // Converts a stored mass flow into the chosen display unit, keeping the converted value.
  auto flow = [&](double v) {
    return double(tryConvertUnits(v, UnitDirection::ToDisplay, UnitType::MassFlowRate, q.flowUnit,
                                  std::nullopt)
                      .value);
  };
  auto pressure = [&](double v) {
    return double(tryConvertUnits(v, UnitDirection::ToDisplay, UnitType::PressureDifference,
                                  q.pressureUnit, std::nullopt)
                      .value);
  };
  walkPlot(reporter, reader, *days, data, [&](int, int i, std::span<double> row) {
    // c walks the row in the same order the columns were created above.
    std::size_t c = 0;
    for (const FlowPlotItem& item : q.items) {
      SimPathRecord r;
      // One path record per item is read at each index. A failed read ends the gathering.
      if (!reader.readPath(item.record, i, r)) return false;
      if (q.flows && q.twoWay) {
        row[c++] = flow(r.flow0);
        row[c++] = flow(r.flow1);
      } else if (q.flows) {
        // A single flow column shows the net flow, summed in double: 0.3 and -0.1 give 0.2.
        row[c++] = flow(double(r.flow0) + double(r.flow1));
      }
      if (q.pressures) row[c++] = pressure(r.dP);
    }
    return true;
  });
  return data;
}

}  // namespace mz

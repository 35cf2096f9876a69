#pragma once
// The duct parts of the flow network: a segment's flow model from its duct element, and a
// terminal's path into its zone.

#include <string>

#include "engine/Network.h"

namespace mz {

class Project;
struct DuctElement;
struct DuctSegment;
struct Junction;

// The flow model of a duct element on a segment: Darcy-Weisbach with Colebrook, or the model it
// shares with the airflow elements. False, after an error naming `where`, when it gives none.
bool setDuctModel(EngineLog& log, ErrorReporter& reporter, Link& link, const DuctElement& element,
                  const DuctSegment& seg, const std::string& where);

// A terminal's path from its junction (link.from) into its zone (link.to, -1 for none):
// dP = (Kt + Kb) F |F| / (2 rho Ad^2), the loss on the duct's velocity, with the laminar line
// below Reynolds number 30, and the wind on a terminal to ambient. False after an error.
// The law of a terminal with the loss coefficient K on the duct area Ad: the square law on the
// duct's velocity with its laminar line.
ElementFlow terminalLaw(double K, double Ad);

bool setTerminalLink(EngineLog& log, const Project& project, Network& net, const Junction& j,
                     Link& link);

}  // namespace mz

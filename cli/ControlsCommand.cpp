// mulzon controls: the control network in evaluation order, one line per node.

#include <iostream>
#include <string>

#include "Command.h"
#include "app/session/Prjinout.h"
#include "app/session/Session.h"
#include "controls/ControlListing.h"
#include "controls/Sequence.h"

namespace mz::cli {

namespace {

// Opens the project named by PROJECT, prints every line of its control listing on standard output,
// and succeeds only when the listing is complete. Otherwise the session's reporter shows the
// circular-network message and the command fails. It derives from Command directly and defines its
// one positional argument itself.
class ControlsCommand final : public Command {
 public:
  std::string_view name() const override { return "controls"; }
  std::string_view summary() const override {
    return "print the control nodes in evaluation order, one line each: sequence, node number, "
           "type, name, input node numbers, the items it controls (zone, path, junction, "
           "terminal, duct, source with their numbers) and the unit of its signal (- for a "
           "derived one); nodes on a loop follow as unsequenced, and the status is then 1";
  }
  void define(CLI::App& sub) override {
    sub.add_option("PROJECT", project_, "the project file")->required();
  }

  ExitStatus run(Session& session) override {
    ProjectLife life(session);
    if (!life.openProjectFile(project_)) return ExitStatus::Failure;
    const ControlListing listing = listControls(life.project());
    for (const std::string& line : listing.lines) std::cout << line << '\n';
    // On an incomplete listing, the lines already printed stay printed, and the message follows
    // them.
    if (listing.complete) return ExitStatus::Success;
    session.reporter.showMessage(1, {kCircularNetworkMessage});
    return ExitStatus::Failure;
  }

 private:
  std::string project_;
};

}  // namespace

std::unique_ptr<Command> makeControlsCommand() {
  return std::make_unique<ControlsCommand>();
}

}  // namespace mz::cli

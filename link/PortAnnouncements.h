#pragma once
// A running simulated panel announces its pseudo-terminal so that the tools,
// started afterwards, offer it beside the machine's own ports. One file per
// port, named by the simulator's process id and the port, holding the port name, in a folder of
// the user's (KEV_SIM_DIR overrides it, so tests keep to themselves).

#include <string>
#include <vector>

namespace kev {

std::string AnnouncementFolder();

// Returns the file that announces port; empty when it could not be written.
std::string AnnouncePort(const std::string& port);
void WithdrawAnnouncement(const std::string& file);

// The ports of the simulators that are still running; files left behind by a
// simulator that died are ignored.
std::vector<std::string> AnnouncedPorts();

} // namespace kev

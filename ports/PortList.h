#pragma once
// The ports a user can choose: the machine's serial ports and those of running
// simulated panels, by name (ttyUSB0, pts/3), sorted.

#include <string>
#include <vector>

namespace kev {

std::vector<std::string> SerialPortNames();

} // namespace kev

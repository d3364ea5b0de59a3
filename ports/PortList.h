#pragma once
// The ports a user can choose: the machine's serial ports, the stable names
// under /dev/serial/by-id that keep an adapter's name whichever socket it is
// plugged into, and the ports of running simulated panels; sorted by name.

#include <string>
#include <vector>

namespace kev {

struct PortEntry {
    std::string name;        // as the link opens it: ttyUSB0, pts/3, serial/by-id/usb-…
    std::string description; // what the system knows of it; may be empty
};

std::vector<PortEntry> SerialPorts();
std::vector<std::string> SerialPortNames();

// The text a list shows for a port: its name, and its description beside it.
std::string PortItemText(const PortEntry& port);

} // namespace kev

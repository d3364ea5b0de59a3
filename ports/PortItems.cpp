#include "ports/PortList.h"

// What both platforms' lists share: the names alone, and an item's text.

namespace kev {

std::vector<std::string> SerialPortNames() {
    std::vector<std::string> names;
    for (const PortEntry& port : SerialPorts())
        names.push_back(port.name);
    return names;
}

std::string PortItemText(const PortEntry& port) {
    return port.description.empty() ? port.name : port.name + "  —  " + port.description;
}

} // namespace kev

#include "ports/PortList.h"

#include "link/PortAnnouncements.h"

#include <QSerialPortInfo>
#include <algorithm>

namespace kev {

std::vector<std::string> SerialPortNames() {
    std::vector<std::string> names = AnnouncedPorts();
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        names.push_back(port.portName().toStdString());
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace kev

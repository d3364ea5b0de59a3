#include "ports/PortList.h"

#include <algorithm>
#include <windows.h>

// Windows lists its serial ports in the registry, each a value of this key
// whose data is the port's name (COM1) and whose name is the device behind it.

namespace kev {

std::vector<PortEntry> SerialPorts() {
    std::vector<PortEntry> ports;
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return ports;
    for (DWORD index = 0;; ++index) {
        char device[256];
        BYTE name[256];
        DWORD deviceLength = sizeof device, nameLength = sizeof name, type = 0;
        if (::RegEnumValueA(key, index, device, &deviceLength, nullptr, &type, name, &nameLength) !=
            ERROR_SUCCESS)
            break;
        if (type != REG_SZ || nameLength == 0)
            continue;
        std::string port(reinterpret_cast<const char*>(name), nameLength);
        port.erase(std::find(port.begin(), port.end(), '\0'), port.end());
        ports.push_back({port, std::string(device, deviceLength)});
    }
    ::RegCloseKey(key);
    // COM2 before COM10.
    std::sort(ports.begin(), ports.end(), [](const PortEntry& a, const PortEntry& b) {
        return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
    });
    return ports;
}

} // namespace kev

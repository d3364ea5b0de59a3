/*
 * Merges three sources into one name-sorted map and turns it into PortEntry values: simulated
 * panels' ports, the ports Qt finds, and the /dev/serial/by-id links, each link described by the
 * device it resolves to.
 */
#include "ports/PortList.h"

#include "link/PortAnnouncements.h"

#include <QSerialPortInfo>
#include <algorithm>
#include <filesystem>
#include <map>

namespace kev {

namespace {

std::string Describe(const QSerialPortInfo& port) {
    std::string text = port.description().toStdString();
    // "USB Serial" with serial A1 gives "USB Serial, s/n A1"; an empty description gives "s/n A1".
    if (const std::string serial = port.serialNumber().toStdString(); !serial.empty())
        text += (text.empty() ? "" : ", ") + std::string("s/n ") + serial;
    return text;
}

} // namespace

std::vector<PortEntry> SerialPorts() {
    std::map<std::string, std::string> ports; // name → description, sorted by name
    for (const std::string& name : AnnouncedPorts())
        ports[name] = "симулятор";
    std::map<std::string, std::string> described; // device path → description
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        // emplace keeps an entry already there, so a name announced by a simulator keeps its
        // "симулятор" description.
        ports.emplace(port.portName().toStdString(), Describe(port));
        described[port.systemLocation().toStdString()] = Describe(port);
    }
    // The stable names: the link opens "/dev/" and the name, so they are named from /dev.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/serial/by-id", ec)) {
        const std::filesystem::path target = std::filesystem::canonical(entry.path(), ec);
        // A link that cannot be resolved is skipped. A missing by-id directory leaves the loop
        // empty, because the error_code form of the iterator yields the end iterator.
        if (ec)
            continue;
        std::string description = "→ " + target.filename().string();
        if (const auto it = described.find(target.string()); it != described.end())
            description += it->second.empty() ? "" : ", " + it->second;
        ports.emplace("serial/by-id/" + entry.path().filename().string(), description);
    }
    std::vector<PortEntry> list;
    for (const auto& [name, description] : ports)
        list.push_back({name, description});
    return list;
}

} // namespace kev

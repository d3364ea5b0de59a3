#pragma once
// Finding panels on a line: every address of a range is asked for its
// identification, at every line setting asked for, waiting only as long as a
// present panel needs to answer at that speed. A panel of ours is asked for its
// device information too; a device that answers with other identification
// bytes is reported as such, not hidden.

#include "link/TModbus.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kev {

struct ScanSettings {
    std::string port;
    int firstAddress = 1; // address 0 is the broadcast: never probed
    int lastAddress = 247;
    std::vector<int> bauds{9600};
    std::vector<Parity> parities{Parity::None};
    int stopBits = TwoStopBits;
    // Overrides the wait a present panel needs at each speed.
    std::optional<std::chrono::milliseconds> wait;
};

struct FoundPanel {
    int address = 0;
    int baud = 0;
    Parity parity = Parity::None;
    int stopBits = TwoStopBits;
    int family = -1; // -1: a device that is not a panel of ours
    rtu::Identification identification{};
    bool deviceInfo = false; // firmware and board below were read
    int firmwareMajor = 0;
    int firmwareMinor = 0;
    std::uint8_t board = 0;
};

struct ScanProgress {
    int address;
    int baud;
    Parity parity;
    int done;  // probes made so far
    int total; // probes in all
};

// Return false to stop the scan before the next probe.
using ScanProgressReport = std::function<bool(const ScanProgress&)>;
using FoundReport = std::function<void(const FoundPanel&)>;

// The wait for one probe: the request's and the 8-byte reply's time on the
// line at that speed, and a margin for an adapter's latency.
std::chrono::milliseconds ProbeWait(int baud);

// Raises UserError when the port cannot be opened; returns what was found, in
// the order found. The link is closed afterwards.
std::vector<FoundPanel> ScanBus(TModbus& link, const ScanSettings& settings,
                                const ScanProgressReport& progress = {},
                                const FoundReport& found = {});

} // namespace kev

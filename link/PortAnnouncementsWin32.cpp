#include "link/PortAnnouncements.h"

// Simulated panels run only on POSIX machines, where pseudo-terminals exist:
// on Windows no port is ever announced.

namespace kev {

std::string AnnouncementFolder() {
    return {};
}

std::string AnnouncePort(const std::string&) {
    return {};
}

void WithdrawAnnouncement(const std::string&) {}

std::vector<std::string> AnnouncedPorts() {
    return {};
}

} // namespace kev

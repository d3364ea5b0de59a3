/*
 * Resolves a host name and tries each of its addresses in turn, for both platform builds. All
 * attempts share one deadline. The platform's ConnectTo connects to each address, and the errno
 * values of the failures become one Outcome.
 */
#include "link/Socket.h"

#include <cerrno>
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <sys/socket.h>
#endif

namespace kev {

namespace {

// Sorts an errno value into an Outcome. ECONNREFUSED means the host answered. A timeout or an
// unreachable host or network means no answer. Anything else counts as Failed.
Socket::Outcome OutcomeOf(int error) {
    switch (error) {
    case ECONNREFUSED:
        return Socket::Outcome::Refused;
    case ETIMEDOUT:
    case EHOSTUNREACH:
    case ENETUNREACH:
#ifdef EHOSTDOWN
    case EHOSTDOWN:
#endif
        return Socket::Outcome::NoAnswer;
    default:
        return Socket::Outcome::Failed;
    }
}

} // namespace

Socket::Outcome Socket::Connect(const std::string& host, const std::string& port,
                                std::chrono::milliseconds wait) {
    Close();
    if (!PlatformReady()) {
        error_ = EIO;
        return Outcome::Failed;
    }
    const Clock::time_point deadline = Clock::now() + wait;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
        error_ = ENOENT;
        return Outcome::NotResolved;
    }
    // Starts as NoAnswer with ETIMEDOUT, so that a deadline that passes before any address is
    // tried still reports a timeout.
    Outcome outcome = Outcome::NoAnswer;
    error_ = ETIMEDOUT;
    // The deadline is checked before each address, so a long address list cannot stretch the wait
    // beyond the deadline.
    for (const addrinfo* a = found; a && Clock::now() < deadline; a = a->ai_next) {
        error_ = ConnectTo(*a, deadline);
        if (error_ == 0) {
            outcome = Outcome::Connected;
            break;
        }
        // A refusal from one address stands unless another connects.
        if (outcome != Outcome::Refused)
            outcome = OutcomeOf(error_);
    }
    ::freeaddrinfo(found);
    return outcome;
}

} // namespace kev

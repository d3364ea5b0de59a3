#pragma once
// A TCP connection with a deadline on everything it does: the connect, each
// send and each receive. The choice among a host's addresses is common
// (Socket.cpp); the rest is the sockets API on POSIX (SocketPosix.cpp) and
// Winsock on Windows (SocketWin32.cpp), chosen at build time.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

struct addrinfo;

namespace kev {

class Socket {
public:
    enum class Outcome {
        Connected,
        NotResolved, // no such host name
        Refused,     // the host answered: nothing listens there
        NoAnswer,    // the host did not answer in time, or cannot be reached
        Failed,      // another failure, its errno value in Error()
    };

    Socket() = default;
    ~Socket() { Close(); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Tries each address of host in turn until one connects or wait has passed.
    // Small writes leave at once (no coalescing).
    Outcome Connect(const std::string& host, const std::string& port,
                    std::chrono::milliseconds wait);
    void Close();
    bool IsOpen() const;
    // A number that is not -1 while connected.
    int Handle() const;
    // The errno value behind the last failure.
    int Error() const { return error_; }
    // How long the host took to accept the connection: one round trip.
    std::chrono::microseconds ConnectTime() const { return connectTime_; }

    // Sends all bytes, waiting at most wait for room; false on a failure.
    bool Send(const std::uint8_t* data, std::size_t count, std::chrono::milliseconds wait);
    // Up to count bytes once some have arrived: their number; 0 when nothing
    // came within wait (or the wait was interrupted); -1 when the other side
    // closed the connection or it broke.
    long Receive(std::uint8_t* data, std::size_t count, std::chrono::milliseconds wait);

private:
    using Clock = std::chrono::steady_clock;
    // How long a server may take to close its side after this one closed.
    static constexpr std::chrono::milliseconds CloseWait{200};

    // What the platform needs before the first name is looked up.
    static bool PlatformReady();
    // Connects to one of the host's addresses by deadline: 0 with the socket
    // kept and the connect timed, or the errno value of the failure.
    int ConnectTo(const addrinfo& address, Clock::time_point deadline);

#ifdef _WIN32
    std::uintptr_t socket_ = ~std::uintptr_t{0}; // INVALID_SOCKET
#else
    int socket_ = -1;
#endif
    int error_ = 0;
    std::chrono::microseconds connectTime_{0};
};

} // namespace kev

#include "link/Socket.h"

#include "base/Interruption.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cerrno>

namespace kev {

namespace {

using Clock = std::chrono::steady_clock;

// A wait is cut into slices this long, so that Ctrl-C stops it soon.
constexpr long SliceMs = 100;

SOCKET S(std::uintptr_t socket) {
    return static_cast<SOCKET>(socket);
}

// Winsock's error as the errno value the rest of the link knows.
int ErrnoOf(int error) {
    switch (error) {
    case WSAECONNREFUSED:
        return ECONNREFUSED;
    case WSAETIMEDOUT:
        return ETIMEDOUT;
    case WSAEHOSTUNREACH:
        return EHOSTUNREACH;
    case WSAENETUNREACH:
        return ENETUNREACH;
    case WSAEWOULDBLOCK:
        return EAGAIN;
    case WSAECONNRESET:
    case WSAECONNABORTED:
        return ECONNRESET;
    default:
        return EIO;
    }
}

// Waits until socket can be read (or written) or deadline passes; false when
// it passed, or the run was asked to stop.
bool Ready(SOCKET socket, bool write, Clock::time_point deadline) {
    for (;;) {
        const long left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        fd_set set;
        FD_ZERO(&set);
        FD_SET(socket, &set);
        fd_set failed = set;
        const long slice = std::clamp(left, 0L, SliceMs);
        timeval t{0, static_cast<long>(slice * 1000)};
        const int ready = ::select(0, write ? nullptr : &set, write ? &set : nullptr,
                                   write ? &failed : nullptr, &t);
        if (ready != 0)
            return ready > 0;
        if (left <= SliceMs || InterruptionSignal() != 0)
            return false;
    }
}

} // namespace

bool Socket::IsOpen() const {
    return S(socket_) != INVALID_SOCKET;
}

int Socket::Handle() const {
    return IsOpen() ? static_cast<int>(socket_ & 0x7FFFFFFF) : -1;
}

void Socket::Close() {
    if (!IsOpen())
        return;
    // Closed in order: the server has let go of the connection (and of its
    // line) before the next one comes, which it would turn away meanwhile.
    ::shutdown(S(socket_), SD_SEND);
    std::uint8_t rest[256];
    while (Receive(rest, sizeof rest, CloseWait) > 0) {
    }
    ::closesocket(S(socket_));
    socket_ = static_cast<std::uintptr_t>(INVALID_SOCKET);
}

// Winsock is started once, for the whole program.
bool Socket::PlatformReady() {
    static const bool ready = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return ready;
}

int Socket::ConnectTo(const addrinfo& a, Clock::time_point deadline) {
    const SOCKET s = ::socket(a.ai_family, a.ai_socktype, a.ai_protocol);
    if (s == INVALID_SOCKET)
        return ErrnoOf(::WSAGetLastError());
    u_long nonBlocking = 1;
    ::ioctlsocket(s, FIONBIO, &nonBlocking);
    const Clock::time_point start = Clock::now();
    int error = 0;
    if (::connect(s, a.ai_addr, static_cast<int>(a.ai_addrlen)) != 0) {
        error = ::WSAGetLastError();
        if (error == WSAEWOULDBLOCK) {
            error = WSAETIMEDOUT;
            if (Ready(s, true, deadline)) {
                int length = sizeof error;
                ::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length);
            }
        }
    }
    if (error != 0) {
        ::closesocket(s);
        return ErrnoOf(error);
    }
    const BOOL on = TRUE;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    socket_ = static_cast<std::uintptr_t>(s);
    connectTime_ = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    return 0;
}

bool Socket::Send(const std::uint8_t* data, std::size_t count, std::chrono::milliseconds wait) {
    if (!IsOpen())
        return false;
    const Clock::time_point deadline = Clock::now() + wait;
    std::size_t sent = 0;
    while (sent < count) {
        const int n = ::send(S(socket_), reinterpret_cast<const char*>(data + sent),
                             static_cast<int>(count - sent), 0);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        error_ = n < 0 ? ErrnoOf(::WSAGetLastError()) : EIO;
        if (error_ == EAGAIN && Ready(S(socket_), true, deadline))
            continue;
        return false;
    }
    return true;
}

long Socket::Receive(std::uint8_t* data, std::size_t count, std::chrono::milliseconds wait) {
    if (!IsOpen())
        return -1;
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
        const int n = ::recv(S(socket_), reinterpret_cast<char*>(data), static_cast<int>(count), 0);
        if (n > 0)
            return n;
        if (n == 0)
            return -1; // closed by the other side
        const int error = ErrnoOf(::WSAGetLastError());
        if (error != EAGAIN) {
            error_ = error;
            return -1;
        }
        if (Clock::now() >= deadline || !Ready(S(socket_), false, deadline))
            return 0;
    }
}

} // namespace kev

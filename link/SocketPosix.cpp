#include "link/Socket.h"

#include "base/Interruption.h"

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kev {

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) + 1 : 0;
}

} // namespace

bool Socket::IsOpen() const {
    return socket_ >= 0;
}

int Socket::Handle() const {
    return socket_;
}

void Socket::Close() {
    if (socket_ < 0)
        return;
    // Closed in order: the server has let go of the connection (and of its
    // line) before the next one comes, which it would turn away meanwhile.
    ::shutdown(socket_, SHUT_WR);
    std::uint8_t rest[256];
    while (Receive(rest, sizeof rest, CloseWait) > 0) {
    }
    ::close(socket_);
    socket_ = -1;
}

bool Socket::PlatformReady() {
    return true;
}

int Socket::ConnectTo(const addrinfo& a, Clock::time_point deadline) {
    const int s =
        ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
    if (s < 0)
        return errno;
    const Clock::time_point start = Clock::now();
    int error = 0;
    if (::connect(s, a.ai_addr, a.ai_addrlen) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            pollfd p{s, POLLOUT, 0};
            int ready = 0;
            do
                ready = ::poll(&p, 1, MillisecondsLeft(deadline));
            while (ready < 0 && errno == EINTR && InterruptionSignal() == 0);
            socklen_t length = sizeof error;
            if (ready > 0)
                ::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length);
            else
                error = ready == 0 ? ETIMEDOUT : errno;
        }
    }
    if (error != 0) {
        ::close(s);
        return error;
    }
    const int on = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    socket_ = s;
    connectTime_ = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    return 0;
}

bool Socket::Send(const std::uint8_t* data, std::size_t count, std::chrono::milliseconds wait) {
    if (socket_ < 0)
        return false;
    const Clock::time_point deadline = Clock::now() + wait;
    std::size_t sent = 0;
    while (sent < count) {
        // No SIGPIPE from a connection the server closed: a failed send says it.
        const ssize_t n = ::send(socket_, data + sent, count - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{socket_, POLLOUT, 0};
            if (::poll(&p, 1, MillisecondsLeft(deadline)) > 0)
                continue;
        }
        error_ = n < 0 ? errno : EIO;
        return false;
    }
    return true;
}

long Socket::Receive(std::uint8_t* data, std::size_t count, std::chrono::milliseconds wait) {
    if (socket_ < 0)
        return -1;
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
        const ssize_t n = ::recv(socket_, data, count, 0);
        if (n > 0) {
            // Acknowledged at once, not 40 ms later: a server that holds its next
            // small write until then (Nagle's rule) would hold a reply's rest.
            const int on = 1;
            ::setsockopt(socket_, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
            return static_cast<long>(n);
        }
        if (n == 0)
            return -1; // closed by the other side
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            error_ = errno;
            return -1;
        }
        if (Clock::now() >= deadline)
            return 0;
        pollfd p{socket_, POLLIN, 0};
        const int ready = ::poll(&p, 1, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR && InterruptionSignal() != 0)
            return 0; // asked to stop: no more waiting
        if (ready == 0)
            return 0;
    }
}

} // namespace kev

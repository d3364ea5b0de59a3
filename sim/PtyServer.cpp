#include "sim/PtyServer.h"

#include "link/TModbus.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace kev::sim {

namespace {

// A request broken by a pause longer than this is dropped, as a slave would.
constexpr int SilenceMs = 50;

void WriteAll(int fd, const Frame& frame) {
    std::size_t done = 0;
    while (done < frame.size()) {
        const ssize_t n = ::write(fd, frame.data() + done, frame.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, SilenceMs);
        } else {
            return;
        }
    }
}

} // namespace

PtyServer::PtyServer(Panel panel, Log log) : panel_(std::move(panel)), log_(std::move(log)) {}

bool PtyServer::Start() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        Stop();
        return false;
    }
    const std::string path = ::ptsname(master_);
    slave_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_ < 0) {
        Stop();
        return false;
    }
    // Raw from the start: no echo of a request back to the line before a tool set it up.
    termios tio{};
    ::tcgetattr(slave_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave_, TCSANOW, &tio);
    portName_ = path.rfind("/dev/", 0) == 0 ? path.substr(5) : path;
    stop_ = false;
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void PtyServer::Stop() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    for (int* fd : {&slave_, &master_})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

void PtyServer::Serve() {
    std::uint8_t chunk[512];
    while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        const int ready = ::poll(&p, 1, SilenceMs);
        if (ready == 0) {
            assembler_.Reset();
            continue;
        }
        if (ready < 0 || !(p.revents & POLLIN)) {
            ::poll(nullptr, 0, SilenceMs); // a hang-up: wait for the next opener
            continue;
        }
        const ssize_t n = ::read(master_, chunk, sizeof chunk);
        if (n <= 0)
            continue;
        for (const Frame& frame : assembler_.Push(chunk, static_cast<std::size_t>(n)))
            Reply(frame);
    }
}

void PtyServer::Reply(const Frame& frame) {
    if (log_)
        log_("<- " + HexBytes(frame));
    std::optional<Frame> reply;
    {
        std::lock_guard lock(mutex_);
        reply = panel_.Answer(frame);
    }
    if (!reply) {
        if (log_)
            log_("   (no reply)");
        return;
    }
    if (log_)
        log_("-> " + HexBytes(*reply));
    WriteAll(master_, *reply);
}

} // namespace kev::sim

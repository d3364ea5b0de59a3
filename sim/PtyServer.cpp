#include "sim/PtyServer.h"

#include "link/TModbus.h"
#include "sim/PtyLine.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <thread>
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

PtyServer::PtyServer(Panel panel, Log log, bool wire) : wire_(wire), log_(std::move(log)) {
    stations_.push_back({std::move(panel), 0});
}

PtyServer::PtyServer(std::vector<BusPanel> bus, bool wire, Log log)
    : bus_(true), wire_(wire), log_(std::move(log)) {
    for (BusPanel& p : bus)
        stations_.push_back({Panel(p.state, std::move(p.plan)), p.baud});
    if (stations_.empty()) // WithPanel still has a panel to show; it hears nothing
        stations_.push_back({Panel(), -1});
}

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

LineFormat PtyServer::Line() const {
    return LineFormatOf(slave_);
}

void PtyServer::Serve() {
    std::uint8_t chunk[512];
    while (!stop_) {
        if (master_ < 0) { // hung up: nothing more to serve
            ::poll(nullptr, 0, SilenceMs);
            continue;
        }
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
        const Clock::time_point arrival = Clock::now();
        for (const Frame& frame : assembler_.Push(chunk, static_cast<std::size_t>(n)))
            Reply(frame, arrival);
    }
}

void PtyServer::HangUp() {
    for (int* fd : {&slave_, &master_})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

PtyServer::Station* PtyServer::Listener(const Frame& frame, int speed) {
    if (!bus_)
        return &stations_.front();
    // At another speed a panel hears only noise; the addressed one alone takes
    // the frame, so that another panel's fault plan never sees it.
    for (Station& s : stations_)
        if (s.baud == speed && s.panel.State().address == frame[0])
            return &s;
    return nullptr;
}

void PtyServer::Reply(const Frame& frame, Clock::time_point arrival) {
    if (log_)
        log_("<- " + HexBytes(frame));
    const int speed = bus_ || wire_ ? LineSpeedOf(slave_) : 0;
    Response response;
    {
        std::lock_guard lock(mutex_);
        Station* station = Listener(frame, speed);
        if (!station) {
            if (log_)
                log_("   (no panel at this address and " + std::to_string(speed) + " baud)");
            return;
        }
        response = station->panel.Respond(frame);
    }
    if (response.hangUp) {
        if (log_)
            log_("   (the line closes)");
        HangUp();
        return;
    }
    if (response.pieces.empty()) {
        if (log_)
            log_("   (no reply)");
        return;
    }
    // On a real line the reply can end no sooner than the request's bytes and
    // its own have passed; the terminal would hand them over at once.
    const bool hold = wire_ && speed > 0;
    Clock::time_point due = arrival + WireTime(frame.size(), speed);
    for (std::size_t i = 0; i < response.pieces.size(); ++i) {
        if (hold) {
            due = (i == 0 ? due : Clock::now() + response.gap) +
                  WireTime(response.pieces[i].size(), speed);
            std::this_thread::sleep_until(due);
        } else if (i > 0) {
            std::this_thread::sleep_for(response.gap);
        }
        if (log_)
            log_("-> " + HexBytes(response.pieces[i]));
        WriteAll(master_, response.pieces[i]);
    }
}

} // namespace kev::sim

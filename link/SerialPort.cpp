#include "link/SerialPort.h"

#include "base/Interruption.h"
#include "link/LineSettings.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kev {

bool SerialPort::IsOpen() const {
    return fd_ >= 0;
}

std::string PortHolder(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code failed;
    const fs::path device = fs::canonical(path, failed);
    if (failed)
        return {};
    const std::string self = std::to_string(::getpid());
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", failed)) {
        const std::string pid = process.path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid == self)
            continue;
        std::error_code unreadable;
        for (const fs::directory_entry& fd :
             fs::directory_iterator(process.path() / "fd", unreadable)) {
            std::error_code broken;
            if (fs::read_symlink(fd.path(), broken) != device)
                continue;
            std::string name;
            std::ifstream(process.path() / "comm") >> name;
            return (name.empty() ? std::string("pid ") + pid : name + " (pid " + pid + ")");
        }
    }
    return {};
}

int SerialPort::Handle() const {
    return fd_;
}

bool SerialPort::Open(const std::string& path, int baudRate, int stopBits, Parity parity) {
    Close();
    openError_ = EINVAL;
    if (path.empty() || baudRate <= 0)
        return false;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    openError_ = errno;
    if (fd < 0)
        return false;
    // The lock comes before anything touches the line: TIOCEXCL does not stop
    // root, and a refused opener must leave the holder's transfer alone (no
    // flush, no exclusive-mode change, no line settings).
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        openError_ = EBUSY;
        ::close(fd);
        return false;
    }
    openError_ = 0;
    fd_ = fd;
    gone_ = false;
    ::ioctl(fd_, TIOCEXCL);

    if (!ApplyLineSettings(fd_, baudRate, stopBits, parity)) {
        const int error = errno != 0 ? errno : ENOTTY;
        Close();
        openError_ = error;
        return false;
    }

    // Modem-control and RS-485 requests are refused by pseudo-terminals and some
    // adapters; that is no reason to fail.
    int dtr = TIOCM_DTR;
    ::ioctl(fd_, TIOCMBIC, &dtr);
    serial_rs485 rs485{};
    rs485.flags = SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
    kernelDrivesRts_ = ::ioctl(fd_, TIOCSRS485, &rs485) == 0;
    if (!kernelDrivesRts_)
        SetRts(false);
    Purge();
    return true;
}

void SerialPort::Close() {
    if (fd_ < 0)
        return;
    Purge();
    // The exclusive mark outlives this descriptor while another one keeps the
    // terminal open (a simulated panel does): take it back.
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_); // also releases the lock
    fd_ = -1;
    kernelDrivesRts_ = false;
}

void SerialPort::Purge() {
    if (fd_ >= 0)
        ::tcflush(fd_, TCIOFLUSH);
}

void SerialPort::SetRts(bool on) {
    int rts = TIOCM_RTS;
    ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &rts);
}

bool SerialPort::Write(const std::uint8_t* data, std::size_t count, std::size_t& written) {
    written = 0;
    if (fd_ < 0)
        return false;
    if (!kernelDrivesRts_)
        SetRts(true);
    bool ok = true;
    while (written < count) {
        const ssize_t n = ::write(fd_, data + written, count - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, 1000) > 0 && !(p.revents & (POLLERR | POLLHUP)))
                continue;
        }
        ok = false;
        break;
    }
    ::tcdrain(fd_);
    if (!kernelDrivesRts_)
        SetRts(false);
    return ok && written == count;
}

bool SerialPort::Read(std::uint8_t* data, std::size_t count, std::size_t& received,
                      std::chrono::milliseconds wait) {
    received = 0;
    if (fd_ < 0)
        return false;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + wait;
    while (received < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0)
            return false;
        // A wait of 0 still takes what is there already.
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) + 1 : 0);
        if (ready < 0 && errno == EINTR) {
            if (InterruptionSignal() != 0)
                return false; // asked to stop: no more waiting
            continue;
        }
        if (ready <= 0)
            return false; // waited out, or poll failed
        const ssize_t n = ::read(fd_, data + received, count - received);
        if (n > 0) {
            received += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        gone_ = true; // 0 bytes or EIO: the device went away
        return false;
    }
    return true;
}

} // namespace kev

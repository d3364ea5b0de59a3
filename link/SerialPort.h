#pragma once
// The serial device under the link: exclusive, raw, 8 data bits, DTR off, RTS
// asserted only while transmitting. On POSIX termios (SerialPort.cpp), on
// Windows the communications API (SerialPortWin32.cpp), chosen at build time.
// Nothing else in the program touches the port.

#include "link/Line.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kev {

// The program that holds the device open, as "name (pid N)", where the system
// tells; empty when it does not.
std::string PortHolder(const std::string& path);

class SerialPort : public Line {
public:
    SerialPort() = default;
    ~SerialPort() override { Close(); }
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // False on every failure to open, lock or set up the line; the port is then closed.
    bool Open(const std::string& path, int baudRate, int stopBits, Parity parity) override;
    void Close() override;
    bool IsOpen() const override;
    // The last read found the device gone (an unplugged adapter, a closed line).
    bool Gone() const override { return gone_; }
    std::string GoneCause() const override { return "адаптер отключён"; }
    // Why the last Open failed (an errno value); 0 after a success.
    int OpenError() const override { return openError_; }
    // A number that is not -1 while the port is open.
    int Handle() const override;

    // Drops whatever waits in either direction.
    void Purge() override;
    // Writes all bytes and waits until they have left the line driver.
    bool Write(const std::uint8_t* data, std::size_t count, std::size_t& written) override;
    // Returns as soon as count bytes have arrived; false when fewer came within
    // wait, or when the device is gone (an unplugged adapter). Nothing stays
    // outstanding afterwards.
    bool Read(std::uint8_t* data, std::size_t count, std::size_t& received,
              std::chrono::milliseconds wait) override;

private:
#ifdef _WIN32
    void* handle_ = nullptr; // the port's HANDLE
    void* guard_ = nullptr;  // the mutex that keeps other openers out
#else
    void SetRts(bool on);

    int fd_ = -1;
    bool kernelDrivesRts_ = false;
#endif
    bool gone_ = false;
    int openError_ = 0;
};

} // namespace kev

#pragma once
// The serial device under the link, on POSIX termios: exclusive, raw, 8 data
// bits, DTR off, RTS asserted only while transmitting. Nothing else in the
// program touches the port.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kev {

// The line codes the link is opened with.
enum StopBitsCode : int { OneStopBit = 0, TwoStopBits = 2 };
enum ParityCode : int { NoParity = 0, OddParity = 1, EvenParity = 2 };

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort() { Close(); }
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // False on every failure to open, lock or set up the line; the port is then closed.
    bool Open(const std::string& path, int baudRate, int stopBits, int parity);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // The last read found the device gone (an unplugged adapter, a closed line).
    bool Gone() const { return gone_; }
    // Why the last Open failed (an errno value); 0 after a success.
    int OpenError() const { return openError_; }
    int Handle() const { return fd_; }

    // Drops whatever waits in either direction.
    void Purge();
    // Writes all bytes and waits until they have left the line driver.
    bool Write(const std::uint8_t* data, std::size_t count, std::size_t& written);
    // Returns as soon as count bytes have arrived; false when fewer came within
    // wait, or when the device is gone (an unplugged adapter). Nothing stays
    // outstanding afterwards.
    bool Read(std::uint8_t* data, std::size_t count, std::size_t& received,
              std::chrono::milliseconds wait);

private:
    void SetRts(bool on);

    int fd_ = -1;
    bool kernelDrivesRts_ = false;
    bool gone_ = false;
    int openError_ = 0;
};

} // namespace kev

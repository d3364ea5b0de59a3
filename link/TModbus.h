#pragma once
// The serial Modbus RTU link to one panel: the port, one frame buffer, the CRC,
// and raw sends and receives with the link's timing. It is open only while a
// device command runs. Requests never raise: they return false and leave a
// short status text in the sink.

#include "link/SerialPort.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kev {

using StatusSink = std::function<void(const std::string&)>;

class TModbus {
public:
    static constexpr std::chrono::milliseconds DefaultReceiveWait{1000};

    // The program keeps the default wait; fault tests may shorten it.
    explicit TModbus(StatusSink status = {},
                     std::chrono::milliseconds receiveWait = DefaultReceiveWait);
    ~TModbus() { Close(); }
    TModbus(const TModbus&) = delete;
    TModbus& operator=(const TModbus&) = delete;

    // Opens path exclusively with the line settings; the handle, or -1 with the
    // link left closed. An open link is closed first.
    int Open(const std::string& path, int baudRate, int stopBits, int parity, bool rtsToggle,
             std::size_t bufferSize);
    void Close();
    bool IsOpen() const { return port_.IsOpen(); }

    // Purges both directions, then writes all bytes.
    bool Send(const std::uint8_t* data, std::size_t count);
    // Succeeds when count bytes arrive within waitMs; received tells how many did.
    bool Receive(std::uint8_t* data, std::size_t count, int& received,
                 std::chrono::milliseconds waitMs);

    // The frame buffer: one frame at a time, request and reply; empty while closed.
    std::vector<std::uint8_t>& Buffer() { return buffer_; }
    std::chrono::milliseconds ReceiveWait() const { return receiveWait_; }

    // CRC-16/MODBUS (reflected polynomial 0xA001, start 0xFFFF) with its two
    // bytes exchanged: writing the result high byte first puts the CRC's low
    // byte first, as an RTU frame wants. A whole valid frame gives 0.
    static std::uint16_t Crc16(std::span<const std::uint8_t> data);

private:
    void Status(const std::string& text) const {
        if (status_)
            status_(text);
    }

    StatusSink status_;
    std::chrono::milliseconds receiveWait_;
    SerialPort port_;
    std::vector<std::uint8_t> buffer_;
};

} // namespace kev

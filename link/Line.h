#pragma once
// What the link talks through: a serial device on this machine, or a serial
// line at a device server on the network. Every kind keeps the same promises,
// so that the requests and their timing above it never ask which one it is.

#include "base/Parity.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kev {

// The stop-bit codes the link is opened with.
enum StopBitsCode : int { OneStopBit = 0, TwoStopBits = 2 };

class Line {
public:
    virtual ~Line() = default;

    // False on every failure to reach or set up the line; it is then closed.
    virtual bool Open(const std::string& path, int baudRate, int stopBits, Parity parity) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // A number that is not -1 while the line is open.
    virtual int Handle() const = 0;
    // Why the last Open failed (an errno value); 0 after a success.
    virtual int OpenError() const = 0;
    // The failure of the last Open in words, where the line has its own (a
    // network's); empty when OpenError alone tells.
    virtual std::string OpenCause() const { return {}; }

    // The last exchange found the line gone (an unplugged adapter, a closed
    // connection); GoneCause says which, for the user.
    virtual bool Gone() const = 0;
    virtual std::string GoneCause() const = 0;
    // How long a byte takes to the line's far end and back, measured when it
    // was opened: zero on a line of this machine.
    virtual std::chrono::microseconds RoundTrip() const { return {}; }

    // Drops whatever waits in either direction.
    virtual void Purge() = 0;
    // Writes all bytes and waits until they have left this machine's side.
    virtual bool Write(const std::uint8_t* data, std::size_t count, std::size_t& written) = 0;
    // Returns as soon as count bytes have arrived; false when fewer came within
    // wait, or when the line is gone. Nothing stays outstanding afterwards.
    virtual bool Read(std::uint8_t* data, std::size_t count, std::size_t& received,
                      std::chrono::milliseconds wait) = 0;
};

} // namespace kev

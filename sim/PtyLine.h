#pragma once
// The line as a tool set it on the simulator's terminal, and how long bytes
// would take on a real line at that speed.

#include <chrono>
#include <cstddef>

namespace kev::sim {

// The speed a tool set on the terminal fd, in baud; 0 when it cannot be read,
// -1 when the two directions differ (no panel understands such a line).
int LineSpeedOf(int fd);

// The speed and the stop bits a tool set on the terminal fd; what a tool set
// through a device server shows here too. Data bits and parity cannot be seen:
// a pseudo-terminal keeps 8 data bits and no parity whatever it is told.
struct LineFormat {
    int baud = 0;     // as LineSpeedOf gives it
    int stopBits = 0; // 1 or 2; 0 when the terminal cannot be read
};
LineFormat LineFormatOf(int fd);

// Start bit, 8 data bits, parity or a second stop bit, stop bit.
inline constexpr int WireBitsPerByte = 11;

// How long count bytes take on a line at baud, rounded up; zero for no speed.
constexpr std::chrono::microseconds WireTime(std::size_t count, int baud) {
    if (baud <= 0)
        return std::chrono::microseconds{0};
    const long long bits = static_cast<long long>(count) * WireBitsPerByte * 1000000;
    return std::chrono::microseconds{(bits + baud - 1) / baud};
}

} // namespace kev::sim

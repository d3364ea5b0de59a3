#pragma once
// Block 1: the panel's own Modbus slave settings (not the tool's port).

#include "config/ConfigImage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kev::slave {

inline constexpr std::size_t AddressOffset = 22;
inline constexpr std::size_t SpeedCodeOffset = 23;
inline constexpr std::size_t LineFormatOffset = 24; // bit 3: two stop bits; bits 4..5: parity
inline constexpr std::size_t SpeedExtra1Offset = 25;
inline constexpr std::size_t SpeedExtra2Offset = 26;
inline constexpr std::size_t Reserved1Offset = 27; // carried through, zeroed by a new configuration
inline constexpr std::size_t Reserved2Offset = 28;

inline constexpr std::uint8_t TwoStopBits = 0x08;
inline constexpr std::uint8_t ParityMask = 0x30;
inline constexpr std::uint8_t NoParity = 0x00;
inline constexpr std::uint8_t EvenParity = 0x20;
inline constexpr std::uint8_t OddParity = 0x30;

struct SpeedRow {
    const char* text; // the item of the speed list, spaces included
    int baud;
    std::uint8_t code; // 7 372 800 / (16 × baud) − 1
    std::uint8_t extra1;
    std::uint8_t extra2;
};

inline constexpr std::array<SpeedRow, 7> SpeedTable{{
    {"9600     бод", 9600, 47, 0x73, 0x06},
    {"14400   бод", 14400, 31, 0x73, 0x06},
    {"19200   бод", 19200, 23, 0x73, 0x06},
    {"28800   бод", 28800, 15, 0x73, 0x06},
    {"38400   бод", 38400, 11, 0x73, 0x06},
    {"57600   бод", 57600, 7, 0x73, 0x06},
    {"115200 бод", 115200, 3, 0x73, 0x06},
}};

constexpr bool SpeedCodesFollowTheClock() {
    for (const SpeedRow& r : SpeedTable)
        if (r.code != 7372800 / (16 * r.baud) - 1)
            return false;
    return true;
}
static_assert(SpeedCodesFollowTheClock());

// The speed row whose code matches; -1 for a code the table lacks.
int SpeedRowOfCode(std::uint8_t code);

enum class Parity { None, Even, Odd, Unknown }; // Unknown: bits 4..5 hold 01
bool HasTwoStopBits(std::uint8_t lineFormat);
Parity ParityOf(std::uint8_t lineFormat);
// Only the stop-bit and parity bits survive; the others are written as 0.
std::uint8_t LineFormat(bool twoStopBits, Parity parity);

// Stores what the page holds; offsets 27 and 28 are carried through.
void StoreSlaveSettings(ConfigImage& image, std::uint8_t address, int speedRow,
                        std::uint8_t lineFormat);

// The integer at the start of an address text (0 when there is none), and the
// text the field must show instead when it lies outside 1..255 ("" to keep it).
long LeadingNumber(const std::string& text);
std::string CorrectedAddressText(const std::string& text);

// Address 1, 9600 baud, two stop bits, no parity, bytes 27 and 28 zero.
void DefaultSlaveSettings(ConfigImage& image);

} // namespace kev::slave

#pragma once
// Block 1: the panel's own Modbus slave settings (not the tool's port).

#include "base/Parity.h"
#include "config/ConfigImage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kev::slave {

struct SlaveSettings {
    std::uint8_t address = 1;
    // The item of the speed list (base/LineSpeeds.h) whose code is stored; -1
    // for a code the list lacks. speedCode is the code as read, for showing an
    // unknown one; Store writes the item's code and ignores it.
    int speedItem = 0;
    std::uint8_t speedCode = 0;
    bool twoStopBits = true;
    // Nothing when the stored bits say neither.
    std::optional<Parity> parity = Parity::None;
    // As read, for showing what no control owns: the parity bits in place
    // (beside an unknown parity), the line format's other bits in place and the
    // block's bytes 3..6. Store ignores them.
    std::uint8_t parityBits = 0;
    std::uint8_t otherFormatBits = 0;
    std::array<std::uint8_t, 4> tail{};
};

// How the pages write the stop bits.
inline const char* StopBitsCaption(bool twoStopBits) {
    return twoStopBits ? "Два" : "Один";
}

SlaveSettings ReadSlaveSettings(const ConfigImage& image);
// The bits a parity is stored as in the line format byte.
std::uint8_t ParityBits(Parity parity);
// Writes the address, the speed item's three values (none for item -1), and the
// line format from the stop bits and the parity alone (its other bits become 0).
// The block's last two bytes are carried through.
void StoreSlaveSettings(ConfigImage& image, const SlaveSettings& settings);

// The speed list as a page shows it: the items of base/LineSpeeds.h and, for a
// stored code none of them has, one item more, "код N", that keeps the code.
struct SpeedList {
    std::vector<std::string> items;
    int selected = 0;
};
SpeedList SpeedListOf(const SlaveSettings& settings);
// The speed item a list item stores: -1 (the stored code stays) for "код N".
int SpeedItemOf(int listItem);

// The value the panel's clock divider needs for a speed item: 7 372 800 / (16 × baud) − 1.
std::uint8_t SpeedCode(int speedItem);

// The text an address field must show instead of its own when the number at
// its start lies outside 1..255 ("" to keep it).
std::string CorrectedAddressText(const std::string& text);

// Address 1, 9600 baud, two stop bits, no parity, the last two bytes zero.
void DefaultSlaveSettings(ConfigImage& image);

} // namespace kev::slave

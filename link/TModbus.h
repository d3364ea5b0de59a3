#pragma once
// The serial Modbus RTU link to one panel.

#include <cstdint>
#include <span>

namespace kev {

class TModbus {
public:
    // CRC-16/MODBUS (reflected polynomial 0xA001, start 0xFFFF) with its two
    // bytes exchanged: writing the result high byte first puts the CRC's low
    // byte first, as an RTU frame wants. A whole valid frame gives 0.
    static std::uint16_t Crc16(std::span<const std::uint8_t> data);
};

} // namespace kev

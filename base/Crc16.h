#pragma once
// CRC-16/MODBUS, shared by the link's frames and the image's check words.

#include <cstdint>
#include <span>

namespace kev {

// Reflected polynomial 0xA001, start 0xFFFF, no final inversion, returned with
// its two bytes exchanged: writing the result high byte first puts the CRC's low
// byte first, as an RTU frame and a check word want. A whole valid frame gives 0.
std::uint16_t Crc16(std::span<const std::uint8_t> data);

} // namespace kev

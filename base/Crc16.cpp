/*
 * Computes CRC-16/MODBUS one byte at a time through a 256-entry table built at compile time. Each
 * entry is one byte shifted through eight steps.
 */
#include "base/Crc16.h"

#include <array>

namespace kev {

namespace {

constexpr std::array<std::uint16_t, 256> MakeCrcTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t crc = static_cast<std::uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
        table[i] = crc;
    }
    return table;
}
constexpr std::array<std::uint16_t, 256> CrcTable = MakeCrcTable();

} // namespace

std::uint16_t Crc16(std::span<const std::uint8_t> data) {
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t byte : data)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ CrcTable[(crc ^ byte) & 0xFF]);
    // Swaps the two bytes as the header describes.
    return static_cast<std::uint16_t>((crc << 8) | (crc >> 8));
}

} // namespace kev

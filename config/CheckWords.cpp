#include "config/CheckWords.h"

#include "base/Crc16.h"

#include <span>

namespace kev {

void PutCheckWords(ConfigImage& image) {
    for (int k = 0; k < CheckedBlockCount; ++k) {
        const ConfigBlock& b = BlockTable[k];
        // Crc16 returns the two bytes exchanged: its high byte is the CRC's low byte.
        const std::uint16_t crc = Crc16(std::span(image).subspan(b.offset, b.length));
        image[b.offset + b.length] = static_cast<std::uint8_t>(crc >> 8);
        image[b.offset + b.length + 1] = static_cast<std::uint8_t>(crc & 0xFF);
    }
}

bool VerifyCheckWords(const ConfigImage& image) {
    for (int k = 0; k < CheckedBlockCount; ++k) {
        const ConfigBlock& b = BlockTable[k];
        if (Crc16(std::span(image).subspan(b.offset, b.length + CheckWordSize)) != 0)
            return false;
    }
    return true;
}

} // namespace kev

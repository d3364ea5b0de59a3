#include "config/ExternalNet.h"

#include <algorithm>

namespace kev::externalnet {

namespace {
std::size_t RecordOffset(int block, int index) {
    return BlockTable[block].offset + 1 + RecordSize * static_cast<std::size_t>(index);
}
std::uint16_t Word(const ConfigImage& image, std::size_t at) {
    return static_cast<std::uint16_t>(image[at] | image[at + 1] << 8);
}
} // namespace

std::uint8_t StoredCount(const ConfigImage& image, int block) {
    return image[BlockTable[block].offset];
}

int RecordsInUse(const ConfigImage& image, int block) {
    return std::min<int>(StoredCount(image, block), RecordCapacity);
}

MasterRequest RequestAt(const ConfigImage& image, int index) {
    const std::size_t at = RecordOffset(RequestTableBlock, index);
    return {image[at], image[at + 1], Word(image, at + 2), image[at + 4]};
}

std::optional<std::uint16_t> AddressFor(const ConfigImage& image, int block, std::uint8_t device) {
    for (int k = 0; k < RecordsInUse(image, block); ++k) {
        const std::size_t at = RecordOffset(block, k);
        if (image[at] == device)
            return Word(image, at + 2);
    }
    return std::nullopt;
}

} // namespace kev::externalnet

#pragma once
// The panel's whole configuration: one 488-byte image in 11 blocks, each block
// followed by two bytes for its check word.

#include "base/ImageBlocks.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kev {

using ConfigImage = std::array<std::uint8_t, ImageSize>;

// The bytes of block k, without its check word.
inline std::span<std::uint8_t> BlockBytes(ConfigImage& image, int k) {
    return std::span(image).subspan(BlockTable[k].offset, BlockTable[k].length);
}
inline std::span<const std::uint8_t> BlockBytes(const ConfigImage& image, int k) {
    return std::span(image).subspan(BlockTable[k].offset, BlockTable[k].length);
}

// Blocks 0..9 carry check words; the two bytes after block 10 are never computed.
inline constexpr int CheckedBlockCount = 10;

// The blocks a device transfer moves, in order: 0..6, then 10 in NAMUR mode.
// The external-network blocks 7..9 travel only in files.
std::vector<int> TransferBlocks(bool namurMode);

} // namespace kev

#pragma once
// The panel's whole configuration: one 488-byte image in 11 blocks, each block
// followed by two bytes for its check word.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kev {

inline constexpr std::size_t ImageSize = 488;
using ConfigImage = std::array<std::uint8_t, ImageSize>;

struct ConfigBlock {
    std::size_t offset;
    std::size_t length;
};

inline constexpr int BlockCount = 11;
inline constexpr std::size_t CheckWordSize = 2;

// The block numbers are the ones the panel's block requests use.
inline constexpr std::array<ConfigBlock, BlockCount> BlockTable{{
    {0, 20},   // device variant and general options
    {22, 7},   // slave communication settings
    {31, 8},   // contact type of inputs 1..64
    {41, 64},  // assignment code of inputs 1..64
    {107, 32}, // signalling kind of windows 1..32
    {141, 24}, // relay outputs
    {167, 64}, // relays switched by inputs 1..64
    {233, 81}, // external network: requests
    {316, 81}, // external network: acknowledge records
    {399, 81}, // external network: reset records
    {482, 4},  // NAMUR marks of discrete inputs 1..32
}};

// Blocks 0..9 carry check words; the two bytes after block 10 are never computed.
inline constexpr int CheckedBlockCount = 10;

constexpr bool BlocksAreLaidOutBackToBack() {
    std::size_t next = 0;
    for (const ConfigBlock& b : BlockTable) {
        if (b.offset != next)
            return false;
        next = b.offset + b.length + CheckWordSize;
    }
    return next == ImageSize;
}
static_assert(BlocksAreLaidOutBackToBack());

// The blocks a device transfer moves, in order: 0..6, then 10 in NAMUR mode.
// The external-network blocks 7..9 travel only in files.
std::vector<int> TransferBlocks(bool namurMode);

} // namespace kev

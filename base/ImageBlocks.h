#pragma once
// The configuration image's 11 blocks as the panel numbers them: the block
// requests of the link and the image share this one table. Each block is
// followed by two bytes for its check word, so the offsets follow from the lengths.

#include <array>
#include <cstddef>

namespace kev {

struct ConfigBlock {
    std::size_t offset;
    std::size_t length;
};

inline constexpr int BlockCount = 11;
inline constexpr std::size_t CheckWordSize = 2;

inline constexpr std::array<std::size_t, BlockCount> BlockLengths{
    20, // 0: device variant and general options
    7,  // 1: slave communication settings
    8,  // 2: contact type of inputs 1..64
    64, // 3: assignment code of inputs 1..64
    32, // 4: signalling kind of windows 1..32
    24, // 5: relay outputs
    64, // 6: relays switched by inputs 1..64
    81, // 7: external network: requests
    81, // 8: external network: acknowledge records
    81, // 9: external network: reset records
    4,  // 10: NAMUR marks of discrete inputs 1..32
};

constexpr std::array<ConfigBlock, BlockCount> LayOutBlocks() {
    std::array<ConfigBlock, BlockCount> table{};
    std::size_t next = 0;
    for (int k = 0; k < BlockCount; ++k) {
        table[k] = {next, BlockLengths[k]};
        next += BlockLengths[k] + CheckWordSize;
    }
    return table;
}
inline constexpr std::array<ConfigBlock, BlockCount> BlockTable = LayOutBlocks();

// The last block's check-word places end the image.
inline constexpr std::size_t ImageSize =
    BlockTable.back().offset + BlockTable.back().length + CheckWordSize;
static_assert(ImageSize == 488);

// Blocks that the program names rather than walks through.
inline constexpr int RequestTableBlock = 7; // 7..9 travel only in files
inline constexpr int ReceiptTableBlock = 8;
inline constexpr int UnsetTableBlock = 9;
inline constexpr int NamurBlock = 10; // travels to and from the panel only in NAMUR mode

} // namespace kev

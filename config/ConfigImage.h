#pragma once
// The panel's whole configuration: one 488-byte image in 11 blocks, each block
// followed by two bytes for its check word.

#include "base/ImageBlocks.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kev {

using ConfigImage = std::array<std::uint8_t, ImageSize>;

// Blocks 0..9 carry check words; the two bytes after block 10 are never computed.
inline constexpr int CheckedBlockCount = 10;

// The blocks a device transfer moves, in order: 0..6, then 10 in NAMUR mode.
// The external-network blocks 7..9 travel only in files.
std::vector<int> TransferBlocks(bool namurMode);

} // namespace kev

/*
 * Reads, stores and fills block 10, the NAMUR marks, through the bit-array helpers; the default is
 * simply a fill with false.
 */
#include "config/NamurMarks.h"

#include "config/Bits.h"

#include <algorithm>

namespace kev::namur {

NamurMarks ReadNamurMarks(const ConfigImage& image) {
    return {ReadBitArray<MarkCount>(BlockBytes(image, NamurBlock))};
}

void StoreNamurMarks(ConfigImage& image, const NamurMarks& marks) {
    StoreBitArray(BlockBytes(image, NamurBlock), marks.namur);
}

void DefaultNamurMarks(ConfigImage& image) {
    FillNamurMarks(image, false);
}

void FillNamurMarks(ConfigImage& image, bool namur) {
    // Every byte of the block is written, not just the bits of 32 inputs.
    std::ranges::fill(BlockBytes(image, NamurBlock), namur ? 0xFF : 0x00);
}

} // namespace kev::namur

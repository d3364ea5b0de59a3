#include "config/NamurMarks.h"

#include "config/Bits.h"

#include <algorithm>
#include <span>

namespace kev::namur {

namespace {
constexpr ConfigBlock Block = BlockTable[NamurBlock];

std::span<std::uint8_t> Bits(ConfigImage& image) {
    return std::span(image).subspan(Block.offset, Block.length);
}
} // namespace

NamurMarks ReadNamurMarks(const ConfigImage& image) {
    const auto bits = std::span(image).subspan(Block.offset, Block.length);
    NamurMarks marks;
    for (int n = 0; n < MarkCount; ++n)
        marks.namur[n] = TestBit(n, bits);
    return marks;
}

void StoreNamurMarks(ConfigImage& image, const NamurMarks& marks) {
    for (int n = 0; n < MarkCount; ++n)
        SetBit(n, Bits(image), marks.namur[n]);
}

void DefaultNamurMarks(ConfigImage& image) {
    FillNamurMarks(image, false);
}

void FillNamurMarks(ConfigImage& image, bool namur) {
    std::ranges::fill(Bits(image), namur ? 0xFF : 0x00);
}

} // namespace kev::namur

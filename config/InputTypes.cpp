#include "config/InputTypes.h"

#include "config/Bits.h"
#include "config/DeviceOptions.h"

#include <algorithm>
#include <span>

namespace kev::inputs {

namespace {
constexpr ConfigBlock Block = BlockTable[2];

std::span<std::uint8_t> Bits(ConfigImage& image) {
    return std::span(image).subspan(Block.offset, Block.length);
}
} // namespace

InputTypes ReadInputTypes(const ConfigImage& image) {
    const auto bits = std::span(image).subspan(Block.offset, Block.length);
    InputTypes types;
    for (int n = 0; n < InputCount; ++n)
        types.normallyClosed[n] = TestBit(n, bits);
    return types;
}

void StoreInputTypes(ConfigImage& image, const InputTypes& types) {
    for (int n = 0; n < InputCount; ++n)
        SetBit(n, Bits(image), types.normallyClosed[n]);
}

void DefaultInputTypes(ConfigImage& image) {
    std::ranges::fill(Bits(image), 0);
}

void FillInputTypes(ConfigImage& image, bool normallyClosed) {
    const int inputs =
        device::ReadDeviceOptions(image).mbusMaster ? InputCount : DiscreteInputCount;
    std::fill_n(Bits(image).begin(), inputs / 8, normallyClosed ? 0xFF : 0x00);
}

} // namespace kev::inputs

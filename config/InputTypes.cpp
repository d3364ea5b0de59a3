/*
 * Reads, stores, clears and fills block 2 of the configuration image, the contact types of the
 * inputs, through the shared bit-array helpers.
 */
#include "config/InputTypes.h"

#include "config/Bits.h"
#include "config/DeviceOptions.h"

#include <algorithm>

namespace kev::inputs {

namespace {
constexpr int TypesBlock = 2;
}

InputTypes ReadInputTypes(const ConfigImage& image) {
    return {ReadBitArray<InputCount>(BlockBytes(image, TypesBlock))};
}

void StoreInputTypes(ConfigImage& image, const InputTypes& types) {
    StoreBitArray(BlockBytes(image, TypesBlock), types.normallyClosed);
}

void DefaultInputTypes(ConfigImage& image) {
    std::ranges::fill(BlockBytes(image, TypesBlock), 0);
}

void FillInputTypes(ConfigImage& image, bool normallyClosed) {
    const int inputs =
        device::ReadDeviceOptions(image).mbusMaster ? InputCount : DiscreteInputCount;
    // Writes whole bytes only: 8 bytes with the Modbus master option and 4 without it. In the
    // second case the bytes of inputs 33..64 keep what they held.
    std::fill_n(BlockBytes(image, TypesBlock).begin(), inputs / 8, normallyClosed ? 0xFF : 0x00);
}

} // namespace kev::inputs

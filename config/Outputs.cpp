#include "config/Outputs.h"

#include <algorithm>

namespace kev::outputs {

void DefaultOutputs(ConfigImage& image) {
    std::uint8_t& first = image[ModesOffset];
    first = static_cast<std::uint8_t>((first & 0xC0) | AllSources | SoundSignal);
    std::fill_n(image.begin() + ModesOffset + 1, OutputCount - 1, first);
    std::fill_n(image.begin() + ReceiptInputsOffset, 2 * OutputCount, NoInput);
    for (int n = 5; n <= OutputCount; ++n)
        image[ModesOffset + n - 1] &= static_cast<std::uint8_t>(~TypeMask); // light signalling
}

} // namespace kev::outputs

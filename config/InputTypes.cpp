#include "config/InputTypes.h"

#include <algorithm>

namespace kev::inputs {

void DefaultInputTypes(ConfigImage& image) {
    std::fill_n(image.begin() + TypeBitsOffset, TypeBitsBytes, 0);
}

} // namespace kev::inputs

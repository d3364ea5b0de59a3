#include "config/NamurMarks.h"

#include <algorithm>

namespace kev::namur {

void DefaultNamurMarks(ConfigImage& image) {
    std::fill_n(image.begin() + NamurBitsOffset, NamurBitsBytes, 0);
}

} // namespace kev::namur

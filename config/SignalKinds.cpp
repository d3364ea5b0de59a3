#include "config/SignalKinds.h"

#include <algorithm>

namespace kev::signalling {

void DefaultSignalKinds(ConfigImage& image) {
    std::fill_n(image.begin() + KindsOffset, WindowCount, Indication);
}

} // namespace kev::signalling

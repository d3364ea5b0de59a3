#pragma once
// Block 4: the signalling kind of each of the 32 windows.

#include "config/ConfigImage.h"

#include <cstddef>
#include <cstdint>

namespace kev::signalling {

inline constexpr int WindowCount = 32;
inline constexpr std::size_t KindsOffset = 107; // window k + 1 at 107 + k

enum SignalKind : std::uint8_t {
    Absent = 0,
    Indication = 1,
    Warning = 2,
    Emergency = 3,
    ReverseWarning = 4,
    ReverseEmergency = 5,
};

// Every window an indication window.
void DefaultSignalKinds(ConfigImage& image);

} // namespace kev::signalling

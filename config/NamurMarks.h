#pragma once
// Block 10: the NAMUR mark of discrete inputs 1..32, one bit each (1 = NAMUR
// sensor, 0 = dry contact). It travels to and from the panel only in NAMUR mode.

#include "config/ConfigImage.h"

#include <cstddef>

namespace kev::namur {

inline constexpr std::size_t NamurBitsOffset = 482;
inline constexpr std::size_t NamurBitsBytes = 4;

// Every discrete input a dry contact.
void DefaultNamurMarks(ConfigImage& image);

} // namespace kev::namur

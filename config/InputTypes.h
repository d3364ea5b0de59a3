#pragma once
// Block 2: the contact type of inputs 1..64, one bit each (1 = normally closed).
// Inputs 1..32 are the discrete inputs, 33..64 those received over Modbus.

#include "config/ConfigImage.h"

#include <cstddef>

namespace kev::inputs {

inline constexpr std::size_t TypeBitsOffset = 31;
inline constexpr std::size_t TypeBitsBytes = 8;
inline constexpr int InputCount = 64;

// Every input normally open.
void DefaultInputTypes(ConfigImage& image);

} // namespace kev::inputs

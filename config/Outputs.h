#pragma once
// Block 5: the eight relay outputs: a mode byte each, then the input that
// acknowledges and the input that resets each output.

#include "config/ConfigImage.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kev::outputs {

inline constexpr int OutputCount = 8;
inline constexpr std::size_t ModesOffset = 141;         // output n (1..8) at 140 + n
inline constexpr std::size_t ReceiptInputsOffset = 149; // output n at 148 + n
inline constexpr std::size_t UnsetInputsOffset = 157;   // output n at 156 + n
inline constexpr std::uint8_t NoInput = 255; // any index 64..255 means none; 255 is written

// Bits of a mode byte. Bits 6..7 are not edited by the outputs page.
inline constexpr std::uint8_t TypeMask = 0x03;
inline constexpr std::uint8_t UnsetOverModbus = 0x04;
inline constexpr std::uint8_t ReceiptOverModbus = 0x08;
inline constexpr std::uint8_t UnsetFromPanel = 0x10;
inline constexpr std::uint8_t ReceiptFromPanel = 0x20;
inline constexpr std::uint8_t AllSources = 0x3C;

enum OutputType : std::uint8_t {
    LightSignal = 0,
    Control = 1,
    SoundSignal = 2,
    ControlWithBlocking = 3,
};

// The type texts of the grid and its list, by stored value, leading blanks included.
inline constexpr std::array<const char*, 4> OutputTypeTexts{
    "  Световая сигнализация", "  Управление", "  Звуковая сигнализация", "  Управление с блок."};

// Outputs 1..4 sound, 5..8 light, every acknowledge and reset source allowed, no
// external inputs. Bits 6..7 of output 1's byte are kept and copied to all eight.
void DefaultOutputs(ConfigImage& image);

} // namespace kev::outputs

#pragma once
// Blocks 3 and 6: what each of the 64 inputs is for (its assignment code) and
// which relay outputs it switches (one bit per relay).

#include "config/ConfigImage.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kev::structure {

inline constexpr int InputCount = 64;
inline constexpr std::size_t AssignmentsOffset = 41; // input i (1..64) at 40 + i
inline constexpr std::size_t RelaysOffset = 167;     // input i (1..64) at 166 + i

// Assignment code ranges: window 1..32 is code 0..31, acknowledge relay 1..16 is
// 100..115, reset relay 1..16 is 116..131; 255 is written for none.
inline constexpr std::uint8_t WindowBase = 0;
inline constexpr std::uint8_t RelayReceiptBase = 100;
inline constexpr std::uint8_t RelayUnsetBase = 116;
inline constexpr std::uint8_t NoAssignCode = 255;

enum AssignKind : int { Window = 0, RelayReceipt = 1, RelayUnset = 2, NoAssign = 3 };

struct AssignKindInfo {
    std::uint8_t first, last, base; // code range; number shown = code - base + 1
    const char* caption;            // as the grid shows it, leading blanks included
};

inline constexpr std::array<AssignKindInfo, 4> AssignKindTable{{
    {0, 31, WindowBase, "  Окно сигнализации:"},
    {100, 115, RelayReceiptBase, "  Квитирование реле:"},
    {116, 131, RelayUnsetBase, "  Сброс реле:"},
    {NoAssignCode, NoAssignCode, 0, "  —"},
}};

// Codes outside the three ranges (32..99, 132..255) count as no assignment.
AssignKind KindOfCode(std::uint8_t code);
// The window or relay number a code shows; 0 for no assignment.
int NumberOfCode(std::uint8_t code);

// Discrete input i lights window i, inputs 33..64 do nothing; input k (1..8)
// switches relay k, no other input switches a relay.
void DefaultStructure(ConfigImage& image);

} // namespace kev::structure

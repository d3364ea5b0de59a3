#pragma once
// The panel's board variants: a number of signalling windows and a front kind.
// The code is what "Активировать" sends and what the device information reports.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kev::board {

struct BoardVariant {
    std::string_view name;
    std::uint8_t code;
};

inline constexpr std::array<BoardVariant, 7> BoardVariantCodes{{
    {"32_NORM", 0x01},
    {"32_WIDE", 0xAA},
    {"24_WIDE", 0xBB},
    {"48_WIDE", 0x02},
    {"16_WIDE", 0xEE},
    {"32_RGB_WIDE", 0xCC},
    {"UNDEFINED", 0xFF},
}};

inline std::optional<std::uint8_t> CodeOfVariant(std::string_view name) {
    for (const BoardVariant& v : BoardVariantCodes)
        if (v.name == name)
            return v.code;
    return std::nullopt;
}

} // namespace kev::board

#pragma once
// Byte strings as a line delivers them: pieces one after the other.

#include <cstdint>
#include <initializer_list>
#include <vector>

inline std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> pieces) {
    std::vector<std::uint8_t> all;
    for (const auto& piece : pieces)
        all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

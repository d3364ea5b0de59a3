/*
 * Reads the digits that open a text as a capped int, and prints bytes as uppercase hex pairs
 * separated by single spaces.
 */
#include "base/Numbers.h"

#include <algorithm>
#include <climits>

namespace kev {

int LeadingInteger(const std::string& text) {
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        // Clamping every step keeps value at most INT_MAX, so value*10+9 never overflows long
        // long.
        value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

std::string HexBytes(std::span<const std::uint8_t> bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

} // namespace kev

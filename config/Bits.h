#pragma once
// Bit arrays of the image: bit n is bit (n mod 8) of byte (n div 8), bit 0 the
// least significant.

#include <bitset>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kev {

inline std::span<std::uint8_t> SetBit(std::size_t n, std::span<std::uint8_t> bytes, bool value) {
    assert(n / 8 < bytes.size());
    const auto mask = static_cast<std::uint8_t>(1u << (n % 8));
    if (value)
        bytes[n / 8] |= mask;
    else
        bytes[n / 8] &= static_cast<std::uint8_t>(~mask);
    return bytes;
}

inline bool TestBit(std::size_t n, std::span<const std::uint8_t> bytes) {
    assert(n / 8 < bytes.size());
    return (bytes[n / 8] >> (n % 8)) & 1u;
}

// A whole bit array: one bit per input or window, bit n at position n.
template <std::size_t N> std::bitset<N> ReadBitArray(std::span<const std::uint8_t> bytes) {
    std::bitset<N> bits;
    for (std::size_t n = 0; n < N; ++n)
        bits[n] = TestBit(n, bytes);
    return bits;
}

template <std::size_t N>
void StoreBitArray(std::span<std::uint8_t> bytes, const std::bitset<N>& bits) {
    for (std::size_t n = 0; n < N; ++n)
        SetBit(n, bytes, bits[n]);
}

} // namespace kev

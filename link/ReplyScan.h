#pragma once
// Finds the reply to a request among the bytes the line delivered: it starts
// with the slave address asked and the request's function code (or that code
// with the exception bit), and its CRC confirms it; bytes before it (noise, an
// echo, another device's tail) are stray. Pure, so that it can be tested and
// fuzzed on its own.

#include <cstddef>
#include <cstdint>
#include <span>

namespace kev {

struct ExpectedReply {
    std::uint8_t address;
    std::uint8_t function;
    std::size_t length; // of the normal reply; an exception reply has 5 bytes
    // The reply says its own length: a byte count at offset 2, followed by that
    // many bytes and the CRC (Report Slave ID, whose length varies by device).
    bool countedLength = false;
};

// An exception reply carries the function code with this bit set, and a code.
inline constexpr std::uint8_t ExceptionBit = 0x80;
inline constexpr std::size_t ExceptionReplyLength = 5;
// Address, function, the count, that many bytes, the CRC.
inline constexpr std::size_t CountedReplyLength(std::uint8_t count) {
    return std::size_t{count} + 5;
}

struct ReplyScan {
    enum State {
        Incomplete, // wait for more bytes: `needed` of them at least
        Complete,   // the reply stands at `offset`, `length` bytes long
        Damaged,    // a whole reply at `offset` whose CRC fails, and nothing better yet
    } state = Incomplete;
    std::size_t offset = 0;
    std::size_t length = 0;
    std::size_t needed = 1;
    bool exception = false;
};

ReplyScan ScanReply(std::span<const std::uint8_t> bytes, const ExpectedReply& expected);

} // namespace kev

#pragma once
// Finds the reply to a request among the bytes the line delivered: it starts
// with the slave address asked and the request's function code (or that code
// with the exception bit); bytes before it (noise, an echo, another device's
// tail) are stray. Pure, so that it can be tested and fuzzed on its own.

#include <cstddef>
#include <cstdint>
#include <span>

namespace kev {

struct ExpectedReply {
    std::uint8_t address;
    std::uint8_t function;
    std::size_t length;    // of the normal reply; an exception reply has 5 bytes
    bool crcJudged = true; // identification only shows its CRC
};

inline constexpr std::size_t ExceptionReplyLength = 5;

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

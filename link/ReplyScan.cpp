#include "link/ReplyScan.h"

#include "base/Crc16.h"

#include <algorithm>
#include <optional>

namespace kev {

ReplyScan ScanReply(std::span<const std::uint8_t> bytes, const ExpectedReply& e) {
    const auto exceptionCode = static_cast<std::uint8_t>(e.function | ExceptionBit);
    std::optional<ReplyScan> damaged;
    // Of the replies that may still be coming, the one that needs the fewest
    // bytes: an echo whose third byte reads as a long count must not make the
    // real reply behind it wait.
    std::optional<ReplyScan> waiting;
    const auto wait = [&waiting](ReplyScan scan) {
        if (!waiting || scan.needed < waiting->needed)
            waiting = scan;
    };
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] != e.address)
            continue;
        if (at + 1 >= bytes.size()) { // the address may start the reply: wait for its function
            wait({ReplyScan::Incomplete, at, 0, 1, false});
            continue;
        }
        const std::uint8_t function = bytes[at + 1];
        if (function != e.function && function != exceptionCode)
            continue;
        const bool exception = function == exceptionCode && exceptionCode != e.function;
        std::size_t length = exception ? ExceptionReplyLength : e.length;
        if (!exception && e.countedLength) {
            if (at + 2 >= bytes.size()) { // the count decides the length: wait for it
                wait({ReplyScan::Incomplete, at, 0, 1, false});
                continue;
            }
            length = CountedReplyLength(bytes[at + 2]);
        }
        if (bytes.size() - at < length) {
            wait({ReplyScan::Incomplete, at, length, at + length - bytes.size(), exception});
            continue;
        }
        if (Crc16(bytes.subspan(at, length)) == 0)
            return {ReplyScan::Complete, at, length, 0, exception};
        if (!damaged)
            damaged = ReplyScan{ReplyScan::Damaged, at, length, 1, exception};
    }
    if (waiting)
        return *waiting;
    if (damaged)
        return *damaged;
    return {ReplyScan::Incomplete, bytes.size(), 0, 2, false}; // no header yet
}

} // namespace kev

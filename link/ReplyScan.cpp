#include "link/ReplyScan.h"

#include "base/Crc16.h"
#include "link/RtuProtocol.h"

#include <algorithm>
#include <optional>

namespace kev {

ReplyScan ScanReply(std::span<const std::uint8_t> bytes, const ExpectedReply& e) {
    const auto exceptionCode = static_cast<std::uint8_t>(e.function | rtu::ExceptionBit);
    std::optional<ReplyScan> damaged;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] != e.address)
            continue;
        if (at + 1 >= bytes.size()) // the address may start the reply: wait for its function
            return {ReplyScan::Incomplete, at, 0, 1, false};
        const std::uint8_t function = bytes[at + 1];
        if (function != e.function && function != exceptionCode)
            continue;
        const bool exception = function == exceptionCode && exceptionCode != e.function;
        const std::size_t length = exception ? ExceptionReplyLength : e.length;
        if (bytes.size() - at < length)
            return {ReplyScan::Incomplete, at, length, at + length - bytes.size(), exception};
        const auto reply = bytes.subspan(at, length);
        if (!e.crcJudged || Crc16(reply) == 0)
            return {ReplyScan::Complete, at, length, 0, exception};
        if (!damaged)
            damaged = ReplyScan{ReplyScan::Damaged, at, length, 1, exception};
    }
    if (damaged)
        return *damaged;
    return {ReplyScan::Incomplete, bytes.size(), 0, 2, false}; // no header yet
}

} // namespace kev

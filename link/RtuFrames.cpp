/*
 * Builds and parses the panel's RTU frames for both ends of the line. Each request kind maps to a
 * function code and, for the service function, to a sub-function byte from one table. Encode and
 * DecodeRequest undo each other, RequestLength lets a receiver cut requests out of a byte stream,
 * and ReplyTo describes the expected reply so that ScanReply can find it. The reply builders and
 * the decoders follow the same byte layouts, and the decoders read through At, so a short reply
 * yields zeros instead of reading past its end.
 */
#include "link/RtuFrames.h"

#include "base/Crc16.h"
#include "base/ImageBlocks.h"

#include <algorithm>

namespace kev::rtu {

namespace {

constexpr std::uint8_t ReportSlaveIdCode = 0x11;
constexpr std::uint8_t PollReadyCode = 0x0E;
constexpr std::uint8_t ServiceCode = 0x46;
constexpr std::uint8_t BusyException = 0x06; // slave device busy

// The service function's sub-functions.
constexpr std::uint8_t DeviceInfoSub = 0x00;
constexpr std::uint8_t ReadBlockSub = 0x01;
constexpr std::uint8_t WriteBlockSub = 0x02;
constexpr std::uint8_t ApplySub = 0x03;
constexpr std::uint8_t ServiceBlockSub = 0x66;

// A service request: address 46 00 N sub arguments CRC, N counting the bytes
// from the sub-function to the CRC.
constexpr std::size_t ServiceHeaderLength = 4;
constexpr std::size_t SubAt = 4;
constexpr std::size_t IndexAt = 5;
constexpr std::size_t CrcLength = 2;
constexpr std::size_t PlainRequestLength = 4; // address, function, CRC

// The replies: address 46 00 04 00 major minor board; address 46 00 N 01 block
// data; address 46 sub; address 46 verdict.
constexpr std::size_t DeviceInfoReplyLength = 10;
constexpr std::size_t MajorAt = 5;
constexpr std::size_t MinorAt = 6;
constexpr std::size_t BoardAt = 7;
constexpr std::size_t BlockReplyOverhead = 8;
constexpr std::size_t BlockDataAt = 6;
constexpr std::size_t ShortReplyLength = 5;
constexpr std::size_t VerdictAt = 2;
constexpr std::uint8_t NotStartedVerdict = 1;
// The identification: address 11 count bytes...
constexpr std::size_t CountAt = 2;
constexpr std::size_t PanelIdentificationLength = 8;

// Only the service kinds appear here; Encode consults SubOf only after IsServiceRequest holds.
constexpr std::pair<RequestKind, std::uint8_t> Subs[] = {
    {RequestKind::DeviceInfo, DeviceInfoSub},
    {RequestKind::ReadBlock, ReadBlockSub},
    {RequestKind::WriteBlock, WriteBlockSub},
    {RequestKind::Apply, ApplySub},
    {RequestKind::WriteServiceBlock, ServiceBlockSub}};

std::uint8_t SubOf(RequestKind kind) {
    for (const auto& [k, sub] : Subs)
        if (k == kind)
            return sub;
    return 0;
}

std::optional<RequestKind> KindOfSub(std::uint8_t sub) {
    for (const auto& [k, s] : Subs)
        if (s == sub)
            return k;
    return std::nullopt;
}

// Every kind except the two plain ones goes to the service function, and IsServiceRequest relies
// on that.
std::uint8_t FunctionOf(RequestKind kind) {
    switch (kind) {
    case RequestKind::ReportSlaveId:
        return ReportSlaveIdCode;
    case RequestKind::PollReady:
        return PollReadyCode;
    default:
        return ServiceCode;
    }
}

bool TakesIndex(RequestKind kind) {
    return kind == RequestKind::ReadBlock || kind == RequestKind::WriteBlock ||
           kind == RequestKind::WriteServiceBlock;
}

// Any index past the end reads as 0, which is why none of the decoders below check lengths except
// BlockDataOf.
std::uint8_t At(std::span<const std::uint8_t> bytes, std::size_t at) {
    return at < bytes.size() ? bytes[at] : 0;
}

} // namespace

// Appends the CRC high byte first. DecodeRequest, ScanReply and FindIdentifications all accept a
// whole frame whose Crc16 comes out 0.
Frame WithCrc(Frame frame) {
    const std::uint16_t crc = Crc16(frame);
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    return frame;
}

Frame Encode(const Request& r) {
    if (!IsServiceRequest(r.kind))
        return WithCrc({r.address, FunctionOf(r.kind)});
    Frame arguments;
    if (TakesIndex(r.kind))
        arguments.push_back(r.index);
    arguments.insert(arguments.end(), r.data.begin(), r.data.end());
    // N counts the sub-function and the arguments. For example, ReadBlock of block 3 gives
    // arguments {3}, N = 2, and the frame is address 46 00 02 01 03 CRC, 8 bytes.
    Frame frame{r.address, ServiceCode, 0x00, static_cast<std::uint8_t>(arguments.size() + 1),
                SubOf(r.kind)};
    frame.insert(frame.end(), arguments.begin(), arguments.end());
    return WithCrc(std::move(frame));
}

std::optional<std::size_t> RequestLength(std::span<const std::uint8_t> start) {
    // Without the function code the length cannot be told yet.
    if (start.size() < 2)
        return 0;
    switch (start[1]) {
    case ReportSlaveIdCode:
    case PollReadyCode:
        return PlainRequestLength;
    case ServiceCode:
        if (start.size() < ServiceHeaderLength)
            return 0;
        // The same read request, with N = 2, gives 4 + 2 + 2 = 8 bytes.
        return ServiceHeaderLength + std::size_t{start[3]} + CrcLength;
    default:
        return std::nullopt;
    }
}

std::optional<Request> DecodeRequest(std::span<const std::uint8_t> frame) {
    const std::optional<std::size_t> length = RequestLength(frame);
    // The frame must be exactly one request, at least address, function and CRC, with a good CRC.
    if (!length || *length != frame.size() || frame.size() < PlainRequestLength ||
        Crc16(frame) != 0)
        return std::nullopt;
    Request r;
    r.address = frame[0];
    if (frame[1] == ReportSlaveIdCode) {
        r.kind = RequestKind::ReportSlaveId;
        return r;
    }
    if (frame[1] == PollReadyCode) {
        r.kind = RequestKind::PollReady;
        return r;
    }
    // A service frame needs at least the sub-function byte: 4 + 1 + 2 = 7 bytes.
    if (frame.size() < ServiceHeaderLength + 1 + CrcLength)
        return std::nullopt;
    const std::optional<RequestKind> kind = KindOfSub(frame[SubAt]);
    if (!kind)
        return std::nullopt;
    r.kind = *kind;
    std::size_t dataAt = IndexAt;
    if (TakesIndex(r.kind)) {
        if (frame.size() < IndexAt + 1 + CrcLength)
            return std::nullopt;
        r.index = frame[IndexAt];
        dataAt = IndexAt + 1;
    }
    // Everything between the arguments' start and the CRC is data. It may be empty, as it is for
    // DeviceInfo, Apply and a read.
    r.data.assign(frame.begin() + static_cast<std::ptrdiff_t>(dataAt), frame.end() - CrcLength);
    return r;
}

bool IsServiceRequest(RequestKind kind) {
    return FunctionOf(kind) == ServiceCode;
}

ExpectedReply ReplyTo(const Request& r) {
    ExpectedReply e{r.address, FunctionOf(r.kind), ShortReplyLength};
    switch (r.kind) {
    case RequestKind::ReportSlaveId:
        // Its length comes from its count: devices of other kinds answer longer.
        e.length = PanelIdentificationLength;
        e.countedLength = true;
        break;
    case RequestKind::PollReady:
        e.length = PlainRequestLength; // "ready" echoes the request
        break;
    case RequestKind::DeviceInfo:
        e.length = DeviceInfoReplyLength;
        break;
    case RequestKind::ReadBlock:
        // The reply is address 46 00 N 01 block, then the data and the CRC, so 8 bytes plus the
        // block's length. An index past the table expects only those 8 bytes.
        e.length = BlockReplyOverhead + (r.index < BlockCount ? BlockTable[r.index].length : 0);
        break;
    default:
        break;
    }
    return e;
}

Frame IdentificationReply(std::uint8_t address, const Identification& id) {
    // id[0] is the count byte itself. With a count of 3 the frame is 8 bytes, matching both
    // PanelIdentificationLength and CountedReplyLength(3).
    return WithCrc({address, ReportSlaveIdCode, id[0], id[1], id[2], id[3]});
}

Frame PollReply(std::uint8_t address, PollState state) {
    if (state == PollState::Busy)
        return ExceptionReply({address, RequestKind::PollReady}, BusyException);
    return WithCrc({address, PollReadyCode});
}

Frame DeviceInfoReply(std::uint8_t address, const DeviceInformation& info) {
    return WithCrc({address, ServiceCode, 0x00, 0x04, 0x00,
                    static_cast<std::uint8_t>(info.firmwareMajor),
                    static_cast<std::uint8_t>(info.firmwareMinor), info.board});
}

Frame BlockReply(std::uint8_t address, std::uint8_t block, std::span<const std::uint8_t> data) {
    // N = data + 2 counts the sub-function and the block byte, which puts the data at BlockDataAt,
    // 6.
    Frame reply{address,      ServiceCode, 0x00, static_cast<std::uint8_t>(data.size() + 2),
                ReadBlockSub, block};
    reply.insert(reply.end(), data.begin(), data.end());
    return WithCrc(std::move(reply));
}

Frame WriteReply(std::uint8_t address, RequestKind kind) {
    return WithCrc({address, ServiceCode, SubOf(kind)});
}

Frame ApplyReply(std::uint8_t address, std::uint8_t verdict) {
    // The frame is address 46 verdict CRC, 5 bytes, which is the ShortReplyLength that ReplyTo
    // expects for an apply.
    return WithCrc({address, ServiceCode, verdict});
}

Frame ExceptionReply(const Request& request, std::uint8_t code) {
    return WithCrc({request.address,
                    static_cast<std::uint8_t>(FunctionOf(request.kind) | ExceptionBit), code});
}

bool IsException(std::span<const std::uint8_t> reply) {
    return (At(reply, 1) & ExceptionBit) != 0;
}

std::uint8_t ExceptionCode(std::span<const std::uint8_t> reply) {
    return At(reply, 2);
}

Identification IdentificationOf(std::span<const std::uint8_t> reply) {
    // A short count leaves the rest zero: no family's bytes then.
    Identification id{};
    const std::size_t count = At(reply, CountAt);
    // Copies the count byte and then at most three bytes after it, stopping once the count is used
    // up. With a count of 1, id is {1, b, 0, 0}; with a count of 0, only id[0] is set.
    for (std::size_t i = 0; i < id.size() && i <= count; ++i)
        id[i] = At(reply, CountAt + i);
    return id;
}

DeviceInformation DeviceInformationOf(std::span<const std::uint8_t> reply) {
    return {At(reply, MajorAt), At(reply, MinorAt), At(reply, BoardAt)};
}

PollState PollStateOf(std::span<const std::uint8_t> reply) {
    // Any other function, such as the busy exception's, reads as Busy.
    return At(reply, 1) == PollReadyCode ? PollState::Ready : PollState::Busy;
}

std::vector<std::uint8_t> BlockDataOf(std::span<const std::uint8_t> reply, int block) {
    // A reply too short to hold the block's bytes yields no data.
    if (block < 0 || block >= BlockCount || reply.size() < BlockDataAt + BlockTable[block].length)
        return {};
    const auto data = reply.subspan(BlockDataAt, BlockTable[block].length);
    return {data.begin(), data.end()};
}

ApplyVerdict ApplyVerdictOf(std::span<const std::uint8_t> reply) {
    // Only the byte 1 means not started; every other byte is taken as started.
    return At(reply, VerdictAt) == NotStartedVerdict ? ApplyVerdict::NotStarted
                                                     : ApplyVerdict::Started;
}

std::vector<FoundIdentification> FindIdentifications(std::span<const std::uint8_t> bytes) {
    std::vector<FoundIdentification> found;
    // The bound keeps the count byte readable.
    for (std::size_t at = 0; at + CountAt < bytes.size(); ++at) {
        if (bytes[at + 1] != ReportSlaveIdCode)
            continue;
        const std::size_t length = CountedReplyLength(bytes[at + CountAt]);
        const auto reply = bytes.subspan(at, std::min(length, bytes.size() - at));
        // Skips a candidate cut off at the end of the stream, one with a count of 0, which carries
        // no family bytes, and one with a bad CRC.
        if (reply.size() < length || bytes[at + CountAt] == 0 || Crc16(reply) != 0)
            continue;
        found.push_back({bytes[at], IdentificationOf(reply)});
        // Together with the loop's increment this jumps past the whole reply, so bytes inside it
        // are never tried as the start of another.
        at += length - 1;
    }
    return found;
}

} // namespace kev::rtu

#include "sim/Panel.h"

#include "link/Identification.h"
#include "link/RtuProtocol.h"
#include "link/TModbus.h"

#include <algorithm>

namespace kev::sim {

namespace {

// Other bytes on the line before the reply: at once in one piece, or the reply
// after the gap.
Response Preceded(const Frame& first, const Frame& reply, std::chrono::milliseconds gap) {
    if (gap.count() > 0)
        return {{first, reply}, gap};
    Frame both = first;
    both.insert(both.end(), reply.begin(), reply.end());
    return {{both}};
}

constexpr std::uint8_t BusyException = 0x06; // slave device busy

bool IsBlock(int block) {
    return block >= 0 && block < BlockCount;
}

// The block a read or write asks for, or -1.
int BlockOf(const Frame& request) {
    if (request.size() >= 8 && request[1] == rtu::Service &&
        (request[4] == rtu::ReadBlock || request[4] == rtu::WriteBlock))
        return request[5];
    return -1;
}

} // namespace

std::optional<RequestKind> RequestKindOf(const std::string& name) {
    static const std::pair<const char*, RequestKind> names[] = {
        {"id", RequestKind::ReportSlaveId}, {"poll", RequestKind::PollReady},
        {"info", RequestKind::DeviceInfo},  {"read", RequestKind::ReadBlock},
        {"write", RequestKind::WriteBlock}, {"apply", RequestKind::Apply},
        {"service", RequestKind::Service}};
    for (const auto& [text, kind] : names)
        if (name == text)
            return kind;
    return std::nullopt;
}

Frame WithCrc(Frame frame) {
    const std::uint16_t crc = Crc16(frame);
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    return frame;
}

Panel::Panel(PanelState state, FaultPlan plan) : state_(state), plan_(std::move(plan)) {}

const FaultRule* Panel::RuleFor(RequestKind kind, int block) const {
    for (const FaultRule& rule : plan_.rules)
        if (rule.kind == kind && (rule.block < 0 || rule.block == block))
            return &rule;
    return nullptr;
}

std::optional<Frame> Panel::Answer(const Frame& request) {
    const Response response = Respond(request);
    if (response.pieces.empty())
        return std::nullopt;
    Frame whole;
    for (const Frame& piece : response.pieces)
        whole.insert(whole.end(), piece.begin(), piece.end());
    return whole;
}

Response Panel::Respond(const Frame& request) {
    // A panel serving for days keeps only its recent history.
    if (received_.size() >= 2 * HistoryLength) {
        received_.erase(received_.begin(), received_.begin() + HistoryLength);
        receivedAt_.erase(receivedAt_.begin(), receivedAt_.begin() + HistoryLength);
    }
    received_.push_back(request);
    receivedAt_.push_back(std::chrono::steady_clock::now());
    if (state_.silent)
        return {};
    const int block = BlockOf(request);
    if (plan_.hangUpAtBlock >= 0 && block == plan_.hangUpAtBlock) {
        state_.silent = true;
        return {{}, {}, true};
    }
    if (plan_.silentFromBlock >= 0 && block >= plan_.silentFromBlock) {
        state_.silent = true;
        return {};
    }
    RequestKind kind{};
    std::optional<Frame> reply = Reply(request, kind);
    if (!reply)
        return {};
    const FaultRule* rule = RuleFor(kind, IsBlock(block) ? block : -1);
    if (!rule)
        return {{*reply}};
    switch (rule->fault) {
    case Fault::NoReply:
        return {};
    case Fault::CutShort:
        reply->pop_back();
        return {{*reply}};
    case Fault::BadCrc:
        reply->back() ^= 0xFF;
        return {{*reply}};
    case Fault::Refuse:
        return {{WithCrc({request[0], static_cast<std::uint8_t>(request[1] | rtu::ExceptionBit),
                          rule->exceptionCode})}};
    case Fault::OtherAddress: {
        Frame other(reply->begin(), reply->end() - 2);
        other[0] = static_cast<std::uint8_t>(other[0] + 1);
        return {{WithCrc(std::move(other))}};
    }
    case Fault::StrayBytes:
        return Preceded(StrayNoise, *reply, rule->gap);
    case Fault::Echo:
        return Preceded(request, *reply, rule->gap);
    case Fault::HangUp:
        state_.silent = true;
        return {{}, {}, true};
    case Fault::Split: {
        const std::size_t third = std::max<std::size_t>(1, reply->size() / 3);
        return {{Frame(reply->begin(), reply->begin() + third),
                 Frame(reply->begin() + third, reply->begin() + 2 * third),
                 Frame(reply->begin() + 2 * third, reply->end())},
                rule->gap};
    }
    }
    return {{*reply}};
}

std::optional<Frame> Panel::Reply(const Frame& request, RequestKind& kind) {
    // Only whole frames with a good CRC for this panel's address get an answer.
    if (request.size() < 4 || Crc16(request) != 0 || request[0] != state_.address)
        return std::nullopt;
    const std::uint8_t address = request[0];
    const std::uint8_t function = request[1];
    if (function == rtu::ReportSlaveId) {
        kind = RequestKind::ReportSlaveId;
        static constexpr std::array<std::uint8_t, 4> OtherDevice{0x03, 0x01, 0x02, 0x03};
        const auto& id = state_.family == Family07 || state_.family == Family09
                             ? FamilyIdentification[state_.family]
                             : OtherDevice;
        return WithCrc({address, function, id[0], id[1], id[2], id[3]});
    }
    if (function == rtu::PollReady) {
        kind = RequestKind::PollReady;
        if (busyLeft_ != 0) {
            if (busyLeft_ > 0)
                --busyLeft_;
            return WithCrc({address, rtu::PollReady | rtu::ExceptionBit, BusyException});
        }
        return WithCrc({address, function});
    }
    if (function != rtu::Service || request.size() < 7)
        return std::nullopt;

    const std::uint8_t sub = request[4];
    const Frame arguments(request.begin() + 5, request.end() - 2);
    switch (sub) {
    case rtu::DeviceInfo:
        kind = RequestKind::DeviceInfo;
        return WithCrc({address, function, 0x00, 0x04, 0x00,
                        static_cast<std::uint8_t>(state_.firmwareMajor),
                        static_cast<std::uint8_t>(state_.firmwareMinor), state_.board});
    case rtu::ReadBlock: {
        kind = RequestKind::ReadBlock;
        if (arguments.size() != 1 || !IsBlock(arguments[0]))
            return std::nullopt;
        const ConfigBlock& b = BlockTable[arguments[0]];
        Frame reply{address,        function,    0x00, static_cast<std::uint8_t>(b.length + 2),
                    rtu::ReadBlock, arguments[0]};
        reply.insert(reply.end(), state_.image.begin() + b.offset,
                     state_.image.begin() + b.offset + b.length);
        return WithCrc(std::move(reply));
    }
    case rtu::WriteBlock: {
        kind = RequestKind::WriteBlock;
        if (arguments.empty() || !IsBlock(arguments[0]))
            return std::nullopt;
        const ConfigBlock& b = BlockTable[arguments[0]];
        if (arguments.size() != b.length + 1)
            return std::nullopt;
        std::copy(arguments.begin() + 1, arguments.end(), state_.image.begin() + b.offset);
        busyLeft_ = plan_.busyPolls;
        return WithCrc({address, function, sub});
    }
    case rtu::Apply:
        kind = RequestKind::Apply;
        ++state_.applyCount;
        return WithCrc({address, function, state_.applyAnswer});
    case rtu::WriteServiceBlock:
        kind = RequestKind::Service;
        if (arguments.size() != state_.serviceBlock.size() + 1 || arguments[0] != 0)
            return std::nullopt;
        std::copy(arguments.begin() + 1, arguments.end(), state_.serviceBlock.begin());
        state_.serviceBlockWritten = true;
        busyLeft_ = plan_.busyPolls;
        return WithCrc({address, function, sub});
    default:
        return std::nullopt;
    }
}

} // namespace kev::sim

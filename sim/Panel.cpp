/*
 * Turns each whole request frame into what the simulated panel sends back. Respond records the
 * frame and its time, then drops frames that fail to decode or carry another address. It applies
 * the plan's hang-up and silence triggers by block, and lets Reply build the normal answer and
 * update the panel's state. Finally it reshapes that answer by the first matching fault rule.
 * Answer flattens Respond's pieces into one frame, and the busy count a write sets in Reply is
 * what later polls in Reply consume.
 */
#include "sim/Panel.h"

#include "link/Identification.h"

#include <algorithm>

namespace kev::sim {

namespace {

// Other bytes on the line before the reply: at once in one piece, or the reply
// after the gap.
Response Preceded(const Frame& first, const Frame& reply, std::chrono::milliseconds gap) {
    // A positive gap keeps the two as separate pieces, so PtyServer waits the gap between them; a
    // zero gap joins them into a single piece.
    if (gap.count() > 0)
        return {{first, reply}, gap};
    Frame both = first;
    both.insert(both.end(), reply.begin(), reply.end());
    return {{both}};
}

bool IsBlock(int block) {
    return block >= 0 && block < BlockCount;
}

// The block a read or write asks for, or -1.
int BlockOf(const std::optional<rtu::Request>& request) {
    if (request &&
        (request->kind == RequestKind::ReadBlock || request->kind == RequestKind::WriteBlock))
        return request->index;
    return -1;
}

} // namespace

// The match is exact and case-sensitive, so text such as "Read" or "read " gives nothing.
std::optional<RequestKind> RequestKindOf(const std::string& name) {
    static const std::pair<const char*, RequestKind> names[] = {
        {"id", RequestKind::ReportSlaveId},         {"poll", RequestKind::PollReady},
        {"info", RequestKind::DeviceInfo},          {"read", RequestKind::ReadBlock},
        {"write", RequestKind::WriteBlock},         {"apply", RequestKind::Apply},
        {"service", RequestKind::WriteServiceBlock}};
    for (const auto& [text, kind] : names)
        if (name == text)
            return kind;
    return std::nullopt;
}

Panel::Panel(PanelState state, FaultPlan plan) : state_(state), plan_(std::move(plan)) {}

// Rules are tried in plan order and the first match wins. A rule block of -1 matches any block;
// non-block requests are looked up with -1, so only such rules can match them.
const FaultRule* Panel::RuleFor(RequestKind kind, int block) const {
    for (const FaultRule& rule : plan_.rules)
        if (rule.kind == kind && (rule.block < 0 || rule.block == block))
            return &rule;
    return nullptr;
}

// Respond runs in full, so history, state and the busy count change as for a served request. The
// gap is dropped, and a hang-up, having no pieces, comes out as nothing.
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
    // Only whole frames with a good CRC for this panel's address get an answer.
    std::optional<rtu::Request> decoded = rtu::DecodeRequest(request);
    // A frame for another address ends up like an undecodable one: BlockOf then gives -1, so
    // neither block trigger fires and no reply is built.
    if (decoded && decoded->address != state_.address)
        decoded.reset();
    const int block = BlockOf(decoded);
    // Both triggers set silent for good, so every later request of any kind also goes unanswered;
    // only the hang-up asks the server to close the line.
    if (plan_.hangUpAtBlock >= 0 && block == plan_.hangUpAtBlock) {
        state_.silent = true;
        return {{}, {}, true};
    }
    if (plan_.silentFromBlock >= 0 && block >= plan_.silentFromBlock) {
        state_.silent = true;
        return {};
    }
    std::optional<Frame> reply = decoded ? Reply(*decoded) : std::nullopt;
    if (!reply)
        return {};
    const FaultRule* rule = RuleFor(decoded->kind, IsBlock(block) ? block : -1);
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
        return {{rtu::ExceptionReply(*decoded, rule->exceptionCode)}};
    case Fault::OtherAddress: {
        // Drops the two CRC bytes, raises the address by one (255 wraps to 0) and adds a fresh
        // CRC, giving a well-formed reply from another slave.
        Frame other(reply->begin(), reply->end() - 2);
        other[0] = static_cast<std::uint8_t>(other[0] + 1);
        return {{WithCrc(std::move(other))}};
    }
    case Fault::StrayBytes:
        return Preceded(StrayNoise, *reply, rule->gap);
    case Fault::Echo:
        return Preceded(request, *reply, rule->gap);
    case Fault::Garbled: {
        Frame damaged = *reply;
        // XOR on the middle byte keeps the length but makes the copy disagree with its CRC; the
        // intact reply follows it.
        damaged[damaged.size() / 2] ^= 0x5A;
        return Preceded(damaged, *reply, rule->gap);
    }
    case Fault::HangUp:
        state_.silent = true;
        return {{}, {}, true};
    case Fault::Split: {
        // A 9-byte reply splits as 3, 3 and 3 bytes; an 8-byte reply splits as 2, 2 and 4, with
        // the last piece taking the remainder.
        const std::size_t third = std::max<std::size_t>(1, reply->size() / 3);
        return {{Frame(reply->begin(), reply->begin() + third),
                 Frame(reply->begin() + third, reply->begin() + 2 * third),
                 Frame(reply->begin() + 2 * third, reply->end())},
                rule->gap};
    }
    }
    return {{*reply}};
}

std::optional<Frame> Panel::Reply(const rtu::Request& request) {
    const std::uint8_t address = request.address;
    switch (request.kind) {
    case RequestKind::ReportSlaveId: {
        // Any family other than the two known ones identifies with this fixed value instead of a
        // panel's.
        static constexpr rtu::Identification OtherDevice{0x03, 0x01, 0x02, 0x03};
        return rtu::IdentificationReply(address,
                                        state_.family == Family07 || state_.family == Family09
                                            ? FamilyIdentification[state_.family]
                                            : OtherDevice);
    }
    case RequestKind::PollReady:
        // With busyPolls -1 the count stays negative and is never decremented, so every poll
        // answers busy. With busyPolls 2, polls give Busy, Busy, then Ready.
        if (busyLeft_ != 0) {
            if (busyLeft_ > 0)
                --busyLeft_;
            return rtu::PollReply(address, rtu::PollState::Busy);
        }
        return rtu::PollReply(address, rtu::PollState::Ready);
    case RequestKind::DeviceInfo:
        return rtu::DeviceInfoReply(address,
                                    {state_.firmwareMajor, state_.firmwareMinor, state_.board});
    case RequestKind::ReadBlock: {
        // A read carrying data, or naming a block outside the table, gets no reply at all.
        if (!request.data.empty() || !IsBlock(request.index))
            return std::nullopt;
        const ConfigBlock& b = BlockTable[request.index];
        return rtu::BlockReply(address, request.index,
                               std::span(state_.image).subspan(b.offset, b.length));
    }
    case RequestKind::WriteBlock: {
        if (!IsBlock(request.index) || request.data.size() != BlockTable[request.index].length)
            return std::nullopt;
        // An ignored block is still acknowledged and still starts the busy count, but the image
        // keeps its old bytes.
        if (request.index != plan_.ignoredWriteBlock)
            std::copy(request.data.begin(), request.data.end(),
                      state_.image.begin() + BlockTable[request.index].offset);
        busyLeft_ = plan_.busyPolls;
        return rtu::WriteReply(address, request.kind);
    }
    case RequestKind::Apply:
        ++state_.applyCount;
        return rtu::ApplyReply(address, state_.applyAnswer);
    case RequestKind::WriteServiceBlock:
        // Only index 0 with exactly the service block's length is taken, and it replaces the whole
        // block.
        if (request.data.size() != state_.serviceBlock.size() || request.index != 0)
            return std::nullopt;
        std::copy(request.data.begin(), request.data.end(), state_.serviceBlock.begin());
        state_.serviceBlockWritten = true;
        busyLeft_ = plan_.busyPolls;
        return rtu::WriteReply(address, request.kind);
    }
    return std::nullopt;
}

} // namespace kev::sim

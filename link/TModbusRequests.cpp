#include "link/TModbus.h"

#include "base/ImageBlocks.h"
#include "base/Interruption.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace kev {

namespace {

// The panel needs a moment between taking a service request and answering it.
constexpr std::chrono::milliseconds ServicePause{10};
// How long bytes may still come after a whole reply whose CRC failed.
constexpr std::chrono::milliseconds SettleWait{50};

// How each request's reply is judged. Every reply's CRC decides, so that an
// echo or stray bytes before a reply are never taken for it; the beep sounds
// for the replies the panel's commands depend on; two requests always show
// their CRC.
constexpr TModbus::Judge IdentificationJudge{false, true};
constexpr TModbus::Judge PollJudge{false, true};
constexpr TModbus::Judge CommandJudge{true, false};
constexpr TModbus::Judge ApplyJudge{false, false};

bool ValidBlock(int block) {
    return block >= 0 && block < BlockCount;
}

rtu::Request RequestFor(int address, rtu::RequestKind kind, int index = 0,
                        std::span<const std::uint8_t> data = {}) {
    return {static_cast<std::uint8_t>(address), kind, static_cast<std::uint8_t>(index),
            std::vector<std::uint8_t>(data.begin(), data.end())};
}

} // namespace

LinkFailure TModbus::Fail(LinkFailure::Kind kind, const char* status, std::string cause) {
    if (!cause.empty())
        Status(cause);
    if (status)
        Status(status);
    return {kind, std::move(cause)};
}

LinkResult<rtu::Frame> TModbus::Exchange(const rtu::Request& request, Judge judge) {
    stray_.clear();
    const rtu::Frame frame = rtu::Encode(request);
    const ExpectedReply expected = rtu::ReplyTo(request);
    const std::size_t needed = std::max(frame.size(), expected.length + 1);
    if (!IsOpen() || buffer_.size() < needed)
        return Fail(LinkFailure::NotOpen, "Сбой посылки", "порт не открыт");
    if (InterruptionSignal() != 0)
        return Fail(LinkFailure::Interrupted, nullptr, "прервано");
    std::copy(frame.begin(), frame.end(), buffer_.begin());
    // What waits on the line is no reply to this request, but may be a late one
    // to an earlier request: kept as stray, not lost to the purge of the send.
    const std::vector<std::uint8_t> early = TakePending();
    if (!Send(buffer_.data(), frame.size()))
        return Fail(port_->Gone() ? LinkFailure::LineGone : LinkFailure::NotSent, "Сбой посылки",
                    port_->Gone() ? port_->GoneCause() : "посылка не ушла");
    if (rtu::IsServiceRequest(request.kind))
        std::this_thread::sleep_for(ServicePause);

    std::vector<std::uint8_t> got;
    const ReplyScan scan = ReadReply(expected, got);
    if (trace_ && !got.empty())
        trace_(false, got); // as it came, stray bytes included
    Status(std::to_string(got.size()));
    if (scan.state != ReplyScan::Complete) {
        stray_ = early;
        stray_.insert(stray_.end(), got.begin(), got.end());
        return FailReceive(expected, got, scan, judge);
    }

    if (scan.length > buffer_.size())
        return Fail(LinkFailure::Unrecognised, "Сбой приема",
                    "ответ из " + std::to_string(scan.length) + " байт не помещается");
    const auto from = got.begin() + static_cast<std::ptrdiff_t>(scan.offset);
    const rtu::Frame reply(from, from + static_cast<std::ptrdiff_t>(scan.length));
    std::copy(reply.begin(), reply.end(), buffer_.begin());
    stray_ = early;
    stray_.insert(stray_.end(), got.begin(), from);
    if (judge.showCrc)
        Status("CRC: 0");
    // A busy panel answers the ready poll with an exception: that is its answer.
    if (scan.exception && request.kind != rtu::RequestKind::PollReady) {
        char code[8];
        std::snprintf(code, sizeof code, "%02X", rtu::ExceptionCode(reply));
        return Fail(LinkFailure::Refused, nullptr,
                    std::string("отказ панели, код исключения ") + code);
    }
    return reply;
}

ReplyScan TModbus::ReadReply(const ExpectedReply& expected, std::vector<std::uint8_t>& got) {
    using Clock = std::chrono::steady_clock;
    // With a first-byte wait (a bus scan's probe), an absent device costs only
    // that; once a reply has begun it gets the whole wait to arrive, in pieces
    // as adapters deliver it.
    // Over a network the reply starts its way back a round trip later.
    const auto roundTrip = std::chrono::ceil<std::chrono::milliseconds>(port_->RoundTrip());
    Clock::time_point deadline = Clock::now() + firstByteWait_.value_or(receiveWait_) + roundTrip;
    bool begun = false;
    // The first read stops at the length of an exception reply, so that one is
    // never waited out as a short normal reply.
    std::size_t want = std::min(expected.length, ExceptionReplyLength);
    ReplyScan scan;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // After a whole reply with a bad CRC, only bytes that follow at once
        // (the real reply after an echo) are still worth waiting for.
        if (scan.state == ReplyScan::Damaged)
            left = std::min(left, SettleWait);
        if (left.count() <= 0)
            return scan;
        const std::size_t before = got.size();
        got.resize(before + want);
        std::size_t arrived = 0;
        const bool whole = port_->Read(got.data() + before, want, arrived, left);
        got.resize(before + arrived);
        scan = ScanReply(got, expected);
        if (scan.state == ReplyScan::Complete)
            return scan;
        if (firstByteWait_ && !begun && scan.offset < got.size()) {
            begun = true; // a reply's header is here: the rest may come later
            deadline = std::max(deadline, Clock::now() + receiveWait_ + roundTrip);
        } else if (!whole) {
            return scan;
        }
        want = scan.state == ReplyScan::Incomplete ? scan.needed : 1;
    }
}

LinkFailure TModbus::FailReceive(const ExpectedReply& expected,
                                 const std::vector<std::uint8_t>& got, const ReplyScan& scan,
                                 Judge judge) {
    if (scan.state == ReplyScan::Damaged) {
        if (judge.beep && beep_)
            beep_();
        const std::uint16_t check = Crc16(std::span(got).subspan(scan.offset, scan.length));
        LinkFailure failure =
            Fail(LinkFailure::BadCrc, nullptr, "неверная контрольная сумма ответа");
        Status("CRC: " + std::to_string(check));
        return failure;
    }
    if (port_->Gone())
        return Fail(LinkFailure::LineGone, "Сбой приема", port_->GoneCause());
    if (got.empty())
        return Fail(LinkFailure::NoReply, "Сбой приема", "нет ответа");
    if (scan.offset < got.size())
        return Fail(LinkFailure::Incomplete, "Сбой приема",
                    "ответ из " + std::to_string(got.size() - scan.offset) + " байт вместо " +
                        std::to_string(scan.length ? scan.length : expected.length));
    if (got.size() >= 2 && got[0] != expected.address &&
        (got[1] & ~ExceptionBit) == expected.function)
        return Fail(LinkFailure::Unrecognised, "Сбой приема",
                    "ответ с адресом " + std::to_string(got[0]) + " вместо " +
                        std::to_string(expected.address));
    return Fail(LinkFailure::Unrecognised, "Сбой приема",
                "ответ не распознан (" + std::to_string(got.size()) + " байт)");
}

LinkResult<rtu::Identification> TModbus::ReportSlaveId(int address) {
    auto reply =
        Exchange(RequestFor(address, rtu::RequestKind::ReportSlaveId), IdentificationJudge);
    if (!reply)
        return reply.Failure();
    return rtu::IdentificationOf(*reply);
}

LinkResult<rtu::PollState> TModbus::PollReady(int address) {
    auto reply = Exchange(RequestFor(address, rtu::RequestKind::PollReady), PollJudge);
    if (!reply)
        return reply.Failure();
    return rtu::PollStateOf(*reply);
}

LinkResult<rtu::DeviceInformation> TModbus::ReadDeviceInfo(int address) {
    auto reply = Exchange(RequestFor(address, rtu::RequestKind::DeviceInfo), CommandJudge);
    if (!reply)
        return reply.Failure();
    return rtu::DeviceInformationOf(*reply);
}

LinkResult<std::vector<std::uint8_t>> TModbus::ReadBlock(int address, int block) {
    if (!ValidBlock(block))
        return Fail(LinkFailure::BadRequest, "Сбой посылки",
                    "блока " + std::to_string(block) + " нет");
    auto reply = Exchange(RequestFor(address, rtu::RequestKind::ReadBlock, block), CommandJudge);
    if (!reply)
        return reply.Failure();
    return rtu::BlockDataOf(*reply, block);
}

LinkResult<Taken> TModbus::WriteBlock(int address, int block, std::span<const std::uint8_t> data) {
    if (!ValidBlock(block) || data.size() != BlockTable[block].length)
        return Fail(LinkFailure::BadRequest, "Сбой посылки",
                    "блока " + std::to_string(block) + " длиной " + std::to_string(data.size()) +
                        " байт нет");
    auto reply =
        Exchange(RequestFor(address, rtu::RequestKind::WriteBlock, block, data), CommandJudge);
    if (!reply)
        return reply.Failure();
    return Taken{};
}

LinkResult<rtu::ApplyVerdict> TModbus::ApplyConfig(int address) {
    auto reply = Exchange(RequestFor(address, rtu::RequestKind::Apply), ApplyJudge);
    if (!reply)
        return reply.Failure();
    return rtu::ApplyVerdictOf(*reply);
}

LinkResult<Taken> TModbus::WriteServiceBlock(int address, int index,
                                             std::span<const std::uint8_t> block) {
    if (index != 0 || block.size() != rtu::ServiceBlockLength)
        return Fail(LinkFailure::BadRequest, nullptr,
                    "служебного блока " + std::to_string(index) + " нет");
    auto reply = Exchange(RequestFor(address, rtu::RequestKind::WriteServiceBlock, index, block),
                          CommandJudge);
    if (!reply)
        return reply.Failure();
    return Taken{};
}

} // namespace kev

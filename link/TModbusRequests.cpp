#include "link/TModbus.h"

#include "base/ImageBlocks.h"
#include "link/ReplyScan.h"
#include "link/RtuProtocol.h"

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
constexpr int ShortReply = 5;       // write, apply and service-block answers
constexpr int DeviceInfoReply = 10; // up to the board type and the CRC
constexpr int BlockReplyOverhead = 8;
// Where the replies carry what the commands need.
constexpr std::size_t IdentificationAt = 2; // the count, then the family bytes
constexpr std::size_t DeviceInfoMajorAt = 5;
constexpr std::size_t DeviceInfoMinorAt = 6;
constexpr std::size_t DeviceInfoBoardAt = 7;

// address 46 00 N sub, where N counts the bytes from the sub-function to the CRC.
std::vector<std::uint8_t> ServiceFrame(int address, std::uint8_t sub, std::size_t arguments) {
    return {static_cast<std::uint8_t>(address), rtu::Service, 0x00,
            static_cast<std::uint8_t>(arguments + 1), sub};
}

bool ValidBlock(int block) {
    return block >= 0 && block < BlockCount;
}

} // namespace

bool TModbus::Request(std::vector<std::uint8_t> frame, bool pause, int replyLength, Judge judge) {
    lastCause_.clear();
    stray_.clear();
    const std::uint16_t crc = Crc16(frame);
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    const std::size_t needed = std::max(frame.size(), static_cast<std::size_t>(replyLength) + 1);
    if (!IsOpen() || buffer_.size() < needed)
        return Fail("Сбой посылки", "порт не открыт");
    std::copy(frame.begin(), frame.end(), buffer_.begin());
    if (!Send(buffer_.data(), frame.size()))
        return Fail("Сбой посылки", "посылка не ушла");
    if (pause)
        std::this_thread::sleep_for(ServicePause);

    // The identification's length comes from its count: devices of other kinds
    // answer with more bytes than a panel.
    const ExpectedReply expected{frame[0], frame[1], static_cast<std::size_t>(replyLength),
                                 frame[1] == rtu::ReportSlaveId};
    std::vector<std::uint8_t> got;
    const ReplyScan scan = ReadReply(expected, got);
    if (trace_ && !got.empty())
        trace_(false, got); // as it came, stray bytes included
    Status(std::to_string(got.size()));
    if (scan.state != ReplyScan::Complete) {
        stray_ = got;
        return FailReceive(expected, got, scan, judge);
    }

    if (scan.length > buffer_.size())
        return Fail("Сбой приема",
                    "ответ из " + std::to_string(scan.length) + " байт не помещается");
    std::copy_n(got.begin() + static_cast<std::ptrdiff_t>(scan.offset), scan.length,
                buffer_.begin());
    stray_.assign(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(scan.offset));
    const std::uint16_t check = Crc16({buffer_.data(), scan.length});
    if (judge.showCrc || check != 0)
        Status("CRC: " + std::to_string(check));
    // A busy panel answers the ready poll with an exception: that is its answer.
    if (scan.exception && expected.function != rtu::PollReady) {
        char code[8];
        std::snprintf(code, sizeof code, "%02X", buffer_[2]);
        return Fail(nullptr, std::string("отказ панели, код исключения ") + code);
    }
    return true;
}

ReplyScan TModbus::ReadReply(const ExpectedReply& expected, std::vector<std::uint8_t>& got) {
    using Clock = std::chrono::steady_clock;
    // With a first-byte wait (a bus scan's probe), an absent device costs only
    // that; once a reply has begun it gets the whole wait to arrive, in pieces
    // as adapters deliver it.
    Clock::time_point deadline = Clock::now() + firstByteWait_.value_or(receiveWait_);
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
        const bool whole = port_.Read(got.data() + before, want, arrived, left);
        got.resize(before + arrived);
        scan = ScanReply(got, expected);
        if (scan.state == ReplyScan::Complete)
            return scan;
        if (firstByteWait_ && !begun && scan.offset < got.size()) {
            begun = true; // a reply's header is here: the rest may come later
            deadline = std::max(deadline, Clock::now() + receiveWait_);
        } else if (!whole) {
            return scan;
        }
        want = scan.state == ReplyScan::Incomplete ? scan.needed : 1;
    }
}

bool TModbus::FailReceive(const ExpectedReply& expected, const std::vector<std::uint8_t>& got,
                          const ReplyScan& scan, Judge judge) {
    if (scan.state == ReplyScan::Damaged) {
        if (judge.beep && beep_)
            beep_();
        const std::uint16_t check = Crc16(std::span(got).subspan(scan.offset, scan.length));
        Status("неверная контрольная сумма ответа");
        lastCause_ = "неверная контрольная сумма ответа";
        Status("CRC: " + std::to_string(check));
        return false;
    }
    std::string cause;
    if (port_.Gone())
        cause = "адаптер отключён";
    else if (got.empty())
        cause = "нет ответа";
    else if (scan.offset < got.size())
        cause = "ответ из " + std::to_string(got.size() - scan.offset) + " байт вместо " +
                std::to_string(scan.length ? scan.length : expected.length);
    else if (got.size() >= 2 && got[0] != expected.address &&
             (got[1] & ~rtu::ExceptionBit) == expected.function)
        cause = "ответ с адресом " + std::to_string(got[0]) + " вместо " +
                std::to_string(expected.address);
    else
        cause = "ответ не распознан (" + std::to_string(got.size()) + " байт)";
    return Fail("Сбой приема", cause);
}

bool TModbus::ReportSlaveId(int address, int replyLength) {
    if (replyLength <= 0)
        return Fail("Сбой приема");
    return Request({static_cast<std::uint8_t>(address), rtu::ReportSlaveId}, false, replyLength,
                   IdentificationJudge);
}

bool TModbus::PollReady(int address) {
    return Request({static_cast<std::uint8_t>(address), rtu::PollReady}, false, 4, PollJudge);
}

bool TModbus::ReadDeviceInfo(int address) {
    auto frame = ServiceFrame(address, rtu::DeviceInfo, 0);
    return Request(std::move(frame), false, DeviceInfoReply, CommandJudge);
}

bool TModbus::ReadBlock(int address, int block) {
    if (!ValidBlock(block))
        return Fail("Сбой посылки");
    auto frame = ServiceFrame(address, rtu::ReadBlock, 1);
    frame.push_back(static_cast<std::uint8_t>(block));
    return Request(std::move(frame), true,
                   static_cast<int>(BlockTable[block].length) + BlockReplyOverhead, CommandJudge);
}

bool TModbus::WriteBlock(int address, int block, const std::uint8_t* source) {
    if (!ValidBlock(block) || source == nullptr)
        return Fail("Сбой посылки");
    const std::size_t length = BlockTable[block].length;
    auto frame = ServiceFrame(address, rtu::WriteBlock, length + 1);
    frame.push_back(static_cast<std::uint8_t>(block));
    frame.insert(frame.end(), source, source + length);
    return Request(std::move(frame), true, ShortReply, CommandJudge);
}

bool TModbus::ApplyConfig(int address) {
    return Request(ServiceFrame(address, rtu::Apply, 0), true, ShortReply, ApplyJudge);
}

TModbus::DeviceInformation TModbus::LastDeviceInformation() const {
    return {buffer_.at(DeviceInfoMajorAt), buffer_.at(DeviceInfoMinorAt),
            buffer_.at(DeviceInfoBoardAt)};
}

std::array<std::uint8_t, 4> TModbus::LastIdentification() const {
    std::array<std::uint8_t, 4> id{};
    std::copy_n(buffer_.begin() + IdentificationAt, id.size(), id.begin());
    return id;
}

bool TModbus::LastPollSaidReady() const {
    return buffer_.size() > 1 && buffer_[1] == rtu::PollReady;
}

std::uint8_t TModbus::LastApplyAnswer() const {
    return buffer_.at(rtu::ApplyAnswerOffset);
}

std::span<const std::uint8_t> TModbus::LastBlockData(int block) const {
    if (!ValidBlock(block))
        return {};
    return std::span(buffer_).subspan(rtu::BlockDataOffset, BlockTable[block].length);
}

bool TModbus::WriteServiceBlock(int address, int index, const std::uint8_t* source) {
    if (index != 0 || source == nullptr)
        return false; // nothing sent, nothing reported
    auto frame = ServiceFrame(address, rtu::WriteServiceBlock, ServiceBlockLength + 1);
    frame.push_back(static_cast<std::uint8_t>(index));
    frame.insert(frame.end(), source, source + ServiceBlockLength);
    return Request(std::move(frame), true, ShortReply, CommandJudge);
}

} // namespace kev

#include "link/TModbus.h"

#include "base/ImageBlocks.h"
#include "link/RtuProtocol.h"

#include <algorithm>
#include <thread>

namespace kev {

namespace {

// The panel needs a moment between taking a service request and answering it.
constexpr std::chrono::milliseconds ServicePause{10};
constexpr int ShortReply = 5;       // write, apply and service-block answers
constexpr int DeviceInfoReply = 10; // up to the board type and the CRC
constexpr int BlockReplyOverhead = 8;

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
    const std::uint16_t crc = Crc16(frame);
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    const std::size_t needed = std::max(frame.size(), static_cast<std::size_t>(replyLength) + 1);
    if (!IsOpen() || buffer_.size() < needed)
        return Fail("Сбой посылки");
    std::copy(frame.begin(), frame.end(), buffer_.begin());
    if (!Send(buffer_.data(), frame.size()))
        return Fail("Сбой посылки");
    if (pause)
        std::this_thread::sleep_for(ServicePause);

    int received = 0;
    if (!Receive(buffer_.data(), replyLength, received, receiveWait_))
        return Fail("Сбой приема");
    // An exception reply to a ready poll carries its code: one byte more.
    if (frame[1] == rtu::PollReady && (buffer_[1] & rtu::ExceptionBit)) {
        int more = 0;
        if (!Receive(buffer_.data() + received, 1, more, receiveWait_))
            return Fail("Сбой приема");
        received += more;
    }
    if (judge == Judge::Nothing)
        return true;

    const std::uint16_t check = Crc16({buffer_.data(), static_cast<std::size_t>(received)});
    if (check != 0 && judge == Judge::Crc && beep_)
        beep_();
    if (check != 0 || judge == Judge::CrcShownOnly)
        Status("CRC: " + std::to_string(check));
    return check == 0 || judge == Judge::CrcShownOnly;
}

bool TModbus::ReportSlaveId(int address, int replyLength) {
    if (replyLength <= 0)
        return Fail("Сбой приема");
    return Request({static_cast<std::uint8_t>(address), rtu::ReportSlaveId}, false, replyLength,
                   Judge::CrcShownOnly);
}

bool TModbus::PollReady(int address) {
    return Request({static_cast<std::uint8_t>(address), rtu::PollReady}, false, 4,
                   Judge::CrcShownOnly);
}

bool TModbus::ReadDeviceInfo(int address) {
    auto frame = ServiceFrame(address, rtu::DeviceInfo, 0);
    return Request(std::move(frame), false, DeviceInfoReply, Judge::Crc);
}

bool TModbus::ReadBlock(int address, int block) {
    if (!ValidBlock(block))
        return Fail("Сбой посылки");
    auto frame = ServiceFrame(address, rtu::ReadBlock, 1);
    frame.push_back(static_cast<std::uint8_t>(block));
    return Request(std::move(frame), true,
                   static_cast<int>(BlockTable[block].length) + BlockReplyOverhead, Judge::Crc);
}

bool TModbus::WriteBlock(int address, int block, const std::uint8_t* source) {
    if (!ValidBlock(block) || source == nullptr)
        return Fail("Сбой посылки");
    const std::size_t length = BlockTable[block].length;
    auto frame = ServiceFrame(address, rtu::WriteBlock, length + 1);
    frame.push_back(static_cast<std::uint8_t>(block));
    frame.insert(frame.end(), source, source + length);
    return Request(std::move(frame), true, ShortReply, Judge::Crc);
}

bool TModbus::ApplyConfig(int address) {
    return Request(ServiceFrame(address, rtu::Apply, 0), true, ShortReply, Judge::Nothing);
}

bool TModbus::WriteServiceBlock(int address, int index, const std::uint8_t* source) {
    if (index != 0 || source == nullptr)
        return false; // nothing sent, nothing reported
    auto frame = ServiceFrame(address, rtu::WriteServiceBlock, ServiceBlockLength + 1);
    frame.push_back(static_cast<std::uint8_t>(index));
    frame.insert(frame.end(), source, source + ServiceBlockLength);
    return Request(std::move(frame), true, ShortReply, Judge::Crc);
}

} // namespace kev

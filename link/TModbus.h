#pragma once
// The serial Modbus RTU link to one panel: the port, one frame buffer, the CRC,
// and raw sends and receives with the link's timing. It is open only while a
// device command runs. Requests never raise: each returns its reply decoded or
// its failure with the cause. Short diagnostic texts (byte counts, the CRC)
// go to the status sink as well, for the hidden status label and `-v`.

#include "base/Crc16.h"
#include "base/Numbers.h" // HexBytes, for the frames a trace shows
#include "link/LinkResult.h"
#include "link/NetPort.h"
#include "link/ReplyScan.h"
#include "link/RtuFrames.h"
#include "link/SerialPort.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kev {

using StatusSink = std::function<void(const std::string&)>;
using BeepSink = std::function<void()>;
using FrameTrace = std::function<void(bool sent, std::span<const std::uint8_t> frame)>;

// A round trip as the status shows it: "0.4 мс".
std::string RoundTripText(std::chrono::microseconds roundTrip);

class TModbus {
public:
    static constexpr std::chrono::milliseconds DefaultReceiveWait{1000};

    // The program keeps the default wait; fault tests may shorten it.
    explicit TModbus(StatusSink status = {},
                     std::chrono::milliseconds receiveWait = DefaultReceiveWait);
    ~TModbus() { Close(); }
    TModbus(const TModbus&) = delete;
    TModbus& operator=(const TModbus&) = delete;

    // Opens path exclusively with the line settings; the handle, or -1 with the
    // link left closed. An open link is closed first. RTS follows the
    // transmitter: the kernel's RS-485 mode where the driver offers it, else
    // raised around each write. A network port's name (tcp://, rfc2217://)
    // connects to a device server instead.
    int Open(const std::string& path, int baudRate, int stopBits, Parity parity,
             std::size_t bufferSize);
    void Close();
    bool IsOpen() const { return port_->IsOpen(); }
    // Why the last Open failed (an errno value); 0 after a success.
    int OpenError() const { return port_->OpenError(); }
    // The same in words where the line has its own (a network port's); else empty.
    std::string OpenCause() const { return port_->OpenCause(); }
    // The network's round trip, measured at Open; zero on a port of this machine.
    // Every wait for a reply is longer by it.
    std::chrono::microseconds RoundTrip() const { return port_->RoundTrip(); }

    // Purges both directions, then writes all bytes.
    bool Send(const std::uint8_t* data, std::size_t count);
    // Succeeds when count bytes arrive within waitMs; received tells how many did.
    bool Receive(std::uint8_t* data, std::size_t count, int& received,
                 std::chrono::milliseconds waitMs);

    // The frame buffer: one frame at a time, request and reply; empty while closed.
    std::vector<std::uint8_t>& Buffer() { return buffer_; }
    const std::vector<std::uint8_t>& Buffer() const { return buffer_; }
    std::chrono::milliseconds ReceiveWait() const { return receiveWait_; }
    // Only a bus scan shortens the wait, for its probes, and gives it back.
    void SetReceiveWait(std::chrono::milliseconds wait) { receiveWait_ = wait; }
    // How long a reply may take to begin; the receive wait then applies to the
    // rest of it. None (the default): the receive wait is for the whole reply.
    void SetFirstByteWait(std::optional<std::chrono::milliseconds> wait) { firstByteWait_ = wait; }
    // The bytes the last request read that were not its reply (all of them
    // when it failed), those waiting on the line before it was sent first: a
    // late reply to an earlier request may be among them.
    const std::vector<std::uint8_t>& Stray() const { return stray_; }
    // What waits on the line now, read without waiting.
    std::vector<std::uint8_t> TakePending();
    // The adapter went away (or the connection closed) during the last exchange.
    bool LineGone() const { return port_->Gone(); }
    // Which of the two, in words: "адаптер отключён", "соединение разорвано".
    std::string GoneCause() const { return port_->GoneCause(); }

    // CRC-16/MODBUS with its two bytes exchanged (base/Crc16.h); a whole valid frame gives 0.
    static std::uint16_t Crc16(std::span<const std::uint8_t> data) { return kev::Crc16(data); }

    // The panel's requests. Each builds its frame at offset 0 of the buffer,
    // sends it, finds its reply among what arrives (an echo or stray bytes
    // before it skipped), confirms it by its CRC and decodes it; the reply
    // stays in the buffer. Only the low 8 bits of address are sent.
    LinkResult<rtu::Identification> ReportSlaveId(int address);
    // A busy panel answers with an exception: that is its answer, not a failure.
    LinkResult<rtu::PollState> PollReady(int address);
    LinkResult<rtu::DeviceInformation> ReadDeviceInfo(int address);
    // The block's bytes, as many as the block is long.
    LinkResult<std::vector<std::uint8_t>> ReadBlock(int address, int block);
    // data: exactly the block's length of bytes.
    LinkResult<Taken> WriteBlock(int address, int block, std::span<const std::uint8_t> data);
    // Any answer counts as an answer; the verdict says whether programming started.
    LinkResult<rtu::ApplyVerdict> ApplyConfig(int address);
    LinkResult<Taken> WriteServiceBlock(int address, int index,
                                        std::span<const std::uint8_t> block);

    void SetStatus(StatusSink status) { status_ = std::move(status); }
    // The commands above the requests leave their own texts in the same sink.
    void Status(const std::string& text) const {
        if (status_)
            status_(text);
    }
    // Sees every frame sent (sent = true) and every reply read, for a log.
    void SetTrace(FrameTrace trace) { trace_ = std::move(trace); }
    // Sounds where a reply judged by its CRC was damaged.
    void SetBeep(BeepSink beep) { beep_ = std::move(beep); }

    // Every reply's CRC decides; a damaged one fails.
    struct Judge {
        bool beep;    // a damaged reply sounds
        bool showCrc; // the CRC goes to the status even when it is good
    };

private:
    // Sends the request, keeps the service pause, finds the reply and judges it.
    LinkResult<rtu::Frame> Exchange(const rtu::Request& request, Judge judge);
    ReplyScan ReadReply(const ExpectedReply& expected, std::vector<std::uint8_t>& got);
    LinkFailure FailReceive(const ExpectedReply& expected, const std::vector<std::uint8_t>& got,
                            const ReplyScan& scan, Judge judge);
    // The cause first, then the status text (if any): the last text stays the status.
    LinkFailure Fail(LinkFailure::Kind kind, const char* status, std::string cause);

    StatusSink status_;
    FrameTrace trace_;
    BeepSink beep_;
    std::chrono::milliseconds receiveWait_;
    std::optional<std::chrono::milliseconds> firstByteWait_;
    std::vector<std::uint8_t> stray_;
    SerialPort serial_;
    NetPort net_;
    Line* port_ = &serial_; // the one of the two the last Open chose
    std::vector<std::uint8_t> buffer_;
};

} // namespace kev

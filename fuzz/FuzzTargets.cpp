/*
 * Feeds arbitrary bytes to the config file parser, the reply scanner and the simulated panel, and
 * turns every promise they break into an abort, which the fuzzer reports. In ConfigFile a refusal
 * by UserError or SilentAbort counts as a correct outcome; only a wrong acceptance or a crash is a
 * finding.
 */
#include "fuzz/FuzzTargets.h"

#include "base/Crc16.h"
#include "base/UserError.h"
#include "config/ConfigFile.h"
#include "link/ReplyScan.h"
#include "link/RtuFrames.h"
#include "sim/FrameAssembler.h"
#include "sim/Panel.h"

#include <cstdlib>
#include <span>

namespace kev::fuzz {

namespace {

// A broken promise of the code under test: the fuzzer reports it as a crash.
void Require(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace

void ConfigFile(const std::uint8_t* data, std::size_t size) {
    try {
        // The callback's answer depends only on the input's size, so each input replays the same
        // way.
        file::ParseConfigFile(data, size, [&] { return size % 2 == 0; });
        Require(size >= file::FileSize); // only a whole file opens
    } catch (const UserError&) {
    } catch (const SilentAbort&) {
    }
}

void ReplyScan(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return;
    // The requests of the link, with the length of their normal replies.
    static const rtu::Request requests[] = {
        {0, rtu::RequestKind::ReportSlaveId}, {0, rtu::RequestKind::PollReady},
        {0, rtu::RequestKind::DeviceInfo},    {0, rtu::RequestKind::ReadBlock, 4},
        {0, rtu::RequestKind::WriteBlock, 3},
    };
    ExpectedReply expected = rtu::ReplyTo(requests[data[0] % std::size(requests)]);
    expected.address = data[1];
    const std::span<const std::uint8_t> line(data + 2, size - 2);
    const kev::ReplyScan scan = ScanReply(line, expected);
    switch (scan.state) {
    case kev::ReplyScan::Complete: {
        // A Complete reply must lie inside the delivered bytes, come from the address asked and
        // carry the function asked. The function's top bit is left out of the check because an
        // exception reply sets it.
        Require(scan.offset + scan.length <= line.size());
        const auto reply = line.subspan(scan.offset, scan.length);
        Require(reply[0] == expected.address);
        Require((reply[1] & 0x7F) == expected.function);
        Require(scan.length == (scan.exception           ? ExceptionReplyLength
                                : expected.countedLength ? CountedReplyLength(reply[2])
                                                         : expected.length));
        // A Modbus CRC run over a frame including its own CRC gives 0, so this checks the whole
        // reply.
        Require(Crc16(reply) == 0);
        break;
    }
    case kev::ReplyScan::Damaged:
        Require(scan.offset + scan.length <= line.size());
        Require(Crc16(line.subspan(scan.offset, scan.length)) != 0);
        break;
    case kev::ReplyScan::Incomplete:
        Require(scan.needed > 0);
        Require(scan.offset <= line.size());
        break;
    }
}

void SimRequest(const std::uint8_t* data, std::size_t size) {
    sim::FrameAssembler assembler;
    sim::Panel panel;
    for (const sim::Frame& frame : assembler.Push(data, size)) {
        const sim::Response response = panel.Respond(frame);
        for (const sim::Frame& piece : response.pieces)
            Require(!piece.empty());
    }
}

} // namespace kev::fuzz

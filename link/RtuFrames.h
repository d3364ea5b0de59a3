#pragma once
// The panel's Modbus RTU frames, written once for both ends of the line: the
// tool encodes requests and decodes replies with them, the simulated panel
// decodes requests and encodes replies. Every frame carries its CRC. A reply
// handed to a decoder was found and confirmed by its CRC (link/ReplyScan.h).

#include "link/ReplyScan.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kev::rtu {

using Frame = std::vector<std::uint8_t>;

enum class RequestKind {
    ReportSlaveId, // who answers: the family bytes
    PollReady,     // has the panel taken what was written
    DeviceInfo,    // firmware and board
    ReadBlock,
    WriteBlock,
    Apply,             // the panel takes the written configuration into use
    WriteServiceBlock, // the board variant, as "Активировать" sends it
};

struct Request {
    std::uint8_t address = 0; // only the low 8 bits of an address travel
    RequestKind kind = RequestKind::ReportSlaveId;
    std::uint8_t index = 0;           // the block read or written, or the service block's
    std::vector<std::uint8_t> data{}; // what a write carries
};

// The one service block there is, index 0.
inline constexpr std::size_t ServiceBlockLength = 8;

Frame Encode(const Request& request);
// A whole request frame with a good CRC, or nothing. A write's data is taken
// as it came: whether its length fits the block is the panel's judgement.
std::optional<Request> DecodeRequest(std::span<const std::uint8_t> frame);
// How long the request that starts with these bytes is: 0 while too few are
// there to tell, nothing for bytes that start no request of this panel.
std::optional<std::size_t> RequestLength(std::span<const std::uint8_t> start);
// The panel takes a moment before it answers a service request.
bool IsServiceRequest(RequestKind kind);
// What the reply to a request looks like, for finding it among what arrives.
ExpectedReply ReplyTo(const Request& request);

// The identification's count byte and the three bytes after it.
using Identification = std::array<std::uint8_t, 4>;
struct DeviceInformation {
    int firmwareMajor = 0;
    int firmwareMinor = 0;
    std::uint8_t board = 0;
};
enum class PollState { Ready, Busy };
// The panel's answer to an apply: it starts programming or it does not.
enum class ApplyVerdict { Started, NotStarted };

// The replies, as a panel builds them. A busy panel answers the ready poll
// with an exception ("slave device busy").
Frame IdentificationReply(std::uint8_t address, const Identification& id);
Frame PollReply(std::uint8_t address, PollState state);
Frame DeviceInfoReply(std::uint8_t address, const DeviceInformation& info);
Frame BlockReply(std::uint8_t address, std::uint8_t block, std::span<const std::uint8_t> data);
// The answer to a block or service-block write.
Frame WriteReply(std::uint8_t address, RequestKind kind);
// verdict: 1 means programming did not start; a panel may send any byte.
Frame ApplyReply(std::uint8_t address, std::uint8_t verdict);
Frame ExceptionReply(const Request& request, std::uint8_t code);

// The decoders of confirmed replies.
bool IsException(std::span<const std::uint8_t> reply);
std::uint8_t ExceptionCode(std::span<const std::uint8_t> reply);
Identification IdentificationOf(std::span<const std::uint8_t> reply);
DeviceInformation DeviceInformationOf(std::span<const std::uint8_t> reply);
PollState PollStateOf(std::span<const std::uint8_t> reply);
std::vector<std::uint8_t> BlockDataOf(std::span<const std::uint8_t> reply, int block);
ApplyVerdict ApplyVerdictOf(std::span<const std::uint8_t> reply);

// An identification reply found in bytes that came late, by its address.
struct FoundIdentification {
    int address = 0;
    Identification identification{};
};
// Every whole identification reply (its CRC good) in a stream of bytes.
std::vector<FoundIdentification> FindIdentifications(std::span<const std::uint8_t> bytes);

// A frame with its CRC appended, as RTU sends it.
Frame WithCrc(Frame frame);

} // namespace kev::rtu

#pragma once
// The simulated panel's protocol side: what it holds and how it answers each
// request frame, following a fault plan. No I/O here; PtyServer feeds it.

#include "base/Families.h"
#include "config/ConfigImage.h"
#include "link/RtuFrames.h"
#include "link/SerialPort.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kev::sim {

using Frame = rtu::Frame;
using rtu::RequestKind;
using rtu::WithCrc;

// Parses "id", "poll", "info", "read", "write", "apply", "service".
std::optional<RequestKind> RequestKindOf(const std::string& name);

enum class Fault {
    NoReply,      // the request goes unanswered
    CutShort,     // the reply loses its last byte
    BadCrc,       // the reply's CRC is damaged
    Refuse,       // a Modbus exception reply (function | 0x80, the rule's code) instead
    OtherAddress, // the reply carries another slave's address
    StrayBytes,   // noise on the line before the reply, after the rule's gap or at once
    Split,        // the reply arrives in three pieces, the rule's gap between them
    Echo,         // the request comes back first, as from an adapter with local echo
    HangUp,       // the line closes instead of a reply, as an unplugged adapter does
    Garbled,      // a damaged copy of the reply comes first, then the reply
};

struct FaultRule {
    Fault fault;
    RequestKind kind;
    int block = -1; // for block reads and writes: -1 any block
    std::uint8_t exceptionCode = 0x01;
    std::chrono::milliseconds gap{0};
};

// The bytes StrayBytes puts before a reply.
inline const std::vector<std::uint8_t> StrayNoise{0xFF, 0x00, 0xA5};

struct FaultPlan {
    std::vector<FaultRule> rules;
    // From the first request for this block on, the panel answers nothing at all.
    int silentFromBlock = -1;
    // Ready polls answered "busy" (exception 0x8E) after each write; -1 for ever.
    int busyPolls = 0;
    // The first request for this block closes the line, as an unplugged adapter does.
    int hangUpAtBlock = -1;
    // Writes of this block are answered as taken but change nothing.
    int ignoredWriteBlock = -1;
};

// What goes back on the line for one request: pieces with a gap between them,
// nothing, or the line closing.
struct Response {
    std::vector<Frame> pieces;
    std::chrono::milliseconds gap{0};
    bool hangUp = false;
};

// A family code no panel has: the device answers as one of another kind.
inline constexpr int OtherFamily = -1;

struct PanelState {
    int address = 1;
    int family = Family07; // or Family09; anything else is a device of another kind
    int firmwareMajor = 1;
    int firmwareMinor = 7;
    std::uint8_t board = 0x01; // 0xFF: never set
    std::uint8_t applyAnswer = 0;
    // The blocks in the image's layout, check-word places included.
    ConfigImage image{};
    std::array<std::uint8_t, rtu::ServiceBlockLength> serviceBlock{};
    bool serviceBlockWritten = false;
    int applyCount = 0;
    bool silent = false;
};

// One panel of several sharing a line: it hears only requests sent at its own
// speed. Its parity is only shown, never checked: a pseudo-terminal drops the
// parity a tool sets, so no request can be told apart by it.
struct BusPanel {
    PanelState state;
    int baud = 9600;
    Parity parity = Parity::None;
    FaultPlan plan;
};

class Panel {
public:
    Panel(PanelState state = {}, FaultPlan plan = {});

    // What the panel sends back for one whole request frame.
    Response Respond(const Frame& request);
    // The reply's bytes in one frame, or nothing when the panel stays silent.
    std::optional<Frame> Answer(const Frame& request);

    PanelState& State() { return state_; }
    const PanelState& State() const { return state_; }
    FaultPlan& Plan() { return plan_; }
    // The frames received, in order, as they came: the last HistoryLength at
    // least, never more than twice as many.
    static constexpr std::size_t HistoryLength = 10000;
    const std::vector<Frame>& Received() const { return received_; }
    // When each of them was whole, for the pauses a tool must keep between them.
    const std::vector<std::chrono::steady_clock::time_point>& ReceivedAt() const {
        return receivedAt_;
    }

private:
    std::optional<Frame> Reply(const rtu::Request& request);
    const FaultRule* RuleFor(RequestKind kind, int block) const;

    PanelState state_;
    FaultPlan plan_;
    int busyLeft_ = 0;
    std::vector<Frame> received_;
    std::vector<std::chrono::steady_clock::time_point> receivedAt_;
};

} // namespace kev::sim

#include "sim/FrameAssembler.h"

#include "link/RtuProtocol.h"

#include <cstdint>

namespace kev::sim {

std::size_t FrameAssembler::ExpectedLength() const {
    if (pending_.size() < 2)
        return 0;
    switch (pending_[1]) {
    case rtu::ReportSlaveId: // address, function, CRC
    case rtu::PollReady:     // the same
        return 4;
    case rtu::Service: // service function: address 46 00 N, N bytes, CRC
        return pending_.size() < 4 ? 0 : 4 + std::size_t{pending_[3]} + 2;
    default:
        return SIZE_MAX;
    }
}

std::vector<Frame> FrameAssembler::Push(const std::uint8_t* data, std::size_t count) {
    std::vector<Frame> frames;
    for (std::size_t i = 0; i < count; ++i) {
        pending_.push_back(data[i]);
        const std::size_t expected = ExpectedLength();
        if (expected == SIZE_MAX) {
            pending_.clear(); // not a request of this panel: wait for the next frame
        } else if (expected != 0 && pending_.size() == expected) {
            frames.push_back(std::move(pending_));
            pending_.clear();
        }
    }
    return frames;
}

} // namespace kev::sim

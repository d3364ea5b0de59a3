#include "sim/FrameAssembler.h"

namespace kev::sim {

std::vector<Frame> FrameAssembler::Push(const std::uint8_t* data, std::size_t count) {
    std::vector<Frame> frames;
    for (std::size_t i = 0; i < count; ++i) {
        pending_.push_back(data[i]);
        const std::optional<std::size_t> expected = rtu::RequestLength(pending_);
        if (!expected) {
            pending_.clear(); // not a request of this panel: wait for the next frame
        } else if (*expected != 0 && pending_.size() == *expected) {
            frames.push_back(std::move(pending_));
            pending_.clear();
        }
    }
    return frames;
}

} // namespace kev::sim

#pragma once
// Cuts the byte stream from the line into request frames, each as long as the
// frame codec says from its first bytes; a silence on the line drops a partial
// frame, as an RTU slave does.

#include "sim/Panel.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kev::sim {

class FrameAssembler {
public:
    // Appends bytes and returns the whole frames they complete.
    std::vector<Frame> Push(const std::uint8_t* data, std::size_t count);
    // After a silence: what is pending can never become a frame.
    void Reset() { pending_.clear(); }

private:
    Frame pending_;
};

} // namespace kev::sim

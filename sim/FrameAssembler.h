#pragma once
// Cuts the byte stream from the line into request frames. The length of a frame
// follows from its function code (and, for the service function, its count
// byte); a silence on the line drops a partial frame, as an RTU slave does.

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
    // 0 while too few bytes are known to tell; SIZE_MAX for bytes that start no request.
    std::size_t ExpectedLength() const;

    Frame pending_;
};

} // namespace kev::sim
